/*
 * Edits the OPC UA client servers and, for the selected server, its read and write variables
 * tables, loaded from and saved to the configured client file. FormShow loads the file into
 * OPC_UA_Server_List, builds the server table and selects its first row. A change of row commits
 * the variables tables into the server Ind_Server names, then refills them from the new row's
 * server. Every command (add, modify, delete, scan, auto position, OK) commits first, and focus
 * leaving a variables table commits too. The add-server dialog is filled and read back through
 * Server_To_Fields and Fields_To_Server, and the scan dialog's marked variables are appended to or
 * replace a server's lists. OK checks the whole list and writes the file only when May_Save lets
 * it.
 */
#include "UOPC_UA_Client_Access.h"

#include "OPC_UA_Access.h"
#include "OPC_UA_Client_File.h"
#include "OPC_UA_Scan.h"
#include "OPC_UA_Tables.h"
#include "UOPC_UA_Add_Server.h"
#include "UOPC_UA_Scan_Server.h"
#include "common/Conversions.h"
#include "common/File_Message.h"
#include "common/Grid_Model.h"
#include "common/Grid_View.h"
#include "common/Look.h"
#include "common/Messenger.h"
#include "common/Program_State.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The tables are given read first and write second, matching Table_Index (Read = 0, Write = 1), so
// Table(Read) and View(Write) reach the intended grid.
Table_Editor_Declaration Declaration()
{
    Table_Editor_Declaration d;
    d.object_name = QStringLiteral("FOPC_UA_Client_Access");
    d.texts = {1200, 1201, 1233, 1234, 1235, 1236, 1237, 1238,
               1239, 1240, 1241, 1242, 1243, 1244, 1293};
    d.client_size = QSize(1150, 660);
    d.insert_marks_row = true;
    d.tables = {&OPC_UA_Tables::Read_Table(), &OPC_UA_Tables::Write_Table()};
    return d;
}

// A null widget counts as outside every area; QApplication::focusChanged passes null when focus
// leaves the application's widgets.
bool Inside(const QWidget *widget, const QWidget *area)
{
    return widget && (widget == area || area->isAncestorOf(widget));
}

// A multi-line box shows line ends as it likes; a text the user did not touch is
// kept exactly as stored.
QString Box_Text(const QPlainTextEdit *box, const QString &stored)
{
    // Show_In_Box clears the modified flag after filling, so only a user edit since the fields
    // were filled makes the box's text win.
    return box->document()->isModified() ? box->toPlainText() : stored;
}

void Show_In_Box(QPlainTextEdit *box, const QString &text)
{
    box->setPlainText(text);
    // Clearing the flag after filling is what lets Box_Text tell an untouched stored text from an
    // edit.
    box->document()->setModified(false);
}

} // namespace

