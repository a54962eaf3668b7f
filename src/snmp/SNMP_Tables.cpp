/*
 * Declares the two SNMP grid tables and the rules that decide which rows are in use. Small
 * builders create Grid_Column values and return modified copies, so a column is described by
 * nesting them, as in Limited(Column(...), 15). Read_Table and Write_Table build their
 * declarations once in function-local statics and hand out references to them. Enabled_Rows and
 * Row_Indexes apply the same Is_Enabled test that the validation uses.
 */
#include "SNMP_Tables.h"

#include "common/Conversions.h"
#include "common/Xml_Element.h"

namespace SNMP_Tables {

namespace {

// Column 0 of each table uses a Fixed editor 40 wide, and Row_Indexes supplies its contents.
Grid_Column Index_Column(int header_text)
{
    Grid_Column column;
    column.header_text = header_text;
    column.editor = Cell_Editor::Fixed;
    column.width = 40;
    return column;
}

Grid_Column Column(int header, int hint, Cell_Editor editor, int width, const char *attribute,
                   const QString &missing_value = QString())
{
    Grid_Column column;
    column.header_text = header;
    column.hint_text = hint;
    column.editor = editor;
    column.width = width;
    column.attribute = QLatin1String(attribute);
    column.missing_value = missing_value;
    return column;
}

// Takes the column by value so that calls can nest; a max_length of 15 limits community names and
// descriptions.
Grid_Column Limited(Grid_Column column, int max_length)
{
    column.max_length = max_length;
    return column;
}

Grid_Column With_Items(Grid_Column column, const QStringList &items)
{
    column.items = items;
    return column;
}

// The columns both tables have, each with its own header and hint texts.
Grid_Column Enable(int header, int hint)
{
    return Column(header, hint, Cell_Editor::Check_Box, 50, "Enable", Checked);
}

Grid_Column Community_Name(int header, int hint)
{
    return With_Items(
        Limited(Column(header, hint, Cell_Editor::Editable_List, 110, "Community_Name"), 15),
        {"Public", "Private"});
}

Grid_Column Type(int header, int hint)
{
    return With_Items(Column(header, hint, Cell_Editor::Fixed_List, 60, "Type"), {"Int", "String"});
}

Grid_Column Position(int header, int hint)
{
    // Both tables offer the same 1500 places: one list of them.
    static const QStringList places = Number_Items(Positions);
    return With_Items(Column(header, hint, Cell_Editor::Fixed_List, 65, "Position"), places);
}

Grid_Column Bit(int header, int hint)
{
    return With_Items(Column(header, hint, Cell_Editor::Fixed_List, 60, "Bit"), Number_Items(8));
}

Grid_Column Num_Bits(int header, int hint)
{
    return Column(header, hint, Cell_Editor::Text, 100, "NumBits");
}

Grid_Column Description(int header, int hint)
{
    return Limited(Column(header, hint, Cell_Editor::Text, 110, "Description"), 15);
}

Grid_Column Conversion(int header, int hint)
{
    // "None", the first of the Conversions texts, is passed as the missing value.
    return With_Items(Column(header, hint, Cell_Editor::Fixed_List, 90, "Conversion", "None"),
                      SNMP_Tables::Conversions());
}

Grid_Column Mnemonic(int header, int hint)
{
    return Column(header, hint, Cell_Editor::Text, 200, "Mnemonic");
}

Grid_Declaration Table(const char *object_name, int page_text, int index_header,
                       const char *list_element, int key_column)
{
    Grid_Declaration table;
    table.object_name = QLatin1String(object_name);
    table.page_text = page_text;
    // Every table declares Rows (256) data rows, the same limit at which Enabled_Rows stops.
    table.data_rows = Rows;
    table.index_column = Index_Column(index_header);
    table.list_element = QLatin1String(list_element);
    table.key_column = key_column;
    return table;
}

} // namespace

const QStringList &Conversions()
{
    static const QStringList texts{"None",        "Float",      "Float * 10",
                                   "Float * 100", "Float / 10", "Float / 100"};
    return texts;
}

const Grid_Declaration &Read_Table()
{
    // The table is built once, on the first call, and C++ makes local static initialisation
    // thread-safe. The columns must stay in the order of Read_Column, because R_Enable = 1 is the
    // first entry and field lookups use column − 1.
    static const Grid_Declaration table = [] {
        Grid_Declaration d = Table("ACG_SNMP_Read", 2908, 2916, "SNMP_Trap_Read", R_Community_Name);
        d.columns = {
            Enable(2917, 2939),
            Community_Name(2918, 2940),
            Type(2919, 2941),
            Column(2920, 2942, Cell_Editor::Check_Box, 70, "On_Change", Unchecked),
            Column(2921, 2943, Cell_Editor::Check_Box, 60, "On_Command", Unchecked),
            Column(2922, 2944, Cell_Editor::Check_Box, 65, "On_Timer", Unchecked),
            Column(2923, 2945, Cell_Editor::Text, 75, "Time"),
            Position(2924, 2946),
            Bit(2925, 2947),
            Num_Bits(2926, 2948),
            Description(2927, 2949),
            Column(2928, 2950, Cell_Editor::Text, 110, "IP_Address"),
            Conversion(2981, 2983),
            Mnemonic(2929, 2951),
        };
        return d;
    }();
    return table;
}

const Grid_Declaration &Write_Table()
{
    static const Grid_Declaration table = [] {
        // Follows the same pattern as Read_Table; its nine columns follow Write_Column and lack
        // the timer and IP address columns.
        Grid_Declaration d =
            Table("ACG_SNMP_Write", 2909, 2930, "SNMP_Trap_Write", W_Community_Name);
        d.columns = {
            Enable(2931, 2952),      Community_Name(2932, 2953),
            Type(2933, 2954),        Position(2934, 2955),
            Bit(2935, 2956),         Num_Bits(2936, 2957),
            Description(2937, 2958), Conversion(2982, 2984),
            Mnemonic(2938, 2959),
        };
        return d;
    }();
    return table;
}

bool Is_Enabled(const QString &enable)
{
    // Only "Y" in either case counts: "y" is enabled, while "yes" or "1" is not.
    return enable.compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0;
}

bool Is_Int(const QString &type)
{
    return Conversions::Upper_Is(type, QLatin1StringView("INT"));
}

QList<const Xml_Element *> Enabled_Rows(const Grid_Declaration &table, const Xml_Element &list)
{
    // The Enable column has the same number in both tables, so one lookup serves either
    // declaration.
    static_assert(int(R_Enable) == int(W_Enable));
    const QString &enable = table.Column(R_Enable).attribute;
    QList<const Xml_Element *> rows;
    for (const Xml_Element &row : list.children) {
        // Stops after Rows enabled rows: with 300 enabled rows, only the first 256 are returned,
        // and disabled rows do not count towards the limit.
        if (rows.size() == Rows)
            break;
        if (Is_Enabled(row.Attribute(enable)))
            rows.append(&row);
    }
    return rows;
}

QStringList Row_Indexes(const QStringList &enables)
{
    QStringList indexes;
    indexes.reserve(enables.size());
    int next = 1;
    // Disabled rows get an empty index and do not advance the count, so {"Y", "N", "y"} gives
    // {"1", "", "2"}.
    for (const QString &enable : enables)
        indexes.append(Is_Enabled(enable) ? QString::number(next++) : QString());
    return indexes;
}

} // namespace SNMP_Tables
