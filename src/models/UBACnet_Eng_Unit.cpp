/*
 * A fixed-size dialog that shows a BACnet engineering unit code with its description and lets the
 * user pick another unit in two steps: a unit type, then one of the units of that type. Choosing a
 * type refills the unit list. The select button turns the chosen list position back into a code by
 * reading the same per-type code list, so both lists must be read for the same type index. The
 * caller sets the starting code with Show_Code before it opens the dialog. OK and Cancel only
 * close the dialog, and the caller reads the result from E_Selected_EU.
 */
#include "UBACnet_Eng_Unit.h"

#include "BACnet_Units.h"
#include "common/Conversions.h"
#include "common/Look.h"
#include "common/Program_State.h"
#include "common/Title_Band.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The dialog is fixed at this client size, and OK and Cancel are placed from its bottom right
// corner.
constexpr int Client_Width = 548;
constexpr int Client_Height = 306;

// Gives a new child widget its object name and position and returns it, so a widget is made, named
// and placed in one expression.
template <typename Widget> Widget *Named(Widget *widget, const char *name, int left, int top)
{
    widget->setObjectName(QLatin1String(name));
    widget->move(left, top);
    return widget;
}

QLabel *Label(const char *name, int left, int top, QWidget *parent)
{
    return Named(Look::Plain_Label(parent), name, left, top);
}

} // namespace

TFBACnet_Eng_Unit::TFBACnet_Eng_Unit(Program_State &state, QWidget *parent)
    : QDialog(parent), state_(state)
{
    setObjectName(QStringLiteral("FBACnet_Eng_Unit"));
    // MSWindowsFixedSizeDialogHint, together with setFixedSize below, keeps the dialog from being
    // resized.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    Look::Apply_Window_Style(this);
    setFixedSize(Client_Width, Client_Height);

    title_ = new Title_Band(state_.SW_Code, this);
    title_->setGeometry(0, 0, Client_Width, Title_Band::Height);
    Label1 = Label("Label1", 16, 82, this);
    E_Selected_EU = Named(new QLineEdit(this), "E_Selected_EU", 16, 100);
    E_Selected_EU->resize(100, 22);
    Label5 = Label("Label5", 126, 104, this);
    Label2 = Label("Label2", 16, 140, this);
    Label3 = Label("Label3", 16, 164, this);
    CB_Select_Type = Named(new QComboBox(this), "CB_Select_Type", 16, 182);
    CB_Select_Type->resize(200, 24);
    CB_Select_Type->addItems(BACnet_Units::Type_Names());
    // Lets the type list show every type at once, without scrolling.
    CB_Select_Type->setMaxVisibleItems(BACnet_Units::Type_Count);
    Label4 = Label("Label4", 232, 164, this);
    CB_Select_Unit = Named(new QComboBox(this), "CB_Select_Unit", 232, 182);
    CB_Select_Unit->resize(300, 24);
    CB_Select_Unit->setMaxVisibleItems(16);
    Btn_Select_Eng_Unit = Named(new QPushButton(this), "Btn_Select_Eng_Unit", 16, 218);
    Btn_Select_Eng_Unit->resize(200, 28);
    // With a width of 100, OK lies at x 548 - 232 = 316 and Cancel at 432, both at y 306 - 40 =
    // 266, which leaves a 16-pixel gap between them and 16 pixels to the right edge.
    Btn_OK = Named(new QPushButton(this), "Btn_OK", Client_Width - 232, Client_Height - 40);
    Btn_Cancel = Named(new QPushButton(this), "Btn_Cancel", Client_Width - 116, Client_Height - 40);
    // None of the three buttons becomes the default when it has focus, so pressing Enter in the
    // edit field does not press one of them.
    for (QPushButton *button : {Btn_Select_Eng_Unit, Btn_OK, Btn_Cancel})
        button->setAutoDefault(false);
    for (QPushButton *button : {Btn_OK, Btn_Cancel})
        button->resize(100, 28);

    // activated fires only on a choice by the user, not when code changes the index, so FormShow
    // calls the slot itself.
    connect(CB_Select_Type, &QComboBox::activated, this, &TFBACnet_Eng_Unit::CB_Select_TypeSelect);
    connect(Btn_Select_Eng_Unit, &QPushButton::clicked, this,
            &TFBACnet_Eng_Unit::Btn_Select_Eng_UnitClick);
    connect(Btn_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Runs last because it sets the texts of widgets made above.
    Set_Lang();
}

void TFBACnet_Eng_Unit::Set_Lang()
{
    setWindowTitle(state_.Text(1700));
    Look::Set_Text(title_->L_SW_Desc, state_.Text(1701));
    Btn_OK->setText(state_.Text(1702));
    Btn_Cancel->setText(state_.Text(1703));
    Look::Set_Text(Label1, state_.Text(1704));
    Look::Set_Text(Label2, state_.Text(1705));
    Look::Set_Text(Label3, state_.Text(1706));
    Look::Set_Text(Label4, state_.Text(1707));
    Btn_Select_Eng_Unit->setText(state_.Text(1708));
}

void TFBACnet_Eng_Unit::showEvent(QShowEvent *event)
{
    // Refills the unit list before the base class shows the dialog, so the list never appears
    // stale.
    FormShow();
    QDialog::showEvent(event);
}

void TFBACnet_Eng_Unit::FormShow()
{
    CB_Select_TypeSelect();
}

void TFBACnet_Eng_Unit::CB_Select_TypeSelect()
{
    // The unit entries are rebuilt from the code list of the current type, so an entry's position
    // equals the position of its code in that list.
    CB_Select_Unit->clear();
    for (int code : BACnet_Units::Codes_Of_Type(CB_Select_Type->currentIndex()))
        CB_Select_Unit->addItem(BACnet_Units::List_Text(code));
    // Selects the first unit, or no unit (-1) when the type has no codes.
    CB_Select_Unit->setCurrentIndex(CB_Select_Unit->count() > 0 ? 0 : -1);
}

void TFBACnet_Eng_Unit::Btn_Select_Eng_UnitClick()
{
    // This is the same list CB_Select_TypeSelect filled the combo from, and that slot runs again
    // on each type choice, so the positions still match.
    const QList<int> &codes = BACnet_Units::Codes_Of_Type(CB_Select_Type->currentIndex());
    const int unit = CB_Select_Unit->currentIndex();
    // A position outside the list gives 0. For example, index 1 of a three-code list gives
    // codes.at(1), and index -1 (no unit selected) gives 0.
    const int code = unit >= 0 && unit < codes.size() ? codes.at(unit) : 0;
    E_Selected_EU->setText(QString::number(code));
    Show_Description(code);
}

void TFBACnet_Eng_Unit::Show_Code(const QString &code)
{
    E_Selected_EU->setText(code);
    // The text stays in the field exactly as given, and -1 is passed to Str_To_Int as the fallback
    // for the number used in the description lookup.
    Show_Description(Conversions::Str_To_Int(code, -1));
}

void TFBACnet_Eng_Unit::Show_Description(int code)
{
    // The description appears in Label5, beside the edit field, after an arrow.
    Look::Set_Text(Label5, QStringLiteral("-> ") + BACnet_Units::Desc_Unit(code));
}
