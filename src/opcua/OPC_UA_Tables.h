#pragma once

#include "common/Grid_Declaration.h"

// The three tables of the OPC UA client access editor.
namespace OPC_UA_Tables {

inline constexpr int Variable_Rows = 1024;

// Data columns of the server table.
enum Server_Column
{
    S_Enable = 1,
    S_Server_Address,
    S_Authorization,
    S_User,
    S_Password,
    S_Certificate,
    S_Private_Key,
    S_Security_Type,
    S_Security_Policy,
    S_Mnemonic,
};

// Data columns both variables tables share.
enum Variable_Column
{
    V_Enable = 1,
    V_Display_Name,
    V_Node_Type,
    V_Node_ID,
    V_Var_Type,
    V_Name_Space_Index,
};

// The rest of the read table.
enum Read_Column
{
    R_Time = 7,
    R_Position,
    R_Mnemonic,
};

// The rest of the write table.
enum Write_Column
{
    W_On_Change = 7,
    W_On_CMD,
    W_On_Timer,
    W_Time,
    W_Position,
    W_Mnemonic,
};

const Grid_Declaration &Server_Table();
const Grid_Declaration &Read_Table();
const Grid_Declaration &Write_Table();

} // namespace OPC_UA_Tables
