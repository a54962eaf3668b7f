#pragma once

#include "Frame_Editor.h"

// The CAN frames the device receives, each data byte copied into a position of the
// data array.
class TFReceiveCAN : public Frame_Editor
{
    Q_OBJECT
public:
    TFReceiveCAN(Program_State &state, Messenger &messages, QWidget *parent);

protected:
    std::optional<Frame_Check::Failure> Check(const Row_Table &rows) const override;
};
