#pragma once

#include <QString>
#include <QStringList>

#include <span>

// The 45 keys of ParGen.xml in file order, with what the dialog shows and what the
// image compiler uses when a key is missing. Both readers take the keys from here.
namespace ParGen_Keys {

enum class Form
{
    Byte,   // one number of an IPv4 address
    Number, // a decimal text
    Flag,   // "1" set, anything else clear
    Text,
    Option, // the display text of an option table
};

struct Key
{
    const char *element;
    Form form;
    const char *dialog_default;
    const char *compiler_fallback;
};

// Keys by position in the file, for the code that names one.
enum Index
{
    OPC_UA_Client_IP1,
    OPC_UA_Client_IP2,
    OPC_UA_Client_IP3,
    OPC_UA_Client_IP4,
    OPC_UA_Client_SM1,
    OPC_UA_Client_SM2,
    OPC_UA_Client_SM3,
    OPC_UA_Client_SM4,
    OPC_UA_Client_GAT1,
    OPC_UA_Client_GAT2,
    OPC_UA_Client_GAT3,
    OPC_UA_Client_GAT4,
    OPC_UA_Client_EN_GAT,
    OPC_UA_Client_DNS1,
    OPC_UA_Client_DNS2,
    OPC_UA_Client_DNS3,
    OPC_UA_Client_DNS4,
    OPC_UA_Client_EN_DNS,
    NTP_Server_URL,
    NTP_Poll_Time,
    SNMP_Agent_IP1,
    SNMP_Agent_IP2,
    SNMP_Agent_IP3,
    SNMP_Agent_IP4,
    SNMP_Agent_SM1,
    SNMP_Agent_SM2,
    SNMP_Agent_SM3,
    SNMP_Agent_SM4,
    SNMP_Agent_GAT1,
    SNMP_Agent_GAT2,
    SNMP_Agent_GAT3,
    SNMP_Agent_GAT4,
    SNMP_Agent_EN_GAT,
    SNMP_Agent_Name_of_Station,
    SNMP_Agent_Contact,
    SNMP_Agent_Location,
    SNMP_Agent_VERSION1,
    SNMP_Agent_VERSION2,
    SNMP_Agent_VERSION3,
    SNMP_Agent_VER3_USER,
    SNMP_Agent_VER3_SECURITY_LEVEL,
    SNMP_Agent_VER3_AUTHORITY,
    SNMP_Agent_VER3_AUTHORITY_MODE,
    SNMP_Agent_VER3_PRIVACY,
    SNMP_Agent_VER3_PRIVACY_MODE,
    Count
};

std::span<const Key> Keys();
QString Element(int index);

// The items of an option key's list.
const QStringList &Options_Of(int index);
// The item an option text selects, by the conversion of its table.
int Option_Index(int index, const QString &text);

// Keys that the BACnet device models keep in ParGen.xml beside the 45 above. This
// configuration's dialog neither shows nor writes them; the BACnet editor and the
// EDE file read them.
inline constexpr const char *BACnet_Desc_Chars_Limit = "BACnet_Desc_Chars_Limit";
inline constexpr const char *BACnet_DEV_IDE = "BACnet_DEV_IDE";
inline constexpr const char *BACnet_Ser_DEV_IDE = "BACnet_Ser_DEV_IDE";
inline constexpr const char *BACnet_Type = "BACnet_Type";

// A public NTP server pool.
inline constexpr const char *Default_NTP_Server = "pool.ntp.org";

// Keys that other device models keep in the same file; the dialog neither shows nor
// writes them.
inline constexpr const char *DMX_Num_Channels = "DMX_Num_Channels";

} // namespace ParGen_Keys
