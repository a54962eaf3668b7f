/*
 * Converts OPC UA server and variable records to and from the editor's table rows, places
 * variables in the data array, and validates the servers before they are saved. Commit_Rows splits
 * a table into a variable list plus the rows held below a blank Display Name. Variable_Table_Rows
 * shows both again in the same order, so held rows survive a round trip. Auto_Position packs one
 * server's variables after the highest end reached by the servers before it. Controllo_Dati
 * returns the first Failure, and Message fills in its text.
 */
#include "OPC_UA_Access.h"

#include "OPC_UA_Tables.h"
#include "common/Conversions.h"
#include "language/Text_Table.h"

#include <algorithm>

namespace OPC_UA_Access {

namespace {

using namespace OPC_UA_Tables;

// A check-box cell counts as ticked only when it is exactly "Y"; Variable_From compares against
// Yes and treats any other text as unticked.
const QString Yes = QStringLiteral("Y");
const QString No = QStringLiteral("N");

// The cell order follows the column enums: the write table has three extra trigger columns before
// Time, so a read row has 9 cells and a write row 12.
QStringList Variable_Cells(const TOPC_UA_Variable &variable, bool write_table)
{
    QStringList cells{variable.Enable ? Yes : No, variable.DispalyName,
                      variable.NodeType(),        variable.NodeID(),
                      variable.VarType(),         variable.NameSpaceIndex_Text()};
    if (write_table)
        cells << variable.OnChange << variable.OnCMD << variable.OnTimer;
    cells << variable.Time << variable.Position << variable.Mnemonic;
    return cells;
}

// The column enums are 1-based, hence every index minus one; value() yields an empty text for a
// short row. A read row has no trigger columns, so its three flags are set to "N".
TOPC_UA_Variable Variable_From(const QStringList &cells, bool write_table)
{
    TOPC_UA_Variable variable;
    variable.Enable = cells.value(V_Enable - 1) == Yes;
    variable.DispalyName = cells.value(V_Display_Name - 1);
    variable.Set_NodeType(cells.value(V_Node_Type - 1));
    variable.Set_NodeID(cells.value(V_Node_ID - 1));
    variable.Set_VarType(cells.value(V_Var_Type - 1));
    variable.Set_NameSpaceIndex(cells.value(V_Name_Space_Index - 1));
    if (write_table) {
        variable.OnChange = cells.value(W_On_Change - 1);
        variable.OnCMD = cells.value(W_On_CMD - 1);
        variable.OnTimer = cells.value(W_On_Timer - 1);
        variable.Time = cells.value(W_Time - 1);
        variable.Position = cells.value(W_Position - 1);
        variable.Mnemonic = cells.value(W_Mnemonic - 1);
    } else {
        variable.OnChange = variable.OnCMD = variable.OnTimer = No;
        variable.Time = cells.value(R_Time - 1);
        variable.Position = cells.value(R_Position - 1);
        variable.Mnemonic = cells.value(R_Mnemonic - 1);
    }
    return variable;
}

// A row the user put something into: text in a cell that is no check box (every
// empty row carries a ticked Enable, and an empty write row unticked boxes).
bool Is_Used(const QStringList &cells, bool write_table)
{
    // Starts after the Enable column, runs to the row's last cell, and ignores the three trigger
    // check boxes of a write row.
    for (int column = V_Display_Name; column <= int(cells.size()); ++column) {
        const bool check_box = write_table && column >= W_On_Change && column <= W_On_Timer;
        if (!check_box && !cells.at(column - 1).trimmed().isEmpty())
            return true;
    }
    return false;
}

// The end is the largest Position plus its type's length, disabled variables included; a Position
// that is not a number counts as 0. For example, positions 0 (length 4) and 10 (length 2) give 12.
qint64 End_Of(const QList<TOPC_UA_Variable> &variables)
{
    qint64 end = 0;
    for (const TOPC_UA_Variable &variable : variables) {
        end = std::max(end, qint64(Conversions::Str_To_Int(variable.Position, 0)) +
                                GetLenVarType(variable.VarType()));
    }
    return end;
}

// Overwrites every Position in list order from start. Starting at 100 with lengths 4 and 2, the
// variables get 100 and 104.
void Lay_Out(QList<TOPC_UA_Variable> &variables, qint64 start)
{
    for (TOPC_UA_Variable &variable : variables) {
        variable.Position = QString::number(start);
        start += GetLenVarType(variable.VarType());
    }
}

// The texts of one list's checks: the read list's, or the write list's.
struct List_Texts
{
    int time_empty, time_below_1, position_empty, position_range, past_the_end, node_id, name_space,
        blank_display_name;
};

constexpr List_Texts Read_Texts{1297, 1298, 1299, 1300, 1305, 1307, 1309, 1311};
constexpr List_Texts Write_Texts{1301, 1302, 1303, 1304, 1306, 1308, 1310, 1312};

// The checks run in a fixed order and the first failure wins. Each Failure carries the 1-based
// server and variable numbers, then any limit its text names. Time is required for every read
// variable, but for a write variable only when On Timer is "Y", and it must be a whole number of
// at least 1.
std::optional<Failure> Check_Variable(const TOPC_UA_Variable &variable, bool write_table,
                                      int server, int number)
{
    const List_Texts &texts = write_table ? Write_Texts : Read_Texts;
    auto fail = [&](int text, QList<int> more = {}) {
        return Failure{text, QList<int>{server, number} + more};
    };
    if (!write_table || variable.OnTimer == Yes) {
        if (variable.Time.trimmed().isEmpty())
            return fail(texts.time_empty);
        if (Conversions::Str_To_Int(variable.Time, -1) < 1)
            return fail(texts.time_below_1);
    }
    if (variable.Position.trimmed().isEmpty())
        return fail(texts.position_empty);
    // Position must lie in 0 to 1499 and the variable must fit. At 1498, a type of length 4 ends
    // at 1502, which is past the 1500 bytes, so the check fails with the limit 1500.
    const int position = Conversions::Str_To_Int(variable.Position, -1);
    if (position < 0 || position > Data_Array_Bytes - 1)
        return fail(texts.position_range, {Data_Array_Bytes - 1});
    if (position + GetLenVarType(variable.VarType()) > Data_Array_Bytes)
        return fail(texts.past_the_end, {Data_Array_Bytes});
    if (variable.Rejected_NodeID())
        return fail(texts.node_id);
    if (variable.Rejected_NameSpaceIndex())
        return fail(texts.name_space, {65535});
    return std::nullopt;
}

// Disabled variables are skipped. Held rows are reported only after the list passes, against the
// row just below the list, which is the blank Display Name that ended it.
std::optional<Failure> Check_List(const QList<TOPC_UA_Variable> &variables, const Row_Table &held,
                                  bool write_table, int server)
{
    for (int n = 0; n < variables.size(); ++n) {
        if (!variables.at(n).Enable)
            continue;
        if (auto failure = Check_Variable(variables.at(n), write_table, server, n + 1))
            return failure;
    }
    if (!held.isEmpty()) {
        const List_Texts &texts = write_table ? Write_Texts : Read_Texts;
        return Failure{texts.blank_display_name, {server, int(variables.size()) + 1}};
    }
    return std::nullopt;
}

} // namespace

Row_Table Server_Rows(const QList<TOPC_UA_Server> &servers)
{
    Row_Table rows;
    for (const TOPC_UA_Server &server : servers) {
        rows.append({server.Enable ? Yes : No, server.ServerAddress, server.Authorization,
                     server.UserName, server.Password, server.Certificate, server.PrivateKey,
                     server.SecurityType, server.SecurityPolicy, server.Mnemonic});
    }
    return rows;
}

Row_Table Variable_Table_Rows(const QList<TOPC_UA_Variable> &variables, const Row_Table &held,
                              bool write_table)
{
    Row_Table rows;
    rows.reserve(variables.size() + held.size());
    for (const TOPC_UA_Variable &variable : variables)
        rows.append(Variable_Cells(variable, write_table));
    rows += held;
    return rows;
}

// The run stops at the first empty Display Name; a Display Name of blanks still counts. Example
// with 0-based rows: 0 and 1 are named, 2 is blank, 4 is used, 5 is empty. Then last_used falls
// from 5 to 4, and held is rows 2 to 4.
Committed Commit_Rows(const Row_Table &rows, bool write_table)
{
    Committed committed;
    int row = 0;
    // A Display Name of blanks is not empty: it keeps the run going.
    for (; row < rows.size() && !rows.at(row).value(V_Display_Name - 1).isEmpty(); ++row)
        committed.variables.append(Variable_From(rows.at(row), write_table));
    // The rows from the blank one on are held, in place, when one below it is used.
    int last_used = int(rows.size()) - 1;
    while (last_used > row && !Is_Used(rows.at(last_used), write_table))
        --last_used;
    if (last_used > row)
        committed.held = rows.mid(row, last_used - row + 1);
    return committed;
}

// Takes the maximum End_Of over servers 0 to index - 1, separately for read and write. Index 0
// starts at 0, and an index past the end stops at the last server.
std::pair<qint64, qint64> Start_Position(const QList<TOPC_UA_Server> &servers, int index)
{
    qint64 read = 0;
    qint64 write = 0;
    for (int earlier = 0; earlier < index && earlier < servers.size(); ++earlier) {
        read = std::max(read, End_Of(servers.at(earlier).Var_List_R));
        write = std::max(write, End_Of(servers.at(earlier).Var_List_W));
    }
    return {read, write};
}

// index must be a valid position in servers, because servers[index] is used without a bound check.
void Auto_Position(QList<TOPC_UA_Server> &servers, int index)
{
    const auto [read, write] = Start_Position(servers, index);
    Lay_Out(servers[index].Var_List_R, read);
    Lay_Out(servers[index].Var_List_W, write);
}

// Servers are checked in order, the read list before the write list, so the message shown is for
// the earliest failing list.
std::optional<Failure> Controllo_Dati(const QList<TOPC_UA_Server> &servers)
{
    for (int s = 0; s < servers.size(); ++s) {
        const TOPC_UA_Server &server = servers.at(s);
        if (auto failure = Check_List(server.Var_List_R, server.Held_Rows_R, false, s + 1))
            return failure;
        if (auto failure = Check_List(server.Var_List_W, server.Held_Rows_W, true, s + 1))
            return failure;
    }
    return std::nullopt;
}

QString Message(const Failure &failure, const Text_Table &texts)
{
    return Fill_Numbers(texts.Get(failure.text), failure.numbers);
}

// Tests the read list, then the write list, of each server against Variable_Rows, and returns an
// English reason for the first list that is too long.
std::optional<QString> Too_Long_For_Tables(const QList<TOPC_UA_Server> &servers)
{
    for (int s = 0; s < servers.size(); ++s) {
        for (const auto &[list, name] :
             {std::pair{&servers.at(s).Var_List_R, "read"}, {&servers.at(s).Var_List_W, "write"}}) {
            if (list->size() > Variable_Rows) {
                return QStringLiteral("server %1 has %2 %3 variables, more than the %4 rows of "
                                      "its table")
                    .arg(s + 1)
                    .arg(list->size())
                    .arg(QLatin1String(name))
                    .arg(Variable_Rows);
            }
        }
    }
    return std::nullopt;
}

} // namespace OPC_UA_Access
