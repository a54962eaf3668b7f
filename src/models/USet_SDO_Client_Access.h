#pragma once

#include "Access_Editor.h"

// The SDO requests the device sends as a CANopen client: reads into its input array, writes from
// its output array.
class TFSet_SDO_Client_Access : public Access_Editor
{
    Q_OBJECT
public:
    TFSet_SDO_Client_Access(Program_State &state, Messenger &messages, QWidget *parent);
};
