/*
 * Declares the dialog for the communication parameters of the active configuration, laid out as
 * three collapsible panels for the OPC UA client, the SNMP agent and NTP inside one scroll area.
 * Field_Values reads the widgets into a ParGen_File::Values and Show_Values puts such a value back
 * into them, so the two form a round trip between the form and the file data. Private helpers
 * create each panel's labelled edits, check boxes and option lists. bindings_ pairs widgets with
 * integer keys, and captions_ pairs controls with their text and hint numbers.
 */
#pragma once

#include "ParGen_File.h"
#include "common/Window_Registry.h"

#include <QDialog>

#include <array>

class Collapsible_Panel;
class Dot_Chain;
class Messenger;
class Program_State;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class Title_Band;

using Byte_Fields = std::array<QLineEdit *, 4>;

// The communication parameters of the active configuration (ParGen.xml).
class TFParGen : public QDialog, public Language_Window
{
    Q_OBJECT
public:
    TFParGen(Program_State &state, Messenger &messages, QWidget *parent);

    void Set_Lang() override;
    // Loads the fields from the file; runs each time the dialog opens.
    void FormShow();
    void Btn_OKClick();
    // Shows the rows of the SNMP agent panel that the version-3 settings need.
    void Lay_Out();

    // Field_Values is const, so collecting the values leaves the form as it is.
    ParGen_File::Values Field_Values() const;
    void Show_Values(const ParGen_File::Values &values);

    QScrollArea *CPG;
    Collapsible_Panel *CP_OPC_UA_Client;
    Collapsible_Panel *CP_SNMP_Agent;
    Collapsible_Panel *CP_NTP;

    // Each of these addresses is held as four separate line edits, one per part of the dotted
    // form, grouped as Byte_Fields.
    Byte_Fields E_OPC_UA_Client_IP, E_OPC_UA_Client_SM, E_OPC_UA_Client_GAT, E_OPC_UA_Client_DNS;
    QCheckBox *CB_OPC_UA_Client_En_GAT, *CB_OPC_UA_Client_En_DNS;
    QLineEdit *E_NTP_Server_URL, *E_NTP_Poll_Time;
    Byte_Fields E_SNMP_Agent_IP, E_SNMP_Agent_SM, E_SNMP_Agent_GAT;
    QCheckBox *CB_SNMP_Agent_GAT;
    QLineEdit *E_SNMP_Agent_NameStation, *E_SNMP_Agent_Contact, *E_SNMP_Agent_Location;
    QCheckBox *CB_SNMP_Agent_Version1, *CB_SNMP_Agent_Version2, *CB_SNMP_Agent_Version3;
    QLineEdit *E_SNMP_Agent_User, *E_SNMP_Agent_Authority, *E_SNMP_Agent_Privacy;
    QComboBox *CB_SNMP_Agent_SecurityLevel, *CB_SNMP_Agent_AuthorityMode,
        *CB_SNMP_Agent_PrivacyMode;
    QPushButton *Btn_OK;
    QPushButton *Btn_Cancel;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Binding
    {
        int key;
        QWidget *field;
    };
    struct Caption
    {
        QWidget *control;
        int text; // -1: none
        int hint; // -1: none
    };

    void Create_OPC_UA_Client_Panel();
    void Create_SNMP_Agent_Panel();
    void Create_NTP_Panel();
    // Builds one address row of four edits on panel at vertical offset top and returns them,
    // taking the key and hint of the row's first edit.
    Byte_Fields Byte_Row(QWidget *panel, const QString &name, int top, int first_key,
                         int first_hint);
    QLineEdit *Edit_Field(QWidget *panel, const QString &name, int top, int key, int hint,
                          int max_length = 0, bool lower_case = false);
    QLabel *Label(QWidget *panel, const QString &name, int top, int text);
    QCheckBox *Check_Box(QWidget *panel, const QString &name, int left, int top, int key, int text,
                         int hint);
    QComboBox *Option_List(QWidget *panel, const QString &name, int top, int key, int hint);
    void Chain_Byte_Fields(const QList<Byte_Fields> &rows);
    void Scroll_Group(int delta);

    // These are references, not owned copies: the Program_State and Messenger given to the
    // constructor must outlive the dialog.
    Program_State &state_;
    Messenger &messages_;
    Title_Band *title_;
    QList<Binding> bindings_;
    QList<Caption> captions_;
    Dot_Chain *byte_chain_;
    QList<QWidget *> snmp_version3_rows_[3]; // user/level, authority, privacy
};
