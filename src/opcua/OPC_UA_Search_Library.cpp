/*
 * Wraps the discovery library loaded at run time. Load resolves its entry points once, and Scan
 * encodes the server's texts, starts the browse, then copies each returned record into Qt types so
 * nothing keeps pointing into the library's storage. Scan calls through begin_ and
 * return_variable_ without checking them, so it needs a successful Load first. A count above
 * Most_Variables is reported instead of taken, and a count of zero or less asks the library for
 * its reason when it offers opcua_last_error.
 */
#include "OPC_UA_Search_Library.h"

#include "OPC_UA_Search.h"
#include "language/Ansi_Code_Page.h"

#include <cstring>

namespace {

// The text behind a pointer the library returned; a null pointer gives nothing.
QByteArray Copy_Text(const char *text)
{
    return text ? QByteArray(text) : QByteArray();
}

// Every field is copied, whatever the identifier type; a text the library left null comes out
// empty, and each text ends at its first zero byte.
Discovered_Variable Copy_Record(const opcua_structure &record)
{
    Discovered_Variable variable;
    variable.nameSpaceIndex = record.nameSpaceIndex;
    variable.node.identifierType = record.identifierType;
    variable.node.numeric = record.numeric;
    variable.node.stringname = Copy_Text(record.stringname);
    variable.node.guid.data1 = record.guide1;
    variable.node.guid.data2 = record.guide2;
    variable.node.guid.data3 = record.guide3;
    std::memcpy(variable.node.guid.data4.data(), record.guide4, 8);
    variable.node.byteString = Copy_Text(record.byteString);
    variable.displayName = Copy_Text(record.displayName);
    variable.dataType = record.dataType;
    variable.accessLevel = record.accessLevel;
    return variable;
}

} // namespace

OPC_UA_Search_Library::OPC_UA_Search_Library(const QString &path) : library_(path) {}

bool OPC_UA_Search_Library::Load(QString *error)
{
    // A resolved begin_ means an earlier Load succeeded, so later calls do nothing more.
    if (begin_)
        return true;
    if (!library_.load()) {
        *error = library_.errorString();
        return false;
    }
    begin_ = reinterpret_cast<void *>(library_.resolve("opcua_client_begin"));
    return_variable_ = reinterpret_cast<void *>(library_.resolve("opcua_return_variable"));
    // opcua_last_error is optional; without it Scan leaves the reason empty.
    last_error_ = reinterpret_cast<void *>(library_.resolve("opcua_last_error"));
    if (!begin_ || !return_variable_) {
        *error = QStringLiteral("%1 does not offer opcua_client_begin and opcua_return_variable")
                     .arg(library_.fileName());
        // Clearing begin_ and unloading lets a later Load start over instead of taking the
        // half-resolved library as loaded.
        begin_ = nullptr;
        library_.unload();
        return false;
    }
    return true;
}

Scan_Result OPC_UA_Search_Library::Scan(const Server_To_Discover &server)
{
    // The texts stay alive for the whole call, as the library expects.
    const QByteArray address = Ansi_Code_Page::Encode(server.server_address);
    const QByteArray user = Ansi_Code_Page::Encode(server.user);
    const QByteArray password = Ansi_Code_Page::Encode(server.password);
    const QByteArray certificate = Ansi_Code_Page::Encode(server.certificate);
    const QByteArray private_key = Ansi_Code_Page::Encode(server.private_key);
    // Zero-initialised, so any field not set below reaches the library as zero.
    opcua_server_to_discover record{};
    record.server_address = address.constData();
    record.user_pass_auth_flag = server.authorization;
    record.username = user.constData();
    record.password = password.constData();
    record.cert = certificate.constData();
    record.priv_key = private_key.constData();
    record.security_type = server.security_type;
    record.security_policy = server.security_policy;

    Scan_Result result;
    const auto begin = reinterpret_cast<opcua_client_begin_function>(begin_);
    const auto return_variable = reinterpret_cast<opcua_return_variable_function>(return_variable_);
    const int32_t count = begin(record);
    // For example, a count of 100001 is refused with no variables, while 100000 is taken.
    if (count > Most_Variables) {
        result.refused_count = count;
        return result;
    }
    // A negative count reserves nothing and skips the loop, just like zero.
    result.variables.reserve(count > 0 ? count : 0);
    for (int32_t index = 0; index < count; ++index) {
        opcua_structure found{};
        return_variable(&found, index);
        result.variables.append(Copy_Record(found));
    }
    if (count <= 0 && last_error_) {
        const char *reason = reinterpret_cast<opcua_last_error_function>(last_error_)();
        result.reason = Ansi_Code_Page::Decode(Copy_Text(reason));
    }
    return result;
}
