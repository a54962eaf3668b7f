/*
 * Runs the scan dialog against the development search library named by SWT4410_SEARCH_LIBRARY,
 * which reads variables from a text file given as the server address. The fixture writes 5000
 * generated variables into a directory with a non-ASCII name, gives the editor one server pointing
 * at that file, and selects it. When_Scanned queues a test's answer to run inside the open scan
 * dialog after waiting up to 30 seconds for the scan to end. Tests cover marks preset from access
 * levels, filters, the append question, the 1024-row limit, a late result, and the rule functions
 * Server_Of, Scan_Rows and Variable_From.
 */
#include "common/Conversions.h"
#include "common/Grid_Model.h"
#include "common/Grid_View.h"
#include "opcua/OPC_UA_Scan.h"
#include "opcua/OPC_UA_Tables.h"
#include "opcua/UOPC_UA_Add_Server.h"
#include "opcua/UOPC_UA_Client_Access.h"
#include "opcua/UOPC_UA_Scan_Server.h"
#include "support/Active_Configuration.h"
#include "support/Files.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using namespace OPC_UA_Scan;

// A fixture line of the development library: namespace, node type, identifier, data
// type, access level, display name.
QByteArray Line(int ns, char type, const QByteArray &id, int data_type, int access,
                const QByteArray &name)
{
    // Fields are joined by tabs and each record ends with a newline.
    return QByteArray::number(ns) + '\t' + type + '\t' + id + '\t' + QByteArray::number(data_type) +
           '\t' + QByteArray::number(access) + '\t' + name + '\n';
}

// `count` variables cycling through the node types, the fifteen data types and the
// access levels 0 to 3.
QByteArray Fixture(int count)
{
    // The # line is not a variable: a 5000-line fixture scans as exactly 5000 variables.
    QByteArray lines = "# generated\n";
    for (int i = 0; i < count; ++i) {
        const QByteArray n = QByteArray::number(i);
        const QByteArray name = "Var_" + n;
        // The remainder of i divided by 4 picks the node type and also equals the access level.
        // For example, i = 2 gives a GUID in namespace 3 ending in 000000000002, data type 2 and
        // access 2, which is row 3 of the scan table.
        switch (i % 4) {
        case 0:
            // Subtracting i from 4294967295 keeps every numeric ID within 32-bit unsigned range,
            // with the largest at i = 0.
            lines += Line(i % 7, 'N', QByteArray::number(4294967295u - i), i % 15, i % 4, name);
            break;
        case 1:
            lines += Line(2, 'S', "ns=2;s=Line." + n, i % 15, i % 4, name);
            break;
        case 2:
            // rightJustified pads i with zeros to the 12 digits of a GUID's last group.
            lines += Line(
                3, 'G', "12345678-9ABC-DEF0-1234-" + QByteArray::number(i).rightJustified(12, '0'),
                i % 15, i % 4, name);
            break;
        default:
            lines += Line(4, 'B', "bytes" + n, i % 15, i % 4, name);
        }
    }
    return lines;
}

class OPC_UA_Scan_Test : public Active_Configuration
{
protected:
    OPC_UA_Scan_Test()
    {
        fixture =
            dir.filePath("j\u00FC/vars.txt"); // the address reaches the library in Windows-1252
        Write_File(fixture, Fixture(5000));
        TOPC_UA_Server server;
        server.ServerAddress = "file://" + fixture;
        server.Authorization = "Anonymous";
        server.SecurityType = server.SecurityPolicy = "None";
        // FormShow runs before the list is replaced, so its own load cannot overwrite the test
        // server; Show_OPC_UA_Server_List then redraws the server table.
        editor.FormShow();
        editor.OPC_UA_Server_List = {server};
        editor.Show_OPC_UA_Server_List();
        editor.Select_Server_Row(1);
    }

    // Runs `answer` in the scan dialog once its scan is over.
    void When_Scanned(std::function<void()> answer)
    {
        // The waiting label must show unless the address is empty. qWaitFor keeps processing
        // events until Scan_Pending turns false or 30000 ms pass.
        QTimer::singleShot(0, &scan, [this, answer] {
            EXPECT_TRUE(scan.LWaiting->isVisible() || scan.Server.server_address.isEmpty());
            EXPECT_TRUE(QTest::qWaitFor([this] { return !scan.Scan_Pending(); }, 30000));
            answer();
        });
    }

