/*
 * The program's main window: it lays out fixed-size controls, then gives the window registry a
 * factory for each dialog and joins that registry so that language changes reach it. Every button
 * goes through Btn_Click. New, open, close, info and options work at any time, and every other
 * step needs an active configuration. An update check is driven by a timer: it fires after one
 * minute, stops itself, asks the version server, and on the answer shows or hides a link and
 * rearms for two hours, but only while both the internet and update settings are on. Settings are
 * written after the options dialog is confirmed and again on close.
 */
#include "UVelmoraFirmWare.h"

#include "Settings_File.h"
#include "Start_Up.h"
#include "UAbout.h"
#include "UNew_Project.h"
#include "UOpenConf.h"
#include "USoftOptions.h"
#include "Web_Addresses.h"
#include "common/Click_Label.h"
#include "common/File_Message.h"
#include "common/Look.h"
#include "common/Messenger.h"
#include "common/Pictures.h"
#include "image/UBoot.h"
#include "image/UData_Array_Map.h"
#include "image/USaveBincc.h"
#include "image/Updater_Process.h"
#include "models/EDS_File.h"
#include "models/UBACnetSlaveSetAccess.h"
#include "models/UBACnet_EDE_File.h"
#include "models/UBACnet_Eng_Unit.h"
#include "models/UDMXDefVal.h"
#include "models/UKNXAccess.h"
#include "models/UMQTT_Set_Topic.h"
#include "models/UReceiveCAN.h"
#include "models/UReceiveJ1939.h"
#include "models/UReceiveNMEA.h"
#include "models/USet_PDO_Access.h"
#include "models/USet_SDO_Client_Access.h"
#include "models/USet_SDO_Server_Access.h"
#include "models/UTopicTemplate.h"
#include "models/UTransmitCAN.h"
#include "models/UTransmitJ1939.h"
#include "models/UTransmitNMEA.h"
#include "opcua/UOPC_UA_Add_Server.h"
#include "opcua/UOPC_UA_Client_Access.h"
#include "opcua/UOPC_UA_Scan_Server.h"
#include "pargen/UParGen.h"
#include "snmp/Create_MIB.h"
#include "snmp/USNMP_Trap_Access.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

namespace {

// Fixed pixel layout. Step label n sits at First_Step_Top + Step_Spacing * (n - 1), so step 1 is
// at 128 and step 6 at 348.
constexpr int Step_Button_Width = 170;
constexpr int Step_Button_Height = 36;
constexpr int Title_Button_Size = 50;
constexpr int Title_Button_Top = 8;
constexpr int Title_Button_Gap = 8;
// Home spot of the update notice; Word_Update_Notice puts it back here before measuring the
// one-line text.
constexpr int Update_Notice_Left = 208;
constexpr int Update_Notice_Top = 19;
constexpr int Step_Spacing = 44;
constexpr int First_Step_Top = 128;

// A 170 by 36 button with a 24 pixel icon and left-aligned text, so the icons of stacked steps
// line up; its text comes later from Set_Lang.
QPushButton *Make_Step_Button(const char *name, Pictures::Kind picture, int left, int top,
                              QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(left, top, Step_Button_Width, Step_Button_Height);
    button->setIcon(Pictures::Picture(picture, 24));
    button->setIconSize(QSize(24, 24));
    button->setStyleSheet(QStringLiteral("text-align: left; padding-left: 6px;"));
    return button;
}

// A square 50 pixel icon button on the title row at top 8, with no text; Set_Lang gives it only a
// hint.
QPushButton *Make_Title_Button(const char *name, Pictures::Kind picture, int left, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(left, Title_Button_Top, Title_Button_Size, Title_Button_Size);
    button->setIcon(Pictures::Picture(picture, 32));
    button->setIconSize(QSize(32, 32));
    return button;
}

// A plain label placed at a point, without a fixed size.
QLabel *Make_Label(const char *name, int left, int top, QWidget *parent)
{
    QLabel *label = Look::Plain_Label(parent);
    label->setObjectName(QLatin1String(name));
    label->move(left, top);
    return label;
}

} // namespace

