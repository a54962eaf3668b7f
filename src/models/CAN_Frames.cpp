/*
 * Declares the CAN receive and transmit grids and checks their rows before OK. Each declaration is
 * built once, on first call, into a function-local static. Its column list must follow
 * Receive_Column or Transmit_Column, because cells are reached by those numbers. A transmit row
 * read from a file goes through Complete_Transmit_Row, with This_Configuration, to fill its absent
 * cells. Check_Receive and Check_Transmit walk the rows in order, skip unticked ones and return
 * the first failure with its 1-based row number.
 */
#include "CAN_Frames.h"

#include "common/Xml_Element.h"

namespace CAN_Frames {

namespace {

using namespace Frame_Check;

// Both Type columns offer these two texts. The checks compare a cell only against Type_11_Bits, so
// any other text counts as 29 bits.
const QStringList &Types()
{
    static const QStringList types{Type_11_Bits, Type_29_Bits};
    return types;
}

// "None" (the byte is not mapped), then every position of the data array.
const QStringList &Byte_Items()
{
    static const QStringList items = QStringList{QStringLiteral("None")} + Number_Items(MAX_Byte);
    return items;
}

// Data bytes 1 to 8: headers and hints from the texts given, one after the other.
QList<Grid_Column> Byte_Columns(int first_header, int first_hint)
{
    QList<Grid_Column> columns;
    // Makes Data_Bytes (8) columns with attributes Byte1 to Byte8. For the receive table that
    // means headers 1914 to 1921 and hints 1935 to 1942.
    for (int k = 0; k < Data_Bytes; ++k) {
        columns.append(Grid_Column{.header_text = first_header + k,
                                   .hint_text = first_hint + k,
                                   .editor = Cell_Editor::Fixed_List,
                                   .items = Byte_Items(),
                                   .width = 48,
                                   .attribute = QStringLiteral("Byte%1").arg(k + 1)});
    }
    return columns;
}

// The texts of one table's checks.
struct Check_Texts
{
    int cobid_11, cobid_29, dimension, time;
    // One text per data byte, indexed by the byte's place in the frame. The numbers in
    // Receive_Texts and Transmit_Texts do not run in sequence, so each is listed.
    int bytes[Data_Bytes];
    int or_none;
};

constexpr Check_Texts Receive_Texts{
    1945, 1946, 1947, 1948, {1949, 1951, 1952, 1953, 1954, 1955, 1956, 1957}, 1950};
constexpr Check_Texts Transmit_Texts{
    2048, 2049, 2050, 2051, {2052, 2054, 2055, 2056, 2057, 2058, 2059, 2060}, 2053};

// Identifier, length and data bytes, the checks both tables make.
std::optional<int> Check_Frame(const QStringList &row, bool eleven_bits, int cobid_column,
                               int dim_column, const Check_Texts &texts)
{
    // The identifier range depends on the frame format: 0 to 2047 for 11 bits, 0 to 0x1FFFFFFF for
    // 29 bits. For example, 3000 fails an 11-bit row with cobid_11 but passes as 29 bits.
    if (eleven_bits ? Outside(Field(row, cobid_column), 0, 2047)
                    : Outside(Field(row, cobid_column), 0, 0x1FFFFFFF))
        return eleven_bits ? texts.cobid_11 : texts.cobid_29;
    // Dimension must be 1 to 8. Check_Bytes relies on this bound to stay within the eight byte
    // columns and texts.bytes, so it runs only after this check passes.
    if (Outside(Field(row, dim_column), 1, Data_Bytes))
        return texts.dimension;
    return std::nullopt;
}

// Only the bytes the frame carries are mapped; a position beyond the Dimension is
// never used and so not checked.
std::optional<Failure> Check_Bytes(const QStringList &row, int row_number, int dim_column,
                                   int first_byte_column, const Check_Texts &texts)
{
    // The Dimension is known to be 1 to 8 here. With Dimension 3, only Byte1 to Byte3 are looked
    // at.
    const qint64 dimension = Number(Field(row, dim_column));
    for (int k = 0; k < dimension; ++k) {
        const QString cell = Field(row, first_byte_column + k).trimmed();
        if (cell.isEmpty() || cell == QLatin1String("None"))
            continue;
        // A position must be 0 to MAX_Byte - 1, that is 0 to 1499. The failure carries that limit
        // and the extra or_none text.
        if (Outside(cell, 0, MAX_Byte - 1))
            return Failure{row_number, texts.bytes[k], MAX_Byte - 1, texts.or_none};
    }
    return std::nullopt;
}

} // namespace

const Grid_Declaration &Receive_Table()
{
    static const Grid_Declaration table = [] {
        Grid_Declaration d;
        d.object_name = QStringLiteral("ACG_CAN_Receive");
        d.data_rows = Rows;
        d.index_column = {.header_text = 1908, .editor = Cell_Editor::Fixed, .width = 40};
        d.key_column = R_COBID;
        // Order follows Receive_Column: Enable to TimeOut are columns 1 to 5, the bytes 6 to 13
        // and Mnemonic 14. An Enable absent from a file reads as ticked, and an absent TimeOut as
        // 0.
        d.columns = {
            {.header_text = 1909,
             .hint_text = 1929,
             .editor = Cell_Editor::Check_Box,
             .width = 50,
             .attribute = "Enable",
             .missing_value = Checked},
            {.header_text = 1910, .hint_text = 1930, .width = 90, .attribute = "COBID"},
            {.header_text = 1911,
             .hint_text = 1931,
             .editor = Cell_Editor::Fixed_List,
             .items = Types(),
             .width = 90,
             .attribute = "CAN_Type"},
            {.header_text = 1912, .hint_text = 1932, .width = 70, .attribute = "Dim"},
            {.header_text = 1913,
             .hint_text = 1934,
             .width = 75,
             .attribute = "TimeOut",
             .missing_value = "0"},
        };
        d.columns += Byte_Columns(1914, 1935);
        d.columns.append(
            {.header_text = 1922, .hint_text = 1943, .width = 185, .attribute = "Mnemonic"});
        return d;
    }();
    return table;
}

const Grid_Declaration &Transmit_Table()
{
    static const Grid_Declaration table = [] {
        Grid_Declaration d;
        d.object_name = QStringLiteral("ACG_CAN_Transmit");
        d.data_rows = Rows;
        d.index_column = {.header_text = 2008, .editor = Cell_Editor::Fixed, .width = 40};
        d.key_column = T_COBID;
        // Type, OnChange, OnTimer and Time missing: Complete_Transmit_Row.
        d.columns = {
            {.header_text = 2009,
             .hint_text = 2031,
             .editor = Cell_Editor::Check_Box,
             .width = 50,
             .attribute = "Enable",
             .missing_value = Checked},
            {.header_text = 2010, .hint_text = 2032, .width = 90, .attribute = "COBID"},
            {.header_text = 2011,
             .hint_text = 2033,
             .editor = Cell_Editor::Fixed_List,
             .items = Types(),
             .width = 90,
             .attribute = "CAN_Type"},
            {.header_text = 2012, .hint_text = 2034, .width = 70, .attribute = "Dim"},
            {.header_text = 2013,
             .hint_text = 2035,
             .editor = Cell_Editor::Check_Box,
             .width = 65,
             .attribute = "OnChange"},
            {.header_text = 2062,
             .hint_text = 2063,
             .editor = Cell_Editor::Check_Box,
             .width = 50,
             .attribute = "OnCMD",
             .missing_value = Unchecked},
            {.header_text = 2014,
             .hint_text = 2036,
             .editor = Cell_Editor::Check_Box,
             .width = 55,
             .attribute = "OnTimer"},
            {.header_text = 2015, .hint_text = 2037, .width = 70, .attribute = "Time"},
        };
        // The byte columns follow Time, at columns 9 to 16, with Mnemonic at 17, as in
        // Transmit_Column.
        d.columns += Byte_Columns(2016, 2038);
        d.columns.append(
            {.header_text = 2024, .hint_text = 2046, .width = 110, .attribute = "Mnemonic"});
        // With This_Configuration's defaults, a row lacking these cells gets an 11-bit Type,
        // OnChange ticked and OnTimer unticked. Time stays empty unless the row's own OnTimer is
        // ticked, in which case it gets 0.
        d.complete_row = [](const Xml_Element &row, QStringList &texts) {
            Complete_Transmit_Row(row, texts, This_Configuration);
        };
        return d;
    }();
    return table;
}

void Complete_Transmit_Row(const Xml_Element &row, QStringList &texts,
                           const Transmit_Settings &settings)
{
    const Grid_Declaration &table = Transmit_Table();
    // texts is indexed from 0, so column c sits at c - 1. A cell counts as missing when the file
    // row lacks its attribute.
    auto missing = [&](int column) { return !row.Has_Attribute(table.Column(column).attribute); };
    if (missing(T_Type))
        texts[T_Type - 1] = settings.CAN_Type == 0 ? Type_11_Bits : Type_29_Bits;
    // Send_Type decides which one of OnChange and OnTimer a row without them gets ticked.
    const bool on_timer_first = settings.Send_Type == 1;
    if (missing(T_OnChange))
        texts[T_OnChange - 1] = on_timer_first ? Unchecked : Checked;
    if (missing(T_OnTimer))
        texts[T_OnTimer - 1] = on_timer_first ? Checked : Unchecked;
    // Time is filled last because it reads the OnTimer text, which may have just been set. For
    // example, Send_Type 1 and Send_Time 500 give a row lacking both cells a ticked OnTimer and
    // Time 500.
    if (missing(T_Time))
        texts[T_Time - 1] =
            Is_Ticked(texts.at(T_OnTimer - 1)) ? QString::number(settings.Send_Time) : QString();
}

std::optional<Failure> Check_Receive(const Row_Table &rows)
{
    for (int i = 0; i < rows.size(); ++i) {
        const QStringList &row = rows.at(i);
        if (!Is_Ticked(Field(row, R_Enable)))
            continue;
        const bool eleven_bits = Field(row, R_Type).trimmed() == Type_11_Bits;
        if (auto text = Check_Frame(row, eleven_bits, R_COBID, R_Dim, Receive_Texts))
            return Failure{i + 1, *text};
        // TimeOut must be 0 to 100000000. It is checked after the frame, so an identifier or
        // Dimension fault is reported first.
        if (Outside(Field(row, R_TimeOut), 0, 100000000))
            return Failure{i + 1, Receive_Texts.time};
        if (auto failure = Check_Bytes(row, i + 1, R_Dim, R_Byte1, Receive_Texts))
            return failure;
    }
    return std::nullopt;
}

std::optional<Failure> Check_Transmit(const Row_Table &rows, const Transmit_Settings &settings)
{
    for (int i = 0; i < rows.size(); ++i) {
        const QStringList &row = rows.at(i);
        if (!Is_Ticked(Field(row, T_Enable)))
            continue;
        // With Hard_Type 0, every row takes its length from settings.CAN_Type and its own Type
        // cell is ignored.
        const bool eleven_bits = settings.Hard_Type == 0
                                     ? settings.CAN_Type == 0
                                     : Field(row, T_Type).trimmed() == Type_11_Bits;
        if (auto text = Check_Frame(row, eleven_bits, T_COBID, T_Dim, Transmit_Texts))
            return Failure{i + 1, *text};
        // Time is checked only when each row picks its own Type (Hard_Type 1) and the row sends on
        // timer.
        if (settings.Hard_Type == 1 && Is_Ticked(Field(row, T_OnTimer)) &&
            Outside(Field(row, T_Time), 0, 100000000))
            return Failure{i + 1, Transmit_Texts.time};
        if (auto failure = Check_Bytes(row, i + 1, T_Dim, T_Byte1, Transmit_Texts))
            return failure;
    }
    return std::nullopt;
}

} // namespace CAN_Frames
