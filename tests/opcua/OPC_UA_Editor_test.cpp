/*
 * Drives TFOPC_UA_Client_Access together with its server dialog and scan dialog, all of which
 * share the fixture's state and recording messenger. A test usually writes a configuration with
 * OPC_UA_Client_File::Save, opens the editor with FormShow, acts through its buttons and grid
 * models, and reads the result back with Load. messages records each message shown and answers
 * each question from its queued answers list. When_Dialog_Opens handles the modal server dialog by
 * queuing its answer before the click that opens the dialog.
 */
#include "common/Grid_Model.h"
#include "common/Grid_View.h"
#include "opcua/OPC_UA_Client_File.h"
#include "opcua/OPC_UA_Tables.h"
#include "opcua/UOPC_UA_Add_Server.h"
#include "opcua/UOPC_UA_Client_Access.h"
#include "opcua/UOPC_UA_Scan_Server.h"
#include "support/Active_Configuration.h"
#include "support/Files.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextDocument>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using namespace OPC_UA_Tables;

// Enable, Display Name, Node Type, Node ID, Var Type, Name Space Index, Time, Position, Mnemonic.
QStringList Read_Row(const QString &name, const QString &var_type = "Int16",
                     const QString &position = "0")
{
    // The var type and position are parameters so tests can check auto positioning and the
    // position range; the namespace is 0 and the time is 100.
    return {"Y", name, "Numeric", "7", var_type, "0", "100", position, ""};
}

// Builds an enabled anonymous server with no security and one read variable per row. It uses the
// row's columns 1 to 7, so the Enable and Mnemonic cells are ignored and each variable is enabled.
TOPC_UA_Server Server(const QString &address, const QList<QStringList> &read_rows = {})
{
    TOPC_UA_Server server;
    server.Enable = true;
    server.ServerAddress = address;
    server.Authorization = "Anonymous";
    server.SecurityType = server.SecurityPolicy = "None";
    for (const QStringList &row : read_rows) {
        TOPC_UA_Variable variable;
        variable.Enable = true;
        variable.DispalyName = row.at(1);
        variable.Set_NodeType(row.at(2));
        variable.Set_NodeID(row.at(3));
        variable.Set_VarType(row.at(4));
        variable.Set_NameSpaceIndex(row.at(5));
        variable.OnChange = variable.OnCMD = variable.OnTimer = "N";
        variable.Time = row.at(6);
        variable.Position = row.at(7);
        server.Var_List_R.append(variable);
    }
    return server;
}

class OPC_UA_Editor : public Active_Configuration
{
protected:
    // The grid models behind the editor's two variable tables, which always show the selected
    // server's lists.
    Grid_Model &Read() { return *editor.Table(TFOPC_UA_Client_Access::Read); }
    Grid_Model &Write() { return *editor.Table(TFOPC_UA_Client_Access::Write); }

    // Writes to state.File_OPC_UA_Client, the file FormShow loads. An ASSERT failing here only
    // returns from this helper; the test goes on.
    void Save(const QList<TOPC_UA_Server> &servers)
    {
        QString error;
        ASSERT_TRUE(OPC_UA_Client_File::Save(state.File_OPC_UA_Client, servers, &error));
    }

    // Uses EXPECT because the helper returns a value; on failure it returns whatever Load left in
    // the empty list.
    QList<TOPC_UA_Server> Saved()
    {
        QList<TOPC_UA_Server> servers;
        QString error;
        EXPECT_TRUE(OPC_UA_Client_File::Load(state.File_OPC_UA_Client, servers, &error))
            << error.toStdString();
        return servers;
    }

    // Runs `answer` inside the server dialog once it is up, as a user would.
    void When_Dialog_Opens(std::function<void()> answer)
    {
        // The dialog is the timer's context, so the lambda runs in the dialog's own event loop
        // once the click has opened it. It must be queued before the click, which does not return
        // until the dialog closes.
        QTimer::singleShot(0, &dialog, [this, answer] {
            ASSERT_TRUE(dialog.isVisible());
            answer();
        });
    }

    // The editor holds dialog and scan, so they are declared and therefore built before it.
    TFOPC_UA_Add_Server dialog{state, messages, nullptr};
    TFOPC_UA_Scan_Server scan{state, QStringLiteral(SWT4410_SEARCH_LIBRARY), nullptr};
    TFOPC_UA_Client_Access editor{state, messages, dialog, scan, nullptr};
};

