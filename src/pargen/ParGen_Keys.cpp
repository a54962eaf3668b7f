/*
 * Holds the fixed table of ParGen.xml keys and answers lookups into it. It returns the table by
 * position and a key's element name, and, for the three option keys, their item list and the
 * conversion from text to item index. Positions in the table are the values of ParGen_Keys::Index,
 * so the table and the enum must keep the same order.
 */
#include "ParGen_Keys.h"

#include "common/Conversions.h"

#include <array>

namespace ParGen_Keys {

namespace {

using enum Form;

// Each row gives the element name, the form, the text the dialog starts with, and the text the
// image compiler uses when the key is missing. The two defaults can differ: OPC_UA_Client_IP4 has
// 5 against 10, and NTP_Server_URL has the pool name against empty. Option rows hold a display
// text as their dialog default.
constexpr std::array<Key, Count> Table{{
    {"OPC_UA_Client_IP1", Byte, "192", "192"},
    {"OPC_UA_Client_IP2", Byte, "168", "168"},
    {"OPC_UA_Client_IP3", Byte, "0", "0"},
    {"OPC_UA_Client_IP4", Byte, "5", "10"},
    {"OPC_UA_Client_SM1", Byte, "255", "255"},
    {"OPC_UA_Client_SM2", Byte, "255", "255"},
    {"OPC_UA_Client_SM3", Byte, "255", "255"},
    {"OPC_UA_Client_SM4", Byte, "0", "255"},
    {"OPC_UA_Client_GAT1", Byte, "192", "192"},
    {"OPC_UA_Client_GAT2", Byte, "168", "168"},
    {"OPC_UA_Client_GAT3", Byte, "0", "0"},
    {"OPC_UA_Client_GAT4", Byte, "1", "1"},
    {"OPC_UA_Client_EN_GAT", Flag, "0", "0"},
    {"OPC_UA_Client_DNS1", Byte, "8", "8"},
    {"OPC_UA_Client_DNS2", Byte, "8", "8"},
    {"OPC_UA_Client_DNS3", Byte, "8", "8"},
    {"OPC_UA_Client_DNS4", Byte, "8", "8"},
    {"OPC_UA_Client_EN_DNS", Flag, "0", "0"},
    {"NTP_Server_URL", Text, Default_NTP_Server, ""},
    {"NTP_Poll_Time", Number, "1000", "1000"},
    {"SNMP_Agent_IP1", Byte, "192", "192"},
    {"SNMP_Agent_IP2", Byte, "168", "168"},
    {"SNMP_Agent_IP3", Byte, "0", "0"},
    {"SNMP_Agent_IP4", Byte, "5", "5"},
    {"SNMP_Agent_SM1", Byte, "255", "255"},
    {"SNMP_Agent_SM2", Byte, "255", "255"},
    {"SNMP_Agent_SM3", Byte, "255", "255"},
    {"SNMP_Agent_SM4", Byte, "0", "0"},
    {"SNMP_Agent_GAT1", Byte, "192", "192"},
    {"SNMP_Agent_GAT2", Byte, "168", "168"},
    {"SNMP_Agent_GAT3", Byte, "0", "0"},
    {"SNMP_Agent_GAT4", Byte, "1", "1"},
    {"SNMP_Agent_EN_GAT", Flag, "0", "0"},
    {"SNMP_Agent_Name_of_Station", Text, "devicename1", "devicename1"},
    {"SNMP_Agent_Contact", Text, "", ""},
    {"SNMP_Agent_Location", Text, "", ""},
    {"SNMP_Agent_VERSION1", Flag, "0", "0"},
    {"SNMP_Agent_VERSION2", Flag, "0", "0"},
    {"SNMP_Agent_VERSION3", Flag, "0", "0"},
    {"SNMP_Agent_VER3_USER", Text, "", ""},
    {"SNMP_Agent_VER3_SECURITY_LEVEL", Option, "NoAuthority NoPrivacy", "0"},
    {"SNMP_Agent_VER3_AUTHORITY", Text, "", ""},
    {"SNMP_Agent_VER3_AUTHORITY_MODE", Option, "MD5", "0"},
    {"SNMP_Agent_VER3_PRIVACY", Text, "", ""},
    {"SNMP_Agent_VER3_PRIVACY_MODE", Option, "DES", "0"},
}};

} // namespace

std::span<const Key> Keys()
{
    return Table;
}

QString Element(int index)
{
    // at() throws std::out_of_range for an index outside 0..Count-1 instead of reading past the
    // table.
    return QLatin1String(Table.at(index).element);
}

const QStringList &Options_Of(int index)
{
    switch (index) {
    case SNMP_Agent_VER3_SECURITY_LEVEL:
        return Conversions::SNMP_Security_Levels();
    case SNMP_Agent_VER3_AUTHORITY_MODE:
        return Conversions::SNMP_Auth_Modes();
    case SNMP_Agent_VER3_PRIVACY_MODE:
        return Conversions::SNMP_Privacy_Modes();
    default: {
        // A function-local static empty list keeps the returned reference valid for keys that have
        // no options.
        static const QStringList none;
        return none;
    }
    }
}

int Option_Index(int index, const QString &text)
{
    switch (index) {
    case SNMP_Agent_VER3_SECURITY_LEVEL:
        return Conversions::Get_SNMP_Security_Level(text);
    case SNMP_Agent_VER3_AUTHORITY_MODE:
        return Conversions::Get_SNMP_Auth_Mode(text);
    case SNMP_Agent_VER3_PRIVACY_MODE:
        return Conversions::Get_SNMP_Privacy_Mode(text);
    default:
        // Keys without an option table select item 0.
        return 0;
    }
}

} // namespace ParGen_Keys
