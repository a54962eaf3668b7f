/*
 * Tests the Conversions namespace: integer parsing with hexadecimal prefixes, the SNMP and OPC UA
 * option texts and their codes, ASCII upper-case comparison, node identifier and GUID texts, and
 * IPv4 texts split into parts or bytes. Most cases pin down the edges, such as which fallback an
 * unknown text gets and what an output holds after a failed parse.
 */
#include "common/Conversions.h"

#include <gtest/gtest.h>

namespace {

using namespace Conversions;

TEST(Conversions, IntegerText)
{
    // Decimal takes leading blanks and a sign. 0x, x and $ start hexadecimal of up to 32 bits, so
    // $FFFFFFFF wraps to -1; extra leading zeros are fine, but a ninth significant digit is
    // refused. Trailing blanks or any stray character give nullopt.
    const QList<QPair<QString, std::optional<int32_t>>> cases{
        {"0", 0},
        {"  42", 42},
        {"+7", 7},
        {"-2147483648", std::numeric_limits<int32_t>::min()},
        {"2147483647", 2147483647},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"007", 7},
        {"0x1F", 31},
        {"0X1f", 31},
        {"x10", 16},
        {"X10", 16},
        {"$ff", 255},
        {"$FFFFFFFF", -1},
        {"0x000000000001", 1},
        {"0x123456789", std::nullopt},
        {"-$10", -16},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"12 ", std::nullopt},
        {"1a", std::nullopt},
        {"0x", std::nullopt},
        {"$g", std::nullopt},
        {"-", std::nullopt},
        {"1.5", std::nullopt},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(Integer_Text(text), expected) << '"' << text.toStdString() << '"';
    // Str_To_Int returns its second argument when the text does not parse.
    EXPECT_EQ(Str_To_Int("abc", -1), -1);
    EXPECT_EQ(Str_To_Int("12", -1), 12);
}

TEST(Conversions, SnmpOptionsIgnoreCaseAndBlanks)
{
    // Letter case and surrounding blanks do not matter; unrecognized text, the empty one included,
    // gives code 0.
    EXPECT_EQ(Get_SNMP_Security_Level(" authority privacy "), 2);
    EXPECT_EQ(Get_SNMP_Security_Level("Authority NoPrivacy"), 1);
    EXPECT_EQ(Get_SNMP_Security_Level("Authority"), 0);
    EXPECT_EQ(Get_SNMP_Security_Level(""), 0);
    EXPECT_EQ(Get_SNMP_Auth_Mode("sha"), 1);
    EXPECT_EQ(Get_SNMP_Auth_Mode("MD5"), 0);
    EXPECT_EQ(Get_SNMP_Privacy_Mode(" aes"), 1);
    EXPECT_EQ(Get_SNMP_Privacy_Mode("DES"), 0);
    EXPECT_EQ(Get_SNMP_Privacy_Mode("3DES"), 0);
}

TEST(Conversions, OpcUaServerOptionsCompareExactlyAndFallBackToTheLastEntry)
{
    // Here the comparison is exact. "anonymous" is unknown and falls to the last code, 2; a
    // trailing blank does the same for the mode, and stray text gives 5 for the policy. Codes
    // outside the table go to the last entry's text.
    EXPECT_EQ(Str_To_OPC_UA_Auth("Anonymous"), 0);
    EXPECT_EQ(Str_To_OPC_UA_Auth("anonymous"), 2);
    EXPECT_EQ(Str_To_OPC_UA_Auth("Username and Password"), 1);
    EXPECT_EQ(OPC_UA_Auth_To_Str(1), "Username and Password");
    EXPECT_EQ(OPC_UA_Auth_To_Str(-1), "Certificate");
    EXPECT_EQ(Str_To_OPC_UA_Mode("Sign"), 1);
    EXPECT_EQ(Str_To_OPC_UA_Mode("Sign "), 2);
    EXPECT_EQ(OPC_UA_Mode_To_Str(7), "Sign and Encrypt");
    EXPECT_EQ(Str_To_OPC_UA_Policy("AES 128 SHA 256 RSA OAEP"), 4);
    EXPECT_EQ(Str_To_OPC_UA_Policy("whatever"), 5);
    EXPECT_EQ(OPC_UA_Policy_To_Str(9), "AES 256 SHA 256 RSA PSS");
    // Every policy code survives a trip through its text.
    for (int code = 0; code <= 5; ++code)
        EXPECT_EQ(Str_To_OPC_UA_Policy(OPC_UA_Policy_To_Str(code)), code);
}

