#pragma once

#include "TOPC_UA_Server.h"

#include <QList>
#include <QString>

// The element and attribute names of OPC_UA_Client.xml, for every reader and writer of it.
namespace OPC_UA_Client_Names {
inline const QString Root = QStringLiteral("OPC_UA_Client");
inline const QString Server_List = QStringLiteral("OPC_UA_Server_List");
inline const QString Server = QStringLiteral("OPC_UA_Server");
inline const QString Variables = QStringLiteral("OPC_UA_Variables");
inline const QString Read_Var = QStringLiteral("OPC_UA_Read_Var");
inline const QString Write_Var = QStringLiteral("OPC_UA_Write_Var");
inline const QString Variable = QStringLiteral("Variable");

inline const QString Enable = QStringLiteral("Enable");
inline const QString ServerAddress = QStringLiteral("ServerAddress");
inline const QString Authorization = QStringLiteral("Authorization");
inline const QString UserName = QStringLiteral("UserName");
inline const QString Password = QStringLiteral("Password");
inline const QString Certificate = QStringLiteral("Certificate");
inline const QString PrivateKey = QStringLiteral("PrivateKey");
inline const QString SecurityType = QStringLiteral("SecurityType");
inline const QString SecurityPolicy = QStringLiteral("SecurityPolicy");
inline const QString Mnemonic = QStringLiteral("Mnemonic");

inline const QString DisplayName = QStringLiteral("DisplayName");
inline const QString NodeType = QStringLiteral("NodeType");
inline const QString NodeID = QStringLiteral("NodeID");
inline const QString VarType = QStringLiteral("VarType");
inline const QString NameSpaceIndex = QStringLiteral("NameSpaceIndex");
inline const QString OnChange = QStringLiteral("OnChange");
inline const QString OnCMD = QStringLiteral("OnCMD");
inline const QString OnTimer = QStringLiteral("OnTimer");
inline const QString Time = QStringLiteral("Time");
inline const QString Position = QStringLiteral("Position");
} // namespace OPC_UA_Client_Names

// OPC_UA_Client.xml: the OPC UA servers of a configuration with the variables the
// device reads from and writes to each.
namespace OPC_UA_Client_File {

// Reads every server; false with a reason naming the element when the file cannot
// be read, lacks a required element or attribute, or holds a namespace index that
// is not an integer. Then `servers` is untouched.
bool Load(const QString &path, QList<TOPC_UA_Server> &servers, QString *error);

// The whole file, replacing any earlier one; on failure the old file stays.
bool Save(const QString &path, const QList<TOPC_UA_Server> &servers, QString *error);

} // namespace OPC_UA_Client_File
