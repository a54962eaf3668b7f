/*
 * Carries UA TCP chunks over a Byte_Stream. Connect sends a Hello with our buffer limits and
 * stores the server's Acknowledge, after which Send_Chunk_Size reflects both sides' limits.
 * Receive cuts incoming bytes into whole chunks by each header's size field and keeps unread bytes
 * in buffer_ from start_ onwards. It turns an ERR chunk into Connection_Ended.
 */
#include "Ua_Transport.h"

#include <algorithm>

namespace Ua {

namespace {

// The longest endpoint address a Hello may carry.
constexpr size_t Longest_Endpoint_Url = 4096;

// 0 stands for no limit, so the other value wins; 0 and 0 give 0.
uint32_t Smaller_Limit(uint32_t a, uint32_t b)
{
    if (a == 0)
        return b;
    if (b == 0)
        return a;
    return std::min(a, b);
}

} // namespace

Bytes Encode_Hello(const Buffer_Limits &ours, std::string_view endpoint_url)
{
    Writer writer;
    // Writes type HEL and final marker F as one four-byte field; the size field is patched once
    // the message is complete.
    writer.Write_Raw(std::span<const uint8_t>(reinterpret_cast<const uint8_t *>("HELF"), 4));
    writer.Write_UInt32(0); // size, below
    writer.Write_UInt32(0); // protocol version
    writer.Write_UInt32(ours.receive_buffer);
    writer.Write_UInt32(ours.send_buffer);
    writer.Write_UInt32(ours.max_message);
    writer.Write_UInt32(ours.max_chunks);
    // A longer address is cut to Longest_Endpoint_Url bytes rather than refused.
    writer.Write_String(endpoint_url.substr(0, Longest_Endpoint_Url));
    writer.Patch_UInt32(4, static_cast<uint32_t>(writer.Size()));
    return writer.Take();
}

Buffer_Limits Decode_Acknowledge(std::span<const uint8_t> chunk)
{
    Reader reader(chunk);
    reader.Read_Raw(Chunk_Header_Size);
    reader.Read_UInt32(); // protocol version: ours is 0, the lowest there is
    Buffer_Limits peer;
    peer.receive_buffer = reader.Read_UInt32();
    peer.send_buffer = reader.Read_UInt32();
    peer.max_message = reader.Read_UInt32();
    peer.max_chunks = reader.Read_UInt32();
    return peer;
}

Failure Decode_Error_Body(Reader &reader, const std::string &what)
{
    const uint32_t status = reader.Read_UInt32();
    const std::string reason = reader.Read_String();
    // Produces text such as "the server ended the connection: BadUserAccessDenied (reason)",
    // leaving out the parentheses when the reason is empty.
    std::string text = what + ": " + Status_Name(status);
    if (!reason.empty())
        text += " (" + reason + ")";
    return Failure(status, text);
}

Tcp_Transport::Tcp_Transport(Byte_Stream &stream, Buffer_Limits ours) : stream_(stream), ours_(ours)
{
    // Raises our limits to at least Smallest_Buffer, the same minimum that Connect demands of the
    // server.
    ours_.receive_buffer = std::max(ours_.receive_buffer, Smallest_Buffer);
    ours_.send_buffer = std::max(ours_.send_buffer, Smallest_Buffer);
}

void Tcp_Transport::Connect(std::string_view endpoint_url, Deadline deadline)
{
    Send(Encode_Hello(ours_, endpoint_url), deadline);
    // An ERR answer throws Connection_Ended inside Receive, before this type check is reached.
    const Chunk answer = Receive(deadline);
    if (answer.type != "ACK")
        throw Failure(Status::Bad_Tcp_Message_Type_Invalid,
                      "the server answered the connection with a " + answer.type +
                          " message instead of an acknowledgement; is it an OPC UA server?");
    peer_ = Decode_Acknowledge(answer.bytes);
    if (peer_.receive_buffer < Smallest_Buffer)
        throw Failure(Status::Bad_Communication_Error, "the server takes chunks of " +
                                                           std::to_string(peer_.receive_buffer) +
                                                           " bytes only, fewer than OPC UA allows");
}

uint32_t Tcp_Transport::Send_Chunk_Size() const
{
    // Our send buffer, lowered to what the server receives: ours at 65536 and the server's at 8192
    // give 8192.
    return std::min(ours_.send_buffer, Smaller_Limit(peer_.receive_buffer, ours_.send_buffer));
}

void Tcp_Transport::Send(std::span<const uint8_t> chunk, Deadline deadline)
{
    stream_.Send(chunk, deadline);
}

void Tcp_Transport::Fill(size_t count, Deadline deadline)
{
    // Drops fully consumed bytes so that the next read starts at the front.
    if (start_ > 0 && start_ == buffer_.size()) {
        buffer_.clear();
        start_ = 0;
    }
    while (buffer_.size() - start_ < count) {
        // Moves the unread bytes to the front once more than half the buffer is consumed, so read
        // bytes do not pile up.
        if (start_ > buffer_.size() / 2) {
            buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<ptrdiff_t>(start_));
            start_ = 0;
        }
        const size_t had = buffer_.size();
        // Reads into at least 64 KiB of fresh room and then trims to what arrived. On an exception
        // the old size is restored, so unfilled bytes never count as received.
        buffer_.resize(had + std::max<size_t>(count, 65536));
        size_t got = 0;
        try {
            got = stream_.Receive(std::span<uint8_t>(buffer_).subspan(had), deadline);
        } catch (...) {
            buffer_.resize(had);
            throw;
        }
        buffer_.resize(had + got);
    }
}

Chunk Tcp_Transport::Receive(Deadline deadline)
{
    // Waits for the header first, since its size field says how many bytes the whole chunk needs.
    Fill(Chunk_Header_Size, deadline);
    Reader header(std::span<const uint8_t>(buffer_).subspan(start_, Chunk_Header_Size));
    const auto type = header.Read_Raw(3);
    Chunk chunk;
    chunk.type.assign(type.begin(), type.end());
    chunk.final = static_cast<char>(header.Read_Byte());
    const uint32_t size = header.Read_UInt32();
    // The chunk's size is all that marks where the next one starts: past a size
    // out of bounds the stream cannot be read on.
    if (size < Chunk_Header_Size + 4 || size > ours_.receive_buffer)
        throw Connection_Ended(Status::Bad_Tcp_Message_Too_Large,
                               "the server sent a chunk of " + std::to_string(size) +
                                   " bytes, outside the sizes agreed on");
    if (chunk.final != 'F' && chunk.final != 'C' && chunk.final != 'A')
        throw Decode_Error("a chunk marked neither final, intermediate nor aborted");
    Fill(size, deadline);
    const auto begin = buffer_.begin() + static_cast<ptrdiff_t>(start_);
    // The chunk keeps its header, so callers skip Chunk_Header_Size themselves, as
    // Decode_Acknowledge does.
    chunk.bytes.assign(begin, begin + size);
    start_ += size;
    // The tap sees every chunk, ERR ones included, before any exception is thrown.
    if (tap_)
        tap_(chunk);

    // An ERR body holds a status and a reason; it leaves as Connection_Ended with the server's
    // status, since the connection is over.
    if (chunk.type == "ERR") {
        Reader reader(chunk.bytes);
        reader.Read_Raw(Chunk_Header_Size);
        const Failure failure = Decode_Error_Body(reader, "the server ended the connection");
        throw Connection_Ended(failure.Status(), failure.what());
    }
    return chunk;
}

} // namespace Ua
