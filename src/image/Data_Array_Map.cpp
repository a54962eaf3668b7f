/*
 * Builds, for each side of the internal data array, a list of occupants and a per-byte index of
 * them, then scans that index for findings and turns the result into text. Build runs three steps
 * in order. Add_OPC_UA and Add_SNMP pass every occupant through Place, which fills `on_byte`.
 * Find_Overlaps and Find_Unfilled then read the finished `on_byte`. Findings hold indexes into a
 * side's `occupants`, so Name, Finding_Text and Text need the same Map to resolve them. Read loads
 * both configuration files of a directory and hands them to Build.
 */
#include "Data_Array_Map.h"

#include "common/Conversions.h"
#include "language/Text_Table.h"
#include "opcua/OPC_UA_Client_File.h"
#include "snmp/SNMP_Tables.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <set>

namespace Data_Array_Map {

namespace {

// The array's size in bits. With 1500 bytes this is 12000, the bound that placement and overrun
// checks compare bit positions against.
constexpr qint64 Bits = qint64(Bytes) * 8;

// Texts of the occupants' names: OPC UA read and write variables, SNMP read and write
// objects.
constexpr int OPC_UA_Read_Text = 1172;
constexpr int OPC_UA_Write_Text = 1173;
constexpr int SNMP_Read_Text = 1174;
constexpr int SNMP_Write_Text = 1175;
constexpr int Byte_Text = 1176;
constexpr int Bytes_Range_Text = 1177;
constexpr int Read_Overlap_Text = 1178;
constexpr int Write_Overlap_Text = 1179;
constexpr int Not_Filled_Text = 1180;
constexpr int Not_Fed_Text = 1181;
constexpr int Partly_Fed_Text = 1182;
constexpr int Outside_Array_Text = 1183;
constexpr int Runs_Past_End_Text = 1184;
constexpr int Read_Side_Text = 1162;
constexpr int Write_Side_Text = 1163;
constexpr int Findings_Text = 1168;
constexpr int No_Finding_Text = 1169;

// Gives the single-byte text when `first` equals `last`, else the range text with both numbers.
QString Bytes_Text(int first, int last, const Text_Table &texts)
{
    return first == last ? Fill_Numbers(texts.Get(Byte_Text), {first})
                         : Fill_Numbers(texts.Get(Bytes_Range_Text), {first, last});
}

// Places an occupant on its side, or notes that it has no place in the array. One that
// starts inside but is too long takes the bytes up to the end, so that what it would
// overwrite there still shows.
void Place(Map &map, const Occupant &occupant, bool starts_inside)
{
    // The index is taken before the append, so it is the new occupant's place in `occupants`.
    // Indexes therefore rise along each `on_byte` list.
    Side_Map &side_map = occupant.side == Side::Read ? map.read : map.write;
    const int index = int(side_map.occupants.size());
    side_map.occupants.append(occupant);
    Occupant &placed = side_map.occupants.last();
    // An occupant outside the array is still kept, unplaced. Its finding can then name it, and
    // Find_Unfilled skips it by this flag.
    placed.placed = starts_inside;
    if (!starts_inside) {
        map.findings.append({Problem::Outside_Array, occupant.side, {index}, 0, 0});
        return;
    }
    // Example: an 8-byte variable at byte 1496 has first_bit 11968 and bit_count 64. That ends at
    // 12032, past 12000, so bit_count is cut to 32 and the finding covers bytes 1496 to 1499.
    if (placed.first_bit + placed.bit_count > Bits) {
        placed.runs_past = true;
        placed.bit_count = Bits - placed.first_bit;
        map.findings.append(
            {Problem::Runs_Past_End, occupant.side, {index}, placed.First_Byte(), Bytes - 1});
    }
    for (int byte = placed.First_Byte(); byte <= placed.Last_Byte(); ++byte)
        side_map.on_byte[byte].append(index);
}

// Reports an OPC UA variable by its position in its server's list and the server's position among
// all servers. Disabled ones still use up numbers, so the numbers match the lists as stored. Read
// variables fill the array and write variables take from it.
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
                // A position that does not convert becomes -1, which fails the starts-inside test
                // below and is reported as Outside_Array.
                const qint64 position = Conversions::Str_To_Int(variable.Position, -1);
                const int length = GetLenVarType(variable.VarType());
                Occupant occupant;
                occupant.side = side;
                occupant.from_opc_ua = true;
                occupant.fills = side == Side::Read;
                occupant.server = s + 1;
                occupant.number = v + 1;
                occupant.label = variable.DispalyName;
                occupant.type = variable.VarType();
                occupant.first_bit = position * 8;
                occupant.bit_count = qint64(length) * 8;
                // A variable type of length zero or less has no bytes to place, so it counts as
                // outside the array.
                Place(map, occupant, position >= 0 && position < Bytes && length > 0);
            }
        }
    }
}

