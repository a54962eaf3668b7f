#pragma once

#include "common/Window_Registry.h"

#include <QDialog>

class Messenger;
class Program_State;
class QLabel;
class QLineEdit;
class QPushButton;
class Title_Band;

// Creates a configuration and makes it the active one.
class TFNew_Project : public QDialog, public Language_Window
{
    Q_OBJECT
public:
    TFNew_Project(Program_State &state, Messenger &messages, QWidget *parent);

    void Set_Lang() override;
    // Creates the configuration typed in E_New_Proj; closes with OK when it worked.
    void Btn_OKClick();

    QLineEdit *E_New_Proj;
    QPushButton *Btn_OK;
    QPushButton *Btn_Cancel;

protected:
    void showEvent(QShowEvent *event) override;

private:
    Program_State &state_;
    Messenger &messages_;
    Title_Band *title_;
    QLabel *Label1;
};
