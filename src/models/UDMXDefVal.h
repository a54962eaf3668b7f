#pragma once

#include "common/Table_Editor.h"

// The default value and description of every DMX channel of the configuration.
class TFDMXDefVal : public Table_Editor
{
    Q_OBJECT
public:
    TFDMXDefVal(Program_State &state, Messenger &messages, QWidget *parent);

    void FormShow() override;
    void Btn_OKClick() override;
    // The validation of OK; shows the first failure and returns false.
    bool Controllo_Dati();
};