// Upper-casing as Qt does it, without a copy for ASCII: letters beyond ASCII keep
// Qt's rules, whichever way they change the text.
TEST(Conversions, UpperIsMatchesQtsUpperCase)
{
    const struct
    {
        QString text;
        const char *upper;
    } cases[] = {
        {"int", "INT"},
        {"Int", "INT"},
        {"INT", "INT"},
        {"in", "INT"},
        {"intt", "INT"},
        {"", ""},
        {"in_t", "IN_T"},
        {"{int}", "{INT}"},
        {QStringLiteral("\u0131nt"), "INT"},
        {QStringLiteral("\u017Ftring"), "STRING"},
        {QStringLiteral("stra\u00DFe"), "STRASSE"},
        {QStringLiteral("\u00E9t\u00E9"), "ETE"},
    };
    for (const auto &each : cases) {
        // The test requires only agreement with QString::toUpper, so Qt's result for ı, ſ, ß or é
        // decides each expectation.
        EXPECT_EQ(Upper_Is(each.text, QLatin1StringView(each.upper)),
                  each.text.toUpper() == QLatin1StringView(each.upper))
            << each.text.toStdString() << " " << each.upper;
    }
    // The dotless i upper-cases to an ASCII I, so this non-ASCII text still matches INT.
    EXPECT_TRUE(Upper_Is(QStringLiteral("\u0131nt"), QLatin1StringView("INT")));
    EXPECT_FALSE(Upper_Is(u"in", QLatin1StringView("INT")));
}

TEST(Conversions, NodeAndVariableTypes)
{
    // Lower-case "guid" reads as 4, but a leading blank is not trimmed and gives 0.
    EXPECT_EQ(Str_To_Node_Type("guid"), 4);
    EXPECT_EQ(Str_To_Node_Type(" GUID"), 0);
    EXPECT_EQ(Str_To_Node_Type("ByteString"), 5);
    EXPECT_EQ(Str_To_Node_Type("String"), 3);
    // Codes with no text, such as 1 here and 15 for variables, give an empty string.
    EXPECT_EQ(Node_Type_To_Str(1), "");
    EXPECT_EQ(Node_Type_To_Str(3), "String");
    EXPECT_EQ(Str_To_Var_Type("Bool"), 1);
    EXPECT_EQ(Str_To_Var_Type("double"), 10);
    EXPECT_EQ(Str_To_Var_Type("BOOLEAN"), 0);
    EXPECT_EQ(Var_Type_To_Str(15), "");
    EXPECT_EQ(Var_Type_To_Str(14), "ByteString");
    for (int code = 0; code < 15; ++code)
        EXPECT_EQ(Str_To_Var_Type(Var_Type_To_Str(code)), code);
}

TEST(Conversions, NodeIdentifiers)
{
    Discovered_Node_Id node;
    node.identifierType = 0;
    // The largest unsigned 32-bit value prints without a sign.
    node.numeric = 4294967295u;
    EXPECT_EQ(Node_ID_To_Str(node), "4294967295");
    // The library's texts are zero-terminated 8-bit texts in fixed-size buffers.
    node.identifierType = 3;
    // The text ends at the zero byte of the 16-byte buffer, and what follows is ignored; the bytes
    // E9 and 80 come out as é and €.
    node.stringname = QByteArray("Temp\xE9 \x80\0old name", 16);
    EXPECT_EQ(Node_ID_To_Str(node), QString::fromUtf8("Tempé €"));
    node.identifierType = 5;
    // Zero padding after the text is cut, and a byte string with no padding is taken whole.
    node.byteString = QByteArray("AQID\0\0\0\0", 8);
    EXPECT_EQ(Node_ID_To_Str(node), "AQID");
    node.byteString = "AQIDBA";
    EXPECT_EQ(Node_ID_To_Str(node), "AQIDBA");
    node.identifierType = 2;
    EXPECT_EQ(Node_ID_To_Str(node), "");
}