    // Writes Y or N into the Read or Write mark column of a scan-table row.
    void Mark(int row, int column, bool on)
    {
        scan.Scan_Table->Set_Cell(row, column, on ? "Y" : "N");
    }

    QString fixture;
    TFOPC_UA_Add_Server dialog{state, messages, nullptr};
    TFOPC_UA_Scan_Server scan{state, QStringLiteral(SWT4410_SEARCH_LIBRARY), nullptr};
    TFOPC_UA_Client_Access editor{state, messages, dialog, scan, nullptr};
};

// After clearing all marks, read is marked on rows 1 and 3 and write on rows 3 and 4. This gives
// Var_0 and Var_2 in the read list, and Var_2 and Var_3 in the write list.
TEST_F(OPC_UA_Scan_Test, MarkedVariablesJoinTheServersLists)
{
    When_Scanned([this] {
        ASSERT_EQ(scan.List_Var.size(), 5000);
        EXPECT_EQ(scan.Scan_Table->Last_Row(), 5000);
        // Access 0 marks both; 1 Read only; 2 Write only; 3 both.
        EXPECT_EQ(scan.Scan_Table->Row_Texts(1),
                  (QStringList{"Y", "Y", "Var_0", "Numeric", "4294967295", "Boolean", "0",
                               "Read/Write"}));
        EXPECT_EQ(scan.Scan_Table->Row_Texts(2).mid(0, 2), (QStringList{"Y", ""}));
        EXPECT_EQ(scan.Scan_Table->Cell(2, Access), "Read");
        EXPECT_EQ(scan.Scan_Table->Cell(3, Access), "Write");
        EXPECT_EQ(scan.Scan_Table->Cell(3, Node_Identifier),
                  "12345678-9ABC-DEF0-1234-000000000002");
        scan.Btn_ClearAllRead->click();
        scan.Btn_ClearAllWrite->click();
        Mark(1, Read, true);
        Mark(3, Read, true);
        Mark(3, Write, true);
        Mark(4, Write, true);
        scan.Btn_OK->click();
    });
    editor.Btn_Scan_Server->click();
    const TOPC_UA_Server &server = editor.OPC_UA_Server_List.at(0);
    ASSERT_EQ(server.Var_List_R.size(), 2);
    ASSERT_EQ(server.Var_List_W.size(), 2);
    EXPECT_EQ(server.Var_List_R.at(0).NodeID(), "4294967295");
    const TOPC_UA_Variable &guid = server.Var_List_R.at(1);
    EXPECT_EQ(guid.NodeType(), "Guid");
    EXPECT_EQ(guid.guide4[7], 2) << "the GUID is copied, not parsed";
    EXPECT_EQ(guid.VarType(), "UInt8");
    EXPECT_EQ(guid.nameSpaceIndex, 3);
    EXPECT_TRUE(guid.Enable);
    EXPECT_EQ(guid.Position, "") << "positions and times are left to the user";
    EXPECT_EQ(server.Var_List_W.at(1).NodeID(), "bytes3");
    EXPECT_EQ(editor.Table(TFOPC_UA_Client_Access::Read)->Cell(2, OPC_UA_Tables::V_Display_Name),
              "Var_2");
}

TEST_F(OPC_UA_Scan_Test, TheFilterShowsMatchingRowsAndMarksOnlyThose)
{
    When_Scanned([this] {
        scan.Btn_ClearAllRead->click();
        scan.Btn_ClearAllWrite->click();
        // Case is ignored when matching names, so var_12 matches Var_12.
        scan.E_Filter->setText("var_12"); // Var_12, Var_120 ... Var_1299, letter case ignored
        scan.CB_Filter_Type->setCurrentText("Float");
        auto visible = [this] {
            QStringList names;
            for (int row = 1; row <= scan.Scan_Table->Last_Row(); ++row) {
                if (!scan.ACG_OPC_UA_Scan_Var->isRowHidden(row - 1))
                    names.append(scan.Scan_Table->Cell(row, Display_Name));
            }
            return names;
        };
        // Data type code 9 (Float) falls on every fifteenth variable.
        EXPECT_EQ(visible(), (QStringList{"Var_129", "Var_1209", "Var_1224", "Var_1239", "Var_1254",
                                          "Var_1269", "Var_1284", "Var_1299"}));
        // Of the eight Float rows, only 1254 leaves remainder 2 when divided by 4; for example
        // 1224 leaves 0 and 1239 leaves 3.
        scan.CB_Filter_Access->setCurrentText("Write"); // access 2: every fourth from Var_2
        EXPECT_EQ(visible(), QStringList{"Var_1254"});
        // Select All marks only the visible row, so clearing the filters afterwards adds no marks
        // and OK adds just Var_1254.
        scan.Btn_SelectAllRead->click();
        scan.E_Filter->clear();
        scan.CB_Filter_Type->setCurrentIndex(0);
        scan.CB_Filter_Access->setCurrentIndex(0);
        EXPECT_EQ(visible().size(), 5000);
        scan.Btn_OK->click();
    });
    editor.Btn_Scan_Server->click();
    ASSERT_EQ(editor.OPC_UA_Server_List.at(0).Var_List_R.size(), 1);
    EXPECT_EQ(editor.OPC_UA_Server_List.at(0).Var_List_R.at(0).DispalyName, "Var_1254");
}

