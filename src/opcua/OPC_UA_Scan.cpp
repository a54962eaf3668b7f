/*
 * Bridges the discovery library's records and the scan dialog. Server_Of converts a server's texts
 * to the codes the library takes. Scan_Rows turns each discovered variable into a row of the
 * fixed-column scan table. Marked_Variables pairs rows with variables by index to build the ticked
 * variables, and Passes decides which rows the dialog's filter lets through.
 */
#include "OPC_UA_Scan.h"

#include "language/Ansi_Code_Page.h"

namespace OPC_UA_Scan {

namespace {

const QString Yes = QStringLiteral("Y");

// A read-only column with the given header text id and width.
Grid_Column Shown(int header, int width)
{
    return Grid_Column{.header_text = header, .editor = Cell_Editor::Fixed, .width = width};
}

// Levels 1 and 2 name a single direction; 0, 3 and any other value read as both.
QString Access_Text(uint8_t access_level)
{
    switch (access_level) {
    case 1:
        return QStringLiteral("Read");
    case 2:
        return QStringLiteral("Write");
    default:
        return QStringLiteral("Read/Write");
    }
}

} // namespace

const Grid_Declaration &Scan_Table()
{
    // Built once, on first use. The two check-box columns are the Read and Write marks in
    // Scan_Column order, and the last header is a fixed text rather than a text id.
    static const Grid_Declaration table = [] {
        Grid_Declaration d;
        d.object_name = QStringLiteral("ACG_OPC_UA_Scan_Var");
        d.index_column = Shown(1510, 50);
        d.key_column = Display_Name;
        d.columns = {
            Grid_Column{.header_text = 1511, .editor = Cell_Editor::Check_Box, .width = 50},
            Grid_Column{.header_text = 1524, .editor = Cell_Editor::Check_Box, .width = 50},
            Shown(1512, 220),
            Shown(1513, 90),
            Shown(1514, 270),
            Shown(1515, 90),
            Shown(1516, 110),
            Grid_Column{.fixed_header = QStringLiteral("Read/Write"),
                        .editor = Cell_Editor::Fixed,
                        .width = 90},
        };
        return d;
    }();
    return table;
}

Server_To_Discover Server_Of(const TOPC_UA_Server &server)
{
    return {server.ServerAddress,
            Conversions::Str_To_OPC_UA_Auth(server.Authorization),
            server.UserName,
            server.Password,
            server.Certificate,
            server.PrivateKey,
            Conversions::Str_To_OPC_UA_Mode(server.SecurityType),
            Conversions::Str_To_OPC_UA_Policy(server.SecurityPolicy)};
}

Row_Table Scan_Rows(const QList<Discovered_Variable> &variables)
{
    Row_Table rows;
    rows.reserve(variables.size());
    for (const Discovered_Variable &found : variables) {
        // Level 0 presets both marks, matching Access_Text. Otherwise bit 0 presets Read and bit 1
        // presets Write, and an empty cell means unticked.
        const bool both = found.accessLevel == 0;
        rows.append({both || (found.accessLevel & 1) ? Yes : QString(),
                     both || (found.accessLevel & 2) ? Yes : QString(),
                     Ansi_Code_Page::Decode(found.displayName),
                     Conversions::Node_Type_To_Str(found.node.identifierType),
                     Conversions::Node_ID_To_Str(found.node),
                     Conversions::Var_Type_To_Str(found.dataType),
                     QString::number(found.nameSpaceIndex), Access_Text(found.accessLevel)});
    }
    return rows;
}

// Copies the node's ids and data type unchanged and turns Enable on; Time, Position, Mnemonic and
// the trigger flags are not set here.
TOPC_UA_Variable Variable_From(const Discovered_Variable &found)
{
    TOPC_UA_Variable variable;
    variable.Enable = true;
    variable.nameSpaceIndex = found.nameSpaceIndex;
    variable.identifierType = found.node.identifierType;
    variable.numeric = found.node.numeric;
    variable.guide1 = found.node.guid.data1;
    variable.guide2 = found.node.guid.data2;
    variable.guide3 = found.node.guid.data3;
    variable.guide4 = found.node.guid.data4;
    variable.dataType = found.dataType;
    variable.DispalyName = Ansi_Code_Page::Decode(found.displayName);
    // A variable without a name would end the list it joins at the next commit.
    if (variable.DispalyName.isEmpty())
        variable.DispalyName = Conversions::Node_ID_To_Str(found.node);
    // The fallback to the node id can itself be empty, so the namespace index is the last resort,
    // for example "ns=2".
    if (variable.DispalyName.isEmpty())
        variable.DispalyName = QStringLiteral("ns=%1").arg(found.nameSpaceIndex);
    variable.stringname = Ansi_Code_Page::Decode(found.node.stringname);
    variable.byteString = Ansi_Code_Page::Decode(found.node.byteString);
    return variable;
}

QList<TOPC_UA_Variable> Marked_Variables(const QList<Discovered_Variable> &variables,
                                         const Row_Table &rows, int column)
{
    QList<TOPC_UA_Variable> marked;
    // Rows and variables must share the order Scan_Rows gave them; any surplus on either side is
    // ignored. column is 1-based.
    for (int row = 0; row < rows.size() && row < variables.size(); ++row) {
        if (rows.at(row).value(column - 1) == Yes)
            marked.append(Variable_From(variables.at(row)));
    }
    return marked;
}

bool Passes(const QStringList &row, const Filter &filter)
{
    // An empty filter text matches every row; otherwise the text must appear in Display Name or
    // Node Identifier. A data type or access filter that is set must match the cell exactly.
    const bool text_found =
        filter.text.isEmpty() ||
        row.value(Display_Name - 1).contains(filter.text, Qt::CaseInsensitive) ||
        row.value(Node_Identifier - 1).contains(filter.text, Qt::CaseInsensitive);
    return text_found &&
           (filter.data_type.isEmpty() || row.value(Data_Type - 1) == filter.data_type) &&
           (filter.access.isEmpty() || row.value(Access - 1) == filter.access);
}

} // namespace OPC_UA_Scan
