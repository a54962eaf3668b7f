/*
 * Tests turning OPC UA variable tables into per-server variable lists and checking them.
 * Commit_Rows reads grid rows into variables until the first empty Display Name and keeps any used
 * rows below it as held rows. Variable_Table_Rows turns variables plus held rows back into grid
 * rows. Auto_Position lays a server's read variables out one after another from Start_Position,
 * the highest end among earlier servers. Controllo_Dati returns the first failure over all
 * servers, which Message turns into text naming server and variable. Too_Long_For_Tables names a
 * list longer than the 1024-row tables.
 */
#include "language/Text_Table.h"
#include "opcua/OPC_UA_Access.h"
#include "opcua/OPC_UA_Tables.h"

#include <gtest/gtest.h>

namespace {

using namespace OPC_UA_Access;

// A read row as the table holds it: Enable, Display Name, Node Type, Node ID, Var Type,
// Name Space Index, Time, Position, Mnemonic.
QStringList Read_Row(const QString &name, const QString &var_type = "Int16",
                     const QString &position = "0", const QString &time = "100")
{
    // Node Type Numeric with Node ID 1 and name space 0 passes the node checks; the Mnemonic is
    // left empty.
    return {"Y", name, "Numeric", "1", var_type, "0", time, position, ""};
}

// Enable, Display Name, Node Type, Node ID, Var Type, Name Space Index, On Change,
// On CMD, On Timer, Time, Position, Mnemonic.
QStringList Write_Row(const QString &name, const QString &on_timer, const QString &time,
                      const QString &position)
{
    return {"Y", name, "Numeric", "1", "Int16", "0", "N", "N", on_timer, time, position, ""};
}

QStringList Empty_Row(int columns)
{
    // Only Enable is set, so the row has no Display Name and is otherwise empty.
    QStringList row(columns);
    row[0] = "Y";
    return row;
}

TEST(OPC_UA_Access, CommitStopsAtTheFirstEmptyDisplayNameAndHoldsWhatFollows)
{
    // The full-size read table, so the rows after the filled ones are scanned too.
    Row_Table rows(OPC_UA_Tables::Variable_Rows, Empty_Row(9));
    rows[0] = Read_Row("a");
    // A Display Name of one blank.
    rows[1] = Read_Row(" ");
    rows[2] = Read_Row("c");
    Committed committed = Commit_Rows(rows, false);
    EXPECT_EQ(committed.variables.size(), 3) << "a Display Name of blanks is not empty";
    EXPECT_TRUE(committed.held.isEmpty());
    EXPECT_EQ(committed.variables.at(0).OnTimer, "N") << "read variables carry N";

    // Clearing row 2's name ends the list after row 1. Filling row 6 makes rows 2 to 6 held, the
    // empty rows between included, while the unused rows after row 6 are not.
    rows[1][OPC_UA_Tables::V_Display_Name - 1] = "";
    rows[5] = Read_Row("f");
    committed = Commit_Rows(rows, false);
    ASSERT_EQ(committed.variables.size(), 1);
    ASSERT_EQ(committed.held.size(), 5) << "rows 2 to 6 are held, not dropped";
    EXPECT_EQ(committed.held.at(4), Read_Row("f"));

    // Handing the held rows back restores rows 1 to 6 exactly, so a commit followed by a show
    // loses nothing.
    const Row_Table shown = Variable_Table_Rows(committed.variables, committed.held, false);
    EXPECT_EQ(shown.mid(0, 6), rows.mid(0, 6)) << "showing again puts every row back in place";
}

TEST(OPC_UA_Access, WriteRowsRoundTripThroughTheRecords)
{
    Row_Table rows{Write_Row("w", "Y", "50", "12")};
    rows[0][OPC_UA_Tables::V_Node_Type - 1] = "Guid";
    rows[0][OPC_UA_Tables::V_Node_ID - 1] = "12345678-9abc-def0-1234-56789abcdef0";
    // Commit turns the lowercase hex of a Guid Node ID to upper case; the rest of the write row
    // comes back as entered.
    const Committed committed = Commit_Rows(rows, true);
    ASSERT_EQ(committed.variables.size(), 1);
    QStringList expected = rows.at(0);
    expected[OPC_UA_Tables::V_Node_ID - 1] = "12345678-9ABC-DEF0-1234-56789ABCDEF0";
    EXPECT_EQ(Variable_Table_Rows(committed.variables, {}, true), Row_Table{expected});
}

// One server per list, holding only its committed read variables.
QList<TOPC_UA_Server> Servers(const QList<Row_Table> &read_lists)
{
    QList<TOPC_UA_Server> servers;
    for (const Row_Table &rows : read_lists) {
        TOPC_UA_Server server;
        server.Var_List_R = Commit_Rows(rows, false).variables;
        servers.append(server);
    }
    return servers;
}

TEST(OPC_UA_Access, AutoPositionsFollowTheHighestEndOfEveryEarlierServer)
{
    // Server 0 holds an Int16, a Float and a String, server 1 none, and server 2 a Double and a
    // Boolean placed at 99, which Auto_Position overwrites.
    QList<TOPC_UA_Server> servers =
        Servers({{Read_Row("a", "Int16"), Read_Row("b", "Float"), Read_Row("c", "String")},
                 {},
                 {Read_Row("d", "Double", "99"), Read_Row("e", "Boolean", "99")}});
    servers[0].Var_List_R[1].Enable = false; // disabled variables take their place too
    // The positions show the sizes: the Int16 at 0 takes 2 bytes, the Float at 2 takes 4 and the
    // String at 6 takes 20, so server 0 ends at 26.
    Auto_Position(servers, 0);
    EXPECT_EQ(servers.at(0).Var_List_R.at(0).Position, "0");
    EXPECT_EQ(servers.at(0).Var_List_R.at(1).Position, "2");
    EXPECT_EQ(servers.at(0).Var_List_R.at(2).Position, "6");
    // The second member of the pair is 0 in both calls here.
    EXPECT_EQ(Start_Position(servers, 1), std::make_pair(qint64(26), qint64(0)));
    EXPECT_EQ(Start_Position(servers, 2), std::make_pair(qint64(26), qint64(0)))
        << "an empty server between does not restart the positions";
    // Server 2 starts at 26; the Double takes 8 bytes, so the Boolean lands at 34.
    Auto_Position(servers, 2);
    EXPECT_EQ(servers.at(2).Var_List_R.at(0).Position, "26");
    EXPECT_EQ(servers.at(2).Var_List_R.at(1).Position, "34");

    // A disabled variable's position is not checked: any integer text can stand there.
    servers[0].Var_List_R[1].Position = "2147483640";
    // The start is the highest end, not the last one: the Float now ends at 2147483644, above the
    // String's 26.
    EXPECT_EQ(Start_Position(servers, 1).first, qint64(2147483640) + 4);
}

TEST(OPC_UA_Access, ValidationNamesServerAndVariable)
{
    Text_Table texts;
    texts.Build_English();
    struct Case
    {
        QStringList read;  // second read variable of the second server
        QStringList write; // first write variable of the second server
        QString message;
    };
    // Server and variable numbers in messages count from 1.
    const QString read_1 = "Error in Server Number 2 in Read Variable 2!! ";
    const QString write_1 = "Error in Server Number 2 in Write Variable 1!! ";
    const QStringList good_write = Write_Row("w", "N", "", "0");
    // A disabled read row with empty Position and Time.
    QStringList disabled = Read_Row("off", "Int16", "", "");
    disabled[0] = "N";
    QStringList guid = Read_Row("g");
    guid[OPC_UA_Tables::V_Node_Type - 1] = "Guid";
    // Thirty-two hex digits without dashes are refused as a Guid.
    guid[OPC_UA_Tables::V_Node_ID - 1] = "0123456789ABCDEF0123456789ABCDEF";
    QStringList numeric = Read_Row("n");
    numeric[OPC_UA_Tables::V_Node_ID - 1] = "12x";
    QStringList name_space = Read_Row("ns");
    name_space[OPC_UA_Tables::V_Name_Space_Index - 1] = "65536";
    // Time is trimmed, must be present and must be a number above 0; Position must be present and
    // 0 to 1499. Position plus the type's size may not pass 1500: a Boolean fits at 1499 and a
    // Double does not, while a String, 20 bytes, fits at 1480 but not at 1481. Disabled rows are
    // skipped. Write rows need Time only with On Timer on.
    const QList<Case> cases{
        {Read_Row("r", "Int16", "0", " "), good_write, read_1 + "Time cannot be empty"},
        {Read_Row("r", "Int16", "0", "0"), good_write, read_1 + "Time must be major to 0"},
        {Read_Row("r", "Int16", "0", "x"), good_write, read_1 + "Time must be major to 0"},
        {Read_Row("r", "Int16", ""), good_write, read_1 + "Position cannot be empty"},
        {Read_Row("r", "Int16", "1500"), good_write,
         read_1 + "Position must be between 0 and 1499"},
        {Read_Row("r", "Int16", "-1"), good_write, read_1 + "Position must be between 0 and 1499"},
        {Read_Row("r", "Boolean", "1499"), good_write, ""},
        {Read_Row("r", "Double", "1499"), good_write,
         read_1 + "Position plus the length of the Var Type cannot exceed 1500"},
        {Read_Row("r", "String", "1480"), good_write, ""},
        {Read_Row("r", "String", "1481"), good_write,
         read_1 + "Position plus the length of the Var Type cannot exceed 1500"},
        {guid, good_write, read_1 + "Node ID is not valid for its Node Type"},
        {numeric, good_write, read_1 + "Node ID is not valid for its Node Type"},
        {name_space, good_write, read_1 + "Name Space Index must be between 0 and 65535"},
        {disabled, good_write, ""},
        {Read_Row("r"), Write_Row("w", "Y", "", "0"), write_1 + "Time cannot be empty"},
        {Read_Row("r"), Write_Row("w", "Y", "0", "0"), write_1 + "Time must be major to 0"},
        {Read_Row("r"), Write_Row("w", "N", "", ""), write_1 + "Position cannot be empty"},
        {Read_Row("r"), Write_Row("w", "N", "", "1500"),
         write_1 + "Position must be between 0 and 1499"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.read.join(',').toStdString() + " / " + c.write.join(',').toStdString());
        // Server 1 is empty and server 2's first read variable is valid, so any failure comes from
        // the case's own rows.
        QList<TOPC_UA_Server> servers = Servers({{}, {Read_Row("first"), c.read}});
        servers[1].Var_List_W = Commit_Rows({c.write}, true).variables;
        const std::optional<Failure> failure = Controllo_Dati(servers);
        // An empty expected message means no failure at all.
        EXPECT_EQ(failure ? Message(*failure, texts) : QString(), c.message);
    }
}

TEST(OPC_UA_Access, OnlyUsedRowsBelowABlankDisplayNameAreHeld)
{
    // The name is cleared but the other cells stay filled.
    QStringList cleared = Read_Row("b");
    cleared[OPC_UA_Tables::V_Display_Name - 1] = "";
    QStringList ticked = Empty_Row(12); // a write row with only On Timer ticked
    ticked[OPC_UA_Tables::W_On_Timer - 1] = "Y";
    QStringList blanks = Empty_Row(9);
    blanks[OPC_UA_Tables::R_Mnemonic - 1] = " ";
    // A nameless last row ends the list with nothing held below it.
    EXPECT_TRUE(Commit_Rows({Read_Row("a"), cleared}, false).held.isEmpty())
        << "the last row without a name ends the list, nothing below it is used";
    // A row holding only a blank Mnemonic is not used, and neither is a write row whose only mark
    // is On Timer, so nothing is held.
    EXPECT_TRUE(Commit_Rows({Read_Row("a"), Empty_Row(9), blanks}, false).held.isEmpty());
    EXPECT_TRUE(
        Commit_Rows({Write_Row("a", "N", "", "0"), Empty_Row(12), ticked}, true).held.isEmpty());
    // Once a used row follows, everything from the nameless row down to it is held, the empty row
    // between included.
    EXPECT_EQ(Commit_Rows({Read_Row("a"), cleared, Empty_Row(9), Read_Row("d")}, false).held,
              (Row_Table{cleared, Empty_Row(9), Read_Row("d")}));
}

TEST(OPC_UA_Access, HeldRowsAreRefusedNamingTheBlankRow)
{
    Text_Table texts;
    texts.Build_English();
    // Row 2 is empty and row 3 used, so the commit holds rows 2 and 3.
    Row_Table rows{Read_Row("a"), Empty_Row(9), Read_Row("c")};
    rows[1][OPC_UA_Tables::R_Mnemonic - 1] = "";
    QList<TOPC_UA_Server> servers(1);
    const Committed committed = Commit_Rows(rows, false);
    servers[0].Var_List_R = committed.variables;
    servers[0].Held_Rows_R = committed.held;
    // The held rows make the check fail at the first of them, counted as Read Variable 2.
    const std::optional<Failure> failure = Controllo_Dati(servers);
    ASSERT_TRUE(failure);
    EXPECT_EQ(Message(*failure, texts), "Error in Server Number 1 in Read Variable 2!! Display "
                                        "Name cannot be empty when rows below it are filled");
}

TEST(OPC_UA_Access, ListsLongerThanTheTablesAreNamed)
{
    QList<TOPC_UA_Server> servers(2);
    // Exactly 1024 write variables fit; one more is reported with its server number and both
    // counts.
    servers[1].Var_List_W = QList<TOPC_UA_Variable>(OPC_UA_Tables::Variable_Rows);
    EXPECT_EQ(Too_Long_For_Tables(servers), std::nullopt);
    servers[1].Var_List_W.append(TOPC_UA_Variable());
    EXPECT_EQ(Too_Long_For_Tables(servers),
              "server 2 has 1025 write variables, more than the 1024 rows of its table");
}

} // namespace
