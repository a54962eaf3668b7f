#pragma once

#include "common/Conversions.h"
#include "snmp/SNMP_Tables.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>

// The two memory banks of the device as the tool writes them: every offset, size and
// packing rule. Neither bank carries a header; a byte means what its offset says.
namespace Image_Layout {

// Every bank is built in a buffer of this size, so no bank may be larger.
inline constexpr int Bank_Buffer_Size = 0x20000;

inline constexpr uint32_t Bank1_Device_Address = 0x07000;
inline constexpr uint32_t Bank2_Device_Address = 0xA0000;

// Bank 2: the SNMP read table, the SNMP write table, then the OPC UA section. A table
// holds a record for every row the SNMP access editor has.
inline constexpr int Table_Records = SNMP_Tables::Rows;
inline constexpr int Access_Record_Size = 48;
inline constexpr int Table_Size = Table_Records * Access_Record_Size;
inline constexpr uint32_t Read_Table_Address = Bank2_Device_Address;
inline constexpr uint32_t Write_Table_Address = Bank2_Device_Address + Table_Size;
inline constexpr int OPC_UA_Section_Offset = 2 * Table_Size;
inline constexpr uint32_t OPC_UA_Section_Address = Bank2_Device_Address + OPC_UA_Section_Offset;
inline constexpr int OPC_UA_Section_Limit = Bank_Buffer_Size - OPC_UA_Section_Offset;

inline constexpr int Header_Size = 16;
inline constexpr int Server_Entry_Size = 40;
inline constexpr int Variable_Entry_Size = 32;

// Offsets in bank 1, the parameter bank.
namespace Bank1 {
inline constexpr int Size = 2048;
inline constexpr int SNMP_Agent_IP = 0x028;
inline constexpr int SNMP_Agent_Mask = 0x02C;
inline constexpr int SNMP_Agent_Gateway = 0x030;
inline constexpr int SNMP_Agent_Name_Of_Station = 0x050;
inline constexpr int OPC_UA_Client_IP = 0x184;
inline constexpr int OPC_UA_Client_Mask = 0x188;
inline constexpr int OPC_UA_Client_Gateway = 0x18C;
inline constexpr int DNS_Server = 0x58C;
inline constexpr int Read_Count = 0x59C;
inline constexpr int Write_Count = 0x5A0;
inline constexpr int Read_Table_Pointer = 0x5A4;
inline constexpr int Write_Table_Pointer = 0x5A8;
inline constexpr int SNMP_Flags = 0x5AC;
inline constexpr int V3_User = 0x5B0;
inline constexpr int V3_Auth_Pass_Phrase = 0x5C4;
inline constexpr int V3_Privacy_Pass_Phrase = 0x5D4;
inline constexpr int OPC_UA_Section_Pointer = 0x624;
inline constexpr int SNMP_Agent_Contact = 0x740;
inline constexpr int SNMP_Agent_Location = 0x750;
inline constexpr int Check_Sum = 0x7FC;

inline constexpr int Name_Width = 16;
inline constexpr int User_Width = 20;
inline constexpr int Pass_Phrase_Width = 16;

// SNMP agent flags.
inline constexpr uint32_t Version1 = 0x001;
inline constexpr uint32_t Version2 = 0x002;
inline constexpr uint32_t Version3 = 0x004;
inline constexpr uint32_t Authentication = 0x010;
inline constexpr uint32_t Privacy = 0x020;
inline constexpr uint32_t Auth_MD5 = 0x040;
inline constexpr uint32_t Auth_SHA = 0x080;
inline constexpr uint32_t Privacy_DES = 0x100;
inline constexpr uint32_t Privacy_AES = 0x200;

// 2048 zero bytes with the values that are the same in every image this tool writes.
QByteArray Reset();
// The sum of the bytes before the check sum, each 0 to 255.
uint32_t Check_Sum_Of(const QByteArray &bank1);
// Stores the check sum; every other byte must be final.
void Seal(QByteArray &bank1);
// True for a bank 1 of the right size whose stored check sum matches its bytes.
bool Has_Valid_Check_Sum(const QByteArray &bank1);
} // namespace Bank1

// A text takes one byte per character, the low 8 bits of its code; characters beyond
// U+FFFF count once. This is its length in the image.
qint64 Text_Length(QStringView text);

// Little-endian numbers and fixed-width texts at an offset of a buffer. A text is
// padded with zero bytes and cut to `width` characters.
void Put_U8(QByteArray &buffer, int offset, uint32_t value);
void Put_U16(QByteArray &buffer, int offset, uint32_t value);
void Put_U32(QByteArray &buffer, int offset, uint32_t value);
void Put_Text(QByteArray &buffer, int offset, int width, const QString &text);
void Put_Address(QByteArray &buffer, int offset, const std::array<uint8_t, 4> &address);
uint32_t Get_U32(const QByteArray &buffer, int offset);

// Entry flags of an access record.
inline constexpr uint8_t On_Change_Flag = 0x01;
inline constexpr uint8_t On_Command_Flag = 0x02;
inline constexpr uint8_t On_Timer_Flag = 0x04;
inline constexpr uint8_t Int_Flag = 0x08;

// One entry of the SNMP read or write table.
struct Access_Record
{
    uint16_t position = 0;
    uint16_t start_bit = 0;
    uint16_t length_bits = 0;
    uint8_t conversion = 0;
    uint8_t flags = 0;
    uint32_t time = 0;
    QString community_name;
    QString description;
    uint32_t ip_address = 0; // a.b.c.d as a * 2^24 + b * 2^16 + c * 2^8 + d

