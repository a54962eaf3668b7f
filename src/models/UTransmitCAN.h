#pragma once

#include "Frame_Editor.h"

// The CAN frames the device sends, each data byte taken from a position of the data
// array.
class TFTransmitCAN : public Frame_Editor
{
    Q_OBJECT
public:
    TFTransmitCAN(Program_State &state, Messenger &messages, QWidget *parent);

protected:
    std::optional<Frame_Check::Failure> Check(const Row_Table &rows) const override;
};
