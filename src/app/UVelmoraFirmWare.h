#pragma once

#include "Version_Check.h"
#include "common/Program_State.h"
#include "common/Window_Registry.h"

#include <QDateTime>
#include <QWidget>

#include <functional>

class Click_Label;
class Messenger;
class QFrame;
class QLabel;
class QPushButton;
class QTimer;
class Updater_Process;

// The main window: owns the program state and leads through the numbered steps.
class TFVelmoraFirmWare : public QWidget, public Language_Window
{
    Q_OBJECT
public:
    TFVelmoraFirmWare(const Program_Dirs &dirs, Messenger &messages, QWidget *parent = nullptr);
    // A portable copy in `program_dir`.
    TFVelmoraFirmWare(const QString &program_dir, Messenger &messages, QWidget *parent = nullptr);
    ~TFVelmoraFirmWare() override;

    Program_State &State() { return state_; }
    Window_Registry &Windows() { return windows_; }
    // Every window the main window opens is made on its first request; callers ask each
    // time instead of keeping a pointer.
    template <typename T> T &Window() { return windows_.Get<T>(); }

    void Set_Lang() override;
    void Change_Language();
    void Btn_Click(QObject *button);
    void Create_New_Project();
    void Open_Project();
    // Writes the settings file; false (and the reason in `error`) when it could not.
    bool Save_Setting(QString *error = nullptr);
    // The periodic update check; the notice shows when the server has answered.
    void Timer_UpdateTimer();
    void LL_UpdateLinkClick();
    // The EDE file of the BACnet objects; no step of this configuration offers it.
    void BACnet_EDE_File();

    // Where the update checks ask; the maker's server unless a test says otherwise.
    Version_Check::Server Version_Server = Version_Check::Maker_Server();
    // Step 6: compiles the configuration, writes its bank files and opens the update dialog.
    void Update_Device();
    // Starts an outside program and waits for it to end, at most 150 seconds; false
    // when it did not start.
    bool Start_Program(const QString &NomeSW, const QString &Parameter, int tipo);
    Updater_Process &Updater() { return *updater_; }
    // The date and time generated files (EDS, EDE) are stamped with; the local clock
    // unless a test says otherwise.
    std::function<QDateTime()> Clock = [] { return QDateTime::currentDateTime(); };

    // The CANopen EDS of the active configuration, where the user chooses. No step of
    // this configuration offers it.
    void Build_EDS_File();

    QLabel *L_SW_Code;
    QLabel *L_SW_Desc;
    Click_Label *LL_Update;
    QLabel *L_Begin;
    QLabel *L_Name_Conf;
    QLabel *L_Name_Conf_L2;
    QLabel *L_Korvex;
    QList<QLabel *> L_Step; // L_Step_1 ... L_Step_8
    QPushButton *Btn_Map;
    QPushButton *Btn_Info;
    QPushButton *Btn_Opz;
    QPushButton *Btn_Close;
    QPushButton *Btn_New;
    QPushButton *Btn_Open;
    QPushButton *Btn_Prm_Gen;
    QPushButton *Btn_OPC_UA_Client_Access;
    QPushButton *Btn_SNMP_Trap;
    QPushButton *Btn_SNMP_MIB;
    QPushButton *Btn_CreateBin;
    // Steps of other device models: created hidden, never shown in this configuration.
    QPushButton *Btn_BACnet_EDE_File;
    QPushButton *Btn_CANopen_EDS;
    QPushButton *Btn_PDO_CANopen;
    QTimer *Timer_Update;
    Version_Query *HTTP1;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void FormCreate();
    void Create_Controls();
    void Offer_Windows();
    void Show_Active_Configuration();
    void Enable_Update_Timer();
    void Show_Options();
    void Show_Map();
    void Show_Update_Notice(bool newer);
    // Text 19 into LL_Update, within the room left of the title buttons.
    void Word_Update_Notice();
    void L_KorvexClick();

    Program_State state_;
    Messenger &messages_;
    Window_Registry windows_;
    Updater_Process *updater_;
};
