/*
 * Converts between the texts that settings and device tables use and their numbers: integers in
 * decimal or hexadecimal, SNMP and OPC UA option names, node and variable types, GUIDs and IPv4
 * addresses. Most text-to-code lookups turn unknown text into a fixed code, and code-to-text
 * lookups turn an unknown code into a fixed text. Integer_Text is the one number parser, and
 * Str_To_Int, Str_To_Guid and both address parsers build on it.
 */
#include "Conversions.h"

#include "language/Ansi_Code_Page.h"

#include <algorithm>
#include <limits>

namespace Conversions {

namespace {

int Hex_Digit(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

// Leading zeros do not count toward the limit of eight digits, so "0000000FF" passes, while a
// ninth significant digit fails. The 32 bits come back as int32_t, so "FFFFFFFF" gives -1.
std::optional<int32_t> Hex_Digits(QStringView digits)
{
    if (digits.isEmpty())
        return std::nullopt;
    uint32_t value = 0;
    int significant = 0;
    for (QChar c : digits) {
        const int digit = Hex_Digit(c);
        if (digit < 0)
            return std::nullopt;
        if (significant > 0 || digit != 0)
            ++significant;
        if (significant > 8)
            return std::nullopt;
        value = (value << 4) | uint32_t(digit);
    }
    return int32_t(value);
}

// Stops once the value passes 2147483648, the largest magnitude a negative int32 needs; this also
// keeps a long string of digits from overflowing the int64.
std::optional<int64_t> Decimal_Digits(QStringView digits)
{
    if (digits.isEmpty())
        return std::nullopt;
    int64_t value = 0;
    for (QChar c : digits) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
        if (value > int64_t(std::numeric_limits<int32_t>::max()) + 1)
            return std::nullopt;
    }
    return value;
}

int Index_Or(const QStringList &texts, const QString &text, int fallback)
{
    const qsizetype index = texts.indexOf(text);
    return index < 0 ? fallback : int(index);
}

QString Text_Or(const QStringList &texts, int code, const QString &fallback)
{
    // A code that is negative or past the end gives the fallback.
    return code >= 0 && code < texts.size() ? texts.at(code) : fallback;
}

// The discovery library hands over zero-terminated texts in fixed-size buffers.
QString Zero_Terminated_Text(const QByteArray &bytes)
{
    const qsizetype end = bytes.indexOf('\0');
    // A buffer without a zero byte is taken whole.
    return Ansi_Code_Page::Decode(QByteArrayView(bytes).first(end < 0 ? bytes.size() : end));
}

QString Hex(uint32_t value, int digits)
{
    // For example, Hex(255, 4) gives "00FF"; a number with more digits than asked for is not cut.
    return QString::number(value, 16).toUpper().rightJustified(digits, u'0');
}

} // namespace

std::optional<int32_t> Integer_Text(const QString &text)
{
    // Accepts leading blanks and tabs, then one sign, then a hexadecimal prefix or decimal digits.
    // Any character after the digits, a blank included, fails. For example, " -0x10" gives -16,
    // "-2147483648" gives the smallest int32, and "2147483648" fails.
    QStringView rest(text);
    while (!rest.isEmpty() && (rest.front() == u' ' || rest.front() == u'\t'))
        rest = rest.mid(1);
    bool negative = false;
    if (!rest.isEmpty() && (rest.front() == u'-' || rest.front() == u'+')) {
        negative = rest.front() == u'-';
        rest = rest.mid(1);
    }
    for (const char *prefix : {"0x", "0X", "x", "X", "$"}) {
        if (rest.startsWith(QLatin1String(prefix))) {
            const std::optional<int32_t> pattern = Hex_Digits(rest.mid(qstrlen(prefix)));
            if (!pattern)
                return std::nullopt;
            // The negation wraps in unsigned arithmetic, so "-0x80000000" gives the smallest int32
            // and "-0xFFFFFFFF" gives 1.
            return negative ? int32_t(0u - uint32_t(*pattern)) : *pattern;
        }
    }
    const std::optional<int64_t> magnitude = Decimal_Digits(rest);
    if (!magnitude)
        return std::nullopt;
    const int64_t value = negative ? -*magnitude : *magnitude;
    // Only the positive side needs a check, because Decimal_Digits already capped the magnitude at
    // 2147483648, which is the most negative int32.
    if (value > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return int32_t(value);
}

int32_t Str_To_Int(const QString &text, int32_t fallback)
{
    return Integer_Text(text).value_or(fallback);
}

int Get_SNMP_Security_Level(const QString &text)
{
    // Any text other than the two named levels, the empty text included, gives 0. Letter case and
    // surrounding blanks do not matter.
    const QString trimmed = text.trimmed();
    if (Upper_Is(trimmed, QLatin1StringView("AUTHORITY NOPRIVACY")))
        return 1;
    if (Upper_Is(trimmed, QLatin1StringView("AUTHORITY PRIVACY")))
        return 2;
    return 0;
}

int Get_SNMP_Auth_Mode(const QString &text)
{
    // Any text but "SHA" gives 0, as any text but "AES" does for the privacy mode.
    return Upper_Is(text.trimmed(), QLatin1StringView("SHA")) ? 1 : 0;
}

int Get_SNMP_Privacy_Mode(const QString &text)
{
    return Upper_Is(text.trimmed(), QLatin1StringView("AES")) ? 1 : 0;
}

const QStringList &SNMP_Security_Levels()
{
    static const QStringList texts{"NoAuthority NoPrivacy", "Authority NoPrivacy",
                                   "Authority Privacy"};
    return texts;
}

const QStringList &SNMP_Auth_Modes()
{
    static const QStringList texts{"MD5", "SHA"};
    return texts;
}

const QStringList &SNMP_Privacy_Modes()
{
    static const QStringList texts{"DES", "AES"};
    return texts;
}

const QStringList &OPC_UA_Auths()
{
    static const QStringList texts{"Anonymous", "Username and Password", "Certificate"};
    return texts;
}

const QStringList &OPC_UA_Modes()
{
    static const QStringList texts{"None", "Sign", "Sign and Encrypt"};
    return texts;
}

const QStringList &OPC_UA_Policies()
{
    static const QStringList texts{"None",
                                   "Basic 128 RSA 15",
                                   "Basic 256",
                                   "Basic 256 SHA 256",
                                   "AES 128 SHA 256 RSA OAEP",
                                   "AES 256 SHA 256 RSA PSS"};
    return texts;
}

// In the three server tables the last entry is the fallback both ways.
QString OPC_UA_Auth_To_Str(int code)
{
    return Text_Or(OPC_UA_Auths(), code, OPC_UA_Auths().last());
}

int Str_To_OPC_UA_Auth(const QString &text)
{
    return Index_Or(OPC_UA_Auths(), text, 2);
}

QString OPC_UA_Mode_To_Str(int code)
{
    return Text_Or(OPC_UA_Modes(), code, OPC_UA_Modes().last());
}

int Str_To_OPC_UA_Mode(const QString &text)
{
    return Index_Or(OPC_UA_Modes(), text, 2);
}

QString OPC_UA_Policy_To_Str(int code)
{
    return Text_Or(OPC_UA_Policies(), code, OPC_UA_Policies().last());
}

int Str_To_OPC_UA_Policy(const QString &text)
{
    return Index_Or(OPC_UA_Policies(), text, 5);
}

const QStringList &Node_Types()
{
    static const QStringList texts{"Numeric", "String", "Guid", "ByteString"};
    return texts;
}

QString Node_Type_To_Str(int code)
{
    // Codes 0, 3, 4 and 5 map to the four entries in order. Codes 1 and 2, and any other code,
    // give an empty text.
    switch (code) {
    case 0:
        return Node_Types().at(0);
    case 3:
        return Node_Types().at(1);
    case 4:
        return Node_Types().at(2);
    case 5:
        return Node_Types().at(3);
    default:
        return {};
    }
}

bool Upper_Is(QStringView text, QLatin1StringView upper)
{
    // Compares against a pattern that is already upper-case ASCII. For ASCII text it folds only a
    // to z in place, with no new string, so "sha" matches "SHA".
    const bool ascii =
        std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
    // Upper-casing beyond ASCII can change the length or turn a letter into ASCII.
    if (!ascii)
        return text.toString().toUpper() == upper;
    if (text.size() != upper.size())
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char16_t c = text[i].unicode();
        if (c >= u'a' && c <= u'z')
            c -= u'a' - u'A';
        if (c != upper[i].unicode())
            return false;
    }
    return true;
}

int Str_To_Node_Type(const QString &text)
{
    // "Numeric" and any unknown text both give 0, the code that Node_Type_To_Str turns back into
    // "Numeric".
    if (Upper_Is(text, QLatin1StringView("STRING")))
        return 3;
    if (Upper_Is(text, QLatin1StringView("GUID")))
        return 4;
    if (Upper_Is(text, QLatin1StringView("BYTESTRING")))
        return 5;
    return 0;
}

const QStringList &Var_Types()
{
    static const QStringList texts{"Boolean", "Int8",   "UInt8",    "Int16",  "UInt16",
                                   "Int32",   "UInt32", "Int64",    "UInt64", "Float",
                                   "Double",  "String", "DateTime", "Guid",   "ByteString"};
    return texts;
}

QString Var_Type_To_Str(int code)
{
    return Text_Or(Var_Types(), code, QString());
}

std::optional<int> Var_Type_Code(const QString &text)
{
    // The match ignores case, so "int16" gives 3. Unlike Str_To_Var_Type, an unknown text gives
    // nullopt rather than Int8.
    for (int code = 0; code < Var_Types().size(); ++code) {
        if (Var_Types().at(code).compare(text, Qt::CaseInsensitive) == 0)
            return code;
    }
    return std::nullopt;
}

int Str_To_Var_Type(const QString &text)
{
    return Var_Type_Code(text).value_or(1); // Int8, as the device expects for an unknown type
}

QString Node_ID_To_Str(const Discovered_Node_Id &node)
{
    // Uses the same type codes as Node_Type_To_Str; an unknown type gives an empty text.
    switch (node.identifierType) {
    case 0:
        return QString::number(node.numeric);
    case 3:
        return Zero_Terminated_Text(node.stringname);
    case 4:
        return Guid_To_Str(node.guid);
    case 5:
        return Zero_Terminated_Text(node.byteString);
    default:
        return {};
    }
}

QString Guid_To_Str(const Guid &guid)
{
    // Writes the fields upper-case in 8-4-4-4-12 groups. The first two bytes of data4 form the
    // fourth group and its last six form the fifth.
    QString bytes_2_to_7;
    for (int i = 2; i < 8; ++i)
        bytes_2_to_7 += Hex(guid.data4[i], 2);
    return Hex(guid.data1, 8) + u'-' + Hex(guid.data2, 4) + u'-' + Hex(guid.data3, 4) + u'-' +
           Hex(guid.data4[0], 2) + Hex(guid.data4[1], 2) + u'-' + bytes_2_to_7;
}

bool Str_To_Guid(const QString &text, Guid &guid)
{
    // guid is zeroed first, so a text shorter than 36 returns false with an all-zero guid. Each
    // field is read at its fixed position, so whatever stands at 9, 14, 19 and 24 is passed over.
    // A field that is not hexadecimal becomes 0 while the call still returns true.
    guid = Guid();
    if (text.size() < 36)
        return false;
    // Position counted from 1, as the text form is described.
    auto piece = [&text](int position, int length) {
        return uint32_t(Str_To_Int(QStringLiteral("0x") + text.mid(position - 1, length), 0));
    };
    guid.data1 = piece(1, 8);
    guid.data2 = uint16_t(piece(10, 4));
    guid.data3 = uint16_t(piece(15, 4));
    guid.data4[0] = uint8_t(piece(20, 2));
    guid.data4[1] = uint8_t(piece(22, 2));
    for (int i = 0; i < 6; ++i)
        guid.data4[2 + i] = uint8_t(piece(25 + 2 * i, 2));
    return true;
}

bool Split_IP_Address(const QString &text, QStringList &parts)
{
    // Splits at the first three dots and trims each part, filling parts even when it then returns
    // false. A part that does not parse counts as 1000 and so fails the range test. A fourth dot
    // stays in the last part, which then fails too. Str_To_Int also takes hexadecimal, so
    // "0xA.0.0.1" passes.
    if (parts.size() < 4)
        parts.resize(4);
    QString rest = text.trimmed();
    for (int i = 0; i < 3; ++i) {
        const qsizetype dot = rest.indexOf(u'.');
        if (dot < 0)
            return false;
        parts[i] = rest.left(dot).trimmed();
        rest = rest.mid(dot + 1);
    }
    parts[3] = rest.trimmed();
    for (const QString &part : parts) {
        const int32_t value = Str_To_Int(part, 1000);
        if (value < 0 || value > 255)
            return false;
    }
    return true;
}

bool IP_Str_To_Bytes(const QString &text, std::array<uint8_t, 4> &bytes)
{
    if (text.isEmpty())
        return false;
    // Every byte is written: a bad part becomes 0 and only makes the result false. For example,
    // "1.2" gives the bytes 1, 0, 0 and 2 and false, because parts 1 and 2 find no dot while the
    // last part takes the rest, "2". Blanks are allowed only before a number, since Integer_Text
    // skips those alone.
    bool all_good = true;
    QString rest = text;
    for (int i = 0; i < 4; ++i) {
        const qsizetype dot = rest.indexOf(u'.');
        // Without a dot, the text before it is empty, and so the part is bad.
        const QString part = i == 3 ? rest : dot >= 0 ? rest.left(dot) : QString();
        const int32_t value = Str_To_Int(part, -1);
        const bool good = value >= 0 && value <= 255;
        bytes[i] = good ? uint8_t(value) : 0;
        all_good = all_good && good;
        rest = dot >= 0 ? rest.mid(dot + 1) : rest;
    }
    return all_good;
}

} // namespace Conversions