// Without a file there is one blank server row and two 1024-row tables, with the row number in
// column 0 and Enable preset to Y. OK then saves an empty server list and shows nothing.
TEST_F(OPC_UA_Editor, OpensWithoutFileOnOneBlankServerAndFullTables)
{
    editor.FormShow();
    EXPECT_EQ(editor.Server_Table->Last_Row(), 1);
    // QStringList(10) is ten empty strings, one per server column.
    EXPECT_EQ(editor.Server_Table->Row_Texts(1), QStringList(10));
    EXPECT_EQ(Read().Last_Row(), 1024);
    EXPECT_EQ(Write().Last_Row(), 1024);
    EXPECT_EQ(Read().Cell(1024, 0), "1024");
    EXPECT_EQ(Write().Cell(7, V_Enable), "Y");
    EXPECT_EQ(editor.PC_Tables->tabText(1), "Variables in Write");
    EXPECT_EQ(Write().headerData(W_On_Change, Qt::Horizontal, Qt::ToolTipRole).toString(),
              "Enable/Disable the Possibility to Write the OPC UA Variable on Data Change");
    EXPECT_EQ(editor.Server_Table->Header(S_Security_Policy), "Security Policy");

    editor.Btn_OKClick();
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_TRUE(
        Read_File(state.File_OPC_UA_Client).contains("<OPC_UA_Server_List></OPC_UA_Server_List>") ||
        Read_File(state.File_OPC_UA_Client).contains("<OPC_UA_Server_List/>"));
}

TEST_F(OPC_UA_Editor, TablesTakeNoInputWhileTheyShowNoServer)
{
    // A fixed size keeps the visible row count below the same on every run; showing the window
    // gives the views their real geometry.
    editor.resize(1150, 660);
    editor.show();
    EXPECT_FALSE(editor.View(TFOPC_UA_Client_Access::Read)->isEnabled());
    EXPECT_FALSE(editor.Btn_InsRow->isEnabled());
    EXPECT_FALSE(editor.Btn_AutoPosition->isEnabled());
    When_Dialog_Opens([this] {
        dialog.E_Server_Add->setText("opc.tcp://x");
        dialog.Btn_OK->click();
    });
    editor.Btn_Add_Server->click();
    EXPECT_TRUE(editor.View(TFOPC_UA_Client_Access::Read)->isEnabled());
    // The tables get the room the window has; the server list keeps a band of it.
    const Grid_View *read = editor.View(TFOPC_UA_Client_Access::Read);
    // At least ten rows of the read table fit in its viewport.
    EXPECT_GE(read->viewport()->height() / read->rowHeight(0), 10);
    editor.hide();
}

// Edits in the tables belong to the server whose lists they show, and they are stored back before
// another server's lists replace them.
TEST_F(OPC_UA_Editor, EditsFollowTheServerWhoseListsTheTablesShow)
{
    Save({Server("first", {Read_Row("a"), Read_Row("b")}), Server("second", {Read_Row("c")})});
    editor.FormShow();
    EXPECT_EQ(editor.Server_Table->Cell(2, S_Server_Address), "second");
    EXPECT_EQ(Read().Cell(2, V_Display_Name), "b");

    Read().Set_Cell(1, V_Display_Name, "renamed");
    // Server 2 has one read variable, so row 2 of the table is now blank.
    editor.Select_Server_Row(2); // as the arrow keys do
    EXPECT_EQ(Read().Cell(1, V_Display_Name), "c");
    EXPECT_EQ(Read().Cell(2, V_Display_Name), "");
    Read().Set_Cell(1, R_Time, "250");
    editor.Select_Server_Row(1);
    EXPECT_EQ(Read().Cell(1, V_Display_Name), "renamed");

    editor.Btn_OKClick();
    // The result is Accepted only when validation passes; on failure the recorded errors are
    // printed.
    ASSERT_EQ(editor.result(), QDialog::Accepted) << messages.Errors().join('\n').toStdString();
    const QList<TOPC_UA_Server> saved = Saved();
    EXPECT_EQ(saved.at(0).Var_List_R.at(0).DispalyName, "renamed");
    EXPECT_EQ(saved.at(1).Var_List_R.at(0).Time, "250");
}