// Delegates to the main constructor, treating `program_dir` as a portable set of program
// directories.
TFVelmoraFirmWare::TFVelmoraFirmWare(const QString &program_dir, Messenger &messages,
                                     QWidget *parent)
    : TFVelmoraFirmWare(Program_Dirs::Portable(program_dir), messages, parent)
{}

// updater_ is created in the initializer list, before Offer_Windows registers the TFBoot factory
// that binds *updater_.
TFVelmoraFirmWare::TFVelmoraFirmWare(const Program_Dirs &dirs, Messenger &messages, QWidget *parent)
    : QWidget(parent), state_(dirs), messages_(messages),
      updater_(new Updater_Process(Updater_Process::Wait_Limit_Ms, this))
{
    // Controls must exist before FormCreate's Set_Lang writes texts into them.
    FormCreate();
    Offer_Windows();
}

TFVelmoraFirmWare::~TFVelmoraFirmWare() = default;

void TFVelmoraFirmWare::FormCreate()
{
    setObjectName(QStringLiteral("FVelmoraFirmWare"));
    // The fixed-size hint goes with the setFixedSize call in Create_Controls.
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    Look::Apply_Window_Style(this);
    Create_Controls();

    // Runs before the update timer, the window title and Set_Lang, which all read values from
    // state_.
    Start_Up::Prepare(state_);
    Enable_Update_Timer();
    setWindowTitle(state_.SW_Title);
    // Also fills the configuration labels, because Set_Lang ends with Show_Active_Configuration.
    Set_Lang();
    windows_.Join(Window_Id::VelmoraFirmWare, this);
}