// Unlike OPC UA, an SNMP object is numbered only among enabled rows of its table. Write rows fill
// the array and read rows take from it.
void Add_SNMP(Map &map, const Row_Table &rows, Side side)
{
    using namespace SNMP_Tables;
    const bool read = side == Side::Read;
    struct Columns
    {
        int enable, type, position, bit, count, description;
    };
    // The column constants count from 1, hence each `- 1` when indexing a row. A row too short for
    // a column reads as an empty string.
    const Columns c = read ? Columns{R_Enable, R_Type, R_Position, R_Bit, R_NumBits, R_Description}
                           : Columns{W_Enable, W_Type, W_Position, W_Bit, W_NumBits, W_Description};
    int object = 0;
    for (const QStringList &row : rows) {
        if (!Is_Enabled(row.value(c.enable - 1)))
            continue;
        ++object;
        // For integer types the count is in bits and a bit offset within the byte applies. For
        // other types the count is in bytes and the offset is 0. Example: an integer at position
        // 10, bit 3, count 5 covers bits 83 to 87 of byte 10. A non-integer at position 10, count
        // 4 covers bits 80 to 111, bytes 10 to 13.
        const bool is_int = Is_Int(row.value(c.type - 1));
        const qint64 position = Conversions::Str_To_Int(row.value(c.position - 1), -1);
        const qint64 bit = is_int ? Conversions::Str_To_Int(row.value(c.bit - 1), 0) : 0;
        const qint64 count = Conversions::Str_To_Int(row.value(c.count - 1), -1);
        Occupant occupant;
        occupant.side = side;
        occupant.fills = !read;
        occupant.number = object;
        occupant.label = row.value(c.description - 1);
        occupant.first_bit = position * 8 + bit;
        occupant.bit_count = is_int ? count : count * 8;
        // Only the start is checked here. An object that is too long is cut by Place and reported
        // as running past the end.
        const bool starts_inside =
            position >= 0 && bit >= 0 && bit < 8 && count > 0 && occupant.first_bit < Bits;
        Place(map, occupant, starts_inside);
    }
}

// Two that fill the same bits: the later would overwrite what the earlier put there.
void Find_Overlaps(Map &map, Side side)
{
    const Side_Map &side_map = map.Of(side);
    // Remembers each pair once it has been checked, so a pair that shares several bytes is tested
    // and reported only once. One test suffices because both bit ranges are contiguous, so how
    // they meet in the first shared byte decides whether they meet at all.
    std::set<std::pair<int, int>> seen;
    for (int byte = 0; byte < Bytes; ++byte) {
        const QList<int> &on = side_map.on_byte[byte];
        for (int a = 0; a < on.size(); ++a) {
            for (int b = a + 1; b < on.size(); ++b) {
                const Occupant &first = side_map.occupants.at(on.at(a));
                const Occupant &second = side_map.occupants.at(on.at(b));
                if (!first.fills || !second.fills || !seen.insert({on.at(a), on.at(b)}).second)
                    continue;
                // The shared bits run from the later start to the earlier end. Example: bits 80 to
                // 111 and 96 to 127 give from 96 to 112, which is bytes 12 to 13.
                const qint64 from = std::max(first.first_bit, second.first_bit);
                const qint64 to = std::min(first.first_bit + first.bit_count,
                                           second.first_bit + second.bit_count);
                if (from >= to)
                    continue; // the same byte, other bits
                const int first_byte = int(from / 8);
                const int last_byte = int((to - 1) / 8);
                map.findings.append(
                    {Problem::Overlap, side, {on.at(a), on.at(b)}, first_byte, last_byte});
            }
        }
    }
}

// True when any occupant on the byte fills it. A byte with no occupants gives false.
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
        // One finding per run of bytes nothing fills, so that each names only those.
        QList<std::pair<int, int>> empty;
        for (int byte = taker.First_Byte(); byte <= taker.Last_Byte(); ++byte) {
            if (Filled(side_map, byte))
                continue;
            // Extends the current run when this byte directly follows its end, else starts a new
            // run. Example: a taker on bytes 10 to 13 with only byte 11 filled gives runs 10–10
            // and 12–13.
            if (!empty.isEmpty() && empty.last().second == byte - 1)
                empty.last().second = byte;
            else
                empty.append({byte, byte});
        }
        if (empty.isEmpty())
            continue;
        // Not_Fed applies only when one run covers the taker's whole span. The run example above
        // instead gives two Partly_Fed findings, one per run.
        const bool none_filled = empty.size() == 1 && empty.first().first == taker.First_Byte() &&
                                 empty.first().second == taker.Last_Byte();
        const Problem problem = side == Side::Read ? Problem::Not_Filled
                                : none_filled      ? Problem::Not_Fed
                                                   : Problem::Partly_Fed;
        for (const auto &[first, last] : empty)
            map.findings.append({problem, side, {index}, first, last});
    }
}

