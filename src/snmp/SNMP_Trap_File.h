#pragma once

#include "common/Grid_Declaration.h"

#include <QString>

// SNMP_Trap.xml: the rows in use of the SNMP read and write tables.
namespace SNMP_Trap_File {

struct Tables
{
    Row_Table read;
    Row_Table write;
};

// Reads both tables; false with a reason when the file is not well-formed or a
// table element is missing (then `tables` is untouched).
bool Read(const QString &path, Tables &tables, QString *error);
bool Write(const QString &path, const Tables &tables, QString *error);

} // namespace SNMP_Trap_File
