/*
 * Builds and runs the communication parameters dialog: three collapsible panels (OPC UA client,
 * SNMP agent, NTP) inside a scroll area, each field bound to one ParGen.xml key. The Create_
 * helpers record every field in bindings_ (key to control) and every caption in captions_ (control
 * to text and hint numbers). Set_Lang fills captions from captions_, while Show_Values and
 * Field_Values move values between the controls and the key list. Each show rereads the file, OK
 * checks the values with ParGen_Check before writing them, and Lay_Out hides the SNMP version-3
 * rows the settings do not use and resizes that panel.
 */
#include "UParGen.h"

#include "ParGen_Check.h"
#include "ParGen_Keys.h"
#include "common/Collapsible_Panel.h"
#include "common/Dot_Chain.h"
#include "common/File_Message.h"
#include "common/Look.h"
#include "common/Messenger.h"
#include "common/Program_State.h"
#include "common/Title_Band.h"
#include "common/Typing_Rules.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

using namespace ParGen_Keys;

constexpr int Client_Width = 460;
constexpr int Field_Left = 191;
constexpr int Field_Height = 21;
constexpr int Byte_Width = 55;
// Four byte fields 55 wide with lefts 61 apart leave a 6-pixel gap, where Byte_Row puts the dot at
// left + 57.
constexpr int Byte_Lefts[4] = {191, 252, 313, 374};
constexpr int Single_Field_Width = 238;
constexpr int NTP_Panel_Height = 94;

// The y coordinate just below a control, in its parent's coordinates; panel heights are computed
// from it.
int Bottom(const QWidget *control)
{
    return control->y() + control->height();
}

} // namespace