TEST_F(OPC_UA_Scan_Test, OKAddsOnlyTheMarkedRowsInSightAndANewScanShowsAll)
{
    When_Scanned([this] {
        // The marks preset from the access levels stay on every row; the filter shows
        // Var_129 and Var_1290 to Var_1299.
        scan.E_Filter->setText("var_129");
        // OK adds marked rows only while they are visible.
        scan.Btn_OK->click();
    });
    editor.Btn_Scan_Server->click();
    auto names = [](const QList<TOPC_UA_Variable> &list) {
        QStringList names;
        for (const TOPC_UA_Variable &variable : list)
            names.append(variable.DispalyName);
        return names;
    };
    const TOPC_UA_Server &server = editor.OPC_UA_Server_List.at(0);
    // Access 1 is read only, 2 write only, 0 and 3 both.
    EXPECT_EQ(names(server.Var_List_R),
              (QStringList{"Var_129", "Var_1291", "Var_1292", "Var_1293", "Var_1295", "Var_1296",
                           "Var_1297", "Var_1299"}));
    EXPECT_EQ(names(server.Var_List_W),
              (QStringList{"Var_1290", "Var_1291", "Var_1292", "Var_1294", "Var_1295", "Var_1296",
                           "Var_1298", "Var_1299"}));

    // A new scan clears the filter text, shows every row and resets the type filter to its first
    // entry.
    When_Scanned([this] {
        EXPECT_TRUE(scan.E_Filter->text().isEmpty());
        int hidden = 0;
        for (int row = 1; row <= scan.Scan_Table->Last_Row(); ++row)
            hidden += scan.ACG_OPC_UA_Scan_Var->isRowHidden(row - 1) ? 1 : 0;
        EXPECT_EQ(hidden, 0);
        scan.Btn_Cancel->click();
    });
    scan.CB_Filter_Type->setCurrentText("Float"); // left set by an earlier scan
    editor.Btn_Scan_Server->click();
    EXPECT_EQ(scan.CB_Filter_Type->currentIndex(), 0);
}

TEST_F(OPC_UA_Scan_Test, CancelAndTheAppendQuestionsKeepTheUserInCharge)
{
    When_Scanned([this] { scan.Btn_Cancel->click(); });
    editor.Btn_Scan_Server->click();
    // Cancel leaves the read list empty.
    EXPECT_TRUE(editor.OPC_UA_Server_List.at(0).Var_List_R.isEmpty()) << "Cancel adds nothing";

    auto mark_first_two = [this] {
        scan.Btn_ClearAllRead->click();
        scan.Btn_ClearAllWrite->click();
        Mark(1, Read, true);
        Mark(2, Read, true);
        scan.Btn_OK->click();
    };
    When_Scanned(mark_first_two);
    editor.Btn_Scan_Server->click();
    ASSERT_EQ(editor.OPC_UA_Server_List.at(0).Var_List_R.size(), 2);
    EXPECT_TRUE(messages.shown.isEmpty()) << "an empty list asks nothing";

    // With two variables already present, the question is asked each time. Yes makes the list 4,
    // No brings it back to 2 from 4, and Cancel ends at 2.
    const QList<QPair<Messenger::Answer, int>> answers{
        {Messenger::Answer::Yes, 4}, {Messenger::Answer::No, 2}, {Messenger::Answer::Cancel, 2}};
    for (const auto &[answer, size] : answers) {
        messages.shown.clear();
        messages.answers = {answer};
        When_Scanned(mark_first_two);
        editor.Btn_Scan_Server->click();
        EXPECT_EQ(messages.shown.value(0).text, state.Text(1291));
        EXPECT_EQ(editor.OPC_UA_Server_List.at(0).Var_List_R.size(), size);
    }
}

