#pragma once

#include "Access_Editor.h"

// The CANopen PDOs the device receives into its input array and sends from its output array.
class TFSet_PDO_Access : public Access_Editor
{
    Q_OBJECT
public:
    TFSet_PDO_Access(Program_State &state, Messenger &messages, QWidget *parent);
};
