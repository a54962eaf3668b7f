/*
 * Builds a CANopen electronic data sheet from two row-element files. Read_PDOs and
 * Read_SDO_Indexes fill one Objects value, EDS_Lines turns it into text lines, EDS_Bytes encodes
 * them and Build saves the result. Each section helper appends to one Writer in a fixed order:
 * header sections, fixed communication objects, PDO communication and mapping parameters, the PDO
 * data objects from 0x7000 and 0x7050, then the manufacturer objects. The Writer also notes the
 * first section name used twice, and EDS_Lines refuses the whole output when there is one. Every
 * problem becomes a Failure value, which Message turns into the text the user sees.
 */
#include "EDS_File.h"

#include "CANopen_Tables.h"
#include "common/Atomic_File.h"
#include "common/Conversions.h"
#include "common/File_Message.h"
#include "common/Row_File.h"
#include "language/Ansi_Code_Page.h"

#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <array>
#include <functional>

namespace EDS_File {

namespace {

constexpr int Section_Twice_Text = 56; // followed by the section

// The names of the data objects' entries, one per PDO of each list.
constexpr std::array<const char *, CANopen_Tables::PDO::Rows> Receive_Names{
    "b",  "c",  "d",  "e",  "f",  "g",  "h",  "j",  "k",  "i",  "aa", "ab", "ac", "ad", "ae",
    "af", "ag", "ah", "ai", "al", "am", "an", "ao", "ap", "aq", "ar", "as", "at", "au", "av"};
// Data_Objects takes entry n of these arrays for PDO n. An entry's name is that text followed by
// the sub-index, so sub-index 2 of the second transmit PDO is "m2".
constexpr std::array<const char *, CANopen_Tables::PDO::Rows> Transmit_Names{
    "l",  "m",  "n",  "o",  "p",  "q",  "r",  "s",  "t",  "u",  "ca", "cb", "cc", "cd", "ce",
    "cf", "cg", "ch", "ci", "cl", "cm", "cn", "co", "cp", "cq", "cr", "cs", "ct", "cu", "cv"};

QString Hex(std::uint32_t value, int digits)
{
    // Upper-case hex, zero-padded to at least `digits`: Hex(0x1a, 4) gives "001A", and longer
    // values are not cut.
    return QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0')).toUpper();
}

// EDS readers take the sub-index of a section name as hexadecimal: "[2000subA]" is
// sub-index 10.
QString Section_Name(int index, std::optional<int> sub = std::nullopt)
{
    // The index always gets four digits. The sub-index gets only as many as it needs, so sub 0
    // gives "2000sub0".
    QString name = Hex(index, 4);
    if (sub)
        name += QStringLiteral("sub") + QString::number(*sub, 16).toUpper();
    return name;
}

// The lines written so far, and the first section that came a second time.
class Writer
{
public:
    void Section(const QString &name)
    {
        // Only the first duplicate is kept in `twice`. A repeated section is still appended to
        // `lines`, so writing goes on and EDS_Lines decides afterwards.
        const QString section = QLatin1Char('[') + name + QLatin1Char(']');
        // Readers match section names in either letter case.
        if (!sections_.contains(section.toUpper()))
            sections_.insert(section.toUpper());
        else if (!twice)
            twice = section;
        lines << section;
    }
    Writer &operator<<(const QString &line)
    {
        lines << line;
        return *this;
    }
    void Blank() { lines << QString(); }

    // A record or array: its header section.
    void Record(const QString &name, int sub_number, const QString &parameter_name,
                const char *object_type)
    {
        // SubNumber counts sub-index 0 too, so callers pass the number of entries plus one; 0x1016
        // passes 3 for its count and two heartbeat times.
        Section(name);
        *this << QStringLiteral("SubNumber=%1").arg(sub_number)
              << QStringLiteral("ParameterName=") + parameter_name
              << QStringLiteral("ObjectType=") + QLatin1String(object_type);
        Blank();
    }

