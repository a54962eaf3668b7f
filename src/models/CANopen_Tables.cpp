/*
 * Declares the CANopen PDO, SDO client and SDO server grids and checks their rows before OK. Each
 * declaration is built once into a function-local static, with its columns in the order of the
 * matching column enum. Shared helpers check data positions against Last_Position and check an
 * object's Index, SubIndex and N Byte. Each Check walks its first table, then its second, and
 * returns the first failure with a 1-based row number. The SDO server's Check also keeps a hash of
 * every Index and SubIndex seen in both tables, so a repeat in either one is caught.
 */
#include "CANopen_Tables.h"

#include <QHash>

namespace CANopen_Tables {

namespace {

using namespace Frame_Check;

Grid_Column Row_Number_Column(int header_text)
{
    return {.header_text = header_text, .editor = Cell_Editor::Fixed, .width = 30};
}

// Positions of data bytes 1, 2, ...: headers and hints from the texts given, one
// after the other.
QList<Grid_Column> Address_Columns(int count, int first_header, int first_hint, int width)
{
    QList<Grid_Column> columns;
    for (int k = 0; k < count; ++k) {
        // Attributes run Address_B1, Address_B2 and so on. For example, the PDO receive table gets
        // Address_B1 to Address_B8 with headers 2119 to 2126.
        columns.append({.header_text = first_header + k,
                        .hint_text = first_hint + k,
                        .width = width,
                        .attribute = QStringLiteral("Address_B%1").arg(k + 1)});
    }
    return columns;
}

// The positions of data bytes 1 to `count`, in the columns from `first_column` on;
// their texts follow one another from `first_text`.
std::optional<Failure> Check_Positions(const QStringList &row, int row_number, int first_column,
                                       qint64 count, int first_text)
{
    // count comes from the row's Dimension or N Byte, which each caller has already bounded, so
    // the loop stays within the address columns. Positions must be 0 to Last_Position (1499), and
    // the failure names that as its limit.
    for (int k = 0; k < count; ++k) {
        if (Outside(Field(row, first_column + k), 0, Last_Position))
            return Failure{row_number, first_text + k, Last_Position};
    }
    return std::nullopt;
}

bool Is_Byte_Count(const QString &cell)
{
    const qint64 bytes = Number(cell);
    // 0, 3 and every other count fail.
    return bytes == 1 || bytes == 2 || bytes == 4;
}

// Index, SubIndex and N Byte, one after the other from `index_column`; their texts
// likewise from `index_text`.
std::optional<int> Check_Object(const QStringList &row, int index_column, qint64 lowest_index,
                                qint64 highest_index, int index_text)
{
    // Fields are checked in column order, so the first bad one is reported. Its text is index_text
    // plus the field's offset; a SubIndex outside 0 to 255 gives index_text + 1.
    if (Outside(Field(row, index_column), lowest_index, highest_index))
        return index_text;
    if (Outside(Field(row, index_column + 1), 0, 0xFF))
        return index_text + 1;
    if (!Is_Byte_Count(Field(row, index_column + 2)))
        return index_text + 2;
    return std::nullopt;
}

} // namespace

namespace PDO {

namespace {

struct Texts
{
    int cobid, dimension, first_address, time;
    qint64 time_limit;
};

// Receive time-outs go up to 65535, transmit send times up to 100000000.
constexpr Texts Receive_Texts{2169, 2170, 2171, 2179, 65535};
constexpr Texts Transmit_Texts{2180, 2181, 2182, 2190, 100000000};

// The time-out of a receive PDO and the send time of a transmit PDO share a column.
static_assert(int(R_TimeOut) == int(T_Send_Time));

// Both tables are checked with the receive column names. COB-ID, Dimension and the first address
// share columns 1 to 3 in both enums, and the static_assert pins the time column.
std::optional<Failure> Check_List(const Row_Table &rows, const Texts &texts)
{
    for (int i = 0; i < rows.size(); ++i) {
        const QStringList &row = rows.at(i);
        // Every row is checked, since the PDO tables have no Enable column. Identifiers are
        // 11-bit, 0 to 0x7FF.
        if (Outside(Field(row, R_COBID), 0, 0x7FF))
            return Failure{i + 1, texts.cobid};
        if (Outside(Field(row, R_Dimension), 1, Data_Bytes))
            return Failure{i + 1, texts.dimension};
        // Runs only once Dimension is known to be 1 to 8. Dimension 2, for example, checks
        // Address_B1 and Address_B2 only.
        if (auto failure = Check_Positions(row, i + 1, R_Address_B1,
                                           Number(Field(row, R_Dimension)), texts.first_address))
            return failure;
        if (Outside(Field(row, R_TimeOut), 0, texts.time_limit))
            return Failure{i + 1, texts.time};
    }
    return std::nullopt;
}

} // namespace

const Grid_Declaration &Receive_Table()
{
    static const Grid_Declaration table = [] {
        Grid_Declaration d;
        d.object_name = QStringLiteral("sga");
        d.page_text = 2114;
        d.data_rows = Rows;
        d.index_column = Row_Number_Column(2116);
        d.list_element = QStringLiteral("Receive_PDO");
        // Follows Receive_Column: COB-ID 1, Dimension 2, addresses 3 to 10, TimeOut 11, Mnemonic
        // 12.
        d.columns = {
            {.header_text = 2117, .hint_text = 2143, .width = 60, .attribute = "COB-ID"},
            {.header_text = 2118, .hint_text = 2144, .width = 65, .attribute = "Dimension"},
        };
        d.columns += Address_Columns(Data_Bytes, 2119, 2145, 50);
        d.columns += {
            {.header_text = 2127, .hint_text = 2153, .width = 60, .attribute = "TimeOut"},
            {.header_text = 2128, .hint_text = 2154, .width = 120, .attribute = "Mnemonic"},
        };
        return d;
    }();
    return table;
}

const Grid_Declaration &Transmit_Table()
{
    static const Grid_Declaration table = [] {
        Grid_Declaration d;
        d.object_name = QStringLiteral("sgb");
        d.page_text = 2115;
        d.data_rows = Rows;
        d.index_column = Row_Number_Column(2129);
        d.list_element = QStringLiteral("Transmit_PDO");
        // Same leading columns as the receive table, then Send_Time, On_Change and Mnemonic at 11,
        // 12 and 13, as in Transmit_Column.
        d.columns = {
            {.header_text = 2130, .hint_text = 2155, .width = 60, .attribute = "COB-ID"},
            {.header_text = 2131, .hint_text = 2156, .width = 65, .attribute = "Dimension"},
        };
        d.columns += Address_Columns(Data_Bytes, 2132, 2157, 50);
        d.columns += {
            {.header_text = 2140, .hint_text = 2165, .width = 70, .attribute = "Send_Time"},
            {.header_text = 2141,
             .hint_text = 2166,
             .editor = Cell_Editor::Check_Box,
             .width = 65,
             .attribute = "On_Change"},
            {.header_text = 2142, .hint_text = 2167, .width = 90, .attribute = "Mnemonic"},
        };
        return d;
    }();
    return table;
}

std::optional<Failure> Check(const Row_Table &receive, const Row_Table &transmit)
{
    if (auto failure = Check_List(receive, Receive_Texts))
        return failure;
    return Check_List(transmit, Transmit_Texts);
}

} // namespace PDO

namespace SDO_Client {

namespace {

struct Texts
{
    // index is the first of three texts in a row, for Index, SubIndex and N Byte, as Check_Object
    // counts them. The column fields differ between tables because the write table has On_Change
    // before its addresses.
    int device, index, poll, first_address;
    qint64 shortest_poll;
    int poll_column, first_address_column;
};

// A read needs a poll time of at least 1, while a write may have 0. Poll_Time 0 fails a read row
// with text 2265 but passes a write row.
constexpr Texts Read_Texts{2261, 2262, 2265, 2266, 1, R_Poll_Time, R_Address_B1};
constexpr Texts Write_Texts{2270, 2271, 2274, 2275, 0, W_Poll_Time, W_Address_B1};

// Check_List reads Index and N Byte with the read enum for both tables, which this assert pins.
// Device_ID is column 1 in both.
static_assert(int(R_Index) == int(W_Index) && int(R_NByte) == int(W_NByte));

std::optional<Failure> Check_List(const Row_Table &rows, const Texts &texts)
{
    for (int i = 0; i < rows.size(); ++i) {
        const QStringList &row = rows.at(i);
        // Device IDs must be 1 to 127.
        if (Outside(Field(row, R_Device_ID), 1, 127))
            return Failure{i + 1, texts.device};
        if (auto text = Check_Object(row, R_Index, 0x1000, 0xFFFF, texts.index))
            return Failure{i + 1, *text};
        if (Outside(Field(row, texts.poll_column), texts.shortest_poll, 100000000))
            return Failure{i + 1, texts.poll};
        // N Byte is already 1, 2 or 4 from Check_Object, so at most SDO_Bytes address columns are
        // read.
        if (auto failure = Check_Positions(row, i + 1, texts.first_address_column,
                                           Number(Field(row, R_NByte)), texts.first_address))
            return failure;
    }
    return std::nullopt;
}

} // namespace

const Grid_Declaration &Read_Table()
{
    static const Grid_Declaration table = [] {
        Grid_Declaration d;
        d.object_name = QStringLiteral("sga");
        d.page_text = 2214;
        d.data_rows = Rows;
        d.index_column = Row_Number_Column(2216);
        d.list_element = QStringLiteral("SDO_Read");
        d.columns = {
            {.header_text = 2217, .hint_text = 2239, .width = 65, .attribute = "Device_ID"},
            {.header_text = 2218, .hint_text = 2240, .width = 60, .attribute = "Index"},
            {.header_text = 2219, .hint_text = 2241, .width = 65, .attribute = "SubIndex"},
            {.header_text = 2220, .hint_text = 2242, .width = 50, .attribute = "NByte"},
            {.header_text = 2221, .hint_text = 2243, .width = 70, .attribute = "Poll_Time"},
        };
        d.columns += Address_Columns(SDO_Bytes, 2222, 2244, 65);
        d.columns.append(
            {.header_text = 2226, .hint_text = 2248, .width = 150, .attribute = "Mnemonic"});
        return d;
    }();
    return table;
}

const Grid_Declaration &Write_Table()
{
    static const Grid_Declaration table = [] {
        Grid_Declaration d;
        d.object_name = QStringLiteral("sgb");
        d.page_text = 2215;
        d.data_rows = Rows;
        d.index_column = Row_Number_Column(2227);
        d.list_element = QStringLiteral("SDO_Write");
        // Follows Write_Column: On_Change sits before the addresses, one column further right than
        // in the read table.
        d.columns = {
            {.header_text = 2228, .hint_text = 2249, .width = 65, .attribute = "Device_ID"},
            {.header_text = 2229, .hint_text = 2250, .width = 60, .attribute = "Index"},
            {.header_text = 2230, .hint_text = 2251, .width = 65, .attribute = "SubIndex"},
            {.header_text = 2231, .hint_text = 2252, .width = 50, .attribute = "NByte"},
            {.header_text = 2232, .hint_text = 2253, .width = 70, .attribute = "Poll_Time"},
            {.header_text = 2233,
             .hint_text = 2254,
             .editor = Cell_Editor::Check_Box,
             .width = 70,
             .attribute = "On_Change"},
        };
        d.columns += Address_Columns(SDO_Bytes, 2234, 2255, 65);
        d.columns.append(
            {.header_text = 2238, .hint_text = 2259, .width = 140, .attribute = "Mnemonic"});
        return d;
    }();
    return table;
}

std::optional<Failure> Check(const Row_Table &read, const Row_Table &write)
{
    // The read list goes first, and its first failure ends the check before the write list is
    // seen.
    if (auto failure = Check_List(read, Read_Texts))
        return failure;
    return Check_List(write, Write_Texts);
}

} // namespace SDO_Client

namespace SDO_Server {

namespace {

struct Texts
{
    int index, first_address;
    // The read table's same_as_write is 0. The read list is checked first, when only read rows are
    // in the hash, so that text is never chosen.
    int same_as_read, same_as_write; // followed by the earlier row
};

constexpr Texts Read_Texts{2351, 2354, 2366, 0};
constexpr Texts Write_Texts{2358, 2361, 2367, 2368};

// Both server tables share one layout, with texts counted from two bases. Headers run first_header
// for the row number, then first_header + 1 to + 8; hints run first_hint to first_hint + 7. The
// read table, for example, gets headers 2316 to 2324 and hints 2334 to 2341.
Grid_Declaration Table(const QString &object_name, int page_text, int first_header, int first_hint,
                       const QString &list_element)
{
    Grid_Declaration d;
    d.object_name = object_name;
    d.page_text = page_text;
    d.data_rows = Rows;
    d.index_column = Row_Number_Column(first_header);
    d.list_element = list_element;
    d.columns = {
        {.header_text = first_header + 1,
         .hint_text = first_hint,
         .width = 70,
         .attribute = "Index"},
        {.header_text = first_header + 2,
         .hint_text = first_hint + 1,
         .width = 70,
         .attribute = "SubIndex"},
        {.header_text = first_header + 3,
         .hint_text = first_hint + 2,
         .width = 60,
         .attribute = "NByte"},
    };
    d.columns += Address_Columns(SDO_Bytes, first_header + 4, first_hint + 3, 70);
    d.columns.append({.header_text = first_header + 8,
                      .hint_text = first_hint + 7,
                      .width = 200,
                      .attribute = "Mnemonic"});
    return d;
}

// Where an Index and SubIndex were first used.
struct Place
{
    bool in_write = false;
    // 1-based, as in failures.
    int row = 0;
};

using Object_Key = QPair<qint64, qint64>;

std::optional<Failure> Check_List(const Row_Table &rows, const Texts &texts, bool is_write,
                                  QHash<Object_Key, Place> &used)
{
    for (int i = 0; i < rows.size(); ++i) {
        const QStringList &row = rows.at(i);
        // Server entries need an Index from 0x2000 to 0x5FFF.
        if (auto text = Check_Object(row, Index, 0x2000, 0x5FFF, texts.index))
            return Failure{i + 1, *text};
        if (auto failure = Check_Positions(row, i + 1, Address_B1, Number(Field(row, NByte)),
                                           texts.first_address))
            return failure;
        // The key is built only after Check_Object passed. It is the pair that names an entry, so
        // Index 0x2000 with SubIndex 0 and with SubIndex 1 do not clash.
        const Object_Key key{Number(Field(row, Index)), Number(Field(row, SubIndex))};
        if (const auto earlier = used.constFind(key); earlier != used.constEnd()) {
            // The text depends on which table held the earlier row, whose number goes in as the
            // limit. Write row 4 repeating read row 2 fails at row 4 with text 2367 and limit 2.
            return Failure{i + 1, earlier->in_write ? texts.same_as_write : texts.same_as_read,
                           earlier->row};
        }
        // Reached only on a key's first use, so a later repeat always names the first row that
        // used it.
        used.insert(key, Place{is_write, i + 1});
    }
    return std::nullopt;
}

} // namespace

const Grid_Declaration &Read_Table()
{
    static const Grid_Declaration table =
        Table(QStringLiteral("sga"), 2314, 2316, 2334, QStringLiteral("SDO_Read"));
    return table;
}

const Grid_Declaration &Write_Table()
{
    static const Grid_Declaration table =
        Table(QStringLiteral("sgb"), 2315, 2325, 2342, QStringLiteral("SDO_Write"));
    return table;
}

std::optional<Failure> Check(const Row_Table &read, const Row_Table &write)
{
    // One hash spans both calls, so a write row is compared with every read row as well as with
    // earlier write rows.
    QHash<Object_Key, Place> used;
    if (auto failure = Check_List(read, Read_Texts, false, used))
        return failure;
    return Check_List(write, Write_Texts, true, used);
}

} // namespace SDO_Server

} // namespace CANopen_Tables
