#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

// ICMP echo ("ping") to an IPv4 address: the one piece of the program that needs the
// operating system's raw network access. One echo is in flight at a time.
class Icmp_Echo
{
public:
    enum class Status
    {
        Sent,
        Unusable_Address, // the text is no IPv4 address in dotted form
        Not_Permitted,    // the system lets this program send no echo at all
        Network_Error,    // the echo could not be sent to that address
    };

    struct Sent_Echo
    {
        Status status = Status::Sent;
        QString reason; // why it was not sent, in the system's words
    };

    Icmp_Echo() = default;
    Icmp_Echo(const Icmp_Echo &) = delete;
    Icmp_Echo &operator=(const Icmp_Echo &) = delete;
    ~Icmp_Echo();

    // Sends one echo request carrying `payload_bytes` of data, sequence number 0. A
    // reply still due to an earlier echo no longer counts.
    Sent_Echo Send(const QString &address, int payload_bytes);

    // The size of the reply (ICMP header and data) once the echo reply from the
    // address asked has come, waiting at most `wait_ms` for it. Whatever else arrives
    // (our own request on loopback, other programs' replies, a router's "unreachable")
    // is passed over.
    std::optional<int> Reply(int wait_ms);

private:
    void Close();

    int socket_ = -1;
    bool raw_ = false; // a raw socket sees every ICMP packet with its IP header
    uint32_t target_ = 0;
    uint16_t identifier_ = 0;
};

// The packets themselves, apart from any socket.
namespace Icmp_Packet {

QByteArray Echo_Request(uint16_t identifier, uint16_t sequence, int payload_bytes);

// The Internet checksum of RFC 1071.
uint16_t Checksum(const QByteArray &bytes);

// The ICMP size of `packet` when it is the echo reply to our echo: type 0, code 0,
// from `target` (the sender's address as the socket reports it, both in network
// order), with our identifier and sequence number 0. `with_ip_header`: the packet
// starts with its IP header (raw sockets); `check_identifier`: false where the system
// has matched the identifier already (ping sockets).
std::optional<int> Echo_Reply_Size(const QByteArray &packet, bool with_ip_header, uint32_t sender,
                                   uint32_t target, uint16_t identifier, bool check_identifier);

} // namespace Icmp_Packet
