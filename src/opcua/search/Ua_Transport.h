#pragma once

#include "Ua_Binary.h"

#include <chrono>
#include <functional>
#include <span>
#include <string>
#include <string_view>

// The UA TCP layer: Hello and Acknowledge, and whole chunks in both directions
// within the buffer sizes both sides agreed on. It reads and writes through a byte
// stream, so that tests can play a server's bytes without a socket.
namespace Ua {

using Clock = std::chrono::steady_clock;
using Deadline = Clock::time_point;

class Byte_Stream
{
public:
    virtual ~Byte_Stream() = default;
    // Sends every byte before the deadline, or throws Failure.
    virtual void Send(std::span<const uint8_t> bytes, Deadline deadline) = 0;
    // Receives at least one byte before the deadline, or throws Failure (the peer
    // closed the connection, or the deadline passed: Status::Bad_Timeout).
    virtual size_t Receive(std::span<uint8_t> into, Deadline deadline) = 0;
};

// The sizes one side of a connection can take; 0 means no limit.
struct Buffer_Limits
{
    uint32_t receive_buffer = 0;
    uint32_t send_buffer = 0;
    uint32_t max_message = 0;
    uint32_t max_chunks = 0;
};

// A chunk as it came off the wire: its type ("MSG", "OPN", "CLO", "ACK", "ERR"), its
// final mark ('F', 'C' or 'A') and all of its bytes, header included.
struct Chunk
{
    std::string type;
    char final = 'F';
    Bytes bytes;
};

constexpr size_t Chunk_Header_Size = 8;
// The smallest buffer OPC UA lets either side offer.
constexpr uint32_t Smallest_Buffer = 8192;

Bytes Encode_Hello(const Buffer_Limits &ours, std::string_view endpoint_url);
// The server's limits from an Acknowledge chunk (its header included).
Buffer_Limits Decode_Acknowledge(std::span<const uint8_t> chunk);
// The failure an ERR chunk (or the body of an aborted chunk) reports; `what` says
// where it came from.
Failure Decode_Error_Body(Reader &reader, const std::string &what);

class Tcp_Transport
{
public:
    Tcp_Transport(Byte_Stream &stream, Buffer_Limits ours);

    // Sends Hello and waits for Acknowledge; an ERR answer throws its failure as
    // Connection_Ended.
    void Connect(std::string_view endpoint_url, Deadline deadline);
    void Send(std::span<const uint8_t> chunk, Deadline deadline);
    // The next whole chunk; an ERR chunk throws its failure as Connection_Ended.
    Chunk Receive(Deadline deadline);

    const Buffer_Limits &Ours() const { return ours_; }
    // What the server accepts: its receive buffer, message size and chunk count.
    const Buffer_Limits &Peer() const { return peer_; }
    // The largest chunk we may send.
    uint32_t Send_Chunk_Size() const;
    // Shows every chunk received to `tap` (captures, tests).
    void Set_Tap(std::function<void(const Chunk &)> tap) { tap_ = std::move(tap); }

private:
    void Fill(size_t count, Deadline deadline);

    Byte_Stream &stream_;
    Buffer_Limits ours_;
    Buffer_Limits peer_;
    std::function<void(const Chunk &)> tap_;
    Bytes buffer_;
    size_t start_ = 0; // the first byte of buffer_ not yet handed out
};

} // namespace Ua
