/*
 * Shows the variables an OPC UA server offers, found by a library scan on a worker thread, and
 * lets the user mark each for reading and writing. The caller sets Server and loads the library,
 * then runs the dialog; showing it runs FormShow, which clears the table and starts a 100 ms
 * single-shot timer whose timeout starts the thread. When the thread ends, its result fills
 * List_Var and the table, unless the dialog was shown again meanwhile, which showing_ tells. The
 * filter fields hide rows; the mark and clear buttons and Chosen_Rows act only on visible rows,
 * and the caller reads List_Var and Chosen_Rows after OK.
 */
#include "UOPC_UA_Scan_Server.h"

#include "OPC_UA_Scan.h"
#include "common/Conversions.h"
#include "common/Grid_Model.h"
#include "common/Grid_View.h"
#include "common/Look.h"
#include "common/Program_State.h"
#include "common/Title_Band.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

TFOPC_UA_Scan_Server::TFOPC_UA_Scan_Server(Program_State &state, const QString &library_path,
                                           QWidget *parent)
    : QDialog(parent), state_(state), library_(library_path)
{
    setObjectName(QStringLiteral("FOPC_UA_Scan_Server"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    Look::Apply_Window_Style(this);
    resize(1035, 337);

    // Both labels sit at the same spot in the title band; the code shows at most one of them at a
    // time.
    title_ = new Title_Band(state_.SW_Code, this);
    LWaiting = Look::Grey_Bold_Label(title_);
    LWaiting->setObjectName(QStringLiteral("LWaiting"));
    QFont large = LWaiting->font();
    large.setPixelSize(24);
    LWaiting->setFont(large);
    LWaiting->setAlignment(Qt::AlignCenter);
    LWaiting->setGeometry(300, 8, 500, 52);
    LWaiting->hide();
    L_Scan_Problem = Look::Grey_Bold_Label(title_);
    L_Scan_Problem->setObjectName(QStringLiteral("L_Scan_Problem"));
    L_Scan_Problem->setWordWrap(true);
    L_Scan_Problem->setGeometry(300, 8, 700, 56);
    L_Scan_Problem->hide();

    auto *body = new QWidget(this);
    auto *body_layout = new QVBoxLayout(body);
    body_layout->setContentsMargins(8, 0, 8, 0);
    auto *filter_row = new QHBoxLayout;
    L_Filter = Look::Plain_Label(body);
    L_Filter->setObjectName(QStringLiteral("L_Filter"));
    E_Filter = new QLineEdit(body);
    E_Filter->setObjectName(QStringLiteral("E_Filter"));
    E_Filter->setClearButtonEnabled(true);
    E_Filter->setFixedWidth(260);
    CB_Filter_Type = new QComboBox(body);
    CB_Filter_Type->setObjectName(QStringLiteral("CB_Filter_Type"));
    // Index 0 is an empty item that Set_Lang titles; Apply_Filter treats it as no filter.
    CB_Filter_Type->addItem(QString());
    CB_Filter_Type->addItems(Conversions::Var_Types());
    CB_Filter_Access = new QComboBox(body);
    CB_Filter_Access->setObjectName(QStringLiteral("CB_Filter_Access"));
    CB_Filter_Access->addItems(
        {QString(), QStringLiteral("Read"), QStringLiteral("Write"), QStringLiteral("Read/Write")});
    for (QWidget *control :
         std::initializer_list<QWidget *>{L_Filter, E_Filter, CB_Filter_Type, CB_Filter_Access})
        filter_row->addWidget(control);
    filter_row->addStretch();
    Scan_Table = new Grid_Model(OPC_UA_Scan::Scan_Table(), this);
    ACG_OPC_UA_Scan_Var = new Grid_View(Scan_Table, body);
    body_layout->addLayout(filter_row);
    body_layout->addWidget(ACG_OPC_UA_Scan_Var, 1);
    // Any change to the three filters hides and shows rows at once.
    connect(E_Filter, &QLineEdit::textChanged, this, &TFOPC_UA_Scan_Server::Apply_Filter);
    connect(CB_Filter_Type, &QComboBox::currentIndexChanged, this,
            &TFOPC_UA_Scan_Server::Apply_Filter);
    connect(CB_Filter_Access, &QComboBox::currentIndexChanged, this,
            &TFOPC_UA_Scan_Server::Apply_Filter);

    Btn_OK = Look::Band_Button("Btn_OK", this);
    Btn_Cancel = Look::Band_Button("Btn_Cancel", this);
    Btn_SelectAllRead = Look::Band_Button("Btn_SelectAllRead", this);
    Btn_ClearAllRead = Look::Band_Button("Btn_ClearAllRead", this);
    Btn_SelectAllWrite = Look::Band_Button("Btn_SelectAllWrite", this);
    Btn_ClearAllWrite = Look::Band_Button("Btn_ClearAllWrite", this);
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(16, 6, 16, 6);
    buttons->setSpacing(8);
    for (QPushButton *button : {Btn_OK, Btn_Cancel, Btn_SelectAllRead, Btn_ClearAllRead,
                                Btn_SelectAllWrite, Btn_ClearAllWrite})
        buttons->addWidget(button);
    buttons->addStretch();
    Look::Stack_Window(this, title_, body, buttons);

    Timer_Scan = new QTimer(this);
    Timer_Scan->setObjectName(QStringLiteral("Timer_Scan"));
    // Single shot: each timeout either starts one scan or restarts the timer to wait for a thread
    // still running.
    Timer_Scan->setInterval(100);
    Timer_Scan->setSingleShot(true);
    connect(Timer_Scan, &QTimer::timeout, this, &TFOPC_UA_Scan_Server::Timer_ScanTimer);
    // OK and Cancel only close; the caller reads List_Var and Chosen_Rows itself.
    connect(Btn_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    // One handler serves the four buttons, told which column and whether to mark or clear.
    connect(Btn_SelectAllRead, &QPushButton::clicked, this,
            [this] { Btn_SelectAllReadClick(OPC_UA_Scan::Read, true); });
    connect(Btn_ClearAllRead, &QPushButton::clicked, this,
            [this] { Btn_SelectAllReadClick(OPC_UA_Scan::Read, false); });
    connect(Btn_SelectAllWrite, &QPushButton::clicked, this,
            [this] { Btn_SelectAllReadClick(OPC_UA_Scan::Write, true); });
    connect(Btn_ClearAllWrite, &QPushButton::clicked, this,
            [this] { Btn_SelectAllReadClick(OPC_UA_Scan::Write, false); });
    Set_Lang();
    Erase_Table();
}

TFOPC_UA_Scan_Server::~TFOPC_UA_Scan_Server()
{
    // The library cannot be stopped half way; the program waits for it to return.
    if (scan_thread_)
        scan_thread_->wait();
}

bool TFOPC_UA_Scan_Server::Scan_Pending() const
{
    // True from FormShow's start of the timer until the thread's finished signal has been handled,
    // including while an older thread still runs.
    return Timer_Scan->isActive() || scan_thread_ != nullptr;
}

void TFOPC_UA_Scan_Server::Set_Lang()
{
    setWindowTitle(state_.Text(1500));
    Look::Set_Text(title_->L_SW_Desc, state_.Text(1501));
    LWaiting->setText(state_.Text(1523));
    Look::Set_Text(L_Filter, state_.Text(1532));
    Look::Set_Hint(E_Filter, state_.Text(1533));
    CB_Filter_Type->setItemText(0, state_.Text(1534));
    Look::Set_Hint(CB_Filter_Type, state_.Text(1535));
    CB_Filter_Access->setItemText(0, state_.Text(1536));
    Look::Set_Hint(CB_Filter_Access, state_.Text(1537));
    const QList<std::tuple<QPushButton *, int, int>> buttons{{Btn_OK, 1502, 1506},
                                                             {Btn_Cancel, 1503, 1507},
                                                             {Btn_SelectAllRead, 1504, 1508},
                                                             {Btn_ClearAllRead, 1505, 1509},
                                                             {Btn_SelectAllWrite, 1526, 1528},
                                                             {Btn_ClearAllWrite, 1527, 1529}};
    for (const auto &[button, text, hint] : buttons) {
        button->setText(state_.Text(text));
        Look::Set_Hint(button, state_.Text(hint));
    }
    const Grid_Declaration &table = Scan_Table->Declaration();
    for (int column = 0; column < table.Column_Count(); ++column) {
        const Grid_Column &descriptor = table.Column(column);
        // Columns with a negative header_text take fixed_header as it stands; no column gets a
        // hint.
        Scan_Table->Set_Header(column,
                               descriptor.header_text >= 0 ? state_.Text(descriptor.header_text)
                                                           : descriptor.fixed_header,
                               QString());
    }
}

void TFOPC_UA_Scan_Server::showEvent(QShowEvent *event)
{
    // FormShow runs before the base shows the window, so each exec starts a fresh scan.
    FormShow();
    QDialog::showEvent(event);
}

void TFOPC_UA_Scan_Server::FormShow()
{
    // A scan an earlier showing left running belongs to that showing only.
    ++showing_;
    Erase_Table();
    L_Scan_Problem->hide();
    // With an empty address no scan is started and the buttons are enabled at once.
    if (Server.server_address.isEmpty()) {
        LWaiting->hide();
        Enable_Buttons(true);
        Show_Variables_List();
        return;
    }
    List_Var.clear();
    // A filter left from another server's scan would hide this one's variables.
    E_Filter->clear();
    CB_Filter_Type->setCurrentIndex(0);
    CB_Filter_Access->setCurrentIndex(0);
    LWaiting->show();
    // Cancel is not among these, so it stays usable while OK waits for the results.
    Enable_Buttons(false);
    // The scan starts from the timer's timeout, after FormShow and the show have returned.
    Timer_Scan->start();
}

void TFOPC_UA_Scan_Server::Timer_ScanTimer()
{
    // One scan at a time: a scan left running by an earlier showing ends first.
    if (scan_thread_) {
        // Polls every 100 ms until the old thread's finished handler has cleared scan_thread_.
        Timer_Scan->start();
        return;
    }
    // The shared pointer is held by both the thread's lambda and the finished handler, so the
    // result outlives whichever ends last.
    auto result = std::make_shared<Scan_Result>();
    scan_thread_ = QThread::create(
        [library = &library_, server = Server, result] { *result = library->Scan(server); });
    // showing_ is copied at start; a result whose count no longer matches belongs to an earlier
    // showing and is dropped, yet the thread is still released.
    connect(scan_thread_, &QThread::finished, this, [this, result, showing = showing_] {
        // deleteLater, since the thread object sent the signal being handled.
        scan_thread_->deleteLater();
        scan_thread_ = nullptr;
        if (showing == showing_)
            Scan_Finished(*result);
    });
    scan_thread_->start();
}

void TFOPC_UA_Scan_Server::Scan_Finished(const Scan_Result &result)
{
    List_Var = result.variables;
    LWaiting->hide();
    QString problem = result.reason;
    // A refusal count replaces the library's reason with text 1531 filled with the count and
    // Most_Variables.
    if (result.refused_count > 0)
        problem = Fill_Numbers(state_.Text(1531),
                               {result.refused_count, OPC_UA_Search_Library::Most_Variables});
    // The problem shows only when no variable came back; with some variables the table alone is
    // shown.
    if (List_Var.isEmpty() && !problem.isEmpty()) {
        L_Scan_Problem->setText(problem);
        L_Scan_Problem->show();
    }
    Enable_Buttons(true);
    Show_Variables_List();
}

void TFOPC_UA_Scan_Server::Enable_Buttons(bool enabled)
{
    // Cancel is left out so the dialog can always be closed, even during a scan.
    for (QPushButton *button :
         {Btn_OK, Btn_SelectAllRead, Btn_ClearAllRead, Btn_SelectAllWrite, Btn_ClearAllWrite})
        button->setEnabled(enabled);
}

void TFOPC_UA_Scan_Server::Erase_Table()
{
    Scan_Table->Show_Rows({}, 1);
}

void TFOPC_UA_Scan_Server::Show_Variables_List()
{
    if (List_Var.isEmpty())
        Erase_Table();
    else
        Scan_Table->Show_Rows(OPC_UA_Scan::Scan_Rows(List_Var), 1);
    // Reapplies the current filter to the new rows; with List_Var empty every row is shown.
    Apply_Filter();
}

void TFOPC_UA_Scan_Server::Btn_SelectAllReadClick(int column, bool mark)
{
    if (List_Var.isEmpty())
        return;
    for (int row = 1; row <= Scan_Table->Last_Row(); ++row) {
        // View rows count from 0 and table rows from 1, hence row - 1; hidden rows keep their
        // marks.
        if (!ACG_OPC_UA_Scan_Var->isRowHidden(row - 1))
            Scan_Table->Set_Cell(row, column, mark ? QStringLiteral("Y") : QStringLiteral("N"));
    }
}

Row_Table TFOPC_UA_Scan_Server::Chosen_Rows() const
{
    // Works on a copy: the grid keeps its marks, while in the copy a hidden row's read and write
    // cells become "N" so the caller takes none of them.
    Row_Table rows = Scan_Table->All_Rows();
    for (int row = 1; row <= rows.size(); ++row) {
        if (!ACG_OPC_UA_Scan_Var->isRowHidden(row - 1))
            continue;
        for (int column : {OPC_UA_Scan::Read, OPC_UA_Scan::Write})
            rows[row - 1][column - 1] = QStringLiteral("N");
    }
    return rows;
}

void TFOPC_UA_Scan_Server::Apply_Filter()
{
    // The first item of each list lets every row through.
    auto chosen = [](const QComboBox *list) {
        return list->currentIndex() > 0 ? list->currentText() : QString();
    };
    const OPC_UA_Scan::Filter filter{E_Filter->text(), chosen(CB_Filter_Type),
                                     chosen(CB_Filter_Access)};
    // Without scanned variables every row is shown whatever the filter says.
    const bool any = !List_Var.isEmpty();
    for (int row = 1; row <= Scan_Table->Last_Row(); ++row) {
        // Row_Texts gives the row's cells for Passes to match against the text, type and access
        // chosen.
        const bool passes = !any || OPC_UA_Scan::Passes(Scan_Table->Row_Texts(row), filter);
        ACG_OPC_UA_Scan_Var->setRowHidden(row - 1, !passes);
    }
}