TEST(Conversions, GuidTextRoundTrip)
{
    Discovered_Node_Id node;
    node.identifierType = 4;
    node.guid = {0x0A1B2C3D, 0x00EF, 0xABCD, {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}};
    const QString text = Node_ID_To_Str(node);
    // Printed as 8-4-4-4-12 upper-case hex digits with leading zeros kept, so data2 0x00EF becomes
    // 00EF.
    EXPECT_EQ(text, "0A1B2C3D-00EF-ABCD-0123-456789ABCDEF");
    Guid read;
    EXPECT_TRUE(Str_To_Guid(text, read));
    EXPECT_EQ(read, node.guid);

    EXPECT_TRUE(Str_To_Guid("0a1b2c3d-00ef-abcd-0123-456789abcdef", read));
    EXPECT_EQ(read, node.guid);
    // A text one character short is refused, and the output is reset to an empty Guid.
    EXPECT_FALSE(Str_To_Guid(text.left(35), read));
    EXPECT_EQ(read, Guid());
    // A group that is not hex reads as zero without failing the text, and the other groups are
    // still taken, so data2 is 0xEF.
    EXPECT_TRUE(Str_To_Guid("ZZZZZZZZ-00EF-ABCD-0123-456789ABCDEF", read));
    EXPECT_EQ(read.data1, 0u);
    EXPECT_EQ(read.data2, 0xEF);
}

TEST(Conversions, SplitIpAddress)
{
    QStringList parts;
    // Blanks around each part are allowed. A text is refused for a part outside 0 to 255, an
    // empty, non-numeric or negative part, or a part count other than four; a hexadecimal part
    // passes.
    EXPECT_TRUE(Split_IP_Address(" 192 . 168 .1. 125 ", parts));
    EXPECT_EQ(parts, (QStringList{"192", "168", "1", "125"}));
    for (const char *bad :
         {"192.168.1", "1.2.3.4.5", "1.2.3.256", "1..3.4", "", "a.b.c.d", "1.2.3.-1"})
        EXPECT_FALSE(Split_IP_Address(bad, parts)) << bad;
    EXPECT_TRUE(Split_IP_Address("0x0A.0.0.1", parts));
    for (const char *good : {"192.168.1.255", "255.255.255.255", "0.0.0.0"})
        EXPECT_TRUE(Split_IP_Address(good, parts)) << good;

    // A missing dot ends the split: what was written stays, the rest is untouched.
    parts = {"a", "b", "c", "d"};
    EXPECT_FALSE(Split_IP_Address(" 10 .20", parts));
    EXPECT_EQ(parts, (QStringList{"10", "b", "c", "d"}));
    parts.clear();
    EXPECT_FALSE(Split_IP_Address("10.20.30", parts));
    // Even from an empty list the split yields four entries, with the two unread ones empty.
    EXPECT_EQ(parts, (QStringList{"10", "20", "", ""}));
}

TEST(Conversions, IpTextToBytes)
{
    std::array<uint8_t, 4> bytes{9, 9, 9, 9};
    EXPECT_FALSE(IP_Str_To_Bytes("", bytes));
    EXPECT_EQ(bytes, (std::array<uint8_t, 4>{9, 9, 9, 9}));
    EXPECT_TRUE(IP_Str_To_Bytes("10.0.255.7", bytes));
    EXPECT_EQ(bytes, (std::array<uint8_t, 4>{10, 0, 255, 7}));
    // The failed fourth part leaves 0 in its byte, while the first three are written.
    EXPECT_FALSE(IP_Str_To_Bytes("192.168.1.300", bytes));
    EXPECT_EQ(bytes, (std::array<uint8_t, 4>{192, 168, 1, 0}));
    // Two parts put 192 in the first byte and 168 in the last, with zeros between, yet the call
    // still reports failure.
    EXPECT_FALSE(IP_Str_To_Bytes("192.168", bytes));
    EXPECT_EQ(bytes, (std::array<uint8_t, 4>{192, 0, 0, 168}));
    EXPECT_FALSE(IP_Str_To_Bytes("1.2 .3.4", bytes));
    EXPECT_EQ(bytes, (std::array<uint8_t, 4>{1, 0, 3, 4}));
}

} // namespace
