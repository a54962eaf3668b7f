// opcua-scan: browses an OPC UA server through the discovery library, the way the
// scan dialog does, and prints the variables in the fixture format of the
// development library (one a line, tab-separated: namespace index, node type
// N/S/G/B, identifier, data type code, access level, display name; texts in
// Windows-1252), so that a scan can be kept and replayed without the server.
//
//   opcua-scan [--user NAME --password WORD] [--library PATH] opc.tcp://host:port
#include "opcua/OPC_UA_Search_Library.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

namespace {

int Usage()
{
    std::fputs("usage: opcua-scan [--user NAME --password WORD] [--mode 0|1|2 --policy 1..5] "
               "[--library PATH] opc.tcp://host:port\n"
               "  --mode: 0 None, 1 Sign, 2 Sign and Encrypt; --policy: 1 Basic128Rsa15, "
               "2 Basic256, 3 Basic256Sha256, 4 Aes128_Sha256_RsaOaep, 5 Aes256_Sha256_RsaPss\n",
               stderr);
    return 2;
}

QByteArray Line_Of(const Discovered_Variable &variable)
{
    const Conversions::Discovered_Node_Id &node = variable.node;
    QByteArray kind;
    QByteArray identifier;
    switch (node.identifierType) {
    case 0:
        kind = "N";
        identifier = QByteArray::number(node.numeric);
        break;
    case 3:
        kind = "S";
        identifier = node.stringname;
        break;
    case 4:
        kind = "G";
        identifier = Conversions::Guid_To_Str(node.guid).toLatin1();
        break;
    default:
        kind = "B";
        identifier = node.byteString;
        break;
    }
    return QByteArray::number(variable.nameSpaceIndex) + '\t' + kind + '\t' + identifier + '\t' +
           QByteArray::number(variable.dataType) + '\t' + QByteArray::number(variable.accessLevel) +
           '\t' + variable.displayName + '\n';
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    Server_To_Discover server;
    QString library = QDir(app.applicationDirPath()).filePath(QStringLiteral("OPC_UA_Search"));
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        const bool has_value = i + 1 < arguments.size();
        if (argument == QLatin1String("--user") && has_value) {
            server.authorization = 1;
            server.user = arguments[++i];
        } else if (argument == QLatin1String("--password") && has_value) {
            server.password = arguments[++i];
        } else if (argument == QLatin1String("--mode") && has_value) {
            server.security_type = arguments[++i].toInt();
        } else if (argument == QLatin1String("--policy") && has_value) {
            server.security_policy = arguments[++i].toInt();
        } else if (argument == QLatin1String("--library") && has_value) {
            library = arguments[++i];
        } else if (argument.startsWith(QLatin1String("--")) || !server.server_address.isEmpty()) {
            return Usage();
        } else {
            server.server_address = argument;
        }
    }
    if (server.server_address.isEmpty())
        return Usage();

    OPC_UA_Search_Library search(library);
    QString error;
    if (!search.Load(&error)) {
        std::fprintf(stderr, "opcua-scan: %s\n", qPrintable(error));
        return 1;
    }
    const Scan_Result result = search.Scan(server);
    QByteArray out;
    for (const Discovered_Variable &variable : result.variables)
        out += Line_Of(variable);
    std::fwrite(out.constData(), 1, static_cast<size_t>(out.size()), stdout);
    if (result.variables.isEmpty() && !result.reason.isEmpty()) {
        std::fprintf(stderr, "opcua-scan: %s\n", result.reason.toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
