/*
 * Checks how the client parses opc.tcp addresses, how built-in type ids map to the scan's type
 * codes, and how a host name lookup ends. Tcp_Socket::Connect takes the lookup as its last
 * argument, a function with getaddrinfo's parameters. Each case passes one that either returns a
 * chosen error code at once or blocks until released. Connect must then throw a Failure whose
 * status and text name the cause.
 */
#include "Tcp_Socket.h"
#include "Ua_Client.h"
#include "Ua_Scan.h"

#include <gtest/gtest.h>

#include <future>

#if defined(_WIN32)
#include <ws2tcpip.h>
#else
#include <netdb.h>
#endif

using namespace Ua;

// Valid rows show a case-insensitive scheme, trimmed spaces, a dropped path, 4840 when no port is
// given, and an IPv6 host returned without its brackets. Invalid rows cover another scheme, an
// empty host or port, port 0, 65536, a non-digit port, an unclosed bracket, text after the bracket
// and an empty string.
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
        // The case's text is streamed so a failure names the row. On a mismatch ASSERT ends the
        // test before a missing address could be dereferenced.
        ASSERT_EQ(address.has_value(), test.valid) << test.text;
        if (!address)
            continue;
        EXPECT_EQ(address->host, test.host) << test.text;
        EXPECT_EQ(address->port, test.port) << test.text;
    }
    // url is the trimmed text with its path and case kept. Port 1 is the lowest port accepted.
    EXPECT_EQ(Parse_Address(" opc.tcp://plc:1/a ")->url, "opc.tcp://plc:1/a");
}

TEST(Ua_Scan, Built_In_Types_Map_To_The_Configurators_Codes_In_Order)
{
    const char *names[] = {"Boolean", "SByte",  "Byte",     "Int16",  "UInt16",
                           "Int32",   "UInt32", "Int64",    "UInt64", "Float",
                           "Double",  "String", "DateTime", "Guid",   "ByteString"};
    // Ids 1 to 15 map to codes 0 to 14, one below the id. The names array only labels a failing
    // id.
    for (uint32_t id = 1; id <= 15; ++id)
        EXPECT_EQ(Code_Of_Standard_Type(id), static_cast<int32_t>(id - 1)) << names[id - 1];
    // Id 29 gives 5, the same code as Int32's id 6.
    EXPECT_EQ(Code_Of_Standard_Type(29), 5) << "an enumeration travels as an Int32";
    // Ids with no code return an empty optional, which EXPECT_FALSE tests.
    for (uint32_t id : {0u, 16u, 17u, 19u, 21u, 22u, 24u, 26u, 28u})
        EXPECT_FALSE(Code_Of_Standard_Type(id)) << id;
}

TEST(Ua_Client, A_Host_Name_Lookup_Ends_At_The_Connect_Deadline_And_Says_What_Failed)
{
    const struct
    {
        int error;
        const char *reason;
    } cases[] = {
        {EAI_NONAME, "the host name plc.example is unknown"},
        {EAI_AGAIN, "the name server did not answer for the host name plc.example"},
        {EAI_FAIL, "the name server failed to look up the host name plc.example"},
    };
    for (const auto &test : cases) {
        const int error = test.error;
        try {
            // Each lambda returns its case's EAI code at once, so the reason text is tested
            // without any real name server.
            Tcp_Socket::Connect("plc.example", 4840, Clock::now() + std::chrono::seconds(5),
                                [error](const char *, const char *, const addrinfo *, addrinfo **) {
                                    return error;
                                });
            // Reached only if Connect returned instead of throwing.
            ADD_FAILURE() << test.reason;
        } catch (const Failure &failure) {
            EXPECT_EQ(failure.Status(), Status::Bad_Communication_Error);
            EXPECT_EQ(std::string(failure.what()), test.reason);
        }
    }

    // A name server that never answers: the lookup is left behind at the deadline.
    auto release = std::make_shared<std::promise<void>>();
    // A shared_future is copyable, so the lambda can hold it by value. The lookup blocks on it
    // until release is set at the end of the test.
    std::shared_future<void> released = release->get_future().share();
    const auto started = Clock::now();
    try {
        Tcp_Socket::Connect("plc.example", 4840, started + std::chrono::milliseconds(700),
                            [released](const char *, const char *, const addrinfo *, addrinfo **) {
                                released.wait();
                                return EAI_AGAIN;
                            });
        ADD_FAILURE();
    } catch (const Failure &failure) {
        // The deadline is 700 ms but the text says 1 s, so the reported duration is not the exact
        // deadline.
        EXPECT_EQ(failure.Status(), Status::Bad_Timeout);
        EXPECT_EQ(std::string(failure.what()),
                  "no name server answered for the host name plc.example within 1 s");
    }
    const auto waited = Clock::now() - started;
    // The lower bound shows Connect waited until about the deadline. The upper bound shows it did
    // not wait for the blocked lookup.
    EXPECT_GE(waited, std::chrono::milliseconds(650));
    EXPECT_LT(waited, std::chrono::milliseconds(1500));
    // Lets the abandoned lookup return EAI_AGAIN and finish.
    release->set_value();
}