void TFVelmoraFirmWare::Create_Controls()
{
    // Program code and description sit top left; Word_Update_Notice reads their right edges.
    L_SW_Code = Look::Code_Label(state_.SW_Code, this);
    L_SW_Code->move(16, 8);
    L_SW_Desc = Look::Grey_Bold_Label(this);
    L_SW_Desc->setObjectName(QStringLiteral("L_SW_Desc"));
    L_SW_Desc->move(16, 42);
    Look::Set_Text(L_SW_Desc, state_.SW_Desc);
    LL_Update = new Click_Label(this);
    LL_Update->setObjectName(QStringLiteral("LL_Update"));
    LL_Update->move(Update_Notice_Left, Update_Notice_Top);
    LL_Update->Show_As_Link(true);
    // Stays hidden until Show_Update_Notice hears of a newer version.
    LL_Update->hide();
    connect(LL_Update, &Click_Label::Clicked, this, &TFVelmoraFirmWare::LL_UpdateLinkClick);

    // Beyond the steps: a look at how the configuration uses the device's data array.
    Btn_Map = Make_Title_Button("Btn_Map", Pictures::Kind::Map, 458, this);
    // Title buttons are 58 pixels apart: a 50 pixel button plus the 8 pixel Title_Button_Gap.
    // Btn_Close ends at 682, inside the 694 pixel width.
    Btn_Info = Make_Title_Button("Btn_Info", Pictures::Kind::Info, 516, this);
    Btn_Opz = Make_Title_Button("Btn_Opz", Pictures::Kind::Options, 574, this);
    Btn_Close = Make_Title_Button("Btn_Close", Pictures::Kind::Close, 632, this);

    L_Begin = Look::Grey_Bold_Label(this);
    L_Begin->setObjectName(QStringLiteral("L_Begin"));
    L_Begin->move(16, 84);
    auto *shape2 = new QFrame(this);
    shape2->setObjectName(QStringLiteral("Shape2"));
    // Frames the two configuration-name labels at (87,75) and (87,88), which lie inside its area
    // from 80 to 428 across and 70 to 106 down.
    shape2->setGeometry(80, 70, 348, 36);
    shape2->setStyleSheet(QStringLiteral("#Shape2 { border: 1px solid silver; }"));
    L_Name_Conf = Make_Label("L_Name_Conf", 87, 75, this);
    L_Name_Conf_L2 = Make_Label("L_Name_Conf_L2", 87, 88, this);

    // Eight step labels are made but only the first six are shown. The last two still exist, so
    // Set_Lang can fill table texts 1 to 8 through L_Step.at(n - 1).
    for (int n = 1; n <= 8; ++n) {
        QLabel *label = Look::Grey_Bold_Label(this);
        label->setObjectName(QStringLiteral("L_Step_%1").arg(n));
        label->move(16, First_Step_Top + Step_Spacing * (n - 1));
        label->setVisible(n <= 6);
        L_Step.append(label);
    }

    // Each step button sits 16 pixels above the top of its step label.
    auto step_top = [](int step) { return First_Step_Top + Step_Spacing * (step - 1) - 16; };
    // Step 1 holds two buttons on one row: Btn_Open starts at 258, which is 80 + 170 + 8.
    Btn_New = Make_Step_Button("Btn_New", Pictures::Kind::New, 80, step_top(1), this);
    Btn_Open = Make_Step_Button("Btn_Open", Pictures::Kind::Open, 258, step_top(1), this);
    Btn_Prm_Gen =
        Make_Step_Button("Btn_Prm_Gen", Pictures::Kind::Parameters, 80, step_top(2), this);
    Btn_OPC_UA_Client_Access =
        Make_Step_Button("Btn_OPC_UA_Client_Access", Pictures::Kind::OPC_UA, 80, step_top(3), this);
    Btn_SNMP_Trap =
        Make_Step_Button("Btn_SNMP_Trap", Pictures::Kind::SNMP_Access, 80, step_top(4), this);
    Btn_SNMP_MIB =
        Make_Step_Button("Btn_SNMP_MIB", Pictures::Kind::SNMP_MIB, 80, step_top(5), this);
    Btn_CreateBin =
        Make_Step_Button("Btn_CreateBin", Pictures::Kind::Update, 80, step_top(6), this);
    // Three buttons share the step 7 position (top 128 + 6 * 44 - 16 = 376) and are all hidden.
    // Set_Lang never sets this one's text, so it keeps the fixed English label.
    Btn_BACnet_EDE_File =
        Make_Step_Button("Btn_BACnet_EDE_File", Pictures::Kind::Update, 80, step_top(7), this);
    Btn_BACnet_EDE_File->setText(QStringLiteral("BACnet EDE File"));
    Btn_BACnet_EDE_File->hide();
    Btn_CANopen_EDS =
        Make_Step_Button("Btn_CANopen_EDS", Pictures::Kind::Update, 80, step_top(7), this);
    Btn_CANopen_EDS->hide();
    Btn_PDO_CANopen =
        Make_Step_Button("Btn_PDO_CANopen", Pictures::Kind::Parameters, 80, step_top(7), this);
    Btn_PDO_CANopen->hide();

    L_Korvex = Look::Grey_Bold_Label(this);
    L_Korvex->setObjectName(QStringLiteral("L_Korvex"));
    L_Korvex->setCursor(Qt::PointingHandCursor);
    L_Korvex->setTextFormat(Qt::RichText); // our own link, no text of the table
    // L_Step.at(5) is the sixth step label, so the link lines up with that row at 348.
    L_Korvex->move(565, L_Step.at(5)->y());
    Look::Set_Text(L_Korvex, QStringLiteral("<a href=\"home\" style=\"color: grey; "
                                            "text-decoration: none;\">%1</a>")
                                 .arg(Maker::Web_Server));
    // The href is ignored; any activation of the link opens the home page through L_KorvexClick.
    connect(L_Korvex, &QLabel::linkActivated, this, [this] { L_KorvexClick(); });

    auto *shape1 = new QFrame(this);
    shape1->setObjectName(QStringLiteral("Shape1"));
    shape1->setFrameShape(QFrame::HLine);
    // Btn_CreateBin's top is step_top(6) = 332, so the rule lies at 383 and the window is 332 +
    // 152 = 484 pixels high.
    shape1->setGeometry(10, Btn_CreateBin->y() + 51, 674, 1);
    setFixedSize(694, Btn_CreateBin->y() + 152);

    for (QPushButton *button :
         {Btn_Map, Btn_Info, Btn_Opz, Btn_Close, Btn_New, Btn_Open, Btn_Prm_Gen,
          Btn_OPC_UA_Client_Access, Btn_SNMP_Trap, Btn_SNMP_MIB, Btn_CreateBin, Btn_BACnet_EDE_File,
          Btn_CANopen_EDS, Btn_PDO_CANopen}) {
        // Each lambda captures its own button, so Btn_Click can tell the sender by comparing
        // pointers.
        connect(button, &QPushButton::clicked, this, [this, button] { Btn_Click(button); });
    }

    Timer_Update = new QTimer(this);
    Timer_Update->setObjectName(QStringLiteral("Timer_Update"));
    // The first check comes one minute after start; Show_Update_Notice later switches to the
    // two-hour interval.
    Timer_Update->setInterval(60000);
    connect(Timer_Update, &QTimer::timeout, this, &TFVelmoraFirmWare::Timer_UpdateTimer);
    HTTP1 = new Version_Query(this);
    // The query's answer, newer or not, goes to Show_Update_Notice.
    connect(HTTP1, &Version_Query::Finished, this, &TFVelmoraFirmWare::Show_Update_Notice);
}

