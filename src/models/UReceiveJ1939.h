#pragma once

#include "Frame_Editor.h"

// The J1939 parameter groups the device receives and copies into the data array.
class TFReceiveJ1939 : public Frame_Editor
{
    Q_OBJECT
public:
    TFReceiveJ1939(Program_State &state, Messenger &messages, QWidget *parent);

protected:
    std::optional<Frame_Check::Failure> Check(const Row_Table &rows) const override;
};
