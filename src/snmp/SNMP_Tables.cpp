#include "SNMP_Tables.h"

namespace SNMP_Tables {

namespace {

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

const QStringList Community_Suggestions{"Public", "Private"};
const QStringList Types{"Int", "String"};

} // namespace

const QStringList &Conversions()
{
    static const QStringList texts{"None",        "Float",      "Float * 10",
                                   "Float * 100", "Float / 10", "Float / 100"};
    return texts;
}

const Grid_Declaration &Read_Table()
{
    static const Grid_Declaration table = [] {
        using enum Cell_Editor;
        Grid_Declaration d;
        d.object_name = QStringLiteral("ACG_SNMP_Read");
        d.page_text = 2908;
        d.data_rows = Rows;
        d.index_column = Index_Column(2916);
        d.list_element = QStringLiteral("SNMP_Trap_Read");
        d.key_column = R_Community_Name;
        d.columns = {
            Column(2917, 2939, Check_Box, 50, "Enable", Checked),
            With_Items(Limited(Column(2918, 2940, Editable_List, 110, "Community_Name"), 15),
                       Community_Suggestions),
            With_Items(Column(2919, 2941, Fixed_List, 60, "Type"), Types),
            Column(2920, 2942, Check_Box, 70, "On_Change", Unchecked),
            Column(2921, 2943, Check_Box, 60, "On_Command", Unchecked),
            Column(2922, 2944, Check_Box, 65, "On_Timer", Unchecked),
            Column(2923, 2945, Text, 75, "Time"),
            With_Items(Column(2924, 2946, Fixed_List, 65, "Position"), Number_Items(Positions)),
            With_Items(Column(2925, 2947, Fixed_List, 60, "Bit"), Number_Items(8)),
            Column(2926, 2948, Text, 100, "NumBits"),
            Limited(Column(2927, 2949, Text, 110, "Description"), 15),
            Column(2928, 2950, Text, 110, "IP_Address"),
            With_Items(Column(2981, 2983, Fixed_List, 90, "Conversion", "None"), Conversions()),
            Column(2929, 2951, Text, 200, "Mnemonic"),
        };
        return d;
    }();
    return table;
}

const Grid_Declaration &Write_Table()
{
    static const Grid_Declaration table = [] {
        using enum Cell_Editor;
        Grid_Declaration d;
        d.object_name = QStringLiteral("ACG_SNMP_Write");
        d.page_text = 2909;
        d.data_rows = Rows;
        d.index_column = Index_Column(2930);
        d.list_element = QStringLiteral("SNMP_Trap_Write");
        d.key_column = W_Community_Name;
        d.columns = {
            Column(2931, 2952, Check_Box, 50, "Enable", Checked),
            With_Items(Limited(Column(2932, 2953, Editable_List, 110, "Community_Name"), 15),
                       Community_Suggestions),
            With_Items(Column(2933, 2954, Fixed_List, 60, "Type"), Types),
            With_Items(Column(2934, 2955, Fixed_List, 65, "Position"), Number_Items(Positions)),
            With_Items(Column(2935, 2956, Fixed_List, 60, "Bit"), Number_Items(8)),
            Column(2936, 2957, Text, 100, "NumBits"),
            Limited(Column(2937, 2958, Text, 110, "Description"), 15),
            With_Items(Column(2982, 2984, Fixed_List, 90, "Conversion", "None"), Conversions()),
            Column(2938, 2959, Text, 200, "Mnemonic"),
        };
        return d;
    }();
    return table;
}

bool Is_Enabled(const QString &enable)
{
    return enable.compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0;
}

bool Is_Int(const QString &type)
{
    return type.toUpper() == QLatin1String("INT");
}

QStringList Row_Indexes(const QStringList &enables)
{
    QStringList indexes;
    indexes.reserve(enables.size());
    int next = 1;
    for (const QString &enable : enables)
        indexes.append(Is_Enabled(enable) ? QString::number(next++) : QString());
    return indexes;
}

} // namespace SNMP_Tables
