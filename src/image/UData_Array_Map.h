#pragma once

#include "Data_Array_Map.h"
#include "common/Window_Registry.h"

#include <QDialog>

class Data_Array_View;
class Messenger;
class Program_State;
class QLabel;
class QListWidget;
class QPushButton;
class Title_Band;

// The internal data array of the active configuration, both sides, as the device
// will use it; it reads the project files and changes nothing.
class TFData_Array_Map : public QDialog, public Language_Window
{
    Q_OBJECT
public:
    TFData_Array_Map(Program_State &state, Messenger &messages, QWidget *parent);

    void Set_Lang() override;
    // Reads the project files; false (after saying why) when one cannot be read.
    bool FormShow();
    const Data_Array_Map::Map &Map() const { return map_; }

    Data_Array_View *Read_Side;
    Data_Array_View *Write_Side;
    QLabel *L_Read_Side;
    QLabel *L_Write_Side;
    QList<QLabel *> Legend;
    QLabel *L_Findings;
    QListWidget *LB_Findings;
    QPushButton *Btn_Close;

private:
    void Show_Map();

    Program_State &state_;
    Messenger &messages_;
    Title_Band *title_;
    Data_Array_Map::Map map_;
    bool shown_ = false; // a map was read: a change of language words it anew
};
