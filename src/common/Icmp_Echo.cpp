/*
 * Builds and checks ICMP echo packets and, on Linux, sends one echo request and waits for its
 * reply on a socket of its own. Send() opens a ping socket, or else a raw one, picks a random
 * identifier and sends the request; Reply() then polls that socket until Echo_Reply_Size accepts a
 * packet or the time is up. The socket, its kind, the target and the identifier are the state the
 * two calls share, and a found reply closes the socket. On other systems Send() reports
 * Not_Permitted and Reply() finds nothing.
 */
#include "Icmp_Echo.h"

#include <QRandomGenerator>

#ifdef __linux__
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#endif

namespace Icmp_Packet {

namespace {

constexpr uint8_t Echo_Reply_Type = 0;
constexpr uint8_t Echo_Request_Type = 8;
constexpr int Icmp_Header_Size = 8;

uint16_t Get_U16(const QByteArray &bytes, int offset)
{
    return uint16_t(uint8_t(bytes.at(offset)) << 8 | uint8_t(bytes.at(offset + 1)));
}

} // namespace

uint16_t Checksum(const QByteArray &bytes)
{
    uint32_t sum = 0;
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
        sum += Get_U16(bytes, int(i));
    // An odd last byte counts as the high half of a word padded with zero: bytes 01 02 03 sum to
    // 0x0102 + 0x0300 = 0x0402, which gives the checksum 0xFBFD.
    if (bytes.size() % 2)
        sum += uint32_t(uint8_t(bytes.back())) << 8;
    // Folds the carries back in until the sum fits 16 bits, e.g. 0x1FFFE becomes 0xFFFE + 0x1 =
    // 0xFFFF.
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return uint16_t(~sum);
}

QByteArray Echo_Request(uint16_t identifier, uint16_t sequence, int payload_bytes)
{
    // The array starts zero-filled, so the code byte stays 0 and the checksum field (bytes 2 and
    // 3) is still zero while the checksum is computed below.
    QByteArray packet(Icmp_Header_Size + payload_bytes, '\0');
    packet[0] = char(Echo_Request_Type);
    packet[4] = char(identifier >> 8);
    packet[5] = char(identifier);
    packet[6] = char(sequence >> 8);
    packet[7] = char(sequence);
    for (int i = 0; i < payload_bytes; ++i)
        packet[Icmp_Header_Size + i] = char('a' + i % 23);
    const uint16_t checksum = Checksum(packet);
    packet[2] = char(checksum >> 8);
    packet[3] = char(checksum);
    return packet;
}

std::optional<int> Echo_Reply_Size(const QByteArray &packet, bool with_ip_header, uint32_t sender,
                                   uint32_t target, uint16_t identifier, bool check_identifier)
{
    if (sender != target)
        return std::nullopt;
    int start = 0;
    if (with_ip_header) {
        if (packet.isEmpty())
            return std::nullopt;
        // The low nibble of the first byte is the IP header length in 32-bit words: 0x45 gives 20
        // bytes. A packet shorter than that makes size fall below 8, so it is refused.
        start = (uint8_t(packet.at(0)) & 0x0F) * 4;
    }
    const int size = int(packet.size()) - start;
    if (size < Icmp_Header_Size)
        return std::nullopt;
    if (uint8_t(packet.at(start)) != Echo_Reply_Type || packet.at(start + 1) != 0)
        return std::nullopt;
    if (check_identifier && Get_U16(packet, start + 4) != identifier)
        return std::nullopt;
    if (Get_U16(packet, start + 6) != 0)
        return std::nullopt;
    return size;
}

} // namespace Icmp_Packet

Icmp_Echo::~Icmp_Echo()
{
    Close();
}

#ifdef __linux__

namespace {

QString System_Reason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

bool Refused(int error)
{
    return error == EACCES || error == EPERM;
}

} // namespace

void Icmp_Echo::Close()
{
    if (socket_ >= 0)
        ::close(socket_);
    socket_ = -1;
}

