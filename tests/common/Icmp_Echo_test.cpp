/*
 * Tests ICMP echo at three levels: how Icmp_Packet builds an echo request and its checksum, how
 * Echo_Reply_Size decides which received packet counts as the answer, and how Icmp_Echo sends and
 * waits through a raw or a ping socket. Each Icmp_Echo test calls Send first and then Reply with a
 * wait in milliseconds, and Reply gives the reply's size or std::nullopt. The tests that need a
 * particular network set it up inside Network_Namespace::Run, which loopback state, sysctl values
 * and socket rights can be changed in. Each of these tests is skipped when Run returns a reason.
 */
#include "common/Icmp_Echo.h"
#include "support/Network_Namespace.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

#ifdef __linux__
#include <arpa/inet.h>
#endif

namespace {

using Status = Icmp_Echo::Status;

// Gives the address in network byte order. It stays 0 when the text does not parse, and on systems
// other than Linux.
uint32_t Address(const char *text)
{
    uint32_t address = 0;
#ifdef __linux__
    inet_pton(AF_INET, text, &address);
#endif
    return address;
}

// An IPv4 header of 20 bytes (or more with options) in front of an ICMP message.
QByteArray With_Ip_Header(const QByteArray &icmp, int header_words = 5)
{
    QByteArray header(header_words * 4, '\0');
    // The version is in the high nibble and the header length in 32-bit words is in the low one: 5
    // gives 0x45 and 20 bytes, 6 gives 0x46 and 24 bytes.
    header[0] = char(0x40 | header_words);
    header[9] = 1; // ICMP
    return header + icmp;
}

QByteArray Reply_To(QByteArray request)
{
    request[0] = 0; // echo reply; the rest comes back as it was sent
    return request;
}

TEST(Icmp_Packet, EchoRequestCarriesItsChecksum)
{
    // Identifier 0x1234, sequence 0 and 1024 bytes of data make an 8-byte header plus 1024, or
    // 1032 bytes.
    const QByteArray request = Icmp_Packet::Echo_Request(0x1234, 0, 1024);
    ASSERT_EQ(request.size(), 1032);
    // Type 08 and code 00, then the checksum as it was sent, then the identifier 1234 and the
    // sequence 0000.
    EXPECT_EQ(request.first(8).toHex(),
              QByteArray("0800") + request.mid(2, 2).toHex() + "12340000");
    EXPECT_EQ(Icmp_Packet::Checksum(request), 0) << "a packet with its checksum sums to zero";
    EXPECT_EQ(Icmp_Packet::Checksum(QByteArray::fromHex("0001f203f4f5f6f7")), 0x220d)
        << "the example of RFC 1071";
}

// Only the echo reply to our echo counts; a router's "unreachable" is no answer.
TEST(Icmp_Packet, OnlyTheReplyToOurEchoCounts)
{
    const uint32_t device = Address("192.168.2.205");
    const uint32_t router = Address("192.168.2.1");
    const QByteArray request = Icmp_Packet::Echo_Request(0x1234, 0, 1024);
    const QByteArray reply = Reply_To(request);
    // Type 3 with code 1, a zero checksum, four unused bytes, then the quoted IP header and the
    // first 8 ICMP bytes of our request, 28 bytes in all.
    QByteArray unreachable =
        QByteArray::fromHex("03010000") + QByteArray(4, '\0') + With_Ip_Header(request).first(28);
    QByteArray other_identifier = reply;
    // Byte 5 is the low byte of the identifier, so the identifier becomes 0x1235.
    other_identifier[5] = 0x35;
    QByteArray sequence_one = reply;
    // Byte 7 is the low byte of the sequence number, so the sequence becomes 1.
    sequence_one[7] = 1;
    // A ping socket delivers no IP header and sets the identifier itself, so such cases turn both
    // flags off. A missing size means the packet is no answer.
    struct Case
    {
        const char *what;
        QByteArray packet;
        bool with_ip_header;
        uint32_t sender;
        bool check_identifier;
        std::optional<int> size;
    };
    const Case cases[] = {
        {"reply, raw socket", With_Ip_Header(reply), true, device, true, 1032},
        {"reply, IP options", With_Ip_Header(reply, 6), true, device, true, 1032},
        {"reply, ping socket", reply, false, device, false, 1032},
        {"our own request on loopback", With_Ip_Header(request), true, device, true, {}},
        {"unreachable from a router", With_Ip_Header(unreachable), true, router, true, {}},
        {"unreachable from the device", With_Ip_Header(unreachable), true, device, true, {}},
        {"reply from another address", With_Ip_Header(reply), true, router, true, {}},
        {"reply to another program", With_Ip_Header(other_identifier), true, device, true, {}},
        {"ping socket: the system matched it", other_identifier, false, device, false, 1032},
        {"another sequence number", With_Ip_Header(sequence_one), true, device, true, {}},
        {"cut short", With_Ip_Header(reply).first(26), true, device, true, {}},
        {"empty", QByteArray(), true, device, true, {}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Icmp_Packet::Echo_Reply_Size(c.packet, c.with_ip_header, c.sender, device, 0x1234,
                                               c.check_identifier),
                  c.size)
            << c.what;
    }
}

TEST(Icmp_Echo, UnusableAddressesAreRefusedBeforeAnythingIsSent)
{
    Icmp_Echo echo;
    // In turn: empty, an octet above 255, three parts, a name, a trailing space and a hex part.
    for (const char *address : {"", "256.1.1.1", "1.2.3", "device", "1.2.3.4 ", "0x7f.0.0.1"}) {
        const Icmp_Echo::Sent_Echo sent = echo.Send(address, 1024);
        EXPECT_EQ(sent.status, Status::Unusable_Address) << address;
        EXPECT_FALSE(sent.reason.isEmpty());
        // Nothing was sent, so there is nothing to wait for.
        EXPECT_EQ(echo.Reply(0), std::nullopt);
    }
}

TEST(Icmp_Echo, LoopbackAnswers)
{
    Icmp_Echo echo;
    const Icmp_Echo::Sent_Echo sent = echo.Send("127.0.0.1", 1024);
    // Sending may need rights the test account lacks, so the test is skipped rather than failed.
    if (sent.status == Status::Not_Permitted)
        GTEST_SKIP() << sent.reason.toStdString();
    ASSERT_EQ(sent.status, Status::Sent) << sent.reason.toStdString();
    EXPECT_EQ(echo.Reply(400), 1032);
    EXPECT_EQ(echo.Reply(0), std::nullopt) << "one reply per echo";
}

// The device is silent: no reply within the wait, and no error either.
TEST(Icmp_Echo, ASilentAddressTimesOut)
{
    Icmp_Echo::Sent_Echo sent;
    // Starts at 0 so that the nullopt expectation can pass only if Reply actually ran.
    std::optional<int> reply = 0;
    qint64 waited = 0;
    const QString skipped = Network_Namespace::Run([&](const Network_Namespace::Inside &inside) {
        // If either setup step fails, the lambda returns without sending, and reply is left at 0.
        if (!inside.Loopback(true) || !inside.Set("/proc/sys/net/ipv4/icmp_echo_ignore_all", "1"))
            return;
        Icmp_Echo echo;
        sent = echo.Send("127.0.0.1", 1024);
        QElapsedTimer timer;
        timer.start();
        reply = echo.Reply(400);
        waited = timer.elapsed();
    });
    if (!skipped.isEmpty())
        GTEST_SKIP() << skipped.toStdString();
    ASSERT_EQ(sent.status, Status::Sent) << sent.reason.toStdString();
    EXPECT_EQ(reply, std::nullopt);
    // The 10 ms below 400 allow for timer granularity, and the upper bound catches a wait that
    // runs far past the deadline.
    EXPECT_GE(waited, 390);
    EXPECT_LT(waited, 1000);
}

TEST(Icmp_Echo, ANetworkThatIsDownIsAnError)
{
    Icmp_Echo::Sent_Echo sent;
    const QString skipped = Network_Namespace::Run([&](const Network_Namespace::Inside &) {
        Icmp_Echo echo; // loopback starts down in a new namespace
        sent = echo.Send("127.0.0.1", 1024);
    });
    if (!skipped.isEmpty())
        GTEST_SKIP() << skipped.toStdString();
    EXPECT_EQ(sent.status, Status::Network_Error);
    EXPECT_FALSE(sent.reason.isEmpty());
}

// Where the system allows ping sockets, raw sockets are not needed.
TEST(Icmp_Echo, APingSocketIsEnoughWithoutRawSockets)
{
    Icmp_Echo::Sent_Echo sent;
    std::optional<int> reply;
    bool prepared = false;
    const QString skipped = Network_Namespace::Run([&](const Network_Namespace::Inside &inside) {
        // Loopback is brought up, every group from 0 to 2147483647 may open ping sockets, and raw
        // sockets are given up.
        prepared = inside.Loopback(true) &&
                   inside.Set("/proc/sys/net/ipv4/ping_group_range", "0 2147483647") &&
                   inside.Drop_Raw_Sockets();
        Icmp_Echo echo;
        sent = echo.Send("127.0.0.1", 1024);
        // A reply through the ping socket proves it replaced the raw socket.
        reply = echo.Reply(400);
    });
    if (!skipped.isEmpty())
        GTEST_SKIP() << skipped.toStdString();
    ASSERT_TRUE(prepared);
    ASSERT_EQ(sent.status, Status::Sent) << sent.reason.toStdString();
    EXPECT_EQ(reply, 1032);
}

// A desktop that allows neither socket: a plain refusal, never a silent device.
TEST(Icmp_Echo, NeitherSocketAllowedIsNotPermitted)
{
    Icmp_Echo::Sent_Echo sent;
    bool prepared = false;
    const QString skipped = Network_Namespace::Run([&](const Network_Namespace::Inside &inside) {
        prepared = inside.Loopback(true) &&
                   inside.Set("/proc/sys/net/ipv4/ping_group_range", "1 0") &&
                   inside.Drop_Raw_Sockets();
        Icmp_Echo echo;
        sent = echo.Send("127.0.0.1", 1024);
    });
    if (!skipped.isEmpty())
        GTEST_SKIP() << skipped.toStdString();
    ASSERT_TRUE(prepared);
    EXPECT_EQ(sent.status, Status::Not_Permitted);
    // The reason must name the setting the user would change.
    EXPECT_TRUE(sent.reason.contains("ping_group_range")) << sent.reason.toStdString();
}

} // namespace
