#pragma once

#include "Frame_Check.h"

// The BACnet objects of a BACnet slave, read and write tables: columns, file and
// checks.
namespace BACnet_Tables {

inline constexpr int Data_Bytes = 1500; // positions of each data array

// Object names of 32 characters take twice the room of 16: the device then holds
// half the objects, in both tables together.
inline constexpr int Max_Objects(bool long_names)
{
    return long_names ? 1000 : 2000;
}

enum Column
{
    Data_Type = 1,
    Eng_Unit,
    Position,
    Start_Bit,
    Length,
    Swap,
    Mnemonic,
};

enum Table_Index
{
    Read = 0,
    Write = 1
};

const QStringList &Read_Types();
const QStringList &Write_Types();

// Declared with the most rows a table can have; the editor gives each table the
// rows of Max_Objects when it opens.
const Grid_Declaration &Read_Table();
const Grid_Declaration &Write_Table();

inline const QString Root = QStringLiteral("BACnet_to_Modbus");
inline const QString Version = QStringLiteral("1.006");
inline constexpr int Row_Text = 1632; // "Error row "

// The Length a data type picked in the write table starts with; none for a type
// without one.
std::optional<QString> Default_Length(const QString &data_type);

// A text as a field of a semicolon-separated line: ";", CR and LF become blanks,
// so that the text can never shift the fields after it.
QString Field_Text(const QString &text);

// The name of the object of a row's Mnemonic: its first 32 characters with long
// names, else its first 16, as a field.
QString Object_Name(const QString &mnemonic, bool long_names);

// Every object needs a name of its own in the device: a blank Mnemonic, or one
// whose object name an earlier row (read table first) already has, fails; names are
// compared in the ANSI code page, as the EDE file holds them. The
// Mnemonics of the read and write rows, in table order.
std::optional<Frame_Check::Failure> Check_Names(const QStringList &read, const QStringList &write,
                                                bool long_names);

// The checks of OK over the rows in use of both tables, then their count.
std::optional<Frame_Check::Failure> Check(const Row_Table &read, const Row_Table &write,
                                          bool long_names);

} // namespace BACnet_Tables
