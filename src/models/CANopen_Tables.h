#pragma once

#include "Frame_Check.h"

// The CANopen access tables: the PDOs, the SDO requests the device sends as a client
// and the entries of its own object dictionary that it serves, with their files and
// the checks of OK.
namespace CANopen_Tables {

// The input and the output array both hold this many bytes.
inline constexpr int Array_Bytes = 1500;
inline constexpr int Last_Position = Array_Bytes - 1;

namespace PDO {

inline constexpr int Rows = 30;
inline constexpr int Data_Bytes = 8;

enum Receive_Column
{
    R_COBID = 1,
    R_Dimension,
    R_Address_B1,
    R_TimeOut = R_Address_B1 + Data_Bytes,
    R_Mnemonic,
};

enum Transmit_Column
{
    T_COBID = 1,
    T_Dimension,
    T_Address_B1,
    T_Send_Time = T_Address_B1 + Data_Bytes,
    T_On_Change,
    T_Mnemonic,
};

const Grid_Declaration &Receive_Table();
const Grid_Declaration &Transmit_Table();

inline const QString Root = QStringLiteral("PDO_CANopen");
inline constexpr int Row_Text = 2168; // "Error row "

// The receive list, then the transmit list.
std::optional<Frame_Check::Failure> Check(const Row_Table &receive, const Row_Table &transmit);

} // namespace PDO

// The columns both SDO editors share: Index, SubIndex, N Byte and the positions of
// up to four bytes, of which only the first N Byte are used.
inline constexpr int SDO_Bytes = 4;

namespace SDO_Client {

inline constexpr int Rows = 256;

enum Read_Column
{
    R_Device_ID = 1,
    R_Index,
    R_SubIndex,
    R_NByte,
    R_Poll_Time,
    R_Address_B1,
    R_Mnemonic = R_Address_B1 + SDO_Bytes,
};

enum Write_Column
{
    W_Device_ID = 1,
    W_Index,
    W_SubIndex,
    W_NByte,
    W_Poll_Time,
    W_On_Change,
    W_Address_B1,
    W_Mnemonic = W_Address_B1 + SDO_Bytes,
};

const Grid_Declaration &Read_Table();
const Grid_Declaration &Write_Table();

inline const QString Root = QStringLiteral("SDO_Client_CANopen");
inline constexpr int Row_Text = 2260;

std::optional<Frame_Check::Failure> Check(const Row_Table &read, const Row_Table &write);

} // namespace SDO_Client

namespace SDO_Server {

inline constexpr int Rows = 500;

// The same in both tables.
enum Column
{
    Index = 1,
    SubIndex,
    NByte,
    Address_B1,
    Mnemonic = Address_B1 + SDO_Bytes,
};

const Grid_Declaration &Read_Table();
const Grid_Declaration &Write_Table();

inline const QString Root = QStringLiteral("SDO_Server_CANopen");
inline constexpr int Row_Text = 2350;

// Besides each row's fields: an Index and SubIndex used by an earlier row of either
// table would be a second entry of the same name in the object dictionary and in the
// EDS file. The failure names the earlier row as its limit.
std::optional<Frame_Check::Failure> Check(const Row_Table &read, const Row_Table &write);

} // namespace SDO_Server

} // namespace CANopen_Tables
