#include "Bench_Fixtures.h"

#include <QDir>

namespace Bench_Fixtures {

SNMP_Trap_File::Tables SNMP_Trap_Tables(int rows)
{
    SNMP_Trap_File::Tables tables;
    for (int row = 0; row < rows; ++row) {
        const QString description = QStringLiteral("value%1").arg(row);
        tables.read.append({"Y", "Public", "Int", "N", "N", "Y", "1000", QString::number(row), "0",
                            "16", description, "192.168.1.125", "None", "mnemonic"});
        tables.write.append({"Y", "Private", "String", QString::number(row), "0", "16",
                             "set" + description, "None", "mnemonic"});
    }
    return tables;
}

bool Write_All(const QString &dir)
{
    const QString snmp = QDir(dir).filePath(QStringLiteral("snmp"));
    QString error;
    return QDir().mkpath(snmp) &&
           SNMP_Trap_File::Write(QDir(snmp).filePath(QStringLiteral("SNMP_Trap.xml")),
                                 SNMP_Trap_Tables(300), &error);
}

} // namespace Bench_Fixtures