// Writes one line per stretch of consecutive bytes whose occupant lists are equal. Stretches with
// no occupants are passed over without a line.
void Add_Runs(QString &text, const Side_Map &side_map, const Text_Table &texts)
{
    int byte = 0;
    while (byte < Bytes) {
        const QList<int> &on = side_map.on_byte[byte];
        int last = byte;
        // Two bytes count as the same stretch only when their index lists are equal in content and
        // order.
        while (last + 1 < Bytes && side_map.on_byte[last + 1] == on)
            ++last;
        if (!on.isEmpty()) {
            QStringList names;
            for (int index : on)
                names.append(Name(side_map.occupants.at(index), texts));
            text +=
                QStringLiteral("  %1: %2\n").arg(Bytes_Text(byte, last, texts), names.join(u"; "));
        }
        byte = last + 1;
    }
}

} // namespace

Map Build(const QList<TOPC_UA_Server> &servers, const SNMP_Trap_File::Tables &snmp)
{
    Map map;
    // Placement comes first on both sides, because the overlap and unfilled checks need every
    // side's `on_byte` complete. OPC UA occupants therefore come before SNMP ones in each side's
    // indexes.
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
    // A file that does not exist is passed over and its lists stay empty. One that exists but
    // fails to load ends the read with the file's native path and the loader's reason.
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

QString Name(const Occupant &occupant, const Text_Table &texts)
{
    const bool read = occupant.side == Side::Read;
    // OPC UA names carry the server and variable numbers plus display name and type. SNMP names
    // carry the object number and description.
    if (occupant.from_opc_ua) {
        return Fill_Numbers(texts.Get(read ? OPC_UA_Read_Text : OPC_UA_Write_Text),
                            {occupant.server, occupant.number}) +
               QStringLiteral(" \"%1\" (%2)").arg(occupant.label, occupant.type);
    }
    return Fill_Numbers(texts.Get(read ? SNMP_Read_Text : SNMP_Write_Text), {occupant.number}) +
           QStringLiteral(" \"%1\"").arg(occupant.label);
}

QString Finding_Text(const Map &map, const Finding &finding, const Text_Table &texts)
{
    const Side_Map &side_map = map.Of(finding.side);
    QStringList names;
    for (int index : finding.occupants)
        names.append(Name(side_map.occupants.at(index), texts));
    const QString where =
        Bytes_Text(finding.first_byte, finding.last_byte, texts) + QStringLiteral(": ");
    switch (finding.problem) {
    case Problem::Overlap:
        return texts.Get(finding.side == Side::Read ? Read_Overlap_Text : Write_Overlap_Text) +
               where + names.join(u"; ");
    case Problem::Not_Filled:
        return texts.Get(Not_Filled_Text) + where + names.join(u"; ");
    case Problem::Not_Fed:
        return texts.Get(Not_Fed_Text) + where + names.join(u"; ");
    case Problem::Partly_Fed:
        return texts.Get(Partly_Fed_Text) + where + names.join(u"; ");
    // These two do not use `where`. The outside text is filled with the array size, and the
    // past-end text with the last byte's number, 1499.
    case Problem::Outside_Array:
        return Fill_Numbers(texts.Get(Outside_Array_Text), {Bytes}) + names.join(u"; ");
    case Problem::Runs_Past_End:
        return Fill_Numbers(texts.Get(Runs_Past_End_Text), {Bytes - 1}) + names.join(u"; ");
    }
    // Reached only for a value outside the listed problems, and then gives just the names.
    return names.join(u"; ");
}

// Lays out the read side's runs, then the write side's, then either the findings list or the
// single no-finding line.
QString Text(const Map &map, const Text_Table &texts)
{
    QString text = texts.Get(Read_Side_Text) + u'\n';
    Add_Runs(text, map.read, texts);
    text += texts.Get(Write_Side_Text) + u'\n';
    Add_Runs(text, map.write, texts);
    if (map.findings.isEmpty())
        return text + texts.Get(No_Finding_Text) + u'\n';
    text += texts.Get(Findings_Text) + QStringLiteral(":\n");
    for (const Finding &finding : map.findings)
        text += QStringLiteral("  ") + Finding_Text(map, finding, texts) + u'\n';
    return text;
}

} // namespace Data_Array_Map
