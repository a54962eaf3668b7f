#pragma once

#include "OPC_UA_Server_Check.h"
#include "common/Window_Registry.h"

#include <QDialog>

class Messenger;
class Program_State;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class Title_Band;

// One OPC UA server of the client access editor, in add or modify mode. The editor
// fills the fields and stores them; the dialog shows, lays out and validates them.
class TFOPC_UA_Add_Server : public QDialog, public Language_Window
{
    Q_OBJECT
public:
    static constexpr int Add = 1;
    static constexpr int Modify = 2;

    TFOPC_UA_Add_Server(Program_State &state, Messenger &messages, QWidget *parent);

    void Set_Lang() override;
    // Prepares the fields for the mode; runs each time the dialog opens.
    void FormShow();
    // Shows the rows of the chosen authorization and fits the window to them.
    void Change_Fields();
    // The policy is chosen only for a secured channel.
    void Check_Authorization();
    // Shows the first failing check and returns false.
    bool Controlla_Dati();
    void Btn_OKClick();

    OPC_UA_Server_Check::Fields Fields() const;

    int FormType = Add;

    QCheckBox *CB_OPC_UA_Server_Enable;
    QLabel *L_Server_Add, *L_Auth, *L_User, *L_Pass, *L_Certificate, *L_Priv_Key, *L_Sec_Type,
        *L_Sec_Policy, *L_Mnemonic;
    QLineEdit *E_Server_Add, *E_User, *E_Pass, *E_Mnemonic;
    QPlainTextEdit *RE_Certificate, *RE_Priv_Key;
    QComboBox *CB_Auth, *CB_Sec_Type, *CB_Sec_Policy;
    QPushButton *Btn_OK, *Btn_Cancel;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Places a row's label and field at `top`; returns the top of the next row.
    int Place_Row(QLabel *label, QWidget *field, int top, int height);

    Program_State &state_;
    Messenger &messages_;
    Title_Band *title_;
    QWidget *button_band_;
};
