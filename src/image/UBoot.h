#pragma once

#include "Device_Check.h"
#include "common/Window_Registry.h"

#include <QDialog>

#include <memory>

class Messenger;
class Program_State;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class Title_Band;
class Updater_Process;

// Refused while an updater started earlier still runs.
inline constexpr int Updater_Running_Text = 1039;

// The device update dialog: checks that the device answers, tells the updater what to
// write into it and starts the updater. This build opens it in its Ethernet mode only.
class TFBoot : public QDialog, public Language_Window
{
    Q_OBJECT
public:
    // Without a transport and a clock the dialog uses the system's ICMP and time.
    TFBoot(Program_State &state, Messenger &messages, Updater_Process &updater, QWidget *parent,
           Echo_Transport *transport = nullptr, Ping_Clock *clock = nullptr);
    ~TFBoot() override;

    void Set_Lang() override;
    void FormShow();
    void Btn_UpdateClick();
    // True when the device at the address of the four fields answers.
    bool Send_Ping();
    // Writes Ethernet_Update.xml; false (and said) when it cannot be written.
    bool Compile_XML_Parameter_New_Boot();

    int Form_Type = 1; // 1: Ethernet
    int ping_res = 0;

    Title_Band *P_Title;
    QFrame *P_IP_Address;
    QFrame *P_Options;
    QFrame *P_Button;
    QLabel *L_IP_Address;
    QLineEdit *E_IP1, *E_IP2, *E_IP3, *E_IP4;
    QLabel *L_Update_Option;
    QComboBox *CB_Update_Options;
    QCheckBox *CB_Update_Option_Read_Back;
    QPushButton *Btn_Cancel;
    QPushButton *Btn_Update;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The fields' address in its normal form, or nothing when it is no dotted quad.
    std::optional<QString> Typed_Address() const;

    Program_State &state_;
    Messenger &messages_;
    Updater_Process &updater_;
    std::unique_ptr<Echo_Transport> own_transport_;
    std::unique_ptr<Ping_Clock> own_clock_;
    Echo_Transport &transport_;
    Ping_Clock &clock_;
    std::optional<QString> checked_address_;
    Ping_Outcome last_check_;
};
