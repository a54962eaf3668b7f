#pragma once

#include "Frame_Editor.h"

// The J1939 parameter groups the device sends from the data array.
class TFTransmitJ1939 : public Frame_Editor
{
    Q_OBJECT
public:
    TFTransmitJ1939(Program_State &state, Messenger &messages, QWidget *parent);

protected:
    std::optional<Frame_Check::Failure> Check(const Row_Table &rows) const override;
};
