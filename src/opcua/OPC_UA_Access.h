#pragma once

#include "TOPC_UA_Server.h"

#include <QList>
#include <optional>
#include <utility>

class Text_Table;

// The logic of the OPC UA client access editor: its tables to and from the server
// records, automatic positions and the validation of OK.
namespace OPC_UA_Access {

inline constexpr int Data_Array_Bytes = 1500;

// The server table's data cells for each server.
Row_Table Server_Rows(const QList<TOPC_UA_Server> &servers);

// The rows a variables table shows for a list: the variables from row 1 on, then
// the rows held below them.
Row_Table Variable_Table_Rows(const QList<TOPC_UA_Variable> &variables, const Row_Table &held,
                              bool write_table);

struct Committed
{
    QList<TOPC_UA_Variable> variables;
    // From the first row without a Display Name to the last used row, when a row
    // below that first one is used; empty otherwise.
    Row_Table held;
};

// The commit of a variables table (every data row): the unbroken run of rows from
// row 1 down to the first whose Display Name is empty becomes the list.
Committed Commit_Rows(const Row_Table &rows, bool write_table);

// Where automatic positions of server `index` start, read and write: after the
// highest end among all servers before it.
// Positions a disabled variable holds are not checked, so the sums can exceed an int.
std::pair<qint64, qint64> Start_Position(const QList<TOPC_UA_Server> &servers, int index);
// Lays the variables of server `index` one after the other from Start_Position().
void Auto_Position(QList<TOPC_UA_Server> &servers, int index);

struct Failure
{
    int text = 0;
    QList<int> numbers; // filled into the text's "%d" in order
    bool operator==(const Failure &) const = default;
};

// The first failing check of OK, or nothing when the servers may be saved.
std::optional<Failure> Controllo_Dati(const QList<TOPC_UA_Server> &servers);
QString Message(const Failure &failure, const Text_Table &texts);

// A reason when a list of the servers is longer than the tables can show.
std::optional<QString> Too_Long_For_Tables(const QList<TOPC_UA_Server> &servers);

} // namespace OPC_UA_Access
