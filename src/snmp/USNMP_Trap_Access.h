#pragma once

#include "common/Table_Editor.h"

// The SNMP read and write tables of the active configuration.
class TFSNMP_Trap_Access : public Table_Editor
{
    Q_OBJECT
public:
    enum Table_Index
    {
        Read = 0,
        Write = 1
    };

    TFSNMP_Trap_Access(Program_State &state, Messenger &messages, QWidget *parent);

    void FormShow() override;
    void Btn_OKClick() override;
    void Index_Row_Build(int table);
    // The validation of OK; shows the first failure and returns false.
    bool Controllo_dati();
};
