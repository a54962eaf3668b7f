#pragma once

#include "common/Grid_Declaration.h"

class Xml_Element;

// The SNMP read and write tables: columns, file attributes and row index.
namespace SNMP_Tables {

inline constexpr int Rows = 256;
inline constexpr int Positions = 1500;

// Data columns of the read table.
enum Read_Column
{
    R_Enable = 1,
    R_Community_Name,
    R_Type,
    R_On_Change,
    R_On_Command,
    R_On_Timer,
    R_Time,
    R_Position,
    R_Bit,
    R_NumBits,
    R_Description,
    R_IP_Address,
    R_Conversion,
    R_Mnemonic,
};

// Data columns of the write table.
enum Write_Column
{
    W_Enable = 1,
    W_Community_Name,
    W_Type,
    W_Position,
    W_Bit,
    W_NumBits,
    W_Description,
    W_Conversion,
    W_Mnemonic,
};

const Grid_Declaration &Read_Table();
const Grid_Declaration &Write_Table();

const QStringList &Conversions();

bool Is_Enabled(const QString &enable);
bool Is_Int(const QString &type);

// The rows of `table` in its list element of SNMP_Trap.xml whose Enable is set, in file
// order, at most `Rows` of them: the device holds no more entries, so the image and the
// MIB both end there and number the same objects.
QList<const Xml_Element *> Enabled_Rows(const Grid_Declaration &table, const Xml_Element &list);

// Column 0 of the editor: "1", "2", ... for the enabled rows, empty for the others.
QStringList Row_Indexes(const QStringList &enables);

} // namespace SNMP_Tables
