/*
 * Describes the KNX write table and checks its rows. Address text is split on '.' for individual
 * addresses and on '/' for group addresses, and each part is read through Part and bounded by the
 * form's rules. Check reads the destination as a group address when it holds no dot. For each
 * enabled row, Check tests the columns in table order and stops at the first failure. Its last
 * test is whether the bytes the value takes, counted from Position, fit in the data array.
 */
#include "KNX_Access.h"

#include "common/Conversions.h"
#include "common/Xml_Element.h"

namespace KNX_Access {

namespace {

using namespace Frame_Check;

const QStringList &Priorities()
{
    // This list supplies both the Fixed_List choices and the set Check accepts; the match is
    // exact, letter case included.
    static const QStringList items{"System", "Urgent", "Normal", "Low"};
    return items;
}

const QStringList &Formats()
{
    // Check only requires the Format cell to be non-blank, not to be one of these.
    static const QStringList items{"None",
                                   "Swap16",
                                   "Swap32",
                                   "Swap All",
                                   "Int to Float",
                                   "Float to Int",
                                   "Float16 to Float32",
                                   "Float16 to Int",
                                   "Float16 to Int * 10",
                                   "Float16 to Int * 100"};
    return items;
}

const QStringList &Bit_Modes()
{
    // "No" comes first, then the numbered choices; Check treats any cell not reading NO as a
    // start-bit number.
    static const QStringList items = QStringList{QStringLiteral("No")} + Number_Items(8);
    return items;
}

// Used as the Priority column's default and as the replacement for unknown priorities when a row
// is completed.
const QString Normal = QStringLiteral("Normal");

// A part of an address: blanks around it removed, -1 when it is not an integer.
qint64 Part(const QString &text)
{
    // Parts are trimmed, so "1 . 2 . 3" parses like 1.2.3; an empty part reads -1 and fails every
    // range below.
    return Number(text.trimmed());
}

bool In(qint64 value, qint64 low, qint64 high)
{
    return value >= low && value <= high;
}

bool Valid_Individual(const QString &text, bool all_zero)
{
    // A slash marks a group address, so an individual address is rejected outright.
    if (text.contains(u'/'))
        return false;
    const qsizetype dot = text.indexOf(u'.');
    // One number is the whole 16-bit address, from 1 to 65535; 0 is refused here whatever
    // `all_zero` says.
    if (dot < 0)
        return In(Part(text), 1, 65535);
    const qint64 a = Part(text.left(dot));
    const QString rest = text.mid(dot + 1);
    const qsizetype second_dot = rest.indexOf(u'.');
    if (second_dot < 0) {
        // Two parts: two bytes of the address. Anything else ("x.y", "300.999", ".")
        // would reach the device as an address no one has.
        return In(a, 0, 255) && In(Part(rest), 0, 255);
    }
    const QString c_text = rest.mid(second_dot + 1);
    // A third dot means four or more parts.
    if (c_text.contains(u'.'))
        return false;
    const qint64 b = Part(rest.left(second_dot));
    const qint64 c = Part(c_text);
    // Area and line each run 0 to 15 and the device 0 to 255, so "1.1.20" passes and "16.0.1"
    // fails.
    if (!In(a, 0, 15) || !In(b, 0, 15) || !In(c, 0, 255))
        return false;
    // 0.0.0 passes only with `all_zero`; every other in-range address passes either way.
    return all_zero || a != 0 || b != 0 || c != 0;
}

bool Valid_Group(const QString &text)
{
    // A dot marks an individual address, so a group address may not hold one.
    if (text.contains(u'.'))
        return false;
    // split keeps empty parts: "1//2" has three parts, and its empty middle reads -1 and fails.
    const QStringList parts = text.split(u'/');
    switch (parts.size()) {
    case 1:
        return In(Part(text), 1, 65535);
    case 2: {
        const qint64 a = Part(parts.at(0));
        const qint64 b = Part(parts.at(1));
        // Two parts run 0 to 31 and 0 to 2047 and may not both be 0; "0/0" fails and "31/2047"
        // passes.
        return In(a, 0, 31) && In(b, 0, 2047) && (a != 0 || b != 0);
    }
    case 3: {
        const qint64 a = Part(parts.at(0));
        const qint64 b = Part(parts.at(1));
        const qint64 c = Part(parts.at(2));
        // Three parts run 0 to 31, 0 to 7 and 0 to 255, not all zero; "1/2/3" passes and "1/8/0"
        // fails.
        return In(a, 0, 31) && In(b, 0, 7) && In(c, 0, 255) && (a != 0 || b != 0 || c != 0);
    }
    default:
        return false;
    }
}

// The word in any letter case, blanks included: a cell whose word carries blanks is
// not that word to the device either.
bool Reads(const QString &cell, const char *word)
{
    return Conversions::Upper_Is(cell, QLatin1StringView(word));
}

} // namespace

const Grid_Declaration &Write_Table()
{
    static const Grid_Declaration table = [] {
        Grid_Declaration d;
        d.object_name = QStringLiteral("ACG_KNX_in_Write");
        d.data_rows = Rows;
        d.index_column = {.header_text = 3014, .editor = Cell_Editor::Fixed, .width = 40};
        d.key_column = Source_Address;
        d.list_element = QStringLiteral("KNX_in_Write");
        // Entries follow Column order from 1. Enable defaults to ticked, unlike the other boxes
        // here, and Priority and Format default to Normal and None.
        d.columns = {
            {.header_text = 3015,
             .hint_text = 3031,
             .editor = Cell_Editor::Check_Box,
             .width = 50,
             .attribute = "Enable",
             .missing_value = Checked},
            {.header_text = 3016,
             .hint_text = 3032,
             .width = 80,
             .attribute = "Source_Address",
             .required = true},
            {.header_text = 3017,
             .hint_text = 3033,
             .width = 80,
             .attribute = "Destination_Address",
             .required = true},
            {.header_text = 3018,
             .hint_text = 3034,
             .editor = Cell_Editor::Editable_List,
             .items = {"Read", "Write"},
             .width = 60,
             .attribute = "APCI",
             .required = true},
            {.header_text = 3019,
             .hint_text = 3035,
             .editor = Cell_Editor::Fixed_List,
             .items = Priorities(),
             .width = 65,
             .attribute = "Priority",
             .missing_value = Normal},
            {.header_text = 3020,
             .hint_text = 3036,
             .editor = Cell_Editor::Fixed_List,
             .items = Formats(),
             .width = 130,
             .attribute = "Format",
             .missing_value = "None"},
            {.header_text = 3021,
             .hint_text = 3037,
             .editor = Cell_Editor::Check_Box,
             .width = 65,
             .attribute = "Extended",
             .required = true},
            {.header_text = 3022,
             .hint_text = 3038,
             .editor = Cell_Editor::Check_Box,
             .width = 55,
             .attribute = "ReTest",
             .required = true},
            {.header_text = 3023,
             .hint_text = 3040,
             .editor = Cell_Editor::Check_Box,
             .width = 55,
             .attribute = "On_Command",
             .missing_value = Unchecked},
            {.header_text = 3024,
             .hint_text = 3041,
             .editor = Cell_Editor::Check_Box,
             .width = 65,
             .attribute = "On_Change",
             .required = true},
            {.header_text = 3025,
             .hint_text = 3042,
             .editor = Cell_Editor::Check_Box,
             .width = 60,
             .attribute = "On_Timer",
             .missing_value = Unchecked},
            {.header_text = 3026,
             .hint_text = 3043,
             .width = 70,
             .attribute = "Poll_Time",
             .required = true},
            {.header_text = 3027,
             .hint_text = 3044,
             .editor = Cell_Editor::Fixed_List,
             .items = Number_Items(Max_Num_Byte),
             .width = 60,
             .attribute = "Position",
             .required = true},
            {.header_text = 3028,
             .hint_text = 3045,
             .editor = Cell_Editor::Fixed_List,
             .items = Bit_Modes(),
             .width = 60,
             .attribute = "Bit_Mode",
             .required = true},
            {.header_text = 3029,
             .hint_text = 3046,
             .width = 55,
             .attribute = "Length",
             .required = true},
            {.header_text = 3030,
             .hint_text = 3047,
             .width = 96,
             .attribute = "Mnemonic",
             .required = true},
        };
        // A priority the list does not hold opens as the one a telegram has by default.
        d.complete_row = [](const Xml_Element &, QStringList &texts) {
            // Any text the list lacks, a blank included, is replaced, so a completed row passes
            // Check's priority test.
            QString &priority = texts[Priority - 1];
            if (!Priorities().contains(priority))
                priority = Normal;
        };
        return d;
    }();
    return table;
}

int Check_KNX_Address(const QString &text, bool group, bool all_zero)
{
    // The valid/invalid answer becomes 0 for valid and 1 for invalid.
    return (group ? Valid_Group(text) : Valid_Individual(text, all_zero)) ? 0 : 1;
}

std::optional<Failure> Check(const Row_Table &rows, int max_num_byte)
{
    for (int i = 0; i < rows.size(); ++i) {
        const QStringList &row = rows.at(i);
        const int n = i + 1;
        // Unlike Is_Ticked, this comparison keeps letter case, so a cell that differs from Checked
        // only in case skips the row unchecked.
        if (Field(row, Enable).trimmed() != Checked)
            continue;
        // The source is always read as an individual address, and 0.0.0 is admitted.
        if (Check_KNX_Address(Field(row, Source_Address), false, true) != 0)
            return Failure{n, 3049};
        const QString destination = Field(row, Destination_Address);
        // "1/2/3" and a bare number such as "100" are read as group addresses, and "1.1.5" as
        // individual; the failure text names the form that failed.
        const bool group = !destination.contains(u'.');
        if (Check_KNX_Address(destination, group, true) != 0)
            return Failure{n, group ? 3051 : 3050};
        const QString apci = Field(row, APCI);
        // APCI may be the word READ or WRITE in any case, or a number from 0 to 1023.
        if (!Reads(apci, "READ") && !Reads(apci, "WRITE") && Outside(apci, 0, 1023))
            return Failure{n, 3052};
        if (!Priorities().contains(Field(row, Priority)))
            return Failure{n, 3053};
        if (Is_Blank(Field(row, Format)))
            return Failure{n, 3054};
        // Poll_Time is tested only when On_Timer reads Y.
        if (Reads(Field(row, On_Timer), "Y") && Outside(Field(row, Poll_Time), 1, 100000000))
            return Failure{n, 3055};
        const qint64 position = Number(Field(row, Position));
        // Position runs from 0 to max_num_byte - 1; with 1500 the limit shown is 1499.
        if (position < 0 || position > max_num_byte - 1)
            return Failure{n, 3056, max_num_byte - 1};
        // Any Bit_Mode cell not reading NO, a blank included, means bit mode; a blank then reads
        // -1 and fails the start-bit range.
        const bool bit_mode = !Reads(Field(row, Bit_Mode), "NO");
        const qint64 start_bit = bit_mode ? Number(Field(row, Bit_Mode)) : 0;
        if (bit_mode && (start_bit < 0 || start_bit > 7))
            return Failure{n, 3057};
        const bool extended = Reads(Field(row, Extended), "Y");
        // The Length limit is 112 bits, or 2040 when extended, in bit mode, and 14 bytes, or 255
        // when extended, otherwise; 2040 bits make 255 bytes.
        const int largest = bit_mode ? (extended ? 2040 : 112) : (extended ? 255 : 14);
        const qint64 length = Number(Field(row, Length));
        if (length < 1 || length > largest)
            return Failure{n, 3058, largest};
        // Bits round up to whole bytes from the start bit: start 5 and length 12 end at bit 16,
        // giving (5 + 12 + 7) / 8 = 3 bytes.
        const qint64 bytes = bit_mode ? (start_bit + length + 7) / 8 : length;
        // Position 1498 with 3 bytes ends at 1501, which passes 1500 and fails.
        if (position + bytes > max_num_byte)
            return Failure{n, 3059, max_num_byte};
    }
    return std::nullopt;
}

} // namespace KNX_Access