TFOPC_UA_Client_Access::TFOPC_UA_Client_Access(Program_State &state, Messenger &messages,
                                               TFOPC_UA_Add_Server &add_server,
                                               TFOPC_UA_Scan_Server &scan_server, QWidget *parent)
    : Table_Editor(Declaration(), state, messages, parent), add_server_(add_server),
      scan_server_(scan_server)
{
    // The server list, its title and its four buttons share one area that Place_Above_Tables puts
    // over the variables tables.
    auto *area = new QWidget(this);
    auto *layout = new QVBoxLayout(area);
    layout->setContentsMargins(8, 4, 8, 4);
    L_Server_List_Title = Look::Grey_Bold_Label(area);
    L_Server_List_Title->setObjectName(QStringLiteral("L_Server_List_Title"));
    Server_Table = new Grid_Model(OPC_UA_Tables::Server_Table(), this);
    ACG_OPC_UA_Server = new Grid_View(Server_Table, area);
    // Server cells are never edited in place; a server changes only through the add/modify dialog
    // or delete.
    ACG_OPC_UA_Server->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The filter on the viewport catches double clicks on the empty space below the rows; see
    // eventFilter.
    ACG_OPC_UA_Server->viewport()->installEventFilter(this);
    Btn_Add_Server = Look::Band_Button("Btn_Add_Server", area);
    Btn_Modify_Server = Look::Band_Button("Btn_Modify_Server", area);
    Btn_Delete_Server = Look::Band_Button("Btn_Delete_Server", area);
    Btn_Scan_Server = Look::Band_Button("Btn_Scan_Server", area);
    auto *server_buttons = new QHBoxLayout;
    for (QPushButton *button :
         {Btn_Add_Server, Btn_Modify_Server, Btn_Delete_Server, Btn_Scan_Server})
        server_buttons->addWidget(button);
    server_buttons->addStretch();
    layout->addWidget(L_Server_List_Title);
    layout->addWidget(ACG_OPC_UA_Server, 1);
    layout->addLayout(server_buttons);
    L_Variables_List_Title = Look::Grey_Bold_Label(this);
    L_Variables_List_Title->setObjectName(QStringLiteral("L_Variables_List_Title"));
    Place_Above_Tables(area, L_Variables_List_Title, 190);

    Btn_AutoPosition = new QPushButton(this);
    Btn_AutoPosition->setObjectName(QStringLiteral("Btn_AutoPosition"));
    Btn_AutoPosition->setText(QStringLiteral("Auto Pos"));
    Add_Band_Button(Btn_AutoPosition);

    connect(Btn_Add_Server, &QPushButton::clicked, this, &TFOPC_UA_Client_Access::Add_Server);
    connect(Btn_Modify_Server, &QPushButton::clicked, this, &TFOPC_UA_Client_Access::Modify_Server);
    connect(Btn_Delete_Server, &QPushButton::clicked, this,
            &TFOPC_UA_Client_Access::Btn_Delete_ServerClick);
    connect(Btn_Scan_Server, &QPushButton::clicked, this, &TFOPC_UA_Client_Access::Scan_Server);
    connect(Btn_AutoPosition, &QPushButton::clicked, this,
            &TFOPC_UA_Client_Access::Btn_AutoPositionClick);
    // A change of current row commits the tables to the old server and shows the new one's
    // variables, unless the table is being rebuilt.
    connect(ACG_OPC_UA_Server->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TFOPC_UA_Client_Access::Server_Row_Changed);
    connect(ACG_OPC_UA_Server, &QAbstractItemView::doubleClicked, this,
            &TFOPC_UA_Client_Access::Modify_Server);
    // Focus changes anywhere in the application are watched so that leaving a variables table
    // commits its edits; the destructor drops this connection.
    connect(qApp, &QApplication::focusChanged, this, &TFOPC_UA_Client_Access::Focus_Changed);
    Set_Lang();
}

