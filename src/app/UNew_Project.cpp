/*
 * A fixed-size dialog in which the user types the name of a new configuration. On OK or Enter,
 * Btn_OKClick passes the name to Configurations::Create under the projects directory. On failure
 * it shows the matching error text and the dialog stays open; on success it makes the new
 * configuration active and closes with Accepted. Each showing clears and focuses the field, and
 * Set_Lang fills every visible text from the loaded language texts.
 */
#include "UNew_Project.h"

#include "Configurations.h"
#include "common/Look.h"
#include "common/Messenger.h"
#include "common/Program_State.h"
#include "common/Title_Band.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TFNew_Project::TFNew_Project(Program_State &state, Messenger &messages, QWidget *parent)
    : QDialog(parent), state_(state), messages_(messages)
{
    setObjectName(QStringLiteral("FNew_Project"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    Look::Apply_Window_Style(this);
    setFixedSize(331, 162);

    title_ = new Title_Band(state_.SW_Code, this);
    // The title band spans the full fixed width of 331, so it must be placed after setFixedSize.
    title_->setGeometry(0, 0, width(), Title_Band::Height);
    Label1 = Look::Plain_Label(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->move(16, 78);
    E_New_Proj = new QLineEdit(this);
    E_New_Proj->setObjectName(QStringLiteral("E_New_Proj"));
    E_New_Proj->setGeometry(16, 96, 299, 21);
    Btn_OK = new QPushButton(this);
    Btn_OK->setObjectName(QStringLiteral("Btn_OK"));
    Btn_OK->setGeometry(103, 126, 100, 28);
    Btn_Cancel = new QPushButton(this);
    Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    Btn_Cancel->setGeometry(215, 126, 100, 28);
    // Enter in the name field creates once; no default button may act a second time.
    for (QPushButton *button : {Btn_OK, Btn_Cancel})
        button->setAutoDefault(false);

    connect(E_New_Proj, &QLineEdit::returnPressed, this, &TFNew_Project::Btn_OKClick);
    connect(Btn_OK, &QPushButton::clicked, this, &TFNew_Project::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    Set_Lang();
}

void TFNew_Project::Set_Lang()
{
    // Texts 100 to 104 and 108 to 110 label this window; Btn_OKClick shows 105 to 107 as errors.
    setWindowTitle(state_.Text(100));
    Look::Set_Text(title_->L_SW_Desc, state_.Text(101));
    Look::Set_Text(Label1, state_.Text(102));
    Btn_OK->setText(state_.Text(103));
    Btn_Cancel->setText(state_.Text(104));
    Look::Set_Hint(E_New_Proj, state_.Text(108));
    Look::Set_Hint(Btn_OK, state_.Text(109));
    Look::Set_Hint(Btn_Cancel, state_.Text(110));
}

void TFNew_Project::showEvent(QShowEvent *event)
{
    // The field starts empty on each showing, so a stray Enter cannot create a name left over from
    // an earlier showing.
    E_New_Proj->clear();
    E_New_Proj->setFocus();
    QDialog::showEvent(event);
}

void TFNew_Project::Btn_OKClick()
{
    using Configurations::Create_Result;
    // The text goes to Create exactly as typed, with no trimming, so spaces around it become part
    // of the name.
    const QString name = E_New_Proj->text();
    switch (Configurations::Create(state_.Projects_Dir, name)) {
    case Create_Result::Empty_Name:
        messages_.Error(state_.Text(107));
        return;
    case Create_Result::Already_Exists:
        messages_.Error(state_.Text(106));
        return;
    case Create_Result::Not_Created:
        messages_.Error(state_.Text(105));
        return;
    case Create_Result::Created:
        // The configuration is activated by the exact name that Create has just made as a
        // directory under the projects directory.
        state_.Activate_Configuration(name);
        accept();
        return;
    }
}