TEST_F(OPC_UA_Scan_Test, AListPastTheTableIsRefused)
{
    // The preset marks put access levels 0, 1 and 3 in the read list, three of every four
    // variables. That is 3750, over the 1024 rows, so the read list stays empty.
    When_Scanned([this] { scan.Btn_OK->click(); }); // every row marked by its access level
    editor.Btn_Scan_Server->click();
    EXPECT_TRUE(editor.OPC_UA_Server_List.at(0).Var_List_R.isEmpty());
    EXPECT_EQ(messages.Errors().value(0),
              "Error!! With the new variables the Read list would hold 3750 variables, more than "
              "the 1024 rows of its table: the Read list is left as it was");
}

TEST_F(OPC_UA_Scan_Test, ALateResultStaysWithTheScanThatAskedForIt)
{
    const QString slow = dir.filePath("slow.txt");
    // The file starts with the library's delay line, so the scan runs long enough to be cancelled
    // while it is still under way.
    Write_File(slow, "#delay 800\n" + Line(1, 'S', "late", 3, 3, "Late"));
    editor.OPC_UA_Server_List[0].ServerAddress = slow;
    QTimer::singleShot(0, &scan, [this] {
        QTest::qWait(300); // the slow scan is under way
        scan.Btn_Cancel->click();
    });
    editor.Btn_Scan_Server->click();
    editor.OPC_UA_Server_List[0].ServerAddress = fixture;
    When_Scanned([this] {
        // The dialog shows 5000 rows from the second scan, not the single late variable.
        ASSERT_EQ(scan.List_Var.size(), 5000) << "the dialog waits for its own scan";
        EXPECT_EQ(scan.Scan_Table->Cell(1, Display_Name), "Var_0");
        scan.Btn_Cancel->click();
    });
    editor.Btn_Scan_Server->click();
}

TEST_F(OPC_UA_Scan_Test, RowsHeldBelowTheListCountAgainstTheTable)
{
    TOPC_UA_Server &server = editor.OPC_UA_Server_List[0];
    TOPC_UA_Variable typed;
    typed.DispalyName = "typed";
    // 500 named read variables plus 400 held rows below them, each held row with Enable Y and the
    // mnemonic kept.
    server.Var_List_R = QList<TOPC_UA_Variable>(500, typed);
    server.Held_Rows_R = Row_Table(400, QStringList{"Y", "", "", "", "", "", "", "", "kept"});
    server.Held_Rows_R[0][1] = ""; // the row without a name that the held rows start at
    editor.Show_OPC_UA_Var_List();
    auto mark_200 = [this] {
        scan.Btn_ClearAllRead->click();
        scan.Btn_ClearAllWrite->click();
        for (int row = 1; row <= 200; ++row)
            Mark(row, Read, true);
        scan.Btn_OK->click();
    };
    messages.answers = {Messenger::Answer::Yes};
    When_Scanned(mark_200);
    editor.Btn_Scan_Server->click();
    // Appending 200 marked variables counts 500 + 400 + 200 = 1100 rows, over 1024, so Yes is
    // refused and 500 remain.
    EXPECT_EQ(messages.Errors().value(0).left(60),
              QString("Error!! With the new variables the Read list would hold 1100 ").left(60));
    EXPECT_EQ(editor.OPC_UA_Server_List.at(0).Var_List_R.size(), 500);

    messages.shown.clear();
    // No replaces the list with the 200 new variables, which fit, so no error is shown.
    messages.answers = {Messenger::Answer::No};
    When_Scanned(mark_200);
    editor.Btn_Scan_Server->click();
    EXPECT_TRUE(messages.Errors().isEmpty());
    EXPECT_EQ(editor.OPC_UA_Server_List.at(0).Var_List_R.size(), 200);
    EXPECT_TRUE(editor.OPC_UA_Server_List.at(0).Held_Rows_R.isEmpty())
        << "replacing the list replaces what the table held below it";
}