void TFVelmoraFirmWare::Offer_Windows()
{
    // Dialogs a window opens are asked for by its maker, so they are made first.
    windows_.Offer<TFParGen>(QStringLiteral("FParGen"), Window_Id::ParGen,
                             [this] { return new TFParGen(state_, messages_, this); });
    windows_.Offer<TFNew_Project>(QStringLiteral("FNew_Project"), Window_Id::New_Project,
                                  [this] { return new TFNew_Project(state_, messages_, this); });
    windows_.Offer<TFOpenConf>(QStringLiteral("FOpenConf"), Window_Id::OpenConf,
                               [this] { return new TFOpenConf(state_, this); });
    // TFAbout is offered without a Window_Id, unlike the other dialogs here.
    windows_.Offer<TFAbout>(QStringLiteral("FAbout"), [this] { return new TFAbout(state_, this); });
    // The options dialog gets Change_Language as a callback, so a language it picks is passed to
    // every registered window.
    windows_.Offer<TFSoftOptions>(QStringLiteral("FSoftOptions"), Window_Id::SoftOptions, [this] {
        return new TFSoftOptions(
            state_, messages_, Version_Server, [this] { Change_Language(); }, this);
    });
    windows_.Offer<TFOPC_UA_Add_Server>(
        QStringLiteral("FOPC_UA_Add_Server"), Window_Id::OPC_UA_Add_Server,
        [this] { return new TFOPC_UA_Add_Server(state_, messages_, this); });
    windows_.Offer<TFOPC_UA_Scan_Server>(
        QStringLiteral("FOPC_UA_Scan_Server"), Window_Id::OPC_UA_Scan_Server,
        [this] { return new TFOPC_UA_Scan_Server(state_, state_.Dirs.Discovery_Library(), this); });
    windows_.Offer<TFOPC_UA_Client_Access>(
        QStringLiteral("FOPC_UA_Client_Access"), Window_Id::OPC_UA_Client_Access, [this] {
            // The add-server and scan-server dialogs are obtained through Window<...>() inside the
            // factory and passed in as references.
            return new TFOPC_UA_Client_Access(state_, messages_, Window<TFOPC_UA_Add_Server>(),
                                              Window<TFOPC_UA_Scan_Server>(), this);
        });
    windows_.Offer<TFBoot>(QStringLiteral("FBoot"), Window_Id::Boot,
                           [this] { return new TFBoot(state_, messages_, *updater_, this); });
    windows_.Offer<TFBACnet_Eng_Unit>(QStringLiteral("FBACnet_Eng_Unit"),
                                      Window_Id::BACnet_Eng_Unit,
                                      [this] { return new TFBACnet_Eng_Unit(state_, this); });
    windows_.Offer<TFBACnetSlaveSetAccess>(
        QStringLiteral("FBACnetSlaveSetAccess"), Window_Id::BACnetSlaveSetAccess, [this] {
            // The slave access dialog gets the engineering-unit dialog as a reference, in the same
            // way.
            return new TFBACnetSlaveSetAccess(state_, messages_, Window<TFBACnet_Eng_Unit>(), this);
        });
    windows_.Offer<TFReceiveCAN>(QStringLiteral("FReceiveCAN"), Window_Id::ReceiveCAN,
                                 [this] { return new TFReceiveCAN(state_, messages_, this); });
    windows_.Offer<TFTransmitCAN>(QStringLiteral("FTransmitCAN"), Window_Id::TransmitCAN,
                                  [this] { return new TFTransmitCAN(state_, messages_, this); });
    windows_.Offer<TFSet_PDO_Access>(
        QStringLiteral("FSet_PDO_Access"), Window_Id::Set_PDO_Access,
        [this] { return new TFSet_PDO_Access(state_, messages_, this); });
    windows_.Offer<TFSet_SDO_Client_Access>(
        QStringLiteral("FSet_SDO_Client_Access"), Window_Id::Set_SDO_Client_Access,
        [this] { return new TFSet_SDO_Client_Access(state_, messages_, this); });
    windows_.Offer<TFSet_SDO_Server_Access>(
        QStringLiteral("FSet_SDO_Server_Access"), Window_Id::Set_SDO_Server_Access,
        [this] { return new TFSet_SDO_Server_Access(state_, messages_, this); });
    windows_.Offer<TFDMXDefVal>(QStringLiteral("FDMXDefVal"), Window_Id::DMXDefVal,
                                [this] { return new TFDMXDefVal(state_, messages_, this); });
    windows_.Offer<TFReceiveJ1939>(QStringLiteral("FReceiveJ1939"), Window_Id::ReceiveJ1939,
                                   [this] { return new TFReceiveJ1939(state_, messages_, this); });
    windows_.Offer<TFTransmitJ1939>(
        QStringLiteral("FTransmitJ1939"), Window_Id::TransmitJ1939,
        [this] { return new TFTransmitJ1939(state_, messages_, this); });
    windows_.Offer<TFReceiveNMEA>(QStringLiteral("FReceiveNMEA"), Window_Id::ReceiveNMEA,
                                  [this] { return new TFReceiveNMEA(state_, messages_, this); });
    windows_.Offer<TFTransmitNMEA>(QStringLiteral("FTransmitNMEA"), Window_Id::TransmitNMEA,
                                   [this] { return new TFTransmitNMEA(state_, messages_, this); });
    windows_.Offer<TFSNMP_Trap_Access>(
        QStringLiteral("FSNMP_Trap_Access"), Window_Id::SNMP_Trap_Access,
        [this] { return new TFSNMP_Trap_Access(state_, messages_, this); });
    windows_.Offer<TFKNXAccess>(QStringLiteral("FKNXAccess"), Window_Id::KNXAccess,
                                [this] { return new TFKNXAccess(state_, messages_, this); });
    windows_.Offer<TFTopicTemplate>(QStringLiteral("FTopicTemplate"), Window_Id::TopicTemplate,
                                    [this] { return new TFTopicTemplate(state_, this); });
    windows_.Offer<TFMQTT_Set_Topic>(
        QStringLiteral("FMQTT_Set_Topic"), Window_Id::MQTT_Set_Topic, [this] {
            // The topic dialog receives the template dialog that is registered before it.
            return new TFMQTT_Set_Topic(state_, messages_, Window<TFTopicTemplate>(), this);
        });
    windows_.Offer<TFData_Array_Map>(
        QStringLiteral("FData_Array_Map"), Window_Id::Data_Array_Map,
        [this] { return new TFData_Array_Map(state_, messages_, this); });
}

