#pragma once

#include "Access_Editor.h"

// The entries of the device's own object dictionary that other CANopen nodes read (from its input
// array) and write (into its output array).
class TFSet_SDO_Server_Access : public Access_Editor
{
    Q_OBJECT
public:
    TFSet_SDO_Server_Access(Program_State &state, Messenger &messages, QWidget *parent);
};