    void Pack(QByteArray &buffer, int offset) const;
};

// A table always takes all 256 records; those past `records` are zero.
void Pack_Table(QByteArray &buffer, int offset, const QList<Access_Record> &records);

// One variable entry: the variable with its text fields replaced by pointers.
struct TOPC_UA_Var
{
    uint16_t namespaceIndex = 0;
    uint16_t identifierType = 0; // 0 numeric, 3 string, 4 GUID, 5 byte string
    uint32_t numeric = 0;
    QString Astring;
    uint32_t Astring_add = 0;
    Conversions::Guid Guid;
    QString byteString;
    uint32_t byteString_add = 0;
    uint32_t position = 0;
    uint32_t time = 0;
    uint8_t Atype = 0;
    uint8_t is_read = 0;
    uint8_t options = 0;
    uint8_t spare = 0;
};

inline constexpr int Server_Text_Count = 5;

// One enabled server and its enabled variables, read ones first.
struct TOPC_UA_Server_Entry
{
    // server address, user name, password, certificate, private key
    std::array<QString, Server_Text_Count> texts;
    std::array<uint32_t, Server_Text_Count> text_adds{};
    uint32_t user_pass_auth_flag = 0;
    uint32_t security_type = 0;
    uint32_t security_policy = 0;
    QList<TOPC_UA_Var> requests;
    uint32_t requests_add = 0;

    uint32_t num_requests() const { return uint32_t(requests.size()); }
};

// The OPC UA section: header, server entries, variable entries, string area.
struct TOPC_UA_Main
{
    uint32_t ntp_poll = 0;
    QString ntp_address;
    uint32_t ntp_address_add = 0;
    uint32_t opcua_server_add = 0;
    QList<TOPC_UA_Server_Entry> opcua_server;

    uint32_t server_number() const { return uint32_t(opcua_server.size()); }
    // Bytes the section takes; counted wide, so a huge configuration cannot wrap it.
    qint64 Size() const;
    // Places every entry and text from `base`, the device address of the section.
    void Assign_Addresses(uint32_t base);
    // The section's bytes; the addresses must be assigned.
    QByteArray Pack() const;
};

} // namespace Image_Layout
