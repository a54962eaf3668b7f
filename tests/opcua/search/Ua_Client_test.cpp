#include "Ua_Client.h"
#include "Ua_Scan.h"

#include <gtest/gtest.h>

using namespace Ua;

TEST(Ua_Client, Addresses_Of_The_Form_Opc_Tcp_Host_Port)
{
    const struct
    {
        const char *text;
        bool valid;
        const char *host;
        uint16_t port;
    } cases[] = {
        {"opc.tcp://192.168.1.10:4840", true, "192.168.1.10", 4840},
        {"  OPC.TCP://plc-1:49320/OPCUA/Server ", true, "plc-1", 49320},
        {"opc.tcp://plc", true, "plc", 4840},
        {"opc.tcp://[fe80::1]:4841/x", true, "fe80::1", 4841},
        {"opc.tcp://[::1]", true, "::1", 4840},
        {"http://plc:4840", false, "", 0},
        {"opc.tcp://:4840", false, "", 0},
        {"opc.tcp://plc:", false, "", 0},
        {"opc.tcp://plc:0", false, "", 0},
        {"opc.tcp://plc:65536", false, "", 0},
        {"opc.tcp://plc:48a0", false, "", 0},
        {"opc.tcp://[::1", false, "", 0},
        {"opc.tcp://[::1]x", false, "", 0},
        {"", false, "", 0},
    };
    for (const auto &test : cases) {
        const std::optional<Server_Address> address = Parse_Address(test.text);
        ASSERT_EQ(address.has_value(), test.valid) << test.text;
        if (!address)
            continue;
        EXPECT_EQ(address->host, test.host) << test.text;
        EXPECT_EQ(address->port, test.port) << test.text;
    }
    EXPECT_EQ(Parse_Address(" opc.tcp://plc:1/a ")->url, "opc.tcp://plc:1/a");
}

TEST(Ua_Scan, Built_In_Types_Map_To_The_Configurators_Codes_In_Order)
{
    const char *names[] = {"Boolean", "SByte",  "Byte",     "Int16",  "UInt16",
                           "Int32",   "UInt32", "Int64",    "UInt64", "Float",
                           "Double",  "String", "DateTime", "Guid",   "ByteString"};
    for (uint32_t id = 1; id <= 15; ++id)
        EXPECT_EQ(Code_Of_Standard_Type(id), static_cast<int32_t>(id - 1)) << names[id - 1];
    EXPECT_EQ(Code_Of_Standard_Type(29), 5) << "an enumeration travels as an Int32";
    for (uint32_t id : {0u, 16u, 17u, 19u, 21u, 22u, 24u, 26u, 28u})
        EXPECT_FALSE(Code_Of_Standard_Type(id)) << id;
}
