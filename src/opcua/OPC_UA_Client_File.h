#pragma once

#include "TOPC_UA_Server.h"

#include <QList>
#include <QString>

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
