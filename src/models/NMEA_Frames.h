#pragma once

#include "Frame_Check.h"

// The NMEA 2000 receive and transmit frame tables: columns, files and checks.
namespace NMEA_Frames {

inline constexpr int Rows = 62;
inline constexpr int NUM_BYTE_IN = 512;       // room in the data array for received groups
inline constexpr int NUM_BYTE_OUT = 512;      // and for sent groups
inline constexpr int Fast_Packet_Bytes = 223; // the most a fast-packet group carries

enum Receive_Column
{
    R_PGN = 1,
    R_SA,
    R_TP,
    R_FP,
    R_TP_Start,
    R_TP_NByte,
    R_Delete,
    R_Mnemonic,
};

enum Transmit_Column
{
    T_Priority = 1,
    T_PGN,
    T_SA,
    T_FP,
    T_TP_NByte,
    T_On_Request,
    T_On_Data_Change,
    T_On_Timer,
    T_SendTimer,
    T_Mnemonic,
};

const Grid_Declaration &Receive_Table();
const Grid_Declaration &Transmit_Table();

// Both files have the same root.
inline const QString Root = QStringLiteral("Receive_NMEA_2000");
inline constexpr int Receive_Row_Text = 2731; // "Error in row "
inline constexpr int Transmit_Row_Text = 2835;

// The checks of OK over the rows in use.
std::optional<Frame_Check::Failure> Check_Receive(const Row_Table &rows);
std::optional<Frame_Check::Failure> Check_Transmit(const Row_Table &rows);

} // namespace NMEA_Frames
