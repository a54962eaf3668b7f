#pragma once

#include "Frame_Check.h"

// The CAN receive and transmit frame tables: columns, files and checks.
namespace CAN_Frames {

inline constexpr int Rows = 512;
inline constexpr int MAX_Byte = 1500; // positions of the data array
inline constexpr int Data_Bytes = 8;

inline const QString Type_11_Bits = QStringLiteral("2.0A (11 bits)");
inline const QString Type_29_Bits = QStringLiteral("2.0B (29 bits)");

enum Receive_Column
{
    R_Enable = 1,
    R_COBID,
    R_Type,
    R_Dim,
    R_TimeOut,
    R_Byte1,
    R_Mnemonic = R_Byte1 + Data_Bytes,
};

enum Transmit_Column
{
    T_Enable = 1,
    T_COBID,
    T_Type,
    T_Dim,
    T_OnChange,
    T_OnCMD,
    T_OnTimer,
    T_Time,
    T_Byte1,
    T_Mnemonic = T_Byte1 + Data_Bytes,
};

// The fields of the transmit editor that decide how its rows are read and checked.
struct Transmit_Settings
{
    int Hard_Type = 1; // 1: each frame's identifier length from its Type; 0: from CAN_Type
    int CAN_Type = 0;  // 0: 11 bits; the Type a row without one gets
    int Send_Type = 0; // 0: a row without OnChange sends on change, 1: on timer
    int Send_Time = 0; // the period of a row on timer without a Time
};

// This configuration never changes the transmit editor's fields.
inline constexpr Transmit_Settings This_Configuration{};

const Grid_Declaration &Receive_Table();
const Grid_Declaration &Transmit_Table(); // its rows read with This_Configuration

inline const QString Receive_Root = QStringLiteral("Receive_Frames");
inline const QString Transmit_Root = QStringLiteral("Transmit_Frames");
inline constexpr int Receive_Row_Text = 1944; // "Error row "
inline constexpr int Transmit_Row_Text = 2047;

// A transmit row read from a file: the texts of its missing Type, OnChange, OnTimer
// and Time, which depend on the settings and, for Time, on the row's OnTimer.
void Complete_Transmit_Row(const Xml_Element &row, QStringList &texts,
                           const Transmit_Settings &settings);

// The checks of OK over the rows in use; disabled rows pass unchecked.
std::optional<Frame_Check::Failure> Check_Receive(const Row_Table &rows);
std::optional<Frame_Check::Failure> Check_Transmit(const Row_Table &rows,
                                                   const Transmit_Settings &settings);

} // namespace CAN_Frames
