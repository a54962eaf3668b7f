/*
 * Declares the BACnet read and write grids and checks their rows before they are saved. Check
 * walks the read table and then the write table. Each row is tested against that table's message
 * numbers and length rules, and its mnemonic is then entered into a single Names set shared by
 * both tables, so a name repeated across the tables is caught. The total row count is compared
 * with Max_Objects last. A Failure carries the row number, counted from 1 within its table, and
 * the text numbers its message is built from.
 */
#include "BACnet_Tables.h"

#include "common/Conversions.h"
#include "language/Ansi_Code_Page.h"

#include <QHash>

namespace BACnet_Tables {

namespace {

using namespace Frame_Check;

// The largest Length of a data type, and the text of its check.
struct Length_Rule
{
    // The most bytes a value of this data type may take.
    int largest;
    // The message shown when Length is outside 1 to largest.
    int text;
};

struct Table_Texts
{
    // Numbers of the texts each check failure shows; the read and write tables use different
    // texts.
    int eng_unit, position, start_bit, past_end, no_mnemonic, same_name, of_this_table;
    QStringList binary_types;
    QHash<QString, Length_Rule> rules;
};

const Table_Texts &Texts(int table)
{
    static const Table_Texts read{1633,
                                  1634,
                                  1645,
                                  1646,
                                  1666,
                                  1668,
                                  1670,
                                  {"Binary Input", "Binary Value"},
                                  {{"Analog Input", {4, 1635}},
                                   {"Analog Value", {4, 1638}},
                                   {"Positive Integer Value", {4, 1636}},
                                   {"Large Analog Value", {8, 1637}},
                                   // The write table's rule: nothing else keeps the
                                   // value within the four bytes it is read from.
                                   {"Integer Value", {4, 1665}},
                                   {"Multi State Input", {4, 1639}},
                                   {"Multi State Value", {4, 1640}},
                                   {"Life Safety Point", {2, 1641}},
                                   {"Life Safety Zone", {2, 1642}},
                                   {"Access Door", {1, 1643}},
                                   {"Accumulator", {4, 1644}},
                                   {"Octet String", {50, 1661}},
                                   {"CharacterString Value", {50, 1662}}}};
    // Unlike the read table, the write table has no rules for the Life Safety types or
    // Accumulator.
    static const Table_Texts write{1647,
                                   1648,
                                   1657,
                                   1658,
                                   1667,
                                   1669,
                                   1671,
                                   {"Binary Out", "Binary Value"},
                                   {{"Analog Out", {4, 1649}},
                                    {"Analog Value", {4, 1650}},
                                    {"Positive Integer Value", {4, 1651}},
                                    {"Large Analog Value", {8, 1652}},
                                    {"Integer Value", {4, 1653}},
                                    {"Multi State Output", {4, 1654}},
                                    {"Multi State Value", {4, 1655}},
                                    {"Access Door", {1, 1656}},
                                    {"Octet String", {50, 1663}},
                                    {"CharacterString Value", {50, 1664}}}};
    // Any table number other than Read gets the write texts.
    return table == Read ? read : write;
}

std::optional<Failure> Check_Row(const QStringList &row, int n, const Table_Texts &texts)
{
    // The engineering unit must lie in 0 to 65535.
    if (Outside(Field(row, Eng_Unit), 0, 65535))
        return Failure{n, texts.eng_unit};
    qint64 p = Number(Field(row, Position));
    // The failure also carries the highest allowed position, for the message.
    if (p < 0 || p > Data_Bytes - 1)
        return Failure{n, texts.position, Data_Bytes - 1};
    const QString type = Field(row, Data_Type);
    // A binary type needs only a start bit and occupies the single byte at Position; its Length is
    // not checked.
    if (texts.binary_types.contains(type)) {
        if (Is_Blank(Field(row, Start_Bit)))
            return Failure{n, texts.start_bit};
    } else {
        // An unreadable Length counts as 0, which fails every type that has a rule. Types without
        // a rule skip the range test, but their length still moves the end.
        const qint64 length = Conversions::Str_To_Int(Field(row, Length), 0);
        const auto rule = texts.rules.constFind(type);
        if (rule != texts.rules.cend() && (length < 1 || length > rule->largest))
            return Failure{n, rule->text};
        // p becomes the last byte used. A 4-byte value at Data_Bytes - 4 ends at Data_Bytes - 1
        // and passes; an 8-byte value there fails with past_end.
        p += length - 1;
    }
    if (p >= Data_Bytes)
        return Failure{n, texts.past_end};
    return std::nullopt;
}

// The object names given so far, and the row of each.
class Names
{
public:
    explicit Names(bool long_names) : long_names_(long_names) {}