// Called at start, after each answer and after the options dialog is confirmed. QTimer::start
// restarts a timer that is already running, with the current interval.
void TFVelmoraFirmWare::Enable_Update_Timer()
{
    if (state_.Enable_Internet && state_.Enable_Update) {
        Timer_Update->start();
        return;
    }
    // Without the user's leave no check may run, not even one already asking.
    Timer_Update->stop();
    HTTP1->Abort();
}

void TFVelmoraFirmWare::Timer_UpdateTimer()
{
    // Stopping first means no second request can start while one is waiting; Show_Update_Notice
    // rearms the timer.
    Timer_Update->stop();
    HTTP1->Start(Version_Server, state_.SW_Code);
}

void TFVelmoraFirmWare::Show_Update_Notice(bool newer)
{
    if (newer) {
        Word_Update_Notice();
        LL_Update->show();
    } else {
        LL_Update->hide();
    }
    // 2 * 60 * 60 * 1000 = 7,200,000 ms. The timer restarts only if both settings are still on.
    Timer_Update->setInterval(2 * 60 * 60 * 1000);
    Enable_Update_Timer();
}

// The notice is first placed on one line at its home spot. If its right edge stays left of
// Btn_Map->x() - 8 = 450, it is done. Otherwise it wraps in the space from the furthest right edge
// of the home spot, code label or description (plus 8) to 450. Example: with the description
// ending at 300, left is 308, the width is 142, and the height comes from heightForWidth(142).
void TFVelmoraFirmWare::Word_Update_Notice()
{
    // A translation may be longer than the English text. Rather than run under the
    // first title button, it wraps beside the program's code and description, the
    // full height of the title buttons.
    LL_Update->setWordWrap(false);
    // Clears any wrap and position left by an earlier language, so the text is measured on one
    // line.
    LL_Update->move(Update_Notice_Left, Update_Notice_Top);
    Look::Set_Text(LL_Update, state_.Text(19));
    const int right = Btn_Map->x() - Title_Button_Gap;
    if (LL_Update->geometry().right() < right)
        return;
    const int left = std::max({Update_Notice_Left, L_SW_Code->geometry().right(),
                               L_SW_Desc->geometry().right()}) +
                     Title_Button_Gap;
    LL_Update->setWordWrap(true);
    LL_Update->setGeometry(left, Title_Button_Top, right - left,
                           LL_Update->heightForWidth(right - left));
}

