// The discovery library OPC_UA_Search: browses the OPC UA server the configurator
// names and hands over its variables through the C interface of OPC_UA_Search.h.
// Texts cross the interface in Windows-1252, as the configurator keeps them; the
// server speaks UTF-8.
#define OPC_UA_SEARCH_LIBRARY
#include "opcua/OPC_UA_Search.h"
#include "opcua/OPC_UA_Search_Entries.h"

#include "Ua_Scan.h"
#include "language/Ansi_Code_Page.h"

#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

using Entry = OPC_UA_Search_Entry;

// What the last scan found; the texts stay until the next scan.
OPC_UA_Search_Entries entries;

std::string Utf8_Of(const char *ansi)
{
    return Ansi_Code_Page::Decode(QByteArrayView(ansi ? ansi : "")).toStdString();
}

// A character without a Windows-1252 form becomes "?": fine for what is only shown.
std::string Ansi_Of(const std::string &utf8)
{
    return Ansi_Code_Page::Encode(QString::fromStdString(utf8)).toStdString();
}

// An identifier must come back exactly, or the device would ask for another node:
// nothing when Windows-1252 cannot carry it.
std::optional<std::string> Exact_Ansi_Of(const std::string &utf8)
{
    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    const QByteArray ansi = Ansi_Code_Page::Encode(text);
    if (ansi.contains('\0') || Ansi_Code_Page::Decode(ansi) != text ||
        text.toUtf8() != QByteArrayView(utf8.data(), static_cast<qsizetype>(utf8.size())))
        return std::nullopt;
    return ansi.toStdString();
}

// The policy codes of the server record, in their order.
const char *Policy_Uri(int32_t code)
{
    switch (code) {
    case 1:
        return "http://opcfoundation.org/UA/SecurityPolicy#Basic128Rsa15";
    case 2:
        return "http://opcfoundation.org/UA/SecurityPolicy#Basic256";
    case 3:
        return "http://opcfoundation.org/UA/SecurityPolicy#Basic256Sha256";
    case 4:
        return "http://opcfoundation.org/UA/SecurityPolicy#Aes128_Sha256_RsaOaep";
    default:
        return "http://opcfoundation.org/UA/SecurityPolicy#Aes256_Sha256_RsaPss";
    }
}

Ua::Scan_Settings Settings_Of(const opcua_server_to_discover &server)
{
    Ua::Scan_Settings settings;
    Ua::Client_Settings &client = settings.client;
    client.address = Utf8_Of(server.server_address);
    switch (server.user_pass_auth_flag) {
    case 0:
        client.identity = Ua::Identity::Anonymous;
        break;
    case 1:
        client.identity = Ua::Identity::User_Name;
        client.user_name = Utf8_Of(server.username);
        client.password = Utf8_Of(server.password);
        break;
    default:
        client.identity = Ua::Identity::Certificate;
        client.user_certificate = server.cert ? server.cert : "";
        client.user_private_key = server.priv_key ? server.priv_key : "";
        break;
    }
    switch (server.security_type) {
    case 0:
        // No security has no policy, whatever the record's policy says.
        client.mode = Ua::Security_Mode::None;
        client.policy_uri = Ua::None_Policy_Uri;
        break;
    case 1:
        client.mode = Ua::Security_Mode::Sign;
        client.policy_uri = Policy_Uri(server.security_policy);
        break;
    default:
        client.mode = Ua::Security_Mode::Sign_And_Encrypt;
        client.policy_uri = Policy_Uri(server.security_policy);
        break;
    }
    return settings;
}

// The entry of a variable, or nothing when the interface cannot carry its identifier.
std::optional<Entry> Entry_Of(const Ua::Found_Variable &variable)
{
    Entry entry;
    opcua_structure &record = entry.record;
    record.nameSpaceIndex = variable.node.namespace_index;
    record.identifierType = static_cast<uint16_t>(variable.node.kind);
    switch (variable.node.kind) {
    case Ua::Id_Kind::Numeric:
        record.numeric = variable.node.numeric;
        break;
    case Ua::Id_Kind::String: {
        std::optional<std::string> identifier = Exact_Ansi_Of(variable.node.text);
        if (!identifier)
            return std::nullopt;
        entry.identifier = std::move(*identifier);
        break;
    }
    case Ua::Id_Kind::Guid:
        record.guide1 = variable.node.guid.data1;
        record.guide2 = variable.node.guid.data2;
        record.guide3 = variable.node.guid.data3;
        std::memcpy(record.guide4, variable.node.guid.data4.data(), 8);
        break;
    case Ua::Id_Kind::Byte_String:
        // The bytes themselves, each read as a Windows-1252 character, which gives
        // every byte back unchanged; only a zero byte cannot be carried.
        if (variable.node.text.find('\0') != std::string::npos)
            return std::nullopt;
        entry.identifier = variable.node.text;
        break;
    }
    entry.display_name = Ansi_Of(variable.display_name);
    record.dataType = variable.data_type;
    record.accessLevel = variable.access_level;
    return entry;
}

std::string Count_Text(size_t count, const char *one, const char *many)
{
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

} // namespace

extern "C" {

int32_t OPC_UA_SEARCH_CALL opcua_client_begin(opcua_server_to_discover server)
{
    entries.Clear();
    try {
        const Ua::Scan_Result result = Ua::Scan_Server(Settings_Of(server));
        size_t not_carried = 0;
        for (const Ua::Found_Variable &variable : result.variables) {
            if (std::optional<Entry> entry = Entry_Of(variable))
                entries.Add(std::move(*entry));
            else
                ++not_carried;
        }
        if (entries.Size() > static_cast<size_t>(INT32_MAX))
            return entries.Fail("the server has more variables than a scan can list");
        if (entries.Size() == 0) {
            std::string reason =
                "the server offers " +
                Count_Text(result.variables.size() + result.left_out, "variable", "variables") +
                " below its Objects folder";
            if (result.left_out > 0)
                reason += "; " + Count_Text(result.left_out, "has", "have") +
                          " a data type without a code in the configurator";
            if (not_carried > 0)
                reason += "; " + Count_Text(not_carried, "has", "have") +
                          " an identifier that a Windows-1252 text cannot carry";
            return entries.Fail(reason);
        }
    } catch (const std::exception &failure) {
        return entries.Fail(Ansi_Of(failure.what()));
    } catch (...) {
        return entries.Fail("the scan failed for an unknown reason");
    }
    return entries.Publish();
}

int32_t OPC_UA_SEARCH_CALL opcua_return_variable(opcua_structure *record, int32_t index)
{
    return entries.Return_Variable(record, index);
}

const char *OPC_UA_SEARCH_CALL opcua_last_error(void)
{
    return entries.Last_Error();
}

} // extern "C"