    std::optional<Failure> Add(int table, int n, const QString &mnemonic)
    {
        const Table_Texts &texts = Texts(table);
        if (Is_Blank(mnemonic))
            return Failure{n, texts.no_mnemonic};
        // Compared as the EDE file holds them: names that differ only in characters the
        // code page cannot hold become one name there.
        const QByteArray name = Ansi_Code_Page::Encode(Object_Name(mnemonic, long_names_));
        // The first row to take a name keeps it. The failure names the later row n, the earlier
        // row, and the text of the earlier row's table.
        const auto earlier = rows_.constFind(name);
        if (earlier != rows_.cend())
            return Failure{n, texts.same_name, earlier->second,
                           Texts(earlier->first).of_this_table};
        rows_.insert(name, {table, n});
        return std::nullopt;
    }

private:
    bool long_names_;
    // Keyed by the encoded bytes, not the QString, so the comparison follows the code page.
    QHash<QByteArray, std::pair<int, int>> rows_; // table and row
};

} // namespace

const QStringList &Read_Types()
{
    static const QStringList types{
        "Analog Input",      "Analog Value",           "Binary Input",
        "Binary Value",      "Positive Integer Value", "Large Analog Value",
        "Integer Value",     "Multi State Input",      "Multi State Value",
        "Life Safety Point", "Life Safety Zone",       "Access Door",
        "Accumulator",       "Octet String",           "CharacterString Value"};
    return types;
}

const QStringList &Write_Types()
{
    static const QStringList types{
        "Analog Out",    "Analog Value",           "Binary Out",
        "Binary Value",  "Positive Integer Value", "Large Analog Value",
        "Integer Value", "Multi State Output",     "Multi State Value",
        "Access Door",   "Octet String",           "CharacterString Value"};
    return types;
}

namespace {

// Builds one grid. Header texts run in sequence from first_header, one per column in this fixed
// order, and each attribute names where the column is stored. The row count is Max_Objects(false),
// the limit for short names.
Grid_Declaration Table(const char *object_name, int page_text, int first_header,
                       const char *list_element, const QStringList &types)
{
    Grid_Declaration d;
    d.object_name = QLatin1String(object_name);
    d.page_text = page_text;
    d.data_rows = Max_Objects(false);
    d.index_column = {.header_text = first_header, .editor = Cell_Editor::Fixed, .width = 40};
    d.key_column = Data_Type;
    d.list_element = QLatin1String(list_element);
    d.columns = {
        {.header_text = first_header + 1,
         .editor = Cell_Editor::Fixed_List,
         .items = types,
         .width = 150,
         .attribute = "Data_Type",
         .required = true},
        {.header_text = first_header + 2,
         .width = 70,
         .opens_dialog = true,
         .attribute = "Eng_Unit",
         .required = true},
        {.header_text = first_header + 3,
         .editor = Cell_Editor::Fixed_List,
         .items = Number_Items(Data_Bytes),
         .width = 65,
         .attribute = "Position",
         .required = true},
        {.header_text = first_header + 4,
         .editor = Cell_Editor::Fixed_List,
         .items = Number_Items(8),
         .width = 65,
         .attribute = "Bit",
         .required = true},
        {.header_text = first_header + 5, .width = 60, .attribute = "Length", .required = true},
        {.header_text = first_header + 6,
         .editor = Cell_Editor::Check_Box,
         .width = 50,
         .hidden = true,
         .attribute = "Swap",
         .missing_value = Unchecked},
        {.header_text = first_header + 7, .width = 230, .attribute = "Mnemonic", .required = true},
    };
    return d;
}

} // namespace

const Grid_Declaration &Read_Table()
{
    // Built once, on the first call, and shared by every caller after that.
    static const Grid_Declaration table =
        Table("ACG_BACnet_in_Read", 1608, 1616, "BACnet_in_Read", Read_Types());
    return table;
}

const Grid_Declaration &Write_Table()
{
    static const Grid_Declaration table =
        Table("ACG_BACnet_in_Write", 1609, 1624, "BACnet_in_Write", Write_Types());
    return table;
}

// Upper-casing makes the lookup ignore case. Types without an entry, such as "Analog Input" or
// "Binary Input", give no default.
std::optional<QString> Default_Length(const QString &data_type)
{
    static const QHash<QString, QString> lengths{
        {"ANALOG OUT", "4"},         {"ANALOG VALUE", "4"},       {"POSITIVE INTEGER VALUE", "4"},
        {"INTEGER VALUE", "4"},      {"MULTI STATE OUTPUT", "4"}, {"MULTI STATE VALUE", "4"},
        {"LARGE ANALOG VALUE", "8"}, {"BINARY OUT", "1"},         {"BINARY VALUE", "1"},
        {"ACCESS DOOR", "1"},        {"OCTET STRING", "1"},       {"CHARACTERSTRING VALUE", "1"}};
    const auto length = lengths.constFind(data_type.toUpper());
    if (length == lengths.cend())
        return std::nullopt;
    return *length;
}

// Each semicolon, CR or LF becomes a blank, so the text cannot break the line or field it is
// written into.
QString Field_Text(const QString &text)
{
    QString field = text;
    for (QChar &c : field) {
        if (c == u';' || c == u'\r' || c == u'\n')
            c = u' ';
    }
    return field;
}

QString Object_Name(const QString &mnemonic, bool long_names)
{
    // Cut to 32 characters or 16 before cleaning. With short names, "Supply air temperature" keeps
    // "Supply air tempe".
    return Field_Text(mnemonic.left(long_names ? 32 : 16));
}

// Checks names only, with the same shared set as Check; row numbers restart at 1 in the write
// table.
std::optional<Failure> Check_Names(const QStringList &read, const QStringList &write,
                                   bool long_names)
{
    Names names(long_names);
    for (int table : {Read, Write}) {
        const QStringList &mnemonics = table == Read ? read : write;
        for (int i = 0; i < mnemonics.size(); ++i) {
            if (auto failure = names.Add(table, i + 1, mnemonics.at(i)))
                return failure;
        }
    }
    return std::nullopt;
}

std::optional<Failure> Check(const Row_Table &read, const Row_Table &write, bool long_names)
{
    Names names(long_names);
    for (int table : {Read, Write}) {
        const Row_Table &rows = table == Read ? read : write;
        for (int i = 0; i < rows.size(); ++i) {
            if (auto failure = Check_Row(rows.at(i), i + 1, Texts(table)))
                return failure;
            if (auto failure = names.Add(table, i + 1, Field(rows.at(i), Mnemonic)))
                return failure;
        }
    }
    // Reached only when every row has passed. The failure has row 0 and carries the limit for
    // message 1659.
    const int limit = Max_Objects(long_names);
    if (read.size() + write.size() > limit)
        return Failure{0, 1659, limit};
    return std::nullopt;
}

} // namespace BACnet_Tables