void TFVelmoraFirmWare::LL_UpdateLinkClick()
{
    QDesktopServices::openUrl(Web_Addresses::Download_Page());
}

// Fills every text from state_'s table, including the two hidden step labels and the hidden button
// texts.
void TFVelmoraFirmWare::Set_Lang()
{
    Look::Set_Text(L_Begin, state_.Text(0));
    for (int n = 1; n <= 8; ++n)
        Look::Set_Text(L_Step.at(n - 1), state_.Text(n));
    Look::Set_Hint(Btn_Map, state_.Text(1171));
    Look::Set_Hint(Btn_Info, state_.Text(12));
    Look::Set_Hint(Btn_Opz, state_.Text(13));
    Look::Set_Hint(Btn_Close, state_.Text(14));
    Btn_New->setText(state_.Text(15));
    Btn_Open->setText(state_.Text(16));
    Btn_CreateBin->setText(state_.Text(17));
    Btn_Prm_Gen->setText(state_.Text(20));
    Btn_OPC_UA_Client_Access->setText(state_.Text(21));
    Look::Set_Hint(Btn_New, state_.Text(22));
    Look::Set_Hint(Btn_Open, state_.Text(23));
    Look::Set_Hint(Btn_Prm_Gen, state_.Text(24));
    Look::Set_Hint(Btn_OPC_UA_Client_Access, state_.Text(25));
    Look::Set_Hint(Btn_CreateBin, state_.Text(26));
    Btn_SNMP_Trap->setText(state_.Text(50));
    Look::Set_Hint(Btn_SNMP_Trap, state_.Text(51));
    Btn_SNMP_MIB->setText(state_.Text(52));
    Look::Set_Hint(Btn_SNMP_MIB, state_.Text(53));
    Btn_PDO_CANopen->setText(state_.Text(42));
    Look::Set_Hint(Btn_PDO_CANopen, state_.Text(43));
    Btn_CANopen_EDS->setText(state_.Text(44));
    Look::Set_Hint(Btn_CANopen_EDS, state_.Text(45));
    // isHidden reflects only an explicit hide, so this still works before the main window has been
    // shown, when isVisible would be false.
    if (!LL_Update->isHidden())
        Word_Update_Notice();
    Show_Active_Configuration();
}

