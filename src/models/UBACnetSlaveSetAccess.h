#pragma once

#include "common/Table_Editor.h"

class TFBACnet_Eng_Unit;

// The BACnet objects of a BACnet slave: what it reads into the data array and what
// it writes from it, each object with its type and engineering unit.
class TFBACnetSlaveSetAccess : public Table_Editor
{
    Q_OBJECT
public:
    TFBACnetSlaveSetAccess(Program_State &state, Messenger &messages, TFBACnet_Eng_Unit &units,
                           QWidget *parent);

    void FormShow() override;
    void Btn_OKClick() override { bitbtn1Click(); }
    void bitbtn1Click();
    // The validation of OK; shows the first failure and returns false.
    bool Controllo_dati();
    // A data type picked in the write table gives the row its usual Length.
    void ACG_BACnet_in_WriteComboChange(int row);
    // Opens the unit dialog on an Eng. Unit cell; OK there writes the cell.
    void Show_Eng_Unit(int table, int row);

    int NByte_IN = 1500;
    int NByte_OUT = 1500;
    bool Desc_Lenght = false; // object names of 32 characters instead of 16

private:
    TFBACnet_Eng_Unit &units_;
};
