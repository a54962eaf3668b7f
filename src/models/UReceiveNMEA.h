#pragma once

#include "Frame_Editor.h"

// The NMEA 2000 parameter groups the device receives and copies into the data array.
class TFReceiveNMEA : public Frame_Editor
{
    Q_OBJECT
public:
    TFReceiveNMEA(Program_State &state, Messenger &messages, QWidget *parent);

protected:
    std::optional<Frame_Check::Failure> Check(const Row_Table &rows) const override;
};
