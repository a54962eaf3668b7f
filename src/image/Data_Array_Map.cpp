#include "Data_Array_Map.h"

#include "common/Conversions.h"
#include "opcua/OPC_UA_Client_File.h"
#include "snmp/SNMP_Tables.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <set>

namespace Data_Array_Map {

namespace {

constexpr qint64 Bits = qint64(Bytes) * 8;

QString Side_Name(Side side)
{
    return side == Side::Read ? QStringLiteral("read") : QStringLiteral("write");
}

QString Bytes_Text(int first, int last)
{
    return first == last ? QStringLiteral("byte %1").arg(first)
                         : QStringLiteral("bytes %1-%2").arg(first).arg(last);
}

// Places an occupant on its side, or notes that it has no place in the array.
void Place(Map &map, Side side, const Occupant &occupant, bool fits)
{
    Side_Map &side_map = side == Side::Read ? map.read : map.write;
    const int index = int(side_map.occupants.size());
    side_map.occupants.append(occupant);
    side_map.occupants.last().placed = fits;
    if (!fits) {
        map.findings.append({Problem::Outside_Array,
                             side,
                             {index},
                             0,
                             0,
                             occupant.name + QStringLiteral(" has no place in the %1 bytes of the "
                                                            "array")
                                                 .arg(Bytes)});
        return;
    }
    for (int byte = occupant.First_Byte(); byte <= occupant.Last_Byte(); ++byte)
        side_map.on_byte[byte].append(index);
}

void Add_OPC_UA(Map &map, const QList<TOPC_UA_Server> &servers)
{
    for (int s = 0; s < servers.size(); ++s) {
        if (!servers.at(s).Enable)
            continue;
        for (const Side side : {Side::Read, Side::Write}) {
            const QList<TOPC_UA_Variable> &list =
                side == Side::Read ? servers.at(s).Var_List_R : servers.at(s).Var_List_W;
            for (int v = 0; v < list.size(); ++v) {
                const TOPC_UA_Variable &variable = list.at(v);
                if (!variable.Enable)
                    continue;
                const qint64 position = Conversions::Str_To_Int(variable.Position, -1);
                const int length = GetLenVarType(variable.VarType());
                Occupant occupant;
                occupant.from_opc_ua = true;
                occupant.fills = side == Side::Read;
                occupant.name = QStringLiteral("OPC UA server %1 %2 variable %3 \"%4\" (%5)")
                                    .arg(s + 1)
                                    .arg(Side_Name(side))
                                    .arg(v + 1)
                                    .arg(variable.DispalyName, variable.VarType());
                occupant.first_bit = position * 8;
                occupant.bit_count = qint64(length) * 8;
                Place(map, side, occupant, position >= 0 && position + length <= Bytes);
            }
        }
    }
}

void Add_SNMP(Map &map, const Row_Table &rows, Side side)
{
    using namespace SNMP_Tables;
    const bool read = side == Side::Read;
    struct Columns
    {
        int enable, type, position, bit, count, description;
    };
    const Columns c = read ? Columns{R_Enable, R_Type, R_Position, R_Bit, R_NumBits, R_Description}
                           : Columns{W_Enable, W_Type, W_Position, W_Bit, W_NumBits, W_Description};
    int object = 0;
    for (const QStringList &row : rows) {
        if (!Is_Enabled(row.value(c.enable - 1)))
            continue;
        ++object;
        const bool is_int = Is_Int(row.value(c.type - 1));
        const qint64 position = Conversions::Str_To_Int(row.value(c.position - 1), -1);
        const qint64 bit = is_int ? Conversions::Str_To_Int(row.value(c.bit - 1), 0) : 0;
        const qint64 count = Conversions::Str_To_Int(row.value(c.count - 1), -1);
        Occupant occupant;
        occupant.fills = !read;
        occupant.name = QStringLiteral("SNMP %1 object %2 \"%3\"")
                            .arg(Side_Name(side))
                            .arg(object)
                            .arg(row.value(c.description - 1));
        occupant.first_bit = position * 8 + bit;
        occupant.bit_count = is_int ? count : count * 8;
        const bool fits = position >= 0 && bit >= 0 && bit < 8 && count > 0 &&
                          occupant.first_bit + occupant.bit_count <= Bits;
        Place(map, side, occupant, fits);
    }
}

// Two that fill the same bits: the later would overwrite what the earlier put there.
void Find_Overlaps(Map &map, Side side)
{
    const Side_Map &side_map = map.Of(side);
    std::set<std::pair<int, int>> seen;
    for (int byte = 0; byte < Bytes; ++byte) {
        const QList<int> &on = side_map.on_byte[byte];
        for (int a = 0; a < on.size(); ++a) {
            for (int b = a + 1; b < on.size(); ++b) {
                const Occupant &first = side_map.occupants.at(on.at(a));
                const Occupant &second = side_map.occupants.at(on.at(b));
                if (!first.fills || !second.fills || !seen.insert({on.at(a), on.at(b)}).second)
                    continue;
                const qint64 from = std::max(first.first_bit, second.first_bit);
                const qint64 to = std::min(first.first_bit + first.bit_count,
                                           second.first_bit + second.bit_count);
                if (from >= to)
                    continue; // the same byte, other bits
                const int first_byte = int(from / 8);
                const int last_byte = int((to - 1) / 8);
                map.findings.append({Problem::Overlap,
                                     side,
                                     {on.at(a), on.at(b)},
                                     first_byte,
                                     last_byte,
                                     QStringLiteral("%1 and %2 both fill %3 of the %4 side")
                                         .arg(first.name, second.name,
                                              Bytes_Text(first_byte, last_byte), Side_Name(side))});
            }
        }
    }
}

bool Filled(const Side_Map &side_map, int byte)
{
    const QList<int> &on = side_map.on_byte[byte];
    return std::any_of(on.cbegin(), on.cend(),
                       [&](int index) { return side_map.occupants.at(index).fills; });
}

// What takes values from bytes that nothing fills.
void Find_Unfilled(Map &map, Side side)
{
    const Side_Map &side_map = map.Of(side);
    for (int index = 0; index < side_map.occupants.size(); ++index) {
        const Occupant &taker = side_map.occupants.at(index);
        if (taker.fills || !taker.placed)
            continue;
        QList<int> empty;
        for (int byte = taker.First_Byte(); byte <= taker.Last_Byte(); ++byte) {
            if (!Filled(side_map, byte))
                empty.append(byte);
        }
        if (empty.isEmpty())
            continue;
        const bool none_filled = empty.size() == taker.Last_Byte() - taker.First_Byte() + 1;
        if (side == Side::Read) {
            map.findings.append({Problem::Not_Filled,
                                 side,
                                 {index},
                                 empty.first(),
                                 empty.last(),
                                 QStringLiteral("%1 reads %2, which no OPC UA read variable fills")
                                     .arg(taker.name, Bytes_Text(empty.first(), empty.last()))});
        } else if (none_filled) {
            map.findings.append(
                {Problem::Not_Fed,
                 side,
                 {index},
                 taker.First_Byte(),
                 taker.Last_Byte(),
                 QStringLiteral("%1 (%2) is fed by no SNMP write object")
                     .arg(taker.name, Bytes_Text(taker.First_Byte(), taker.Last_Byte()))});
        }
    }
}

void Add_Runs(QString &text, const Side_Map &side_map)
{
    int byte = 0;
    while (byte < Bytes) {
        const QList<int> &on = side_map.on_byte[byte];
        int last = byte;
        while (last + 1 < Bytes && side_map.on_byte[last + 1] == on)
            ++last;
        if (!on.isEmpty()) {
            QStringList names;
            for (int index : on)
                names.append(side_map.occupants.at(index).name);
            text += QStringLiteral("  %1: %2\n").arg(Bytes_Text(byte, last), names.join(u"; "));
        }
        byte = last + 1;
    }
}

} // namespace

Map Build(const QList<TOPC_UA_Server> &servers, const SNMP_Trap_File::Tables &snmp)
{
    Map map;
    Add_OPC_UA(map, servers);
    Add_SNMP(map, snmp.read, Side::Read);
    Add_SNMP(map, snmp.write, Side::Write);
    for (const Side side : {Side::Read, Side::Write}) {
        Find_Overlaps(map, side);
        Find_Unfilled(map, side);
    }
    return map;
}

std::optional<Map> Read(const QString &config_dir, QString *error)
{
    const QString opc_ua = QDir(config_dir).filePath(QStringLiteral("OPC_UA_Client.xml"));
    const QString snmp = QDir(config_dir).filePath(QStringLiteral("SNMP_Trap.xml"));
    QList<TOPC_UA_Server> servers;
    SNMP_Trap_File::Tables tables;
    QString reason;
    if (QFileInfo::exists(opc_ua) && !OPC_UA_Client_File::Load(opc_ua, servers, &reason)) {
        *error = QDir::toNativeSeparators(opc_ua) + QStringLiteral(": ") + reason;
        return std::nullopt;
    }
    if (QFileInfo::exists(snmp) && !SNMP_Trap_File::Read(snmp, tables, &reason)) {
        *error = QDir::toNativeSeparators(snmp) + QStringLiteral(": ") + reason;
        return std::nullopt;
    }
    return Build(servers, tables);
}

QString Text(const Map &map)
{
    QString text = QStringLiteral("Read side (OPC UA read variables fill it, SNMP read objects "
                                  "take from it):\n");
    Add_Runs(text, map.read);
    text += QStringLiteral("Write side (SNMP write objects fill it, OPC UA write variables take "
                           "from it):\n");
    Add_Runs(text, map.write);
    text +=
        map.findings.isEmpty() ? QStringLiteral("Findings: none\n") : QStringLiteral("Findings:\n");
    for (const Finding &finding : map.findings)
        text += QStringLiteral("  ") + finding.text + u'\n';
    return text;
}

} // namespace Data_Array_Map