void TFVelmoraFirmWare::Show_Active_Configuration()
{
    // With a configuration, the second line shows its name; without one, both lines come from the
    // table.
    if (state_.Has_Active_Configuration()) {
        Look::Set_Text(L_Name_Conf, state_.Text(11));
        Look::Set_Text(L_Name_Conf_L2, state_.Active_Conf_Name);
    } else {
        Look::Set_Text(L_Name_Conf, state_.Text(9));
        Look::Set_Text(L_Name_Conf_L2, state_.Text(10));
    }
}

void TFVelmoraFirmWare::Change_Language()
{
    // The registry passes the new language to each window it holds.
    windows_.Set_Lang_All();
}

// The five buttons handled first work without a configuration. Every button after the check,
// Btn_Map included, gets one error message and nothing more when no configuration is active. A
// button that matches none does nothing.
void TFVelmoraFirmWare::Btn_Click(QObject *button)
{
    if (button == Btn_New) {
        Create_New_Project();
        return;
    }
    if (button == Btn_Open) {
        Open_Project();
        return;
    }
    if (button == Btn_Close) {
        close();
        return;
    }
    if (button == Btn_Info) {
        Window<TFAbout>().exec();
        return;
    }
    if (button == Btn_Opz) {
        Show_Options();
        return;
    }
    if (!state_.Has_Active_Configuration()) {
        messages_.Error(state_.Text(18));
        return;
    }
    if (button == Btn_Prm_Gen)
        Window<TFParGen>().exec();
    else if (button == Btn_OPC_UA_Client_Access)
        Window<TFOPC_UA_Client_Access>().exec();
    else if (button == Btn_SNMP_Trap)
        Window<TFSNMP_Trap_Access>().exec();
    else if (button == Btn_SNMP_MIB)
        Create_MIB(state_, messages_);
    else if (button == Btn_CreateBin)
        Update_Device();
    else if (button == Btn_Map)
        Show_Map();
    else if (button == Btn_BACnet_EDE_File)
        BACnet_EDE_File();
    else if (button == Btn_CANopen_EDS)
        Build_EDS_File();
    else if (button == Btn_PDO_CANopen)
        Window<TFSet_PDO_Access>().exec();
}

void TFVelmoraFirmWare::Show_Map()
{
    TFData_Array_Map &map = Window<TFData_Array_Map>();
    // The map opens only when its FormShow returns true.
    if (map.FormShow())
        map.exec();
}

