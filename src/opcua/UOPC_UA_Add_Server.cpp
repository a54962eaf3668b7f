/*
 * A fixed-size dialog to enter or modify one OPC UA server. The constructor creates every widget
 * with an object name and wires the choices, and Set_Lang fills in the texts. Change_Fields places
 * the rows by hand: user name and password appear only for the second authorization choice, the
 * two text boxes only for the third, and the dialog is resized to end below the mnemonic. Each
 * showing runs FormShow, which clears the fields unless FormType is Modify. OK runs the shared
 * server checks and closes the dialog only when none fails.
 */
#include "UOPC_UA_Add_Server.h"

#include "common/Conversions.h"
#include "common/Look.h"
#include "common/Messenger.h"
#include "common/Program_State.h"
#include "common/Title_Band.h"
#include "common/Typing_Rules.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>

namespace {

constexpr int Client_Width = 407;
constexpr int Label_Left = 16;
constexpr int Field_Left = 136;
// 255 pixels, so fields end 16 pixels from the right edge just as labels start 16 from the left.
constexpr int Field_Width = Client_Width - Field_Left - 16;
constexpr int Line_Height = 21;
constexpr int Box_Height = 89;
constexpr int Row_Gap = 8;
constexpr int Button_Band_Height = 44;

// Names the widget and hands it back, so creating and naming fit in one assignment.
template <typename Widget> Widget *Named(Widget *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QLabel *Row_Label(const char *name, QWidget *parent)
{
    return Named(Look::Plain_Label(parent), name);
}

// The three choices hold their fixed items only: a typed text would be no choice.
QComboBox *Choice(const char *name, const QStringList &items, QWidget *parent)
{
    // The box is not made editable, so only the listed items can be chosen.
    auto *box = Named(new QComboBox(parent), name);
    box->addItems(items);
    return box;
}

} // namespace

TFOPC_UA_Add_Server::TFOPC_UA_Add_Server(Program_State &state, Messenger &messages, QWidget *parent)
    : QDialog(parent), state_(state), messages_(messages)
{
    setObjectName(QStringLiteral("FOPC_UA_Add_Server"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    Look::Apply_Window_Style(this);

    title_ = new Title_Band(state_.SW_Code, this);
    title_->setGeometry(0, 0, Client_Width, Title_Band::Height);
    CB_OPC_UA_Server_Enable = Named(new QCheckBox(this), "CB_OPC_UA_Server_Enable");
    L_Server_Add = Row_Label("L_Server_Add", this);
    E_Server_Add = Named(new QLineEdit(this), "E_Server_Add");
    L_Auth = Row_Label("L_Auth", this);
    CB_Auth = Choice("CB_Auth", Conversions::OPC_UA_Auths(), this);
    L_User = Row_Label("L_User", this);
    E_User = Named(new QLineEdit(this), "E_User");
    L_Pass = Row_Label("L_Pass", this);
    E_Pass = Named(new QLineEdit(this), "E_Pass");
    L_Certificate = Row_Label("L_Certificate", this);
    RE_Certificate = Named(new QPlainTextEdit(this), "RE_Certificate");
    L_Priv_Key = Row_Label("L_Priv_Key", this);
    RE_Priv_Key = Named(new QPlainTextEdit(this), "RE_Priv_Key");
    L_Sec_Type = Row_Label("L_Sec_Type", this);
    CB_Sec_Type = Choice("CB_Sec_Type", Conversions::OPC_UA_Modes(), this);
    L_Sec_Policy = Row_Label("L_Sec_Policy", this);
    CB_Sec_Policy = Choice("CB_Sec_Policy", Conversions::OPC_UA_Policies(), this);
    L_Mnemonic = Row_Label("L_Mnemonic", this);
    E_Mnemonic = Named(new QLineEdit(this), "E_Mnemonic");
    // Tab moves to the next field instead of typing a tab into a certificate or key.
    for (QPlainTextEdit *box : {RE_Certificate, RE_Priv_Key})
        box->setTabChangesFocus(true);
    for (QLineEdit *field : {E_Server_Add, E_User, E_Pass, E_Mnemonic})
        Typing_Rules::Lift_Qt_Limit(field);

    button_band_ = Named(new QWidget(this), "P_Button");
    Btn_OK = Named(new QPushButton(button_band_), "Btn_OK");
    Btn_Cancel = Named(new QPushButton(button_band_), "Btn_Cancel");
    // OK sits 232 pixels from the right edge and Cancel 116, each 100 wide, leaving 16 pixels
    // between them and 16 at the right.
    Btn_OK->setGeometry(Client_Width - 232, 8, 100, 28);
    Btn_Cancel->setGeometry(Client_Width - 116, 8, 100, 28);
    // Without auto-default, a button that takes focus does not become the default button that
    // Enter presses.
    for (QPushButton *button : {Btn_OK, Btn_Cancel})
        button->setAutoDefault(false);

    // Changing the authorization lays out the rows again; changing the security type enables or
    // resets the policy.
    connect(CB_Auth, &QComboBox::currentIndexChanged, this, &TFOPC_UA_Add_Server::Change_Fields);
    connect(CB_Sec_Type, &QComboBox::currentIndexChanged, this,
            &TFOPC_UA_Add_Server::Check_Authorization);
    connect(Btn_OK, &QPushButton::clicked, this, &TFOPC_UA_Add_Server::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Texts and a first layout are in place before the dialog is ever shown.
    Set_Lang();
    Change_Fields();
}

void TFOPC_UA_Add_Server::Set_Lang()
{
    // The title and band texts differ between adding and modifying.
    const bool modify = FormType == Modify;
    setWindowTitle(state_.Text(modify ? 1402 : 1400));
    Look::Set_Text(title_->L_SW_Desc, state_.Text(modify ? 1403 : 1401));
    CB_OPC_UA_Server_Enable->setText(state_.Text(1404));
    Look::Set_Hint(CB_OPC_UA_Server_Enable, state_.Text(1405));
    const QList<std::tuple<QLabel *, QWidget *, int>> rows{{L_Server_Add, E_Server_Add, 1406},
                                                           {L_Auth, CB_Auth, 1408},
                                                           {L_User, E_User, 1410},
                                                           {L_Pass, E_Pass, 1412},
                                                           {L_Certificate, RE_Certificate, 1414},
                                                           {L_Priv_Key, RE_Priv_Key, 1416},
                                                           {L_Sec_Type, CB_Sec_Type, 1418},
                                                           {L_Sec_Policy, CB_Sec_Policy, 1420},
                                                           {L_Mnemonic, E_Mnemonic, 1422}};
    // Each label takes its own text number and its field's hint takes the next one, for example
    // 1406 for the server address label and 1407 for its field.
    for (const auto &[label, field, text] : rows) {
        Look::Set_Text(label, state_.Text(text));
        Look::Set_Hint(field, state_.Text(text + 1));
    }
    Btn_OK->setText(state_.Text(1424));
    Look::Set_Hint(Btn_OK, state_.Text(1425));
    Btn_Cancel->setText(state_.Text(1426));
    Look::Set_Hint(Btn_Cancel, state_.Text(1427));
}

void TFOPC_UA_Add_Server::showEvent(QShowEvent *event)
{
    // Runs before the base handler, so the fields are reset and laid out before the window
    // appears.
    FormShow();
    QDialog::showEvent(event);
}

void TFOPC_UA_Add_Server::FormShow()
{
    // In Modify mode the dialog keeps whatever the caller put into its fields.
    if (FormType != Modify) {
        CB_OPC_UA_Server_Enable->setChecked(true);
        for (QLineEdit *field : {E_Server_Add, E_User, E_Pass, E_Mnemonic})
            field->clear();
        for (QPlainTextEdit *box : {RE_Certificate, RE_Priv_Key}) {
            box->clear();
            // Resets the modified flag so the emptied box starts out unmodified.
            box->document()->setModified(false);
        }
        // Setting an index that is already 0 fires no signal, which is why the layout and policy
        // calls follow explicitly.
        CB_Auth->setCurrentIndex(0);
        CB_Sec_Type->setCurrentIndex(0);
    }
    Set_Lang();
    Change_Fields();
    Check_Authorization();
}

int TFOPC_UA_Add_Server::Place_Row(QLabel *label, QWidget *field, int top, int height)
{
    // The label is placed 3 pixels below its field's top.
    label->move(Label_Left, top + 3);
    field->setGeometry(Field_Left, top, Field_Width, height);
    label->show();
    field->show();
    // Returns the top of the next row: this row's height plus the 8-pixel gap.
    return top + height + Row_Gap;
}

void TFOPC_UA_Add_Server::Change_Fields()
{
    const int authorization = CB_Auth->currentIndex();
    // An empty combo box reports -1, and nothing is laid out then.
    if (authorization < 0 || authorization > 2)
        return;
    int top = Title_Band::Height + 8;
    CB_OPC_UA_Server_Enable->setGeometry(Field_Left, top, Field_Width, Line_Height);
    top += Line_Height + Row_Gap;
    top = Place_Row(L_Server_Add, E_Server_Add, top, Line_Height);
    top = Place_Row(L_Auth, CB_Auth, top, Line_Height);
    // All four optional rows are hidden first, so switching the choice never leaves the previous
    // rows showing.
    for (QWidget *hidden :
         {static_cast<QWidget *>(L_User), static_cast<QWidget *>(E_User),
          static_cast<QWidget *>(L_Pass), static_cast<QWidget *>(E_Pass),
          static_cast<QWidget *>(L_Certificate), static_cast<QWidget *>(RE_Certificate),
          static_cast<QWidget *>(L_Priv_Key), static_cast<QWidget *>(RE_Priv_Key)})
        hidden->hide();
    if (authorization == 1) {
        top = Place_Row(L_User, E_User, top, Line_Height);
        top = Place_Row(L_Pass, E_Pass, top, Line_Height);
    } else if (authorization == 2) {
        top = Place_Row(L_Certificate, RE_Certificate, top, Box_Height);
        top = Place_Row(L_Priv_Key, RE_Priv_Key, top, Box_Height);
    }
    top = Place_Row(L_Sec_Type, CB_Sec_Type, top, Line_Height);
    top = Place_Row(L_Sec_Policy, CB_Sec_Policy, top, Line_Height);
    top = Place_Row(L_Mnemonic, E_Mnemonic, top, Line_Height);
    // Example: with anonymous access the check box row ends 37 pixels below the title band and
    // five rows of 29 follow. The mnemonic then ends 174 below the band, and the dialog is the
    // band height plus 233 tall. User name access adds 58 and certificate access adds 194.
    const int mnemonic_bottom = top - Row_Gap;
    button_band_->setGeometry(0, mnemonic_bottom + 15, Client_Width, Button_Band_Height);
    setFixedSize(Client_Width, mnemonic_bottom + 15 + Button_Band_Height);
}

void TFOPC_UA_Add_Server::Check_Authorization()
{
    const bool secured = CB_Sec_Type->currentIndex() != 0;
    // An unsecured channel has its policy forced to the first item and locked, which matches the
    // check that only a secured channel needs a policy.
    if (!secured)
        CB_Sec_Policy->setCurrentIndex(0);
    CB_Sec_Policy->setEnabled(secured);
}

OPC_UA_Server_Check::Fields TFOPC_UA_Add_Server::Fields() const
{
    // The order follows the members of OPC_UA_Server_Check::Fields; the mnemonic is not checked.
    return {E_Server_Add->text(),
            CB_Auth->currentIndex(),
            E_User->text(),
            E_Pass->text(),
            RE_Certificate->toPlainText(),
            RE_Priv_Key->toPlainText(),
            CB_Sec_Type->currentIndex(),
            CB_Sec_Policy->currentIndex()};
}

bool TFOPC_UA_Add_Server::Controlla_Dati()
{
    if (const std::optional<int> failure = OPC_UA_Server_Check::Controlla_Dati(Fields())) {
        // Shows the text whose number the failing check gave; the dialog stays open.
        messages_.Error(state_.Text(*failure));
        return false;
    }
    return true;
}

void TFOPC_UA_Add_Server::Btn_OKClick()
{
    // Only a passing check closes the dialog through accept.
    if (Controlla_Dati())
        accept();
}