TEST_F(OPC_UA_Scan_Test, AnEmptyAddressShowsThePreviousScan)
{
    // A finished scan, even one cancelled after it ended, leaves its records for the empty-address
    // case below.
    When_Scanned([this] { scan.Btn_Cancel->click(); });
    editor.Btn_Scan_Server->click();
    editor.OPC_UA_Server_List[0].ServerAddress.clear();
    When_Scanned([this] {
        EXPECT_FALSE(scan.LWaiting->isVisible());
        EXPECT_EQ(scan.Scan_Table->Last_Row(), 5000) << "the records of the last scan";
        scan.Btn_Cancel->click();
    });
    editor.Btn_Scan_Server->click();
}

TEST_F(OPC_UA_Scan_Test, AServerThatGivesNothingSaysWhy)
{
    editor.OPC_UA_Server_List[0].ServerAddress = "file://" + dir.filePath("missing.txt");
    When_Scanned([this] {
        // A file that is not there yields one blank row and a visible problem text naming the
        // file. OK with nothing marked shows no message.
        EXPECT_EQ(scan.Scan_Table->Last_Row(), 1);
        EXPECT_TRUE(scan.L_Scan_Problem->isVisible());
        EXPECT_TRUE(scan.L_Scan_Problem->text().contains("missing.txt"));
        scan.Btn_OK->click();
    });
    editor.Btn_Scan_Server->click();
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST(OPC_UA_Scan_Library, AMissingLibraryIsReportedAndNothingElseHappens)
{
    // Builds its own state and messenger, and points the scan dialog at a library path inside an
    // empty temporary directory.
    QTemporaryDir dir;
    Program_State state(dir.path());
    state.Texts.Build_English();
    Recording_Messenger messages;
    TFOPC_UA_Add_Server dialog{state, messages, nullptr};
    TFOPC_UA_Scan_Server scan{state, dir.filePath("OPC_UA_Search"), nullptr};
    TFOPC_UA_Client_Access editor{state, messages, dialog, scan, nullptr};
    editor.FormShow();
    editor.OPC_UA_Server_List = {TOPC_UA_Server()};
    editor.Show_OPC_UA_Server_List();
    editor.Select_Server_Row(1);
    editor.Btn_Scan_Server->click();
    ASSERT_EQ(messages.Errors().size(), 1);
    // One error beginning with the library text is shown, and the scan dialog never appears.
    EXPECT_TRUE(messages.Errors().at(0).startsWith(state.Text(1530)));
    EXPECT_FALSE(scan.isVisible());
}

TEST(OPC_UA_Scan_Rules, ServerCodesAndPresets)
{
    TOPC_UA_Server server;
    server.Authorization = "Username and Password";
    server.SecurityType = "sign"; // not exactly a listed text
    server.SecurityPolicy = "Basic 256";
    // Server_Of turns the server's texts into the numeric settings used for discovery; the test
    // expects 1, 2 and 2.
    const Server_To_Discover settings = Server_Of(server);
    EXPECT_EQ(settings.authorization, 1);
    EXPECT_EQ(settings.security_type, 2);
    EXPECT_EQ(settings.security_policy, 2);

    Discovered_Variable found;
    // 6 is 4 + 2, so only the Write mark is preset, while the Access text still reads Read/Write.
    found.accessLevel = 6; // bit 1 only of the two that count
    // A data type code outside the known ones leaves the Data Type cell empty.
    found.dataType = 99;
    found.displayName = "Temp\x80"; // Windows-1252 euro sign
    const Row_Table rows = Scan_Rows({found});
    // The Windows-1252 byte 0x80 is decoded to U+20AC. Scan_Rows rows have no row-number column,
    // so the column constants are taken one lower.
    EXPECT_EQ(rows.at(0).mid(0, 3), (QStringList{"", "Y", QString("Temp\u20AC")}));
    EXPECT_EQ(rows.at(0).at(Data_Type - 1), "");
    EXPECT_EQ(rows.at(0).at(Access - 1), "Read/Write");

    Discovered_Variable nameless;
    // With no display name, Variable_From takes the name from stringname.
    nameless.node.identifierType = 3;
    nameless.node.stringname = "Line.Speed";
    EXPECT_EQ(Variable_From(nameless).DispalyName, "Line.Speed")
        << "a variable without a name would end the list it joins";
}

} // namespace
