#pragma once

#include "Frame_Check.h"

// The J1939 receive and transmit frame tables: columns, files and checks.
namespace J1939_Frames {

inline constexpr int Rows = 512;
inline constexpr int NUM_BYTE_IN = 1500; // room in the data array for received groups
inline constexpr int NUM_BYTE_OUT = 512; // and for sent groups

enum Receive_Column
{
    R_DP = 1,
    R_PGN,
    R_SA,
    R_TP,
    R_TP_Start,
    R_TP_NByte,
    R_Delete,
    R_OnRequest,
    R_OnReq_Time,
    R_Mnemonic,
};

enum Transmit_Column
{
    T_Priority = 1,
    T_DP,
    T_PGN,
    T_SA,
    T_TP_NByte,
    T_On_Request,
    T_On_Data_Change,
    T_On_Timer,
    T_SendTimer,
    T_Mnemonic,
};

const Grid_Declaration &Receive_Table();
const Grid_Declaration &Transmit_Table();

inline const QString Receive_Root = QStringLiteral("Receive_J1939");
inline const QString Transmit_Root = QStringLiteral("Transmit_J1939");
inline constexpr int Receive_Row_Text = 2535; // "Error in row "
inline constexpr int Transmit_Row_Text = 2635;

// A transmit row read from a file: an empty N Bytes is 8, and a row of the older
// form, with one T_Type in place of the three send boxes, ticks the box it names.
void Complete_Transmit_Row(const Xml_Element &row, QStringList &texts);

// The checks of OK over the rows in use.
std::optional<Frame_Check::Failure> Check_Receive(const Row_Table &rows);
std::optional<Frame_Check::Failure> Check_Transmit(const Row_Table &rows);

} // namespace J1939_Frames