Icmp_Echo::Sent_Echo Icmp_Echo::Send(const QString &address, int payload_bytes)
{
    Close();
    in_addr parsed{};
    // inet_pton returns 1 only for a dotted IPv4 address; the parsed address stays in network
    // order, the same order recvfrom uses for senders.
    if (inet_pton(AF_INET, address.toLatin1().constData(), &parsed) != 1)
        return {Status::Unusable_Address,
                QStringLiteral("'%1' is not an IPv4 address in dotted form").arg(address)};
    target_ = parsed.s_addr;

    // A fresh socket for every echo: a late reply to the one before cannot count.
    // The unprivileged ping socket first; the system decides who may open one.
    raw_ = false;
    socket_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
    // errno is saved here because the raw-socket attempt below overwrites it.
    const int ping_socket_error = socket_ < 0 ? errno : 0;
    if (socket_ < 0) {
        raw_ = true;
        socket_ = ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
    }
    if (socket_ < 0) {
        const int raw_socket_error = errno;
        // Not_Permitted is returned only when both sockets were refused for lack of permission;
        // any other failure reports the raw socket's error.
        if (Refused(ping_socket_error) && Refused(raw_socket_error))
            return {Status::Not_Permitted,
                    QStringLiteral("this user may open neither a ping socket (the system setting "
                                   "net.ipv4.ping_group_range leaves out the user's group) nor a "
                                   "raw socket (that needs the capability CAP_NET_RAW)")};
        return {Status::Network_Error, System_Reason(raw_socket_error)};
    }

    // The identifier is random so that, on a raw socket, replies to other programs' echoes can be
    // told apart from ours.
    identifier_ = uint16_t(QRandomGenerator::global()->generate());
    const QByteArray request = Icmp_Packet::Echo_Request(identifier_, 0, payload_bytes);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr = parsed;
    if (::sendto(socket_, request.constData(), size_t(request.size()), 0,
                 reinterpret_cast<const sockaddr *>(&to), sizeof to) < 0) {
        const int error = errno;
        Close();
        return {Status::Network_Error, System_Reason(error)};
    }
    return {};
}

std::optional<int> Icmp_Echo::Reply(int wait_ms)
{
    // There is no socket after a failed Send(), or after an earlier Reply() has already found the
    // reply.
    if (socket_ < 0)
        return std::nullopt;
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(wait_ms);
    QByteArray buffer(65536, '\0');
    // Packets already waiting are all looked at, also when the time is up; a flood of
    // other packets cannot hold the program, though.
    for (int packets = 0; packets < 1000; ++packets) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd waiting{socket_, POLLIN, 0};
        // Once the deadline has passed, the timeout is clamped to 0, so poll() only reports
        // packets already queued.
        const int ready = ::poll(&waiting, 1, int(qMax<qint64>(0, left.count())));
        if (ready < 0 && errno == EINTR)
            continue;
        // Either a timeout or a poll() error other than an interrupted call.
        if (ready <= 0)
            return std::nullopt;
        sockaddr_in from{};
        socklen_t from_size = sizeof from;
        const ssize_t received = ::recvfrom(socket_, buffer.data(), size_t(buffer.size()), 0,
                                            reinterpret_cast<sockaddr *>(&from), &from_size);
        if (received < 0)
            continue;
        const std::optional<int> size = Icmp_Packet::Echo_Reply_Size(
            buffer.first(received), raw_, from.sin_addr.s_addr, target_, identifier_, raw_);
        if (size) {
            // Closing makes a reply count once; a second Reply() returns nothing.
            Close();
            return size;
        }
    }
    return std::nullopt;
}

#else

// Other systems get their own echo here; until then the check says so plainly.
void Icmp_Echo::Close() {}

Icmp_Echo::Sent_Echo Icmp_Echo::Send(const QString &, int)
{
    return {Status::Not_Permitted,
            QStringLiteral("sending a ping is not supported on this system yet")};
}

std::optional<int> Icmp_Echo::Reply(int)
{
    return std::nullopt;
}

#endif