    // The defaults give a plain variable of object type 0x07 that has no DefaultValue line, is not
    // mappable and is followed by a blank line. data_type and access have no default, so every
    // caller sets them.
    struct Variable_Lines
    {
        const char *object_type = "0x07";
        const char *data_type;
        const char *access;
        std::optional<QString> default_value{};
        int pdo_mapping = 0;
        bool blank_after = true;
    };

    void Variable(const QString &name, const QString &parameter_name, const Variable_Lines &v)
    {
        Section(name);
        *this << QStringLiteral("ParameterName=") + parameter_name
              << QStringLiteral("ObjectType=") + QLatin1String(v.object_type)
              << QStringLiteral("DataType=") + QLatin1String(v.data_type)
              << QStringLiteral("AccessType=") + QLatin1String(v.access);
        // Left out when unset, as for the identity entries of 0x1018 and the client SDO COB-IDs.
        if (v.default_value)
            *this << QStringLiteral("DefaultValue=") + *v.default_value;
        *this << QStringLiteral("PDOMapping=%1").arg(v.pdo_mapping);
        if (v.blank_after)
            Blank();
    }

    // EDS_Lines copies these out only when `twice` stays empty.
    QStringList lines;
    std::optional<QString> twice;

private:
    QSet<QString> sections_;
};

// Writes every header section up to ManufacturerObjects. Creation and modification share the same
// time and date texts from `now`, and the PDO counts are the sizes of the two lists.
void Header(Writer &eds, const Objects &objects, const QDateTime &now)
{
    const QString time = Time_Text(now.time());
    const QString date = Date_Text(now.date());
    const auto rx = int(objects.receive.size());
    const auto tx = int(objects.transmit.size());

    eds.Section(QStringLiteral("FileInfo"));
    eds << QStringLiteral("FileName=") + File_Name << QStringLiteral("FileVersion=1")
        << QStringLiteral("FileRevision=0") << QStringLiteral("EDSVersion=4.0")
        << QStringLiteral("Description=") + Description << QStringLiteral("CreationTime=") + time
        << QStringLiteral("CreationDate=") + date << QStringLiteral("CreatedBy=Korvex")
        << QStringLiteral("ModificationTime=") + time << QStringLiteral("ModificationDate=") + date
        << QStringLiteral("ModifiedBy=Korvex");
    eds.Blank();

    eds.Section(QStringLiteral("DeviceInfo"));
    eds << QStringLiteral("VendorName=Korvex") << QStringLiteral("VendorNumber=0x00")
        << QStringLiteral("ProductName=") + Description
        << QStringLiteral("ProductNumber=%1").arg(Product_Number)
        << QStringLiteral("RevisionNumber=0x0") << QStringLiteral("OrderCode=") + Order_Code;
    for (const char *rate : {"10=1", "20=1", "50=1", "125=1", "250=1", "500=1", "800=0", "1000=1"})
        eds << QStringLiteral("BaudRate_") + QLatin1String(rate);
    eds << QStringLiteral("DynamicChannelsSupported=0") << QStringLiteral("GroupMessaging=0")
        << QStringLiteral("LSS_Supported=0") << QStringLiteral("Granularity=0")
        << QStringLiteral("SimpleBootUpSlave=1") << QStringLiteral("SimpleBootUpMaster=0")
        << QStringLiteral("NrOfRXPDO=%1").arg(rx) << QStringLiteral("NrOfTXPDO=%1").arg(tx);
    eds.Blank();

    eds.Section(QStringLiteral("Comments"));
    eds << QStringLiteral("Lines=0");
    eds.Blank();

    eds.Section(QStringLiteral("DummyUsage"));
    for (int n = 1; n <= 7; ++n)
        eds << QStringLiteral("Dummy%1=0").arg(n, 4, 10, QLatin1Char('0'));
    eds.Blank();

    eds.Section(QStringLiteral("MandatoryObjects"));
    eds << QStringLiteral("SupportedObjects=3") << QStringLiteral("1=0x1000")
        << QStringLiteral("2=0x1001") << QStringLiteral("3=0x1018");
    eds.Blank();

    eds.Section(QStringLiteral("OptionalObjects"));
    // The eight fixed indexes listed below, plus three per receive PDO (0x1400+n, 0x1600+n,
    // 0x7000+n) and three per transmit PDO (0x1800+n, 0x1A00+n, 0x7050+n). Two receive PDOs and
    // one transmit PDO give 17.
    eds << QStringLiteral("SupportedObjects=%1").arg(3 * rx + 3 * tx + 8);
    int number = 0;
    // One counter numbers the entries 1, 2, ... across all the loops below, in the order they are
    // written.
    auto list = [&](int index) {
        eds << QStringLiteral("%1=0x%2").arg(++number).arg(Hex(index, 4));
    };
    for (int index : {0x1005, 0x1006, 0x1008, 0x1014, 0x1016, 0x1017, 0x1029, 0x1280})
        list(index);
    for (const auto &[first, count] : {std::pair{0x1400, rx},
                                       {0x1600, rx},
                                       {0x1800, tx},
                                       {0x1A00, tx},
                                       {0x7000, rx},
                                       {0x7050, tx}}) {
        for (int n = 0; n < count; ++n)
            list(first + n);
    }
    eds.Blank();

    eds.Section(QStringLiteral("ManufacturerObjects"));
    eds << QStringLiteral("SupportedObjects=%1").arg(objects.sdo_indexes.size());
    // Numbered from 1 in the order Read_SDO_Indexes keeps, the order in which each index first
    // appeared. This section ends without a blank line.
    for (int i = 0; i < objects.sdo_indexes.size(); ++i)
        eds << QStringLiteral("%1=0x%2").arg(i + 1).arg(Hex(objects.sdo_indexes.at(i).Index, 4));
}

void Fixed_Objects(Writer &eds)
{
    using V = Writer::Variable_Lines;
    const QString zero32 = QStringLiteral("0x00000000");
    // Separates Header's last section, which ends without a blank line, from the first object.
    eds.Blank();
    eds.Variable(QStringLiteral("1000"), QStringLiteral("Device Type"),
                 V{.data_type = "0x0007", .access = "const", .default_value = "0x000101A4"});
    eds.Variable(QStringLiteral("1001"), QStringLiteral("Error Register"),
                 V{.data_type = "0x0005", .access = "ro", .default_value = "0x00"});
    eds.Variable(QStringLiteral("1005"), QStringLiteral("COB-ID SYNC"),
                 V{.data_type = "0x0007", .access = "rw", .default_value = "0x80000080"});
    eds.Variable(QStringLiteral("1006"), QStringLiteral("Communication Cycle Period"),
                 V{.data_type = "0x0007", .access = "rw", .default_value = zero32});
    eds.Variable(QStringLiteral("1008"), QStringLiteral("Manufacturer Device Name"),
                 V{.data_type = "0x0009", .access = "const", .default_value = "s1"});
    eds.Variable(QStringLiteral("1014"), QStringLiteral("COB-ID EMCY"),
                 V{.data_type = "0x0007", .access = "ro", .default_value = "$NODEID+0x80"});

    eds.Record(QStringLiteral("1016"), 3, QStringLiteral("Heartbeat Consumer Entries"), "0x08");
    // Sub-index 0 holds the count of the entries after it: two consumer times here, hence
    // SubNumber 3 in the record.
    eds.Variable(Section_Name(0x1016, 0), QStringLiteral("Number of Entries"),
                 V{.data_type = "0x0005", .access = "ro", .default_value = "0x02"});
    for (int sub : {1, 2}) {
        eds.Variable(Section_Name(0x1016, sub),
                     QStringLiteral("Consumer Heartbeat Time %1").arg(sub),
                     V{.data_type = "0x0007", .access = "rw", .default_value = zero32});
    }
    eds.Variable(QStringLiteral("1017"), QStringLiteral("Producer Heartbeat Time"),
                 V{.data_type = "0x0006", .access = "rw", .default_value = "0x000003E8"});

    eds.Record(QStringLiteral("1018"), 5, QStringLiteral("Identity Object"), "0x09");
    eds.Variable(Section_Name(0x1018, 0), QStringLiteral("number of entries"),
                 V{.data_type = "0x0005", .access = "ro", .default_value = "0x4"});
    const QStringList identity{"Vendor Id", "Product Code", "Revision number", "Serial number"};
    // Maps sub-index 1 to "Vendor Id" through 4 to "Serial number". None of these gets a
    // DefaultValue.
    for (int sub = 1; sub <= identity.size(); ++sub) {
        eds.Variable(Section_Name(0x1018, sub), identity.at(sub - 1),
                     V{.data_type = "0x0007", .access = "ro"});
    }

    eds.Record(QStringLiteral("1029"), 2, QStringLiteral("Error Behaviour"), "0x08");
    eds.Variable(Section_Name(0x1029, 0), QStringLiteral("Number of Entries"),
                 V{.data_type = "0x0005", .access = "ro", .default_value = "1"});
    eds.Variable(Section_Name(0x1029, 1), QStringLiteral("Communication Error"),
                 V{.data_type = "0x0005", .access = "rw", .default_value = "0x0"});

    eds.Record(QStringLiteral("1280"), 4, QStringLiteral("Client SDO Parameter 1"), "0x09");
    eds.Variable(Section_Name(0x1280, 0), QStringLiteral("Number of Entries"),
                 V{.data_type = "0x0005", .access = "ro", .default_value = "0x03"});
    eds.Variable(Section_Name(0x1280, 1), QStringLiteral("COB-ID Client -> Server"),
                 V{.data_type = "0x0007", .access = "rw"});
    eds.Variable(Section_Name(0x1280, 2), QStringLiteral("COB-ID Server -> Client"),
                 V{.data_type = "0x0007", .access = "rw"});
    // The last fixed object has no blank line after it, so the first PDO record follows it
    // directly.
    eds.Variable(Section_Name(0x1280, 3), QStringLiteral("Node ID of the SDO Server"),
                 V{.data_type = "0x0005", .access = "rw", .blank_after = false});
}

// Writes one record of four sub-entries per PDO, at first_index + n and numbered from 1 in its
// name: the count, the PDO's own COB-ID, and a fixed transmission type and inhibit time.
void Communication_Parameters(Writer &eds, const QList<PDO> &pdos, int first_index,
                              const QString &name)
{
    using V = Writer::Variable_Lines;
    for (int n = 0; n < pdos.size(); ++n) {
        const int index = first_index + n;
        eds.Record(Section_Name(index), 4, name + QString::number(n + 1), "0x09");
        eds.Variable(Section_Name(index, 0), QStringLiteral("Number of Entries"),
                     V{.data_type = "0x0005", .access = "ro", .default_value = "0x03"});
        // The COB-ID as eight hex digits: 0x181 gives "0x00000181".
        eds.Variable(Section_Name(index, 1), QStringLiteral("COB-ID"),
                     V{.data_type = "0x0007",
                       .access = "rw",
                       .default_value = QStringLiteral("0x") + Hex(pdos.at(n).cob_id, 8)});
        eds.Variable(Section_Name(index, 2), QStringLiteral("Transmission Type"),
                     V{.data_type = "0x0005", .access = "rw", .default_value = "0xFE"});
        eds.Variable(Section_Name(index, 3), QStringLiteral("Inhibit Time"),
                     V{.data_type = "0x0006", .access = "rw", .default_value = "0x0"});
    }
}

// `name(n)`: the parameter name of PDO n's mapping.
void Mapping_Parameters(Writer &eds, const QList<PDO> &pdos, int first_index, int first_object,
                        const std::function<QString(int n)> &name)
{
    using V = Writer::Variable_Lines;
    for (int n = 0; n < pdos.size(); ++n) {
        const int index = first_index + n;
        const int d = pdos.at(n).dimension;
        // A PDO of d data bytes maps d entries, so its record has d + 1 sub-entries. A PDO of
        // dimension 0 has only sub-index 0, with the count "0x00".
        eds.Record(Section_Name(index), d + 1, name(n), "0x09");
        eds.Variable(Section_Name(index, 0), QStringLiteral("Number of Entries"),
                     V{.data_type = "0x0005", .access = "ro", .default_value = "0x" + Hex(d, 2)});
        // Sub-index k of data object n, 8 bits long.
        for (int k = 1; k <= d; ++k) {
            // Each entry packs the data object index, the sub-index k and a length of 8 bits. The
            // third entry of the second receive PDO gives 0x70010308.
            eds.Variable(Section_Name(index, k), QStringLiteral("Mapping Entry %1").arg(k),
                         V{.data_type = "0x0007",
                           .access = "ro",
                           .default_value = "0x" + Hex(first_object + n, 4) + Hex(k, 2) + "08"});
        }
    }
}

// The texts that set receive and transmit data objects apart. entry_names is held by reference, so
// the array must outlive the call, as the file-scope arrays do.
struct Data_Object_Texts
{
    const char *name_prefix;  // "RPDO"
    const char *count_access; // of sub-index 0
    const char *entry_access;
    const std::array<const char *, CANopen_Tables::PDO::Rows> &entry_names;
};

void Data_Objects(Writer &eds, const QList<PDO> &pdos, int first_object,
                  const Data_Object_Texts &texts)
{
    using V = Writer::Variable_Lines;
    for (int n = 0; n < pdos.size(); ++n) {
        const int object = first_object + n;
        const int d = pdos.at(n).dimension;
        // Named by prefix and 1-based number, such as "RPDO1", with d + 1 sub-entries like the
        // matching mapping record.
        eds.Record(Section_Name(object), d + 1, texts.name_prefix + QString::number(n + 1), "0x08");
        eds.Variable(Section_Name(object, 0), QStringLiteral("Number of Entries"),
                     V{.data_type = "0x0005",
                       .access = texts.count_access,
                       .default_value = "0x" + Hex(d, 2)});
        for (int k = 1; k <= d; ++k) {
            // Each data byte is one mappable entry with default 0x00, named by the PDO's text plus
            // k; sub-index 3 of the second receive PDO is "c3".
            eds.Variable(Section_Name(object, k),
                         QLatin1String(texts.entry_names.at(n)) + QString::number(k),
                         V{.data_type = "0x0005",
                           .access = texts.entry_access,
                           .default_value = "0x00",
                           .pdo_mapping = 1});
        }
    }
}

// Writes one record per index and one section per sub-entry. Sub-entries share a sub-index when
// both SDO tables name it, or when one table names it twice. The Writer then notes that section as
// written twice, and EDS_Lines refuses the file.
void Manufacturer_Objects(Writer &eds, const QList<SDO_Index> &records)
{
    for (const SDO_Index &record : records) {
        const QList<SDO_Sub_Type> &subs = record.Sub_Indexs;
        // As Read_SDO_Indexes fills them, the entries are never empty and are sorted by sub-index,
        // so first() holds the smallest one. When that is not 0, a count entry is added at
        // sub-index 0.
        const bool own_count = subs.first().Sub != 0;
        // Subs 1, 2 and 5 give SubNumber 4 and a sub-index 0 whose default is 0x05. That is the
        // largest sub-index, taken from last() because the entries are sorted.
        eds.Record(Section_Name(record.Index), int(subs.size()) + (own_count ? 1 : 0),
                   QStringLiteral("App Vars"), "0x9");
        if (own_count) {
            eds.Variable(Section_Name(record.Index, 0),
                         QStringLiteral("Largest Sub-Index supported"),
                         {.object_type = "0x7",
                          .data_type = "0x0005",
                          .access = "ro",
                          .default_value = "0x" + Hex(subs.last().Sub, 2)});
        }
        for (const SDO_Sub_Type &sub : subs) {
            eds.Section(Section_Name(record.Index, sub.Sub));
            eds << QStringLiteral("ParameterName=Application Variable")
                << QStringLiteral("ObjectType=0x7");
            // One byte gives the 0x00 to 0xFF limits and two bytes the 16-bit ones. Any other
            // count, 0 and 3 included, falls to the 32-bit form.
            switch (sub.Quantity) {
            case 1:
                eds << QStringLiteral("DataType=0x0005") << QStringLiteral("LowLimit=0x00")
                    << QStringLiteral("HighLimit=0xFF") << QStringLiteral("DefaultValue=0x00");
                break;
            case 2:
                eds << QStringLiteral("DataType=0x0006") << QStringLiteral("LowLimit=0x0000")
                    << QStringLiteral("HighLimit=0xFFFF") << QStringLiteral("DefaultValue=0x0000");
                break;
            default:
                eds << QStringLiteral("DataType=0x0007") << QStringLiteral("LowLimit=0x00000000")
                    << QStringLiteral("HighLimit=0xFFFFFFFF")
                    << QStringLiteral("DefaultValue=0x00000000");
                break;
            }
            // Entries read from the SDO_Read table are read-only.
            eds << (sub.Readonly ? QStringLiteral("AccessType=ro")
                                 : QStringLiteral("AccessType=rw"))
                << QStringLiteral("PDOMapping=0");
            eds.Blank();
        }
    }
}

Failure Cannot_Read(const QString &path, const QString &reason)
{
    return {Failure::Kind::Cannot_Read, path, reason};
}

// Both tables of a row-element file as its editor reads them; more rows than the
// editor holds are refused, as they would not be what the user sees.
std::optional<Failure> Read_Tables(const QString &path, QList<Row_File::Table> &tables)
{
    QString error;
    if (!Row_File::Read(path, tables, &error))
        return Cannot_Read(path, error);
    // Tables are checked in the order of `tables`, and the first one with rows left out names the
    // list element and the declared row limit.
    for (const Row_File::Table &table : tables) {
        if (table.rows_left_out > 0) {
            return Cannot_Read(path, QStringLiteral("%1 holds more than %2 rows")
                                         .arg(table.declaration->list_element)
                                         .arg(table.declaration->data_rows));
        }
    }
    return std::nullopt;
}

} // namespace

// Clears both lists first, so a missing file leaves none. A refused row returns with the PDOs of
// earlier rows already appended.
std::optional<Failure> Read_PDOs(const QString &path, Objects &objects)
{
    objects.receive.clear();
    objects.transmit.clear();
    if (!QFileInfo::exists(path))
        return std::nullopt;
    using namespace CANopen_Tables::PDO;
    // The table order matches `lists` below: the first table fills receive and the second fills
    // transmit.
    QList<Row_File::Table> tables{{&Receive_Table(), {}}, {&Transmit_Table(), {}}};
    if (auto failure = Read_Tables(path, tables))
        return failure;
    QList<PDO> *lists[] = {&objects.receive, &objects.transmit};
    for (int t = 0; t < tables.size(); ++t) {
        const Row_File::Table &table = tables.at(t);
        for (int i = 0; i < table.rows.size(); ++i) {
            const QStringList &row = table.rows.at(i);
            // row.value gives an empty text past the end of a short row, and such columns fall
            // back to COB-ID 0 and Dimension 8.
            const PDO pdo{std::uint32_t(Conversions::Str_To_Int(row.value(R_COBID - 1), 0)),
                          Conversions::Str_To_Int(row.value(R_Dimension - 1), 8)};
            // A Dimension such as -1 or one above Data_Bytes refuses the file, naming the row from
            // 1.
            if (pdo.dimension < 0 || pdo.dimension > Data_Bytes) {
                return Cannot_Read(path, QStringLiteral("row %1 of %2: the Dimension %3 is not "
                                                        "between 0 and %4")
                                             .arg(i + 1)
                                             .arg(table.declaration->list_element)
                                             .arg(pdo.dimension)
                                             .arg(Data_Bytes));
            }
            lists[t]->append(pdo);
        }
    }
    return std::nullopt;
}

std::optional<Failure> Read_SDO_Indexes(const QString &path, Objects &objects)
{
    // sdo_indexes is cleared here and assigned only at the very end, so every failure leaves it
    // empty.
    objects.sdo_indexes.clear();
    if (!QFileInfo::exists(path))
        return std::nullopt;
    using namespace CANopen_Tables::SDO_Server;
    QList<Row_File::Table> tables{{&Read_Table(), {}}, {&Write_Table(), {}}};
    if (auto failure = Read_Tables(path, tables))
        return failure;
    QList<SDO_Index> records;
    for (int t = 0; t < tables.size(); ++t) {
        const Row_File::Table &table = tables.at(t);
        for (int i = 0; i < table.rows.size(); ++i) {
            const QStringList &row = table.rows.at(i);
            // An integer within `highest` (nothing: any integer), or why not.
            QString why;
            // Gives 0 in place of a bad value and keeps only the first reason, so all three
            // columns are read before the one check below. row.at needs every row to hold these
            // columns.
            auto value = [&](int column, std::optional<int> highest) {
                const QString &text = row.at(column - 1);
                const std::optional<int32_t> number = Conversions::Integer_Text(text);
                // With a limit, the number must lie between 0 and that limit, so 0x10000 as Index
                // or -1 as SubIndex is refused. N Byte takes any integer, negatives included.
                if (number && (!highest || (*number >= 0 && *number <= *highest)))
                    return *number;
                if (why.isEmpty()) {
                    why = QStringLiteral("row %1 of %2: the %3 \"%4\" is not an integer")
                              .arg(i + 1)
                              .arg(table.declaration->list_element,
                                   table.declaration->Column(column).attribute, text);
                    // Hex pads to at least two digits, so the range reads "0xFF" for SubIndex and
                    // "0xFFFF" for Index.
                    if (highest)
                        why += QStringLiteral(" from 0 to 0x") + Hex(*highest, 2);
                }
                return 0;
            };
            const int index = value(Index, 0xFFFF);
            const int sub = value(SubIndex, 0xFF);
            const int bytes = value(NByte, std::nullopt);
            if (!why.isEmpty())
                return Cannot_Read(path, why);
            // Rows are grouped by Index in the order each index first appears, with all SDO_Read
            // rows before the SDO_Write rows.
            auto record = std::find_if(records.begin(), records.end(),
                                       [&](const SDO_Index &r) { return r.Index == index; });
            if (record == records.end()) {
                records.append(SDO_Index{index, {}});
                // append can reallocate the list, so the iterator is taken again afterwards rather
                // than kept from before.
                record = records.end() - 1;
            }
            // t == 0 marks the entries of the first table, SDO_Read, as read-only.
            record->Sub_Indexs.append(SDO_Sub_Type{sub, bytes, t == 0});
        }
    }
    // Entries of the same sub-index keep the order in which they were read.
    for (SDO_Index &record : records) {
        // The sort is stable, so a sub-index named in both tables keeps its read-only entry first.
        std::stable_sort(
            record.Sub_Indexs.begin(), record.Sub_Indexs.end(),
            [](const SDO_Sub_Type &a, const SDO_Sub_Type &b) { return a.Sub < b.Sub; });
    }
    objects.sdo_indexes = records;
    return std::nullopt;
}

QString Time_Text(const QTime &time)
{
    // 18:45 gives "06:45PM" and 12:30 gives "12:30PM", since only hours past 12 lose 12; 00:15
    // gives "00:15AM".
    const int hour = time.hour();
    return QStringLiteral("%1:%2%3")
        .arg(hour > 12 ? hour - 12 : hour, 2, 10, QLatin1Char('0'))
        .arg(time.minute(), 2, 10, QLatin1Char('0'))
        .arg(hour < 12 ? QLatin1String("AM") : QLatin1String("PM"));
}

QString Date_Text(const QDate &date)
{
    // Month, day, then year, each zero-padded: month 3 and day 7 give "03-07-" followed by the
    // four-digit year.
    return QStringLiteral("%1-%2-%3")
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(date.year(), 4, 10, QLatin1Char('0'));
}

std::optional<Failure> EDS_Lines(const Objects &objects, const QDateTime &now, QStringList &lines)
{
    // The call order below is the section order of the file. Header comes first because it opens
    // the file's first section, and every helper appends to the same Writer.
    Writer eds;
    Header(eds, objects, now);
    Fixed_Objects(eds);
    Communication_Parameters(eds, objects.receive, 0x1400,
                             QStringLiteral("Receive PDO Communication Parameter "));
    Mapping_Parameters(eds, objects.receive, 0x1600, 0x7000,
                       [](int) { return QStringLiteral("Receive PDO Mapping Parameter"); });
    Communication_Parameters(eds, objects.transmit, 0x1800,
                             QStringLiteral("Transmit PDO Communication Parameter "));
    Mapping_Parameters(eds, objects.transmit, 0x1A00, 0x7050, [](int n) {
        return QStringLiteral("Transmit PDO Mapping Parameter %1").arg(n + 1);
    });
    // The access texts go into AccessType exactly as written: receive objects get a read-only
    // count and "rww" entries, transmit objects "rw" and "rwr".
    Data_Objects(eds, objects.receive, 0x7000, {"RPDO", "ro", "rww", Receive_Names});
    Data_Objects(eds, objects.transmit, 0x7050, {"TPDO", "rw", "rwr", Transmit_Names});
    Manufacturer_Objects(eds, objects.sdo_indexes);
    // The final empty line leaves a blank line after the last section.
    eds.Blank();
    // Checked only after every section is written, since any helper can repeat a name. On refusal,
    // `lines` is cleared and the reason holds the bracketed section.
    if (eds.twice) {
        lines.clear();
        return Failure{Failure::Kind::Section_Twice, {}, *eds.twice};
    }
    lines = eds.lines;
    return std::nullopt;
}

QByteArray EDS_Bytes(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += Ansi_Code_Page::Encode(line) + "\r\n";
    return bytes;
}

std::optional<Failure> Build(const QString &pdo_path, const QString &sdo_server_path,
                             const QString &eds_path, const QDateTime &now)
{
    Objects objects;
    // Each step returns its Failure at once, so the save is reached only when both files were read
    // and no section repeats.
    if (auto failure = Read_PDOs(pdo_path, objects))
        return failure;
    if (auto failure = Read_SDO_Indexes(sdo_server_path, objects))
        return failure;
    QStringList lines;
    if (auto failure = EDS_Lines(objects, now, lines))
        return failure;
    QString error;
    // A save failure carries the EDS path and the reason Save_File_Atomically gave.
    if (!Save_File_Atomically(eds_path, EDS_Bytes(lines), &error))
        return Failure{Failure::Kind::Cannot_Write, eds_path, error};
    return std::nullopt;
}

QString With_Default_Suffix(const QString &path)
{
    // Only the file name's own suffix counts: "out" becomes "out.eds", "out.txt" stays as it is,
    // and a dot in a folder name is ignored.
    return QFileInfo(path).suffix().isEmpty() ? path + QStringLiteral(".eds") : path;
}

QString Message(const Failure &failure, const Text_Table &texts)
{
    switch (failure.kind) {
    case Failure::Kind::Cannot_Read:
        return File_Message(texts, Cannot_Read_Text, failure.path, failure.reason);
    case Failure::Kind::Cannot_Write:
        return File_Message(texts, Cannot_Write_Text, failure.path, failure.reason);
    case Failure::Kind::Section_Twice:
        // Section_Twice leaves the switch to reach the return below: text 56 followed by the
        // repeated section, with no path.
        break;
    }
    return texts.Get(Section_Twice_Text) + failure.reason;
}

} // namespace EDS_File
