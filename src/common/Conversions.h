#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>

// Option tables of the project files and the conversions between their texts and
// the codes the configuration image carries. Every conversion has a fallback, so
// none of them fails.
namespace Conversions {

// An integer text: leading blanks, an optional sign, then decimal digits or
// hexadecimal digits after "0x", "0X", "x", "X" or "$"; nothing after the digits.
// Hexadecimal holds at most 8 significant digits and is a 32-bit pattern.
std::optional<int32_t> Integer_Text(const QString &text);
int32_t Str_To_Int(const QString &text, int32_t fallback);

// Whether the text upper-cased is `upper`, without a copy when the text is plain ASCII:
// rows ask it thousands of times.
bool Upper_Is(QStringView text, QLatin1StringView upper);

int Get_SNMP_Security_Level(const QString &text);
int Get_SNMP_Auth_Mode(const QString &text);
int Get_SNMP_Privacy_Mode(const QString &text);

const QStringList &SNMP_Security_Levels();
const QStringList &SNMP_Auth_Modes();
const QStringList &SNMP_Privacy_Modes();

QString OPC_UA_Auth_To_Str(int code);
int Str_To_OPC_UA_Auth(const QString &text);
QString OPC_UA_Mode_To_Str(int code);
int Str_To_OPC_UA_Mode(const QString &text);
QString OPC_UA_Policy_To_Str(int code);
int Str_To_OPC_UA_Policy(const QString &text);

const QStringList &OPC_UA_Auths();
const QStringList &OPC_UA_Modes();
const QStringList &OPC_UA_Policies();

QString Node_Type_To_Str(int code);
int Str_To_Node_Type(const QString &text);
const QStringList &Node_Types(); // display texts in code order

QString Var_Type_To_Str(int code);
int Str_To_Var_Type(const QString &text);
const QStringList &Var_Types(); // the fifteen data types in code order
// The code of a data type text, letter case ignored; nothing for another text.
std::optional<int> Var_Type_Code(const QString &text);

struct Guid
{
    uint32_t data1 = 0;
    uint16_t data2 = 0;
    uint16_t data3 = 0;
    std::array<uint8_t, 8> data4{};
    bool operator==(const Guid &) const = default;
};

// A node identifier as the discovery library describes it.
struct Discovered_Node_Id
{
    uint16_t identifierType = 0;
    uint32_t numeric = 0;
    QByteArray stringname;
    Guid guid;
    QByteArray byteString;
};

// Types 3 and 5 take their 8-bit text up to its first zero byte.
QString Node_ID_To_Str(const Discovered_Node_Id &node);

// XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX in upper-case hexadecimal.
QString Guid_To_Str(const Guid &guid);

// The GUID at its fixed character positions; a text shorter than 36 characters
// gives all zero and false. Pieces that are not hexadecimal give 0.
bool Str_To_Guid(const QString &text, Guid &guid);

// The four parts of a dotted quad, and whether each reads as 0 to 255. A missing
// dot stops the split: the parts not reached keep what they held.
bool Split_IP_Address(const QString &text, QStringList &parts);

// The four bytes of an address; false means at least one part was bad (stored
// as 0). An empty text leaves the bytes untouched and gives false.
bool IP_Str_To_Bytes(const QString &text, std::array<uint8_t, 4> &bytes);

} // namespace Conversions
