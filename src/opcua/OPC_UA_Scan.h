#pragma once

#include "OPC_UA_Search_Library.h"
#include "TOPC_UA_Server.h"

// The scan of an OPC UA server: what the scan dialog shows of the variables found
// and how the marked ones join a server's lists.
namespace OPC_UA_Scan {

enum Scan_Column
{
    Read = 1,
    Write,
    Display_Name,
    Node_Type,
    Node_Identifier,
    Data_Type,
    Name_Space_Index,
    Access,
};

const Grid_Declaration &Scan_Table();

// The server's texts and codes as the library takes them.
Server_To_Discover Server_Of(const TOPC_UA_Server &server);

// One row per variable, the Read and Write marks preset from its access level.
Row_Table Scan_Rows(const QList<Discovered_Variable> &variables);

// The variables of the rows whose cell in `column` (Read or Write) reads exactly "Y".
QList<TOPC_UA_Variable> Marked_Variables(const QList<Discovered_Variable> &variables,
                                         const Row_Table &rows, int column);

TOPC_UA_Variable Variable_From(const Discovered_Variable &found);

// What the filter of the scan dialog lets through.
struct Filter
{
    QString text;      // in the display name or the identifier, letter case ignored
    QString data_type; // one of the data types; empty: any
    QString access;    // "Read", "Write" or "Read/Write"; empty: any
};

// Whether a row of Scan_Rows() passes the filter.
bool Passes(const QStringList &row, const Filter &filter);

} // namespace OPC_UA_Scan
