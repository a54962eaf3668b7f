/*
 * Builds and runs the fixed-size Ethernet update dialog. Showing it fills the address fields and
 * options from Program_State. Update first refuses while an updater still runs. It then checks
 * through Send_Ping that the device answers an echo. On an answer it stores the address and
 * options in Program_State, writes the update descriptor from them and starts the updater program.
 * Otherwise it picks a message from the stored outcome. The echo transport and clock are passed
 * in, or the dialog owns system ones.
 */
#include "UBoot.h"

#include "Update_Descriptor.h"
#include "Updater_Process.h"
#include "common/Conversions.h"
#include "common/Dot_Chain.h"
#include "common/File_Message.h"
#include "common/Input_Blocker.h"
#include "common/Look.h"
#include "common/Messenger.h"
#include "common/Program_State.h"
#include "common/Title_Band.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace {

constexpr int Client_Width = 449;
constexpr int Address_Height = 49;
constexpr int Options_Height = 72;
constexpr int Button_Height = 40;

constexpr int Updater_Not_Started_Text = 1040;
constexpr int Ping_Not_Permitted_Text = 1041;

QFrame *Panel(const char *name, int top, int height, QWidget *parent)
{
    auto *panel = new QFrame(parent);
    panel->setObjectName(QLatin1String(name));
    panel->setGeometry(0, top, Client_Width, height);
    return panel;
}

QLabel *Label(const char *name, int left, int top, QWidget *parent)
{
    QLabel *label = Look::Plain_Label(parent);
    label->setObjectName(QLatin1String(name));
    label->move(left, top);
    return label;
}

} // namespace

