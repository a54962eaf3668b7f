/*
 * Builds the project data the benchmarks use, either in memory or as files on disk.
 * SNMP_Trap_Tables and OPC_UA_Servers make uniform tables whose size the caller picks.
 * Largest_Servers packs OPC UA variables until the section reaches its byte limit, counting each
 * server and variable with the entry sizes of Image_Layout. Write_Largest_Configuration creates
 * bin/ and then writes ParGen.xml, SNMP_Trap.xml and OPC_UA_Client.xml, and Write_All puts one
 * SNMP file and one such configuration side by side. Every step is chained with &&, so the first
 * failure stops the rest, and the error text is never read.
 */
#include "Bench_Fixtures.h"

#include "image/Image_Layout.h"
#include "opcua/OPC_UA_Client_File.h"
#include "pargen/ParGen_File.h"
#include "pargen/ParGen_Keys.h"

#include <QDir>

namespace Bench_Fixtures {

// Row i gives one read row and one write row, and only the row number and the description vary:
// row 3 puts "3" in both and the descriptions "value3" and "setvalue3". Zero rows give empty
// tables.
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

// Server s listens on port 4840 + s, so the third server gets 4842. Each variable is appended to
// both the read and the write list, so a server's two lists are equal.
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

namespace {

// Builds one variable. The node identifier pads the number to four digits, so server 1, number 7
// gives "Plant.Line1.Value0007". Numbers divisible by 3 are Int32 and the rest are Float, and only
// write variables are sent on change. Position is number * 4 wrapped at 1496: number 5 takes 20
// and number 374 takes 0.
TOPC_UA_Variable Variable(int server, int number, bool read)
{
    TOPC_UA_Variable variable;
    variable.Enable = true;
    variable.DispalyName = QStringLiteral("Value %1").arg(number);
    variable.Set_NodeType(QStringLiteral("String"));
    variable.Set_NodeID(
        QStringLiteral("Plant.Line%1.Value%2").arg(server).arg(number, 4, 10, QChar(u'0')));
    variable.Set_VarType(number % 3 ? QStringLiteral("Float") : QStringLiteral("Int32"));
    variable.Set_NameSpaceIndex(QStringLiteral("2"));
    variable.OnChange = read ? QStringLiteral("N") : QStringLiteral("Y");
    variable.OnCMD = variable.OnTimer = QStringLiteral("N");
    variable.Time = QStringLiteral("1000");
    variable.Position = QString::number(number * 4 % 1496);
    variable.Mnemonic = QStringLiteral("a value of line %1").arg(server);
    return variable;
}

// The room a text takes in the size count: its length plus one, or nothing when it is empty, so
// "operator" counts 9.
qint64 Stored(const QString &text)
{
    return text.isEmpty() ? 0 : text.size() + 1;
}

// Servers with read and write variables in turn until the next variable would not fit;
// the last identifier is lengthened to take what is left but one byte.
QList<TOPC_UA_Server> Largest_Servers(const QString &ntp_address)
{
    using namespace Image_Layout;
    const int servers = 4;
    QList<TOPC_UA_Server> list;
    qint64 size = Header_Size + 1 + Stored(ntp_address); // the header and the first texts
    for (int s = 0; s < servers; ++s) {
        TOPC_UA_Server server;
        server.Enable = true;
        server.ServerAddress = QStringLiteral("opc.tcp://192.168.1.%1:4840").arg(10 + s);
        server.Authorization = QStringLiteral("Username and Password");
        server.UserName = QStringLiteral("operator");
        server.Password = QStringLiteral("secret%1").arg(s);
        server.SecurityType = QStringLiteral("Sign");
        server.SecurityPolicy = QStringLiteral("Basic 256 SHA 256");
        // The first server adds Server_Entry_Size, 28 for its 27-character address, 9 for
        // "operator" and 8 for "secret0".
        size += Server_Entry_Size + Stored(server.ServerAddress) + Stored(server.UserName) +
                Stored(server.Password);
        list.append(server);
    }
    // Measuring against one byte below OPC_UA_Section_Limit is what leaves the finished section
    // one byte short. The fitting test and the padding both use this limit.
    const qint64 limit = OPC_UA_Section_Limit - 1;
    QList<TOPC_UA_Variable> *last_list = nullptr;
    // Variables go round the four servers and switch between read and write every four numbers: 0
    // to 3 are read variables of servers 0 to 3, 4 to 7 are write ones, and 8 to 11 are read
    // again. Number 6 is therefore a write variable of server 2.
    for (int number = 0;; ++number) {
        const int s = number % servers;
        const bool read = number / servers % 2 == 0;
        const TOPC_UA_Variable variable = Variable(s, number, read);
        // A variable costs the fixed Variable_Entry_Size plus the length of its stringname,
        // without the extra byte that Stored adds.
        const qint64 needs = Variable_Entry_Size + variable.stringname.size();
        // When the next variable does not fit, the variable appended last absorbs the gap as 'x'
        // characters. With size at limit - 30, thirty are added, and the count ends exactly at
        // limit.
        if (size + needs > limit) {
            last_list->last().stringname += QString(int(limit - size), u'x');
            break;
        }
        size += needs;
        // Remembered so that the padding lands on the variable appended last, whichever server and
        // list it went to.
        last_list = read ? &list[s].Var_List_R : &list[s].Var_List_W;
        last_list->append(variable);
    }
    return list;
}

} // namespace

bool Write_Largest_Configuration(const QString &dir)
{
    ParGen_File::Values values = ParGen_File::Dialog_Defaults();
    values[ParGen_Keys::SNMP_Agent_VERSION3] = QStringLiteral("1");
    values[ParGen_Keys::SNMP_Agent_VER3_USER] = QStringLiteral("operator");
    values[ParGen_Keys::SNMP_Agent_VER3_SECURITY_LEVEL] = QStringLiteral("Authority Privacy");
    values[ParGen_Keys::SNMP_Agent_VER3_AUTHORITY] = QStringLiteral("authphrase");
    values[ParGen_Keys::SNMP_Agent_VER3_PRIVACY] = QStringLiteral("privphrase");
    const QDir configuration(dir);
    QString error;
    return QDir().mkpath(configuration.filePath(QStringLiteral("bin"))) &&
           ParGen_File::Write(configuration.filePath(QStringLiteral("ParGen.xml")), values,
                              &error) &&
           SNMP_Trap_File::Write(configuration.filePath(QStringLiteral("SNMP_Trap.xml")),
                                 SNMP_Trap_Tables(256), &error) &&
           OPC_UA_Client_File::Save(configuration.filePath(QStringLiteral("OPC_UA_Client.xml")),
                                    Largest_Servers(values[ParGen_Keys::NTP_Server_URL]), &error);
}

bool Write_All(const QString &dir)
{
    const QString snmp = QDir(dir).filePath(QStringLiteral("snmp"));
    QString error;
    return QDir().mkpath(snmp) &&
           SNMP_Trap_File::Write(QDir(snmp).filePath(QStringLiteral("SNMP_Trap.xml")),
                                 SNMP_Trap_Tables(300), &error) &&
           Write_Largest_Configuration(QDir(dir).filePath(QStringLiteral("compile")));
}

} // namespace Bench_Fixtures
