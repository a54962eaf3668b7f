#pragma once

#include "TOPC_UA_Variable.h"
#include "common/Grid_Declaration.h"

#include <QList>
#include <QString>

// One OPC UA server the device connects to, with the variables it reads from it
// and writes to it. The texts are stored as given; the conversions turn the three
// choice texts into codes where a code is needed.
struct TOPC_UA_Server
{
    bool Enable = false;
    QString ServerAddress;
    QString Authorization;
    QString UserName;
    QString Password;
    QString Certificate;
    QString PrivateKey;
    QString SecurityType;
    QString SecurityPolicy;
    QString Mnemonic;
    QList<TOPC_UA_Variable> Var_List_R;
    QList<TOPC_UA_Variable> Var_List_W;

    // What the editor's tables held from the first row without a Display Name down
    // to the last filled row, so that committing a table never drops a row the
    // user filled. Not part of the lists and never saved; OK refuses it.
    Row_Table Held_Rows_R;
    Row_Table Held_Rows_W;
};
