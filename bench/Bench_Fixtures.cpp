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

QList<TOPC_UA_Server> OPC_UA_Servers(int servers, int variables)
{
    QList<TOPC_UA_Server> list;
    for (int s = 0; s < servers; ++s) {
        TOPC_UA_Server server;
        server.Enable = true;
        server.ServerAddress = QStringLiteral("opc.tcp://127.0.0.1:%1").arg(4840 + s);
        server.Authorization = QStringLiteral("Anonymous");
        server.SecurityType = server.SecurityPolicy = QStringLiteral("None");
        for (int v = 0; v < variables; ++v) {
            TOPC_UA_Variable variable;
            variable.Enable = true;
            variable.DispalyName = QStringLiteral("Variable_%1").arg(v);
            variable.Set_NodeType(QStringLiteral("String"));
            variable.Set_NodeID(QStringLiteral("ns=2;s=Plant.Line.Variable_%1").arg(v));
            variable.Set_VarType(QStringLiteral("Int16"));
            variable.OnChange = variable.OnCMD = QStringLiteral("N");
            variable.OnTimer = QStringLiteral("Y");
            variable.Time = QStringLiteral("1000");
            variable.Position = QString::number(v % 1498);
            server.Var_List_R.append(variable);
            server.Var_List_W.append(variable);
        }
        list.append(server);
    }
    return list;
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