// The base destroys the child that holds the focus after this part is gone; the
// application would then report the focus change to a half-destroyed window.
TFOPC_UA_Client_Access::~TFOPC_UA_Client_Access()
{
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

void TFOPC_UA_Client_Access::Set_Lang()
{
    Table_Editor::Set_Lang();
    Look::Set_Text(L_Server_List_Title, state_.Text(1202));
    Look::Set_Text(L_Variables_List_Title, state_.Text(1232));
    const QList<QPair<QPushButton *, int>> buttons{{Btn_Add_Server, 1203},
                                                   {Btn_Modify_Server, 1204},
                                                   {Btn_Delete_Server, 1205},
                                                   {Btn_Scan_Server, 1206}};
    // Each button's hint id is its caption id plus 4: Add takes 1203 and hint 1207, Scan takes
    // 1206 and hint 1210.
    for (const auto &[button, text] : buttons) {
        button->setText(state_.Text(text));
        Look::Set_Hint(button, state_.Text(text + 4));
    }
    Look::Set_Hint(Btn_AutoPosition, state_.Text(1313));
    const Grid_Declaration &servers = Server_Table->Declaration();
    for (int column = 0; column < servers.Column_Count(); ++column) {
        const Grid_Column &descriptor = servers.Column(column);
        // A negative hint_text means the column has no hint, so an empty string is set.
        Server_Table->Set_Header(column, state_.Text(descriptor.header_text),
                                 descriptor.hint_text >= 0 ? state_.Text(descriptor.hint_text)
                                                           : QString());
    }
}

void TFOPC_UA_Client_Access::FormShow()
{
    // With Ind_Server at -1, the commit that selecting row 1 triggers below finds no server and
    // writes nothing into the freshly loaded list.
    Ind_Server = -1;
    Erase_OPC_UA_Var_R_List();
    Erase_OPC_UA_Var_W_List();
    Delete_Server_Var_OPC_UA();
    Load_File();
    Show_OPC_UA_Server_List();
    Select_Server_Row(1);
    // Called here as well, since selecting row 1 emits no row change when row 1 was already
    // current.
    Show_OPC_UA_Var_List();
    Clear_Copied_Flags();
}

// Leaves OPC_UA_Server_List as it is (empty after FormShow) when the file is missing, unreadable
// or holds a list too long for the tables; the last two are reported through Load_Failed.
void TFOPC_UA_Client_Access::Load_File()
{
    Reset_Load_Problem();
    const QString &path = state_.File_OPC_UA_Client;
    if (!QFileInfo::exists(path))
        return;
    QList<TOPC_UA_Server> servers;
    QString error;
    if (!OPC_UA_Client_File::Load(path, servers, &error)) {
        Load_Failed(path, error);
        return;
    }
    // Checked before anything is taken, so the list is replaced whole or not at all.
    if (const std::optional<QString> too_long = OPC_UA_Access::Too_Long_For_Tables(servers)) {
        Load_Failed(path, *too_long);
        return;
    }
    OPC_UA_Server_List = servers;
}

void TFOPC_UA_Client_Access::Delete_Server_Var_OPC_UA()
{
    OPC_UA_Server_List.clear();
}

// Rebuilds the rows from the list and keeps the selected row where it can: the old row is clamped
// to 1..Last_Row, so with row 5 selected and the table now ending at row 4, row 4 is selected.
void TFOPC_UA_Client_Access::Show_OPC_UA_Server_List()
{
    const int row = ACG_OPC_UA_Server->Selected_Row();
    // The flag stops Server_Row_Changed from committing and refilling while rows are replaced;
    // callers commit before changing the list and call Show_OPC_UA_Var_List afterwards.
    rebuilding_server_table_ = true;
    Server_Table->Show_Rows(OPC_UA_Access::Server_Rows(OPC_UA_Server_List), 1);
    Select_Server_Row(std::clamp(row, 1, Server_Table->Last_Row()));
    rebuilding_server_table_ = false;
}

void TFOPC_UA_Client_Access::Select_Server_Row(int row)
{
    ACG_OPC_UA_Server->Select_Cell(row, OPC_UA_Tables::S_Enable);
}

int TFOPC_UA_Client_Access::Selected_Server() const
{
    const int row = ACG_OPC_UA_Server->Selected_Row();
    // Row 1 holds the first server, so row r gives index r - 1; with 3 servers row 3 gives 2,
    // while row 4 or row 0 gives -1.
    return row >= 1 && row <= OPC_UA_Server_List.size() ? row - 1 : -1;
}

void TFOPC_UA_Client_Access::Erase_OPC_UA_Var_R_List()
{
    Table(Read)->Reset_Rows({QStringLiteral("Y")});
}

void TFOPC_UA_Client_Access::Erase_OPC_UA_Var_W_List()
{
    Table(Write)->Reset_Rows({QStringLiteral("Y")});
}

void TFOPC_UA_Client_Access::Show_OPC_UA_Var_List()
{
    Erase_OPC_UA_Var_R_List();
    Erase_OPC_UA_Var_W_List();
    // Ind_Server follows the selection here, so later commits go to the server whose rows are on
    // screen.
    Ind_Server = Selected_Server();
    // Rows typed or imported while no server is selected would belong to none and be lost.
    const bool editable = Ind_Server >= 0;
    // With no server shown, the tables and their row buttons are disabled rather than left to
    // collect rows for no server.
    for (QWidget *control :
         std::initializer_list<QWidget *>{View(Read), View(Write), Btn_DelRow, Btn_InsRow,
                                          Btn_CopyRow, Btn_PasteRow, Btn_AutoPosition, Btn_CSV})
        control->setEnabled(editable);
    if (!editable)
        return;
    const TOPC_UA_Server &server = OPC_UA_Server_List.at(Ind_Server);
    // Each table gets the server's variables followed by its held rows, starting at row 1; only
    // the write table passes true.
    Table(Read)->Set_Rows(
        1, OPC_UA_Access::Variable_Table_Rows(server.Var_List_R, server.Held_Rows_R, false));
    Table(Write)->Set_Rows(
        1, OPC_UA_Access::Variable_Table_Rows(server.Var_List_W, server.Held_Rows_W, true));
}

void TFOPC_UA_Client_Access::Save_Variable_in_Read()
{
    Commit_Table(Read);
}

void TFOPC_UA_Client_Access::Save_Variable_in_Write()
{
    Commit_Table(Write);
}

void TFOPC_UA_Client_Access::Commit_Table(int table)
{
    // Nothing is committed when no server is shown or when Ind_Server no longer names an entry of
    // the list.
    if (Ind_Server < 0 || Ind_Server >= OPC_UA_Server_List.size())
        return;
    const bool write = table == Write;
    // Commit_Rows splits every table row into variables and held rows; both replace the matching
    // lists of the server, read or write by the table index.
    OPC_UA_Access::Committed committed =
        OPC_UA_Access::Commit_Rows(Table(table)->All_Rows(), write);
    TOPC_UA_Server &server = OPC_UA_Server_List[Ind_Server];
    (write ? server.Var_List_W : server.Var_List_R) = std::move(committed.variables);
    (write ? server.Held_Rows_W : server.Held_Rows_R) = std::move(committed.held);
}

void TFOPC_UA_Client_Access::Commit_Tables()
{
    Save_Variable_in_Read();
    Save_Variable_in_Write();
}

void TFOPC_UA_Client_Access::Server_Row_Changed()
{
    // Skipped while rows are being rebuilt: the callers committed before changing the list and
    // show the variables themselves.
    if (rebuilding_server_table_)
        return;
    // The commit must come first: Show_OPC_UA_Var_List moves Ind_Server to the new row, and
    // refilling first would drop the old server's edits.
    Commit_Tables();
    Show_OPC_UA_Var_List();
}

void TFOPC_UA_Client_Access::Focus_Changed(QWidget *old, QWidget *now)
{
    for (int table : {Read, Write}) {
        // Commits only when focus moves from inside a table to outside it, which includes moving
        // from the read table to the write table; moving between cells of one table commits
        // nothing.
        if (Inside(old, View(table)) && !Inside(now, View(table)))
            Commit_Tables();
    }
}

bool TFOPC_UA_Client_Access::eventFilter(QObject *watched, QEvent *event)
{
    // A double click below the last row of the server table adds a server.
    if (watched == ACG_OPC_UA_Server->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        const auto *click = static_cast<QMouseEvent *>(event);
        // An invalid index means no cell lies under the click; a double click on a cell goes on to
        // doubleClicked, which opens Modify_Server.
        if (!ACG_OPC_UA_Server->indexAt(click->position().toPoint()).isValid()) {
            Add_Server();
            // Returning true stops the event here so the view does not also handle it.
            return true;
        }
    }
    return Table_Editor::eventFilter(watched, event);
}

void TFOPC_UA_Client_Access::Add_Server()
{
    // Commit first, since the rebuild below refreshes the tables from the list.
    Commit_Tables();
    add_server_.FormType = TFOPC_UA_Add_Server::Add;
    if (add_server_.exec() == QDialog::Accepted) {
        TOPC_UA_Server server;
        // Only the dialog's fields are set; the variable lists keep whatever a new TOPC_UA_Server
        // holds.
        Fields_To_Server(server);
        OPC_UA_Server_List.append(server);
    }
    // Runs after Cancel too, keeping the selection and tables in step with the list.
    Show_OPC_UA_Server_List();
    Show_OPC_UA_Var_List();
}

void TFOPC_UA_Client_Access::Modify_Server()
{
    Commit_Tables();
    const int index = Selected_Server();
    if (index < 0)
        return;
    TOPC_UA_Server &server = OPC_UA_Server_List[index];
    add_server_.FormType = TFOPC_UA_Add_Server::Modify;
    // Filled before exec shows the dialog; Fields_To_Server runs only on Accepted, so Cancel
    // leaves the server unchanged.
    Server_To_Fields(server);
    if (add_server_.exec() == QDialog::Accepted)
        Fields_To_Server(server);
    Show_OPC_UA_Server_List();
    Show_OPC_UA_Var_List();
}

void TFOPC_UA_Client_Access::Server_To_Fields(const TOPC_UA_Server &server)
{
    add_server_.CB_OPC_UA_Server_Enable->setChecked(server.Enable);
    add_server_.E_Server_Add->setText(server.ServerAddress);
    add_server_.E_User->setText(server.UserName);
    add_server_.E_Pass->setText(server.Password);
    Show_In_Box(add_server_.RE_Certificate, server.Certificate);
    Show_In_Box(add_server_.RE_Priv_Key, server.PrivateKey);
    add_server_.E_Mnemonic->setText(server.Mnemonic);
    // Conversions maps stored strings to combo indexes here and back to strings in
    // Fields_To_Server.
    add_server_.CB_Auth->setCurrentIndex(Conversions::Str_To_OPC_UA_Auth(server.Authorization));
    add_server_.CB_Sec_Type->setCurrentIndex(Conversions::Str_To_OPC_UA_Mode(server.SecurityType));
    add_server_.CB_Sec_Policy->setCurrentIndex(
        Conversions::Str_To_OPC_UA_Policy(server.SecurityPolicy));
}

void TFOPC_UA_Client_Access::Fields_To_Server(TOPC_UA_Server &server) const
{
    // Every field is stored whatever the authorization, so a switch back to it finds
    // the user name and password as they were.
    server.Enable = add_server_.CB_OPC_UA_Server_Enable->isChecked();
    server.ServerAddress = add_server_.E_Server_Add->text();
    server.UserName = add_server_.E_User->text();
    server.Password = add_server_.E_Pass->text();
    // The stored text is what Server_To_Fields put in the box, so an untouched box returns it
    // unchanged.
    server.Certificate = Box_Text(add_server_.RE_Certificate, server.Certificate);
    server.PrivateKey = Box_Text(add_server_.RE_Priv_Key, server.PrivateKey);
    server.Mnemonic = add_server_.E_Mnemonic->text();
    server.Authorization = Conversions::OPC_UA_Auth_To_Str(add_server_.CB_Auth->currentIndex());
    server.SecurityType = Conversions::OPC_UA_Mode_To_Str(add_server_.CB_Sec_Type->currentIndex());
    server.SecurityPolicy =
        Conversions::OPC_UA_Policy_To_Str(add_server_.CB_Sec_Policy->currentIndex());
}

void TFOPC_UA_Client_Access::Btn_Delete_ServerClick()
{
    Commit_Tables();
    const int index = Selected_Server();
    if (index < 0)
        return;
    // Any answer but Yes, Cancel included, keeps the server.
    if (messages_.Question_With_Cancel(state_.Text(1289)) != Messenger::Answer::Yes)
        return;
    OPC_UA_Server_List.removeAt(index);
    Ind_Server = -1; // the tables show a server that is gone: nothing to commit into
    Show_OPC_UA_Server_List();
    Show_OPC_UA_Var_List();
}

void TFOPC_UA_Client_Access::Scan_Server()
{
    Commit_Tables();
    const int index = Selected_Server();
    // With no server selected the user is told, where Modify and Delete return without a word.
    if (index < 0) {
        messages_.Error(state_.Text(1290));
        return;
    }
    QString error;
    // The search library is loaded before the dialog opens; on failure text 1530 is shown followed
    // by the library's error, and nothing opens.
    if (!scan_server_.Library().Load(&error)) {
        messages_.Error(state_.Text(1530) + error);
        return;
    }
    // The dialog scans the server built from the selected entry; showing the dialog starts the
    // scan.
    scan_server_.Server = OPC_UA_Scan::Server_Of(OPC_UA_Server_List.at(index));
    // Cancel leaves both lists as they were.
    if (scan_server_.exec() != QDialog::Accepted)
        return;
    // Read and write lists are handled in turn, each with its own question and too-many text;
    // cancelling the read question still asks the write one.
    if (!scan_server_.List_Var.isEmpty()) {
        TOPC_UA_Server &server = OPC_UA_Server_List[index];
        Add_Scanned_Variables(server.Var_List_R, server.Held_Rows_R, OPC_UA_Scan::Read, 1291, 1295);
        Add_Scanned_Variables(server.Var_List_W, server.Held_Rows_W, OPC_UA_Scan::Write, 1292,
                              1296);
    }
    Show_OPC_UA_Var_List();
}

void TFOPC_UA_Client_Access::Add_Scanned_Variables(QList<TOPC_UA_Variable> &list, Row_Table &held,
                                                   int column, int question, int too_many)
{
    // Chosen_Rows has unmarked every row the filter hides, so only visible marked variables come
    // through.
    const QList<TOPC_UA_Variable> marked =
        OPC_UA_Scan::Marked_Variables(scan_server_.List_Var, scan_server_.Chosen_Rows(), column);
    // An empty list takes the marked variables without a question; otherwise Yes appends, No
    // replaces and Cancel leaves the list alone.
    bool append = true;
    if (!list.isEmpty()) {
        const Messenger::Answer answer = messages_.Question_With_Cancel(state_.Text(question));
        if (answer == Messenger::Answer::Cancel)
            return;
        append = answer == Messenger::Answer::Yes;
    }
    // The table shows the list and the rows held below it: more than it holds would be
    // cut at the next commit and lost on OK. Replacing the list replaces those rows too.
    const int count = int(marked.size() + (append ? list.size() + held.size() : 0));
    if (count > OPC_UA_Tables::Variable_Rows) {
        // Fill_Numbers puts the count and the limit into the text; the list and held rows stay
        // unchanged.
        messages_.Error(Fill_Numbers(state_.Text(too_many), {count, OPC_UA_Tables::Variable_Rows}));
        return;
    }
    if (!append) {
        list.clear();
        held.clear();
    }
    list += marked;
}

void TFOPC_UA_Client_Access::Btn_AutoPositionClick()
{
    Commit_Tables();
    const int index = Selected_Server();
    if (index < 0)
        return;
    // Only Yes goes on; this question offers no Cancel.
    if (messages_.Question(state_.Text(1294)) != Messenger::Answer::Yes)
        return;
    // Works on the whole list with the selected index; the tables are refilled afterwards because
    // the lists changed after the commit.
    OPC_UA_Access::Auto_Position(OPC_UA_Server_List, index);
    Show_OPC_UA_Var_List();
}

bool TFOPC_UA_Client_Access::Controllo_Dati()
{
    // Checks every server; only the one failure returned is reported, as text built from the
    // program's texts.
    const std::optional<OPC_UA_Access::Failure> failure =
        OPC_UA_Access::Controllo_Dati(OPC_UA_Server_List);
    if (!failure)
        return true;
    messages_.Error(OPC_UA_Access::Message(*failure, state_.Texts));
    return false;
}

void TFOPC_UA_Client_Access::Btn_OKClick()
{
    // Commit first so the check and the file see edits still in the tables.
    Commit_Tables();
    // The check's result goes through May_Save, which decides whether saving goes on.
    if (!May_Save(Controllo_Dati()))
        return;
    QString error;
    // On a write error the editor stays open with every edit kept.
    if (!OPC_UA_Client_File::Save(state_.File_OPC_UA_Client, OPC_UA_Server_List, &error)) {
        messages_.Error(
            File_Message(state_.Texts, Cannot_Write_Text, state_.File_OPC_UA_Client, error));
        return;
    }
    accept();
}
