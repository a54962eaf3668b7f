#pragma once

#include "common/Window_Registry.h"

#include <QDialog>
#include <QStringList>

class Program_State;
class QLabel;
class QListWidget;
class QPushButton;
class Title_Band;

// Lets the user choose one of the configurations under PROJECTS.
class TFOpenConf : public QDialog, public Language_Window
{
    Q_OBJECT
public:
    TFOpenConf(Program_State &state, QWidget *parent);

    void Set_Lang() override;
    // Lists the configurations and selects the active one, or the first.
    void FormShow();
    void Load_Existing_Configuration();

    // The name handed back on OK; keeps its value while nothing is chosen.
    QString Name_Conf;

    QListWidget *ListBox1;
    QPushButton *Btn_OK;
    QPushButton *Btn_Cancel;

protected:
    void showEvent(QShowEvent *event) override;

private:
    Program_State &state_;
    Title_Band *title_;
    QLabel *Label1;
    QStringList names_;
};
