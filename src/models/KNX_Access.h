#pragma once

#include "Frame_Check.h"

// The KNX telegrams a device writes to the bus: columns, file and checks.
namespace KNX_Access {

inline constexpr int Rows = 1024;
inline constexpr int Max_Num_Byte = 1500; // positions of the data array

enum Column
{
    Enable = 1,
    Source_Address,
    Destination_Address,
    APCI,
    Priority,
    Format,
    Extended,
    ReTest,
    On_Command,
    On_Change,
    On_Timer,
    Poll_Time,
    Position,
    Bit_Mode,
    Length,
    Mnemonic,
};

const Grid_Declaration &Write_Table();

inline const QString Root = QStringLiteral("BACnet_to_KNX");
inline const QString Version = QStringLiteral("1.000");
inline constexpr int Row_Text = 3048; // "Error row "

// 0 when `text` is a valid address, 1 when it is not: an individual address (area,
// line and device, "a.b.c"; "a.b"; or one number) or, with `group` set, a group
// address ("a/b/c", "a/b" or one number). `all_zero` admits 0.0.0.
int Check_KNX_Address(const QString &text, bool group, bool all_zero);

// The checks of OK over the rows in use; disabled rows pass unchecked.
std::optional<Frame_Check::Failure> Check(const Row_Table &rows, int max_num_byte = Max_Num_Byte);

} // namespace KNX_Access
