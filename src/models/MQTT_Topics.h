#pragma once

#include "Frame_Check.h"

// The MQTT publish and subscribe topic tables: columns, file and checks.
namespace MQTT_Topics {

inline constexpr int Rows = 1024;
inline constexpr int Data_Bytes = 1500; // each data array of the device, in and out

enum Publish_Column
{
    P_Topic = 1,
    P_Retained,
    P_QoS,
    P_Data_Type,
    P_Dimension,
    P_Position,
    P_IP_Address,
    P_Input_Template,
    P_Template,
    P_OnChange,
    P_OnCMD,
    P_OnTimer,
    P_Time,
    P_Channel,
    P_Swap,
    P_Swap_Word,
    P_Mnemonic,
};

enum Subscribe_Column
{
    S_Topic = 1,
    S_Retained,
    S_QoS,
    S_Data_Type,
    S_Dimension,
    S_Position,
    S_IP_Address,
    S_Port,
    S_Eth_Type,
    S_Input_Template,
    S_Template,
    S_Swap,
    S_Swap_Word,
    S_Mnemonic,
};

// The tables with the columns this configuration shows; a column hidden here is
// kept, read and written like the others, but not checked.
const Grid_Declaration &Publish_Table();
const Grid_Declaration &Subscribe_Table();

inline const QString Root = QStringLiteral("MQTT_Set_Topic");
inline const QString Version = QStringLiteral("1.001");
inline constexpr int Row_Text = 3151; // "Error row "

// Keywords stand between two "$": a text with an odd number of them is in error.
bool Error_In_Topic_Template(const QString &text);

// The checks of OK over the rows in use, for the columns `table` shows; positions
// and dimensions within a data array of `bytes` bytes.
std::optional<Frame_Check::Failure> Check_Publish(const Row_Table &rows,
                                                  const Grid_Declaration &table, int bytes);
std::optional<Frame_Check::Failure> Check_Subscribe(const Row_Table &rows,
                                                    const Grid_Declaration &table, int bytes);

} // namespace MQTT_Topics