// Cancel on the delete question keeps both servers. Yes deletes the selected first server and
// moves to the next one's lists, and deleting the last server leaves one blank row and empty
// tables.
TEST_F(OPC_UA_Editor, DeletingTheSelectedServerShowsTheNextOnesLists)
{
    Save({Server("first", {Read_Row("a")}), Server("second", {Read_Row("c")})});
    editor.FormShow();
    // Each question consumes the next queued answer.
    messages.answers = {Messenger::Answer::Cancel};
    editor.Btn_Delete_Server->click();
    EXPECT_EQ(editor.OPC_UA_Server_List.size(), 2);
    messages.answers = {Messenger::Answer::Yes};
    editor.Btn_Delete_Server->click();
    EXPECT_EQ(messages.shown.last().text, state.Text(1289));
    ASSERT_EQ(editor.OPC_UA_Server_List.size(), 1);
    EXPECT_EQ(editor.Server_Table->Cell(1, S_Server_Address), "second");
    EXPECT_EQ(Read().Cell(1, V_Display_Name), "c");
    messages.answers = {Messenger::Answer::Yes};
    editor.Btn_Delete_Server->click();
    EXPECT_EQ(Read().Cell(1, V_Display_Name), "") << "no server left: the tables show nothing";
    EXPECT_EQ(editor.Server_Table->Last_Row(), 1);
}

// Positions are laid out by var type: after a at 0, Float b is placed at 2 and String c at 6. The
// second server's single Double then gets 26, not 0, so its layout does not restart at 0.
TEST_F(OPC_UA_Editor, AutoPositionAsksAndLaysOutTheSelectedServer)
{
    Save({Server("first", {Read_Row("a", "Int16", "9"), Read_Row("b", "Float", "9"),
                           Read_Row("c", "String", "9")}),
          Server("second", {Read_Row("d", "Double", "0")})});
    editor.FormShow();
    messages.answers = {Messenger::Answer::Yes};
    editor.Btn_AutoPosition->click();
    EXPECT_EQ(messages.shown.last().text, state.Text(1294));
    EXPECT_EQ(Read().Cell(2, R_Position), "2");
    EXPECT_EQ(Read().Cell(3, R_Position), "6");
    editor.Select_Server_Row(2);
    messages.answers = {Messenger::Answer::Yes};
    editor.Btn_AutoPosition->click();
    EXPECT_EQ(Read().Cell(1, R_Position), "26");
}

// Inserting at row 2 pushes b and c down to rows 3 and 4, leaving a blank name above filled rows.
// OK refuses, and neither the file nor the table loses rows.
TEST_F(OPC_UA_Editor, RowsBelowABlankDisplayNameAreKeptAndRefused)
{
    Save({Server("first", {Read_Row("a"), Read_Row("b"), Read_Row("c")})});
    editor.FormShow();
    // The selected cell decides where Btn_InsRow inserts.
    editor.View(TFOPC_UA_Client_Access::Read)->Select_Cell(2, V_Display_Name);
    editor.Btn_InsRow->click();
    editor.Btn_OKClick();
    EXPECT_EQ(messages.Errors(),
              QStringList{"Error in Server Number 1 in Read Variable 2!! Display Name cannot be "
                          "empty when rows below it are filled"});
    EXPECT_EQ(Saved().at(0).Var_List_R.size(), 3) << "the file was not touched";
    EXPECT_EQ(Read().Cell(4, V_Display_Name), "c") << "the held rows are still shown";

    messages.shown.clear();
    messages.answers = {Messenger::Answer::Yes};
    // Yes answers the delete question, removing the blank row so the three names are contiguous
    // again.
    editor.Btn_DelRow->click();
    editor.Btn_OKClick();
    EXPECT_EQ(editor.result(), QDialog::Accepted) << messages.Errors().join('\n').toStdString();
    EXPECT_EQ(Saved().at(0).Var_List_R.size(), 3);
}