// own_transport_ and own_clock_ are declared before transport_ and clock_, so they exist before
// the references bind to them. An object is created only when none was passed in.
TFBoot::TFBoot(Program_State &state, Messenger &messages, Updater_Process &updater, QWidget *parent,
               Echo_Transport *transport, Ping_Clock *clock)
    : QDialog(parent), state_(state), messages_(messages), updater_(updater),
      own_transport_(transport ? nullptr : std::make_unique<Icmp_Transport>()),
      own_clock_(clock ? nullptr : std::make_unique<Window_Clock>()),
      transport_(transport ? *transport : *own_transport_), clock_(clock ? *clock : *own_clock_)
{
    setObjectName(QStringLiteral("FBoot"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    Look::Apply_Window_Style(this);
    // The fixed height is the sum of the four panels stacked below, which the Panel calls place
    // edge to edge.
    setFixedSize(Client_Width,
                 Title_Band::Height + Address_Height + Options_Height + Button_Height);

    // The panels top to bottom, in the order of the tab key.
    P_Title = new Title_Band(state_.SW_Code, this);
    P_Title->setGeometry(0, 0, Client_Width, Title_Band::Height);

    P_IP_Address = Panel("P_IP_Address", Title_Band::Height, Address_Height, this);
    L_IP_Address = Label("L_IP_Address", 16, 4, P_IP_Address);
    QList<QLineEdit *> fields;
    for (int n = 1; n <= 4; ++n) {
        // The fields start at 16, 72, 128 and 184. Each dot sits 5 pixels past a 41-pixel field.
        const int left = 16 + (n - 1) * 56;
        auto *field = new QLineEdit(QStringLiteral("0"), P_IP_Address);
        field->setObjectName(QStringLiteral("E_IP%1").arg(n));
        field->setGeometry(left, 22, 41, 21);
        fields.append(field);
        if (n < 4)
            Label("L_Dot", left + 41 + 5, 25, P_IP_Address)->setText(QStringLiteral("."));
    }
    E_IP1 = fields.at(0);
    E_IP2 = fields.at(1);
    E_IP3 = fields.at(2);
    E_IP4 = fields.at(3);
    (new Dot_Chain(this))->Chain(fields);

    P_Options = Panel("P_Options", P_IP_Address->geometry().bottom() + 1, Options_Height, this);
    L_Update_Option = Label("L_Update_Option", 16, 4, P_Options);
    CB_Update_Options = new QComboBox(P_Options);
    CB_Update_Options->setObjectName(QStringLiteral("CB_Update_Options"));
    CB_Update_Options->setGeometry(16, 22, 220, 22);
    CB_Update_Option_Read_Back = new QCheckBox(P_Options);
    CB_Update_Option_Read_Back->setObjectName(QStringLiteral("CB_Update_Option_Read_Back"));
    CB_Update_Option_Read_Back->move(16, 48);

    P_Button = Panel("P_Button", P_Options->geometry().bottom() + 1, Button_Height, this);
    Btn_Cancel = new QPushButton(P_Button);
    Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    // From the right: a 16-pixel margin, Update 190 wide, an 8-pixel gap, then Cancel 100 wide,
    // starting at 135.
    Btn_Cancel->setGeometry(Client_Width - 16 - 190 - 8 - 100, 6, 100, 28);
    Btn_Update = new QPushButton(P_Button);
    Btn_Update->setObjectName(QStringLiteral("Btn_Update"));
    Btn_Update->setGeometry(Client_Width - 16 - 190, 6, 190, 28);
    for (QPushButton *button : {Btn_Cancel, Btn_Update})
        button->setAutoDefault(false);

    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Btn_Update, &QPushButton::clicked, this, &TFBoot::Btn_UpdateClick);
    Set_Lang();
}

TFBoot::~TFBoot() = default;

void TFBoot::Set_Lang()
{
    setWindowTitle(state_.Text(1002));
    Look::Set_Text(P_Title->L_SW_Desc, state_.Text(1003));
    Look::Set_Text(L_IP_Address, state_.Text(1006));
    Look::Set_Text(L_Update_Option, state_.Text(1014));
    CB_Update_Options->clear();
    // Clearing the list also resets the selection, which is why FormShow sets the index from state
    // only after calling Set_Lang.
    CB_Update_Options->addItems({state_.Text(1015), state_.Text(1016), state_.Text(1017)});
    CB_Update_Options->setCurrentIndex(0);
    CB_Update_Option_Read_Back->setText(state_.Text(1018));
    CB_Update_Option_Read_Back->adjustSize();
    Btn_Cancel->setText(state_.Text(1019));
    Btn_Update->setText(state_.Text(1020));
    const QList<QLineEdit *> fields{E_IP1, E_IP2, E_IP3, E_IP4};
    for (int n = 0; n < 4; ++n)
        Look::Set_Hint(fields.at(n), state_.Text(1021 + n));
    Look::Set_Hint(CB_Update_Options, state_.Text(1032));
    Look::Set_Hint(CB_Update_Option_Read_Back, state_.Text(1033));
    Look::Set_Hint(Btn_Cancel, state_.Text(1034));
    Look::Set_Hint(Btn_Update, state_.Text(1035));
}

void TFBoot::showEvent(QShowEvent *event)
{
    // Fields and focus are set before the base class shows the window, so it first appears already
    // filled.
    FormShow();
    QDialog::showEvent(event);
}

void TFBoot::FormShow()
{
    Set_Lang();
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    QStringList parts;
    // An address that does not split into four parts leaves the fields as they were.
    if (!state_.Device_IP.isEmpty() && Conversions::Split_IP_Address(state_.Device_IP, parts)) {
        E_IP1->setText(parts.at(0));
        E_IP2->setText(parts.at(1));
        E_IP3->setText(parts.at(2));
        E_IP4->setText(parts.at(3));
    }
    // Must follow Set_Lang, whose clear and reset of the combo box would otherwise overwrite the
    // stored option.
    CB_Update_Options->setCurrentIndex(state_.Update_Option);
    CB_Update_Option_Read_Back->setChecked(state_.Update_Read_Back);
    E_IP1->setFocus();
    E_IP1->selectAll();
}

std::optional<QString> TFBoot::Typed_Address() const
{
    const QString typed =
        QStringList{E_IP1->text(), E_IP2->text(), E_IP3->text(), E_IP4->text()}.join(u'.');
    QStringList parts;
    if (!Conversions::Split_IP_Address(typed, parts))
        return std::nullopt;
    // The updater and the settings get the address as a device reads it: "010" is 10,
    // "0x10" is 16.
    QStringList numbers;
    for (const QString &part : parts)
        numbers.append(QString::number(Conversions::Str_To_Int(part, 0)));
    return numbers.join(u'.');
}

bool TFBoot::Send_Ping()
{
    // Both are reset before the early return. For a bad address, failure stays Sent and ping_res
    // stays 0, so Btn_UpdateClick ends in the plain 1037 error.
    ping_res = 0;
    last_check_ = {};
    checked_address_ = Typed_Address();
    if (!checked_address_)
        return false; // no echo was sent: the address is of no use
    // The blocker lives until return, covering every pause of the check and the event processing
    // after it.
    const Input_Blocker blocker;
    last_check_ = ::Send_Ping(*checked_address_, transport_, clock_);
    Input_Blocker::Process_Events(); // drops what the user did during the last pause
    ping_res = last_check_.ping_res;
    return last_check_.answered;
}

bool TFBoot::Compile_XML_Parameter_New_Boot()
{
    // Built from state_, so Btn_UpdateClick must store the address and options before calling
    // this.
    const Update_Descriptor::Choice choice{state_.Device_IP, state_.Update_Option,
                                           state_.Update_Read_Back, state_.Master_Dir,
                                           state_.Active_Conf_Dir};
    QString error;
    if (Update_Descriptor::Write(state_.Dirs.data_dir, choice, &error))
        return true;
    messages_.Error(File_Message(state_.Texts, Cannot_Write_Text,
                                 Update_Descriptor::Path(state_.Dirs.data_dir), error));
    return false;
}

void TFBoot::Btn_UpdateClick()
{
    // A second updater would talk to the same device while the first still writes it.
    if (updater_.Is_Running()) {
        messages_.Error(state_.Text(Updater_Running_Text));
        return;
    }
    if (Send_Ping()) {
        // checked_address_ is the normal form made by Typed_Address, so "010" is saved as 10.
        state_.Device_IP = *checked_address_;
        state_.Update_Option = CB_Update_Options->currentIndex();
        state_.Update_Read_Back = CB_Update_Option_Read_Back->isChecked();
        if (!Compile_XML_Parameter_New_Boot())
            return;
        const QString program = Updater_Process::Program(state_.Program_Dir);
        // The updater gets the data and program directories, which it needs to find the descriptor
        // just written.
        const Updater_Process::Started started = updater_.Start_Program(
            program, Update_Descriptor::Updater_Parameter(state_.Dirs.data_dir, state_.Program_Dir),
            0);
        if (!started.started)
            messages_.Error(
                File_Message(state_.Texts, Updater_Not_Started_Text, program, started.reason));
        return;
    }
    using Status = Icmp_Echo::Status;
    // Not_Permitted comes first because it can come with any ping_res. A timeout or data-less
    // reply (2) is only a warning. A network error adds its reason. Anything else, including an
    // unusable address, gets the plain error.
    if (last_check_.failure == Status::Not_Permitted)
        messages_.Error(state_.Text(Ping_Not_Permitted_Text) + u'\n' + last_check_.reason);
    else if (ping_res == 2)
        messages_.Warning(state_.Text(1036));
    else if (last_check_.failure == Status::Network_Error)
        messages_.Error(state_.Text(1037) + u'\n' + last_check_.reason);
    else
        messages_.Error(state_.Text(1037));
}
