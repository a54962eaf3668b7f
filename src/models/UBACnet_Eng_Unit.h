#pragma once

#include "common/Window_Registry.h"

#include <QDialog>

class Program_State;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class Title_Band;

// Shows the engineering unit code of a BACnet object with its description, and
// lets the user pick another unit by its type.
class TFBACnet_Eng_Unit : public QDialog, public Language_Window
{
    Q_OBJECT
public:
    TFBACnet_Eng_Unit(Program_State &state, QWidget *parent);

    void Set_Lang() override;
    // The unit list always matches the type in view; runs each time the dialog opens.
    void FormShow();
    void CB_Select_TypeSelect();
    void Btn_Select_Eng_UnitClick();
    // What the caller shows before it opens the dialog: `code` as it stands in the
    // edit field, and its description.
    void Show_Code(const QString &code);

    QLabel *Label1, *Label2, *Label3, *Label4, *Label5;
    QLineEdit *E_Selected_EU;
    QComboBox *CB_Select_Type;
    QComboBox *CB_Select_Unit;
    QPushButton *Btn_Select_Eng_Unit;
    QPushButton *Btn_OK;
    QPushButton *Btn_Cancel;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Show_Description(int code);

    Program_State &state_;
    Title_Band *title_;
};