TEST_F(OPC_UA_Editor, ValidationAndScanNeedWhatTheyNeed)
{
    // Position 1500 is one past the allowed 1499, so OK names the server and variable and the
    // dialog stays open.
    Save({Server("first", {Read_Row("a", "Int16", "1500")})});
    editor.FormShow();
    editor.Btn_OKClick();
    EXPECT_EQ(messages.Errors(), QStringList{"Error in Server Number 1 in Read Variable 1!! "
                                             "Position must be between 0 and 1499"});
    EXPECT_NE(editor.result(), QDialog::Accepted);

    messages.shown.clear();
    // Server rows count from 1, so row 0 selects no server and Scan reports an error instead of
    // opening.
    editor.Select_Server_Row(0);
    editor.Btn_Scan_Server->click();
    EXPECT_EQ(messages.Errors(), QStringList{state.Text(1290)});
}

TEST_F(OPC_UA_Editor, FileNotReadInFullIsReplacedOnlyWhenTheUserSaysSo)
{
    TOPC_UA_Server huge = Server("huge");
    // 1025 default write variables, one more than the 1024 rows of the write table.
    huge.Var_List_W = QList<TOPC_UA_Variable>(1025);
    Save({huge});
    const QByteArray file = Read_File(state.File_OPC_UA_Client);
    // A file the tables cannot hold is not loaded: one error is reported and the server list stays
    // empty.
    editor.FormShow();
    ASSERT_EQ(messages.Errors().size(), 1);
    EXPECT_TRUE(messages.Errors().at(0).contains("server 1 has 1025 write variables"));
    EXPECT_TRUE(editor.OPC_UA_Server_List.isEmpty());

    messages.shown.clear();
    messages.answers = {Messenger::Answer::No};
    // Answering No to OK's question leaves the file byte for byte as it was.
    editor.Btn_OKClick();
    EXPECT_EQ(messages.shown.value(0).text, state.Text(1109));
    EXPECT_EQ(Read_File(state.File_OPC_UA_Client), file);

    // A file cut off after its opening tags must give an error starting with the load-failure
    // text.
    Write_File(state.File_OPC_UA_Client, "<OPC_UA_Client><OPC_UA_Server_List>");
    messages.shown.clear();
    editor.FormShow();
    ASSERT_EQ(messages.Errors().size(), 1);
    EXPECT_TRUE(messages.Errors().at(0).startsWith(state.Text(1106)));
}

TEST_F(OPC_UA_Editor, AddAndModifyGoThroughTheServerDialog)
{
    editor.FormShow();
    When_Dialog_Opens([this] {
        EXPECT_EQ(dialog.windowTitle(), "Add OPC UA Server");
        EXPECT_TRUE(dialog.CB_OPC_UA_Server_Enable->isChecked());
        dialog.E_Server_Add->setText("opc.tcp://127.0.0.1:4840");
        // Index 2 of the authorization list is stored as Certificate.
        dialog.CB_Auth->setCurrentIndex(2);
        dialog.RE_Certificate->setPlainText("cert\nline");
        // The text is marked modified, as typing would mark it, so the dialog takes it. The
        // untouched certificate later keeps its CR LF.
        dialog.RE_Certificate->document()->setModified(true);
        dialog.RE_Priv_Key->setPlainText("key");
        dialog.RE_Priv_Key->document()->setModified(true);
        dialog.Btn_OK->click();
    });
    editor.Btn_Add_Server->click();
    ASSERT_EQ(editor.OPC_UA_Server_List.size(), 1);
    EXPECT_EQ(editor.OPC_UA_Server_List.at(0).Authorization, "Certificate");
    EXPECT_EQ(editor.OPC_UA_Server_List.at(0).SecurityPolicy, "None");
    EXPECT_EQ(editor.Server_Table->Cell(1, S_Server_Address), "opc.tcp://127.0.0.1:4840");

    // A stored text outside the lists shows as their last item, and OK stores that.
    editor.OPC_UA_Server_List[0].SecurityType = "Sign";
    editor.OPC_UA_Server_List[0].SecurityPolicy = "Basic 512";
    editor.OPC_UA_Server_List[0].Certificate = "cert\r\nwith CR LF";
    When_Dialog_Opens([this] {
        EXPECT_EQ(dialog.windowTitle(), "Modify OPC UA Server");
        EXPECT_EQ(dialog.CB_Sec_Policy->currentText(), "AES 256 SHA 256 RSA PSS");
        dialog.Btn_OK->click();
    });
    editor.Btn_Modify_Server->click();
    EXPECT_EQ(editor.OPC_UA_Server_List.at(0).SecurityPolicy, "AES 256 SHA 256 RSA PSS");
    EXPECT_EQ(editor.OPC_UA_Server_List.at(0).Certificate, "cert\r\nwith CR LF")
        << "an untouched certificate keeps its line ends";

    // Cancel leaves the server as it was.
    When_Dialog_Opens([this] { dialog.Btn_Cancel->click(); });
    editor.Btn_Modify_Server->click();
    EXPECT_EQ(editor.OPC_UA_Server_List.at(0).SecurityPolicy, "AES 256 SHA 256 RSA PSS");

    // A 40000-character mnemonic passes through the dialog unchanged.
    const QString long_text(40000, u'm');
    editor.OPC_UA_Server_List[0].Mnemonic = long_text;
    When_Dialog_Opens([this] { dialog.Btn_OK->click(); });
    editor.Btn_Modify_Server->click();
    EXPECT_EQ(editor.OPC_UA_Server_List.at(0).Mnemonic, long_text) << "no field limits its length";
}

