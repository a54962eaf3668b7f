/*
 * Reads and writes SNMP_Trap.xml through Row_File, with the read table first and the write table
 * second in both directions.
 */
#include "SNMP_Trap_File.h"

#include "SNMP_Tables.h"
#include "common/Row_File.h"

namespace SNMP_Trap_File {

namespace {

const QString Root = QStringLiteral("SNMP_Trap");
const QString Version = QStringLiteral("1.001");

} // namespace

bool Read(const QString &path, Tables &tables, QString *error)
{
    QList<Row_File::Table> read{{&SNMP_Tables::Read_Table(), {}},
                                {&SNMP_Tables::Write_Table(), {}}};
    if (!Row_File::Read(path, read, error))
        return false;
    // Rows are copied out only after Row_File::Read succeeds, so a failed read leaves tables
    // unchanged.
    tables.read = read.at(0).rows;
    tables.write = read.at(1).rows;
    return true;
}

bool Write(const QString &path, const Tables &tables, QString *error)
{
    return Row_File::Write(
        path, Root, Version,
        {{&SNMP_Tables::Read_Table(), tables.read}, {&SNMP_Tables::Write_Table(), tables.write}},
        error);
}

} // namespace SNMP_Trap_File