// Each step needs the one before it: updater idle, image compiled, files written. Any failure
// shows a message and stops before the boot dialog opens.
void TFVelmoraFirmWare::Update_Device()
{
    // The updater may still be reading the bank files of the last compile.
    if (updater_->Is_Running()) {
        messages_.Error(state_.Text(Updater_Running_Text));
        return;
    }
    const USaveBincc::Compile_Result compiled = USaveBincc::Compile_Image(state_);
    // A missing image means the compile failed, and compiled.failure says why.
    if (!compiled.image) {
        messages_.Error(USaveBincc::Compile_Message(state_.Texts, compiled.failure));
        return;
    }
    USaveBincc::Write_Failure failure;
    if (!USaveBincc::Write_Image_Files(state_, *compiled.image, &failure)) {
        messages_.Error(
            File_Message(state_.Texts, Cannot_Write_Text, failure.file, failure.reason));
        return;
    }
    TFBoot &boot = Window<TFBoot>();
    // Form_Type is set before exec, so the boot dialog opens in mode 1.
    boot.Form_Type = 1;
    boot.exec();
}

bool TFVelmoraFirmWare::Start_Program(const QString &NomeSW, const QString &Parameter, int tipo)
{
    // Only whether the program started is passed on; the rest of the updater's result is dropped.
    return updater_->Start_Program(NomeSW, Parameter, tipo).started;
}

void TFVelmoraFirmWare::Build_EDS_File()
{
    // As every step: nothing without a configuration.
    if (!state_.Has_Active_Configuration()) {
        messages_.Error(state_.Text(18));
        return;
    }
    const QString chosen = messages_.Save_File_Name(
        state_.Active_Conf_Dir, QStringLiteral("Electronic Data Sheet (*.eds)"));
    // An empty name ends the step with no message.
    if (chosen.isEmpty())
        return;
    // Build returns a failure only when something went wrong, so no value means the file was
    // written. With_Default_Suffix is applied to the chosen name before writing.
    if (const auto failure =
            EDS_File::Build(state_.File_PDO_CANopen, state_.File_SDO_Server_CANopen,
                            EDS_File::With_Default_Suffix(chosen), Clock()))
        messages_.Error(EDS_File::Message(*failure, state_.Texts));
}

void TFVelmoraFirmWare::BACnet_EDE_File()
{
    // Reached only through Btn_Click, whose configuration check has already passed.
    BACnet_EDE::Save_EDE_File(state_, messages_, Clock());
}

void TFVelmoraFirmWare::Create_New_Project()
{
    // The configuration labels are refreshed only when the dialog is accepted.
    if (Window<TFNew_Project>().exec() == QDialog::Accepted)
        Show_Active_Configuration();
}

void TFVelmoraFirmWare::Open_Project()
{
    TFOpenConf &open = Window<TFOpenConf>();
    if (open.exec() != QDialog::Accepted)
        return;
    // The name chosen in the dialog becomes the active configuration before the labels are
    // refreshed.
    state_.Activate_Configuration(open.Name_Conf);
    Show_Active_Configuration();
}

void TFVelmoraFirmWare::Show_Options()
{
    // Cancelling saves nothing and leaves the update timer as it was.
    if (Window<TFSoftOptions>().exec() != QDialog::Accepted)
        return;
    // The user confirmed the settings now: a file that cannot take them must say so.
    QString error;
    if (!Save_Setting(&error)) {
        messages_.Error(
            File_Message(state_.Texts, Cannot_Write_Text, state_.Settings_File(), error));
    }
    // Runs whether or not the save succeeded, so changed internet or update choices take effect at
    // once.
    Enable_Update_Timer();
}

// True when the settings file was written; on failure the reason goes into *error.
bool TFVelmoraFirmWare::Save_Setting(QString *error)
{
    return Settings_File::Save(state_.Settings_File(), state_, error);
}

void TFVelmoraFirmWare::closeEvent(QCloseEvent *event)
{
    // A program directory that cannot be written must not keep the user from leaving.
    Save_Setting();
    // The close is accepted whatever Save_Setting returns.
    event->accept();
}

void TFVelmoraFirmWare::L_KorvexClick()
{
    // Opens the home page for this program's code.
    QDesktopServices::openUrl(Web_Addresses::Home_Page(state_.SW_Code));
}