class OPC_UA_Server_Dialog : public Active_Configuration
{
protected:
    TFOPC_UA_Add_Server dialog{state, messages, nullptr};
};

// Anonymous hides the user fields and disables the policy. Username and Password shows user and
// password above the security type, and Certificate replaces them with an 89-pixel certificate
// box, widening nothing but making the dialog taller.
TEST_F(OPC_UA_Server_Dialog, LaysOutTheRowsOfTheAuthorization)
{
    dialog.FormType = TFOPC_UA_Add_Server::Add;
    dialog.show();
    EXPECT_FALSE(dialog.E_User->isVisible());
    EXPECT_FALSE(dialog.CB_Sec_Policy->isEnabled());
    const int anonymous_height = dialog.height();
    dialog.CB_Auth->setCurrentIndex(1);
    EXPECT_TRUE(dialog.E_User->isVisible());
    EXPECT_TRUE(dialog.E_Pass->isVisible());
    EXPECT_FALSE(dialog.RE_Certificate->isVisible());
    EXPECT_GT(dialog.E_Server_Add->y(), 0);
    EXPECT_GT(dialog.CB_Sec_Type->y(), dialog.E_Pass->y());
    dialog.CB_Auth->setCurrentIndex(2);
    EXPECT_FALSE(dialog.E_User->isVisible());
    EXPECT_EQ(dialog.RE_Certificate->height(), 89);
    // geometry().bottom() is the last pixel row, so +1 gives the mnemonic's lower edge, followed
    // by 15 and then 44 more pixels.
    EXPECT_EQ(dialog.height(), dialog.E_Mnemonic->geometry().bottom() + 1 + 15 + 44);
    EXPECT_GT(dialog.height(), anonymous_height);
    EXPECT_EQ(dialog.width(), 407);

    // Any non-first security type enables the policy and keeps its choice; returning to index 0
    // resets the policy to 0.
    dialog.CB_Sec_Type->setCurrentIndex(1);
    EXPECT_TRUE(dialog.CB_Sec_Policy->isEnabled());
    dialog.CB_Sec_Policy->setCurrentIndex(3);
    dialog.CB_Sec_Type->setCurrentIndex(2);
    EXPECT_EQ(dialog.CB_Sec_Policy->currentIndex(), 3) << "the policy stays";
    dialog.CB_Sec_Type->setCurrentIndex(0);
    EXPECT_EQ(dialog.CB_Sec_Policy->currentIndex(), 0);
    EXPECT_FALSE(dialog.CB_Auth->isEditable()) << "only the listed choices";
    dialog.hide();
}

// A user name of only spaces counts as empty. OK shows just that one error and the dialog stays
// open.
TEST_F(OPC_UA_Server_Dialog, OkShowsTheFirstFailureAndStaysOpen)
{
    dialog.FormType = TFOPC_UA_Add_Server::Add;
    dialog.show();
    dialog.CB_Auth->setCurrentIndex(1);
    dialog.E_Server_Add->setText("opc.tcp://x");
    dialog.E_User->setText("   ");
    dialog.Btn_OK->click();
    EXPECT_EQ(messages.Errors(), QStringList{"Error!! The Username cannot be empty"});
    EXPECT_TRUE(dialog.isVisible());
    dialog.hide();
}

} // namespace
