/*
 * Declares the server, read and write grids of the OPC UA editor. Each grid is built at the first
 * call and then returned by reference from a function-local static. Column order follows the
 * column enums in the header, and the numbers given as header and hint texts run mostly
 * consecutively within each table.
 */
#include "OPC_UA_Tables.h"

#include "common/Conversions.h"

namespace OPC_UA_Tables {

namespace {

// The row-number column is not editable, is 40 wide, and has a header but no hint.
Grid_Column Index_Column(int header_text)
{
    return Grid_Column{.header_text = header_text, .editor = Cell_Editor::Fixed, .width = 40};
}

// The first six data columns, the same in both variables tables but for their texts.
QList<Grid_Column> Identity_Columns(int first_header, int first_hint)
{
    // Columns 1 to 6 match V_Enable through V_Name_Space_Index. Headers and hints count up from
    // the given numbers, so the read table's 1246 and 1255 give headers 1246 to 1251 and hints
    // 1255 to 1260. Node type and data type are picked from fixed lists.
    return {
        Grid_Column{.header_text = first_header,
                    .hint_text = first_hint,
                    .editor = Cell_Editor::Check_Box,
                    .width = 50},
        Grid_Column{.header_text = first_header + 1, .hint_text = first_hint + 1, .width = 160},
        Grid_Column{.header_text = first_header + 2,
                    .hint_text = first_hint + 2,
                    .editor = Cell_Editor::Fixed_List,
                    .items = Conversions::Node_Types(),
                    .width = 90},
        Grid_Column{.header_text = first_header + 3, .hint_text = first_hint + 3, .width = 250},
        Grid_Column{.header_text = first_header + 4,
                    .hint_text = first_hint + 4,
                    .editor = Cell_Editor::Fixed_List,
                    .items = Conversions::Var_Types(),
                    .width = 90},
        Grid_Column{.header_text = first_header + 5, .hint_text = first_hint + 5, .width = 110},
    };
}

} // namespace

const Grid_Declaration &Server_Table()
{
    // The lambda runs only at the first call; later calls return the same object.
    static const Grid_Declaration table = [] {
        Grid_Declaration d;
        d.object_name = QStringLiteral("ACG_OPC_UA_Server");
        // Ten data columns, S_Enable through S_Mnemonic, each with a hint ten numbers after its
        // header (1212 gives 1222).
        d.read_only = true;
        d.index_column = Index_Column(1211);
        d.columns = {
            Grid_Column{.header_text = 1212,
                        .hint_text = 1222,
                        .editor = Cell_Editor::Check_Box,
                        .width = 50},
            Grid_Column{.header_text = 1213, .hint_text = 1223, .width = 260},
            Grid_Column{.header_text = 1214, .hint_text = 1224, .width = 150},
            Grid_Column{.header_text = 1215, .hint_text = 1225, .width = 90},
            Grid_Column{.header_text = 1216, .hint_text = 1226, .width = 90},
            Grid_Column{.header_text = 1217, .hint_text = 1227, .width = 90},
            Grid_Column{.header_text = 1218, .hint_text = 1228, .width = 90},
            Grid_Column{.header_text = 1219, .hint_text = 1229, .width = 110},
            Grid_Column{.header_text = 1220, .hint_text = 1230, .width = 160},
            Grid_Column{.header_text = 1221, .hint_text = 1231, .width = 150},
        };
        return d;
    }();
    return table;
}

const Grid_Declaration &Read_Table()
{
    static const Grid_Declaration table = [] {
        Grid_Declaration d;
        d.object_name = QStringLiteral("ACG_OPC_UA_Var_R");
        d.page_caption = QStringLiteral("Variables in Read");
        // Both variables tables offer Variable_Rows rows and name the display name column as their
        // key.
        d.data_rows = Variable_Rows;
        d.index_column = Index_Column(1245);
        d.key_column = V_Display_Name;
        d.columns = Identity_Columns(1246, 1255);
        // Columns 7 to 9 are R_Time, R_Position and R_Mnemonic; their headers continue from 1251
        // and their hints from 1260.
        d.columns += {
            Grid_Column{.header_text = 1252, .hint_text = 1261, .width = 80},
            Grid_Column{.header_text = 1253, .hint_text = 1262, .width = 70},
            Grid_Column{.header_text = 1254, .hint_text = 1263, .width = 200},
        };
        return d;
    }();
    return table;
}

const Grid_Declaration &Write_Table()
{
    static const Grid_Declaration table = [] {
        Grid_Declaration d;
        d.object_name = QStringLiteral("ACG_OPC_UA_Var_W");
        d.page_caption = QStringLiteral("Variables in Write");
        d.data_rows = Variable_Rows;
        d.index_column = Index_Column(1264);
        d.key_column = V_Display_Name;
        // Headers 1265 to 1270 and hints 1277 to 1282 cover the shared columns. W_On_Change to
        // W_Mnemonic follow as columns 7 to 12 with headers 1271 to 1276, and the first three of
        // them are check boxes.
        d.columns = Identity_Columns(1265, 1277);
        // The hints of On Change and On CMD are in the other order in the text table.
        d.columns += {
            Grid_Column{.header_text = 1271,
                        .hint_text = 1284,
                        .editor = Cell_Editor::Check_Box,
                        .width = 75},
            Grid_Column{.header_text = 1272,
                        .hint_text = 1283,
                        .editor = Cell_Editor::Check_Box,
                        .width = 65},
            Grid_Column{.header_text = 1273,
                        .hint_text = 1285,
                        .editor = Cell_Editor::Check_Box,
                        .width = 70},
            Grid_Column{.header_text = 1274, .hint_text = 1286, .width = 80},
            Grid_Column{.header_text = 1275, .hint_text = 1287, .width = 70},
            Grid_Column{.header_text = 1276, .hint_text = 1288, .width = 200},
        };
        return d;
    }();
    return table;
}

} // namespace OPC_UA_Tables