TFParGen::TFParGen(Program_State &state, Messenger &messages, QWidget *parent)
    : QDialog(parent), state_(state), messages_(messages)
{
    setObjectName(QStringLiteral("FParGen"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    Look::Apply_Window_Style(this);
    // Only the height may change.
    setMinimumWidth(Client_Width);
    setMaximumWidth(Client_Width);
    resize(Client_Width, 700);

    // The band gets the program's SW_Code; Set_Lang later sets its L_SW_Desc label to text 401.
    title_ = new Title_Band(state_.SW_Code, this);
    byte_chain_ = new Dot_Chain(this);
    CPG = new QScrollArea(this);
    CPG->setObjectName(QStringLiteral("CPG"));
    // Resizable, so the group follows the viewport width; with the horizontal bar off, only
    // vertical scrolling remains.
    CPG->setWidgetResizable(true);
    CPG->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *group = new QWidget(CPG);
    auto *stack = new QVBoxLayout(group);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(2);
    // The captions are composed once; a later change of language leaves them.
    CP_OPC_UA_Client = new Collapsible_Panel(QStringLiteral("1. ") + state_.Text(406), group);
    CP_OPC_UA_Client->setObjectName(QStringLiteral("CP_OPC_UA_Client"));
    CP_SNMP_Agent = new Collapsible_Panel(QStringLiteral("2. ") + state_.Text(758), group);
    CP_SNMP_Agent->setObjectName(QStringLiteral("CP_SNMP_Agent"));
    CP_NTP = new Collapsible_Panel(QStringLiteral("3. ") + state_.Text(718), group);
    CP_NTP->setObjectName(QStringLiteral("CP_NTP"));
    for (Collapsible_Panel *panel : {CP_OPC_UA_Client, CP_SNMP_Agent, CP_NTP})
        stack->addWidget(panel);
    // The stretch keeps the panels packed at the top when together they are shorter than the
    // viewport.
    stack->addStretch();
    CPG->setWidget(group);

    // These must run before the connects and the event filter loop below. They create the check
    // box and list that are connected, and findChildren only finds controls that already exist.
    Create_OPC_UA_Client_Panel();
    Create_SNMP_Agent_Panel();
    Create_NTP_Panel();

    Btn_OK = new QPushButton(this);
    Btn_OK->setObjectName(QStringLiteral("Btn_OK"));
    Btn_Cancel = new QPushButton(this);
    Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 6, 15, 6);
    buttons->setSpacing(8);
    buttons->addStretch();
    for (QPushButton *button : {Btn_OK, Btn_Cancel}) {
        button->setFixedSize(110, 28);
        // With auto default off, focusing a button does not make it the dialog's default for
        // Enter.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    // Caption entries are {control, text number, hint number}, where -1 means none.
    captions_.append({Btn_OK, 402, 404});
    captions_.append({Btn_Cancel, 403, 405});
    Look::Stack_Window(this, title_, CPG, buttons);

    connect(Btn_OK, &QPushButton::clicked, this, &TFParGen::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    // clicked fires only on user action, so Show_Values' setChecked does not relayout and FormShow
    // calls Lay_Out itself. currentIndexChanged fires for programmatic changes too.
    connect(CB_SNMP_Agent_Version3, &QCheckBox::clicked, this, &TFParGen::Lay_Out);
    connect(CB_SNMP_Agent_SecurityLevel, &QComboBox::currentIndexChanged, this, &TFParGen::Lay_Out);

    // The wheel scrolls the group wherever the pointer is inside it, also over lists.
    CPG->viewport()->installEventFilter(this);
    // Every child of the group gets the filter, labels included, so a wheel anywhere in the group
    // scrolls it instead of changing a list's selection.
    for (QWidget *child : group->findChildren<QWidget *>())
        child->installEventFilter(this);

    // Lay_Out reads snmp_version3_rows_, which Create_SNMP_Agent_Panel has filled by now; Set_Lang
    // then sets every caption and hint.
    Lay_Out();
    Set_Lang();
}

void TFParGen::Create_OPC_UA_Client_Panel()
{
    QWidget *panel = CP_OPC_UA_Client->Content();
    // The row tops 9, 37, 66 and 94 are shared by each row's label or check box and its fields.
    Label(panel, QStringLiteral("L_OPC_UA_Client_IP"), 9, 407);
    E_OPC_UA_Client_IP =
        Byte_Row(panel, QStringLiteral("E_OPC_UA_Client_IP"), 9, OPC_UA_Client_IP1, 408);
    Label(panel, QStringLiteral("L_OPC_UA_Client_SM"), 37, 412);
    E_OPC_UA_Client_SM =
        Byte_Row(panel, QStringLiteral("E_OPC_UA_Client_SM"), 37, OPC_UA_Client_SM1, 413);
    CB_OPC_UA_Client_En_GAT = Check_Box(panel, QStringLiteral("CB_OPC_UA_Client_En_GAT"), 14, 66,
                                        OPC_UA_Client_EN_GAT, 417, 418);
    E_OPC_UA_Client_GAT =
        Byte_Row(panel, QStringLiteral("E_OPC_UA_Client_GAT"), 66, OPC_UA_Client_GAT1, 419);
    CB_OPC_UA_Client_En_DNS = Check_Box(panel, QStringLiteral("CB_OPC_UA_Client_En_DNS"), 14, 94,
                                        OPC_UA_Client_EN_DNS, 955, 956);
    E_OPC_UA_Client_DNS =
        Byte_Row(panel, QStringLiteral("E_OPC_UA_Client_DNS"), 94, OPC_UA_Client_DNS1, 957);
    // Handed over as one chain, IP row first and DNS row last.
    Chain_Byte_Fields(
        {E_OPC_UA_Client_IP, E_OPC_UA_Client_SM, E_OPC_UA_Client_GAT, E_OPC_UA_Client_DNS});
    // The DNS fields end at 94 + 21 = 115, and the panel adds the header height and a 12-pixel
    // margin to that.
    CP_OPC_UA_Client->Set_Panel_Height(Bottom(E_OPC_UA_Client_DNS[3]) +
                                       Collapsible_Panel::Header_Height + 12);
}

void TFParGen::Create_SNMP_Agent_Panel()
{
    QWidget *panel = CP_SNMP_Agent->Content();
    Label(panel, QStringLiteral("L_SNMP_Agent_IP"), 9, 759);
    E_SNMP_Agent_IP = Byte_Row(panel, QStringLiteral("E_SNMP_Agent_IP"), 9, SNMP_Agent_IP1, 760);
    Label(panel, QStringLiteral("L_SNMP_Agent_SM"), 37, 764);
    E_SNMP_Agent_SM = Byte_Row(panel, QStringLiteral("E_SNMP_Agent_SM"), 37, SNMP_Agent_SM1, 765);
    CB_SNMP_Agent_GAT =
        Check_Box(panel, QStringLiteral("CB_SNMP_Agent_GAT"), 14, 66, SNMP_Agent_EN_GAT, 769, 770);
    E_SNMP_Agent_GAT =
        Byte_Row(panel, QStringLiteral("E_SNMP_Agent_GAT"), 66, SNMP_Agent_GAT1, 771);
    Chain_Byte_Fields({E_SNMP_Agent_IP, E_SNMP_Agent_SM, E_SNMP_Agent_GAT});

    Label(panel, QStringLiteral("L_SNMP_Agent_NameStation"), 93, 775);
    // The name of station passes a maximum length of 15 and lower case to Typing_Rules::Apply;
    // contact and location pass only 16.
    E_SNMP_Agent_NameStation = Edit_Field(panel, QStringLiteral("E_SNMP_Agent_NameStation"), 93,
                                          SNMP_Agent_Name_of_Station, 776, 15, true);
    Label(panel, QStringLiteral("L_SNMP_Agent_Contact"), 121, 777);
    E_SNMP_Agent_Contact =
        Edit_Field(panel, QStringLiteral("E_SNMP_Agent_Contact"), 121, SNMP_Agent_Contact, 778, 16);
    Label(panel, QStringLiteral("L_SNMP_Agent_Location"), 149, 779);
    E_SNMP_Agent_Location = Edit_Field(panel, QStringLiteral("E_SNMP_Agent_Location"), 149,
                                       SNMP_Agent_Location, 780, 16);

    Label(panel, QStringLiteral("L_SNMP_Agent_Version"), 179, 781);
    // The version boxes pass -1 as text, so Set_Lang leaves the digits set below and only their
    // hints follow the language.
    CB_SNMP_Agent_Version1 = Check_Box(panel, QStringLiteral("CB_SNMP_Agent_Version1"), 191, 179,
                                       SNMP_Agent_VERSION1, -1, 782);
    CB_SNMP_Agent_Version2 = Check_Box(panel, QStringLiteral("CB_SNMP_Agent_Version2"), 270, 179,
                                       SNMP_Agent_VERSION2, -1, 783);
    CB_SNMP_Agent_Version3 = Check_Box(panel, QStringLiteral("CB_SNMP_Agent_Version3"), 349, 179,
                                       SNMP_Agent_VERSION3, -1, 784);
    CB_SNMP_Agent_Version1->setText(QStringLiteral("1"));
    CB_SNMP_Agent_Version2->setText(QStringLiteral("2"));
    CB_SNMP_Agent_Version3->setText(QStringLiteral("3"));

    QLabel *user = Label(panel, QStringLiteral("L_SNMP_Agent_User"), 205, 785);
    E_SNMP_Agent_User =
        Edit_Field(panel, QStringLiteral("E_SNMP_Agent_User"), 205, SNMP_Agent_VER3_USER, 786, 19);
    QLabel *level = Label(panel, QStringLiteral("L_SNMP_Agent_SecurityLevel"), 233, 787);
    CB_SNMP_Agent_SecurityLevel = Option_List(panel, QStringLiteral("CB_SNMP_Agent_SecurityLevel"),
                                              233, SNMP_Agent_VER3_SECURITY_LEVEL, 788);
    QLabel *authority = Label(panel, QStringLiteral("L_SNMP_Agent_Authority"), 261, 789);
    E_SNMP_Agent_Authority = Edit_Field(panel, QStringLiteral("E_SNMP_Agent_Authority"), 261,
                                        SNMP_Agent_VER3_AUTHORITY, 790, 15);
    QLabel *authority_mode = Label(panel, QStringLiteral("L_SNMP_Agent_AuthorityMode"), 289, 791);
    CB_SNMP_Agent_AuthorityMode = Option_List(panel, QStringLiteral("CB_SNMP_Agent_AuthorityMode"),
                                              289, SNMP_Agent_VER3_AUTHORITY_MODE, 792);
    QLabel *privacy = Label(panel, QStringLiteral("L_SNMP_Agent_Privacy"), 317, 793);
    E_SNMP_Agent_Privacy = Edit_Field(panel, QStringLiteral("E_SNMP_Agent_Privacy"), 317,
                                      SNMP_Agent_VER3_PRIVACY, 794, 15);
    QLabel *privacy_mode = Label(panel, QStringLiteral("L_SNMP_Agent_PrivacyMode"), 345, 795);
    CB_SNMP_Agent_PrivacyMode = Option_List(panel, QStringLiteral("CB_SNMP_Agent_PrivacyMode"), 345,
                                            SNMP_Agent_VER3_PRIVACY_MODE, 796);

    // Each version-3 row holds its two labels and two controls in order, with the combo box last.
    // Lay_Out shows rows by index and sizes the panel to the last control of the last row shown.
    snmp_version3_rows_[0] = {user, E_SNMP_Agent_User, level, CB_SNMP_Agent_SecurityLevel};
    snmp_version3_rows_[1] = {authority, E_SNMP_Agent_Authority, authority_mode,
                              CB_SNMP_Agent_AuthorityMode};
    snmp_version3_rows_[2] = {privacy, E_SNMP_Agent_Privacy, privacy_mode,
                              CB_SNMP_Agent_PrivacyMode};
}

void TFParGen::Create_NTP_Panel()
{
    QWidget *panel = CP_NTP->Content();
    Label(panel, QStringLiteral("L_NTP_Server_URL"), 9, 719);
    E_NTP_Server_URL =
        Edit_Field(panel, QStringLiteral("E_NTP_Server_URL"), 9, NTP_Server_URL, 720);
    Label(panel, QStringLiteral("L_NTP_Poll_Time"), 37, 721);
    E_NTP_Poll_Time = Edit_Field(panel, QStringLiteral("E_NTP_Poll_Time"), 37, NTP_Poll_Time, 722);
    // A fixed height, unlike the other two panels, which measure their last control.
    CP_NTP->Set_Panel_Height(NTP_Panel_Height);
}

Byte_Fields TFParGen::Byte_Row(QWidget *panel, const QString &name, int top, int first_key,
                               int first_hint)
{
    // Keys first_key..first_key+3 and hints first_hint..first_hint+3 go to fields 1 to 4, so both
    // sets of numbers must be consecutive.
    Byte_Fields fields{};
    for (int i = 0; i < 4; ++i) {
        auto *field = new QLineEdit(panel);
        Typing_Rules::Lift_Qt_Limit(field);
        field->setObjectName(name + QString::number(i + 1));
        field->setGeometry(Byte_Lefts[i], top, Byte_Width, Field_Height);
        bindings_.append({first_key + i, field});
        captions_.append({field, -1, first_hint + i});
        fields[i] = field;
        if (i < 3) {
            QLabel *dot = Look::Plain_Label(panel);
            dot->setText(QStringLiteral("."));
            // The dot sits 2 pixels right of its field and 4 below the row top; for example, x =
            // 191 + 55 + 2 = 248, between fields at 191 and 252.
            dot->move(Byte_Lefts[i] + Byte_Width + 2, top + 4);
        }
    }
    return fields;
}

QLineEdit *TFParGen::Edit_Field(QWidget *panel, const QString &name, int top, int key, int hint,
                                int max_length, bool lower_case)
{
    auto *field = new QLineEdit(panel);
    Typing_Rules::Lift_Qt_Limit(field);
    field->setObjectName(name);
    field->setGeometry(Field_Left, top, Single_Field_Width, Field_Height);
    // Typing rules are applied only when a length limit or lower case is asked for.
    if (max_length > 0 || lower_case)
        Typing_Rules::Apply(field, max_length, lower_case);
    bindings_.append({key, field});
    captions_.append({field, -1, hint});
    return field;
}

QLabel *TFParGen::Label(QWidget *panel, const QString &name, int top, int text)
{
    QLabel *label = Look::Plain_Label(panel);
    label->setObjectName(name);
    // Labels sit at x 14, 3 pixels below the row top their fields use.
    label->move(14, top + 3);
    captions_.append({label, text, -1});
    return label;
}

QCheckBox *TFParGen::Check_Box(QWidget *panel, const QString &name, int left, int top, int key,
                               int text, int hint)
{
    auto *box = new QCheckBox(panel);
    box->setObjectName(name);
    box->move(left, top);
    bindings_.append({key, box});
    captions_.append({box, text, hint});
    return box;
}

QComboBox *TFParGen::Option_List(QWidget *panel, const QString &name, int top, int key, int hint)
{
    auto *list = new QComboBox(panel);
    list->setObjectName(name);
    list->setGeometry(Field_Left, top, Single_Field_Width, Field_Height);
    // The items come from the key's option table, so list indices match what Option_Index returns
    // for the same key.
    list->addItems(Options_Of(key));
    bindings_.append({key, list});
    captions_.append({list, -1, hint});
    return list;
}

void TFParGen::Chain_Byte_Fields(const QList<Byte_Fields> &rows)
{
    // Flattens the rows, in the given order, into one list of fields for byte_chain_.
    QList<QLineEdit *> chain;
    for (const Byte_Fields &row : rows)
        chain.append(QList<QLineEdit *>(row.begin(), row.end()));
    byte_chain_->Chain(chain);
}

void TFParGen::Set_Lang()
{
    setWindowTitle(state_.Text(400));
    Look::Set_Text(title_->L_SW_Desc, state_.Text(401));
    for (const Caption &caption : captions_) {
        if (caption.text >= 0) {
            const QString text = state_.Text(caption.text);
            // A QLabel goes through Look::Set_Text. Buttons, check boxes included, take the text
            // directly and adjustSize so their width fits it.
            if (auto *label = qobject_cast<QLabel *>(caption.control))
                Look::Set_Text(label, text);
            else if (auto *button = qobject_cast<QAbstractButton *>(caption.control)) {
                button->setText(text);
                button->adjustSize();
            }
        }
        // Hints are set independently of the text, so a control may have either one or both.
        if (caption.hint >= 0)
            Look::Set_Hint(caption.control, state_.Text(caption.hint));
    }
}

void TFParGen::showEvent(QShowEvent *event)
{
    // FormShow runs before the base show on every show, so each opening rereads the file and drops
    // edits left from a cancelled session.
    FormShow();
    QDialog::showEvent(event);
}

void TFParGen::FormShow()
{
    QString error;
    // Read_For_Dialog returns all 45 values with defaults filled in, which Show_Values needs for
    // its at() lookups.
    Show_Values(ParGen_File::Read_For_Dialog(state_.File_ParGen, &error));
    Lay_Out();
    // The message for a broken file comes after the values readable before the fault are already
    // shown.
    if (!error.isEmpty())
        messages_.Error(File_Message(state_.Texts, Cannot_Read_Text, state_.File_ParGen, error));
}

ParGen_File::Values TFParGen::Field_Values() const
{
    // Starts with Count empty texts. The bindings fill them all, since the three panels bind each
    // of the 45 keys once.
    ParGen_File::Values values(Count);
    for (const Binding &binding : bindings_) {
        QString &value = values[binding.key];
        if (auto *edit = qobject_cast<QLineEdit *>(binding.field))
            value = edit->text();
        else if (auto *box = qobject_cast<QCheckBox *>(binding.field))
            value = box->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
        else if (auto *list = qobject_cast<QComboBox *>(binding.field))
            value = list->currentText();
    }
    return values;
}

void TFParGen::Show_Values(const ParGen_File::Values &values)
{
    for (const Binding &binding : bindings_) {
        // at() requires values to hold an entry for every bound key, that is, Count entries.
        const QString &value = values.at(binding.key);
        if (auto *edit = qobject_cast<QLineEdit *>(binding.field))
            Typing_Rules::Show_Stored(edit, value);
        else if (auto *box = qobject_cast<QCheckBox *>(binding.field))
            box->setChecked(value == QLatin1String("1"));
        else if (auto *list = qobject_cast<QComboBox *>(binding.field))
            list->setCurrentIndex(Option_Index(binding.key, value));
    }
}

void TFParGen::Lay_Out()
{
    using ParGen_Check::SNMP_Agent_Rows;
    const SNMP_Agent_Rows shown = ParGen_Check::Shown_SNMP_Agent_Rows(
        CB_SNMP_Agent_Version3->isChecked(), CB_SNMP_Agent_SecurityLevel->currentText());
    // The enum's order gives the count of version-3 rows shown: Versions 0, Security_Level 1,
    // Authority 2, Privacy 3.
    const int rows_shown = int(shown); // 0: none of the version-3 rows
    for (int row = 0; row < 3; ++row) {
        for (QWidget *control : snmp_version3_rows_[row])
            control->setVisible(row < rows_shown);
    }
    // With no version-3 row shown, the panel ends at the version 3 box; otherwise it ends at the
    // combo box closing the last row shown.
    const QWidget *last =
        rows_shown == 0 ? CB_SNMP_Agent_Version3 : snmp_version3_rows_[rows_shown - 1].last();
    // For Authority, rows 0 and 1 show and CB_SNMP_Agent_AuthorityMode ends at 289 + 21 = 310; the
    // header height and 12 are added to that.
    CP_SNMP_Agent->Set_Panel_Height(Bottom(last) + Collapsible_Panel::Header_Height + 12);
}

void TFParGen::Btn_OKClick()
{
    const ParGen_File::Values values = Field_Values();
    // The first failure's text number is shown as an error and the dialog stays open; nothing is
    // written.
    if (const std::optional<int> failure = ParGen_Check::First_Failure(values)) {
        messages_.Error(state_.Text(*failure));
        return;
    }
    QString error;
    if (!ParGen_File::Write(state_.File_ParGen, values, &error)) {
        messages_.Error(File_Message(state_.Texts, Cannot_Write_Text, state_.File_ParGen, error));
        return;
    }
    // The dialog accepts only after a successful write, so closing by OK means the values are
    // saved.
    accept();
}

void TFParGen::Scroll_Group(int delta)
{
    const int lines = QApplication::wheelScrollLines();
    // A negative y, the wheel turned toward the user, and zero scroll down. Each wheel event moves
    // wheelScrollLines single steps, whatever its size.
    const auto step =
        delta <= 0 ? QAbstractSlider::SliderSingleStepAdd : QAbstractSlider::SliderSingleStepSub;
    for (int line = 0; line < lines; ++line)
        CPG->verticalScrollBar()->triggerAction(step);
}

bool TFParGen::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Wheel) {
        Scroll_Group(static_cast<QWheelEvent *>(event)->angleDelta().y());
        // Returning true consumes the wheel, so no child, such as a combo box or line edit, sees
        // it.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
