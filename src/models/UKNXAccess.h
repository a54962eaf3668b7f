#pragma once

#include "common/Table_Editor.h"

// The KNX telegrams a device writes to the bus.
class TFKNXAccess : public Table_Editor
{
    Q_OBJECT
public:
    TFKNXAccess(Program_State &state, Messenger &messages, QWidget *parent);

    Grid_Model &Telegrams() const { return *Table(0); }

    void FormShow() override;
    void Btn_OKClick() override;
    // The validation of OK; shows the first failure and returns false.
    bool Controllo_dati();

    int Max_Num_Byte = 1500;
};
