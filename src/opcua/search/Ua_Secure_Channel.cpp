/*
 * Sends requests as secure-channel messages and gathers the responses, with the signing and
 * encryption left to a Channel_Security; the one defined here adds none. Send_Message splits a
 * body into chunks under one request id, gives each chunk the next sequence number, has the policy
 * seal it, and records a Pending entry. Receive pulls chunks from the transport through Take until
 * its own entry is done, so chunks for other awaited requests are stored along the way. Open must
 * come first: only then are MSG and CLO chunks accepted, and Renewal_Due tells the caller when to
 * call Renew.
 */
#include "Ua_Secure_Channel.h"

#include <algorithm>

namespace Ua {

namespace {

// Sequence header: sequence number and request id.
constexpr size_t Sequence_Header_Size = 8;
// Sequence numbers wrap to a small number once they pass this one.
constexpr uint32_t Last_Sequence_Before_Wrap = 4294966271u;

class No_Security : public Channel_Security
{
public:
    Security_Mode Mode() const override { return Security_Mode::None; }
    const std::string &Policy_Uri() const override { return uri_; }
    void Check_Asymmetric_Header(const std::string &policy_uri, const Bytes &,
                                 const Bytes &) const override
    {
        if (policy_uri != uri_)
            throw Failure(Status::Bad_Security_Policy_Rejected,
                          "the server answered with the security policy " + policy_uri +
                              " instead of None");
    }
    // Whatever the chunk holds beyond the security header and the 8-byte sequence header is body:
    // with 8192-byte chunks and a 16-byte symmetric header, 8168 bytes.
    size_t Body_Capacity(size_t chunk_size, size_t header_size, bool) const override
    {
        const size_t taken = header_size + Sequence_Header_Size;
        return chunk_size > taken ? chunk_size - taken : 0;
    }
    // Nothing is signed or encrypted; only the chunk's size is written, little-endian, into bytes
    // 4 to 7 that Send_Message left zero. A chunk of 8192 bytes gets 00 20 00 00.
    void Seal(Bytes &chunk, size_t, bool) override
    {
        const auto size = static_cast<uint32_t>(chunk.size());
        for (int i = 0; i < 4; ++i)
            chunk[4 + i] = static_cast<uint8_t>(size >> (8 * i));
    }
    // The body (still led by the sequence header) runs from the end of the security header to the
    // end of the chunk.
    std::pair<size_t, size_t> Unseal(Bytes &chunk, size_t header_size, bool) override
    {
        return {header_size, chunk.size()};
    }

private:
    std::string uri_ = None_Policy_Uri;
};

} // namespace

std::unique_ptr<Channel_Security> Make_No_Security()
{
    return std::make_unique<No_Security>();
}

Secure_Channel::Secure_Channel(Tcp_Transport &transport, std::unique_ptr<Channel_Security> security,
                               uint32_t requested_lifetime_ms)
    : transport_(transport), security_(std::move(security)),
      requested_lifetime_(requested_lifetime_ms)
{}

void Secure_Channel::Open(Deadline deadline)
{
    Open_Or_Renew(false, deadline);
}

void Secure_Channel::Renew(Deadline deadline)
{
    Open_Or_Renew(true, deadline);
}

bool Secure_Channel::Renewal_Due() const
{
    return opened_ && Clock::now() >= renew_at_;
}

void Secure_Channel::Open_Or_Renew(bool renew, Deadline deadline)
{
    Open_Channel_Request request;
    request.renew = renew;
    request.mode = security_->Mode();
    request.client_nonce = security_->Make_Client_Nonce();
    request.requested_lifetime = requested_lifetime_;
    Writer writer;
    Request_Header header;
    // Send_Message takes next_request_id_ as the request id, so the handle and the request id are
    // the same number.
    header.request_handle = next_request_id_;
    header.timeout_hint = 0;
    Write_Request_Start(writer, Id::Open_Secure_Channel_Request, header);
    Write_Open_Channel(writer, request);
    const uint32_t request_id = Send_Message("OPN", writer.Data(), deadline);

    const Response response = Decode_Response(Receive(request_id, deadline));
    if (Is_Bad(response.header.service_result))
        throw Failure(response.header.service_result,
                      std::string("the server refused to ") + (renew ? "renew" : "open") +
                          " the secure channel: " + Status_Name(response.header.service_result));
    if (response.type != Id::Open_Secure_Channel_Response)
        throw Failure(Status::Bad_Unknown_Response,
                      "the server answered the secure channel request with a message of type " +
                          std::to_string(response.type));
    Reader fields = response.Fields();
    const Open_Channel_Response opened = Read_Open_Channel(fields);
    // A renewal must keep the channel; only the token changes.
    if (renew && opened.token.channel_id != token_.channel_id)
        throw Failure(Status::Bad_Secure_Channel_Id_Invalid,
                      "the server renewed the secure channel under another id");
    if (opened.token.revised_lifetime == 0)
        throw Failure(Status::Bad_Communication_Error,
                      "the server gave the secure channel no lifetime");
    security_->Accept_Server_Nonce(request.client_nonce, opened.server_nonce,
                                   opened.token.token_id);
    // Chunks still signed with the old token stay accepted after a renewal; after a first open
    // both ids are the new token's.
    previous_token_id_ = renew ? token_.token_id : opened.token.token_id;
    token_ = opened.token;
    opened_ = true;
    // Renewal falls at three quarters of the granted lifetime: 600000 ms gives 450000 ms. The
    // 64-bit multiply keeps a lifetime near the top of uint32 from overflowing.
    renew_at_ = Clock::now() + std::chrono::milliseconds(token_.revised_lifetime * 3ull / 4);
}

uint32_t Secure_Channel::Send(std::span<const uint8_t> body, Deadline deadline)
{
    return Send_Message("MSG", body, deadline);
}

void Secure_Channel::Close(Deadline deadline)
{
    if (!opened_)
        return;
    Writer writer;
    Request_Header header;
    header.request_handle = next_request_id_;
    Write_Request_Start(writer, Id::Close_Secure_Channel_Request, header);
    const uint32_t request_id = Send_Message("CLO", writer.Data(), deadline);
    // The server sends nothing back to a CLO, so its entry would otherwise stay in pending_
    // forever.
    pending_.erase(request_id); // no answer comes
    opened_ = false;
}

uint32_t Secure_Channel::Send_Message(const char *type, std::span<const uint8_t> body,
                                      Deadline deadline)
{
    // Only OPN carries the policy, certificate and thumbprint; MSG and CLO carry the token id
    // instead.
    const bool asymmetric = std::string_view(type) == "OPN";
    Writer header;
    header.Write_Raw(std::span<const uint8_t>(reinterpret_cast<const uint8_t *>(type), 3));
    header.Write_Byte('F');
    header.Write_UInt32(0); // the chunk's size: the policy sets it
    header.Write_UInt32(token_.channel_id);
    if (asymmetric) {
        header.Write_String(security_->Policy_Uri());
        const Bytes certificate = security_->Sender_Certificate();
        const Bytes thumbprint = security_->Receiver_Thumbprint();
        if (certificate.empty())
            header.Write_Null_Byte_String();
        else
            header.Write_Byte_String(certificate);
        if (thumbprint.empty())
            header.Write_Null_Byte_String();
        else
            header.Write_Byte_String(thumbprint);
    } else {
        header.Write_UInt32(token_.token_id);
    }
    // Every chunk repeats this header, so its size fixes how much body a chunk can hold.
    const size_t header_size = header.Size();
    const size_t capacity =
        security_->Body_Capacity(transport_.Send_Chunk_Size(), header_size, asymmetric);
    if (capacity == 0)
        throw Failure(Status::Bad_Communication_Error,
                      "the server's chunks are too small for a message header");
    // Rounded up, and at least one so an empty body is still sent: 20000 bytes at 8168 a chunk
    // make 3 chunks.
    const size_t chunks = std::max<size_t>(1, (body.size() + capacity - 1) / capacity);
    const Buffer_Limits &peer = transport_.Peer();
    const bool too_many_chunks = peer.max_chunks != 0 && chunks > peer.max_chunks;
    const bool too_long = (peer.max_message != 0 && body.size() > peer.max_message) ||
                          (max_request_ != 0 && body.size() > max_request_);
    // Refused before anything is sent, with a status that In_Batches answers with smaller batches.
    if (too_many_chunks || too_long)
        throw Failure(Status::Bad_Request_Too_Large, "a request of " + std::to_string(body.size()) +
                                                         " bytes is larger than the server takes");

    const uint32_t request_id = next_request_id_++;
    for (size_t i = 0; i < chunks; ++i) {
        Writer chunk;
        chunk.Write_Raw(header.Data());
        chunk.Write_UInt32(next_sequence_);
        // Past the wrap limit the count starts again at 1, which Check_Sequence on the server's
        // side also expects.
        next_sequence_ = next_sequence_ >= Last_Sequence_Before_Wrap ? 1 : next_sequence_ + 1;
        chunk.Write_UInt32(request_id);
        const size_t from = i * capacity;
        chunk.Write_Raw(body.subspan(from, std::min(capacity, body.size() - from)));
        Bytes bytes = chunk.Take();
        // Byte 3 is the final flag: every chunk but the last says 'C', the last keeps 'F'.
        if (i + 1 < chunks)
            bytes[3] = 'C';
        // Sealed only once the chunk is complete, since the policy writes the size over the whole
        // chunk.
        security_->Seal(bytes, header_size, asymmetric);
        transport_.Send(bytes, deadline);
    }
    // The entry is made after the last chunk is sent; a send that throws leaves none behind.
    pending_[request_id] = Pending{};
    return request_id;
}

Bytes Secure_Channel::Receive(uint32_t request_id, Deadline deadline)
{
    auto found = pending_.find(request_id);
    if (found == pending_.end())
        throw Failure(Status::Bad_Unexpected_Error, "a response to no request was awaited");
    // Take may complete other requests' entries first; those wait in pending_ for their own
    // Receive.
    while (!found->second.done) {
        Chunk chunk = transport_.Receive(deadline);
        Take(chunk);
    }
    Pending message = std::move(found->second);
    pending_.erase(found);
    // A failure recorded for one response is thrown only to the caller waiting for it, and the
    // channel stays usable.
    if (message.failure)
        throw *message.failure;
    return std::move(message.body);
}

void Secure_Channel::Check_Sequence(uint32_t sequence)
{
    if (last_received_sequence_) {
        const uint32_t last = *last_received_sequence_;
        const bool next = sequence == last + 1;
        // A number is accepted only as the successor, or as a small number (below 1024) after the
        // last one passed the wrap limit.
        const bool wrapped = last > Last_Sequence_Before_Wrap && sequence < 1024;
        if (!next && !wrapped)
            throw Failure(Status::Bad_Sequence_Number_Invalid,
                          "the server's chunks arrived out of sequence");
    }
    last_received_sequence_ = sequence;
}

void Secure_Channel::Take(Chunk &chunk)
{
    Reader header(chunk.bytes);
    // Skips the type, final flag and size, which the transport has already read into the chunk.
    header.Read_Raw(Chunk_Header_Size);
    const uint32_t channel_id = header.Read_UInt32();
    const bool asymmetric = chunk.type == "OPN";
    if (asymmetric) {
        const std::string policy = header.Read_String();
        const Bytes certificate = header.Read_Byte_String();
        const Bytes thumbprint = header.Read_Byte_String();
        security_->Check_Asymmetric_Header(policy, certificate, thumbprint);
    } else if (chunk.type == "MSG" || chunk.type == "CLO") {
        const uint32_t token_id = header.Read_UInt32();
        // Before Open finishes no MSG or CLO is expected at all.
        if (!opened_ || (token_id != token_.token_id && token_id != previous_token_id_))
            throw Failure(Status::Bad_Secure_Channel_Token_Unknown,
                          "the server used a security token it never issued");
    } else {
        throw Failure(Status::Bad_Tcp_Message_Type_Invalid,
                      "the server sent a message of the unknown type " + chunk.type);
    }
    // Not checked before the channel is open, since the OPN response is what first names the
    // channel id.
    if (opened_ && channel_id != token_.channel_id)
        throw Failure(Status::Bad_Secure_Channel_Id_Invalid,
                      "the server answered on another secure channel");

    const auto [begin, end] = security_->Unseal(chunk.bytes, header.Position(), asymmetric);
    // A policy's unsealing must leave a range inside the chunk; otherwise the reads below would
    // run past it.
    if (begin > end || end > chunk.bytes.size())
        throw Decode_Error("a chunk whose security leaves no body");
    Reader reader(std::span<const uint8_t>(chunk.bytes).subspan(begin, end - begin));
    const uint32_t sequence = reader.Read_UInt32();
    const uint32_t request_id = reader.Read_UInt32();
    Check_Sequence(sequence);
    const auto found = pending_.find(request_id);
    // A chunk for a request never sent, or already complete, breaks the channel rather than one
    // response.
    if (found == pending_.end() || found->second.done)
        throw Failure(Status::Bad_Unknown_Response, "the server answered request " +
                                                        std::to_string(request_id) +
                                                        ", which was never sent");
    Pending &message = found->second;
    // An abort chunk replaces anything gathered with the server's error and ends the message.
    if (chunk.final == 'A') {
        message.failure = Decode_Error_Body(reader, "the server gave up its response");
        message.body.clear();
        message.done = true;
        return;
    }
    message.done = chunk.final == 'F';
    // Once a response has failed, its remaining chunks are still taken (for their sequence
    // numbers) until the final one, but their bodies are dropped.
    if (message.failure)
        return;
    const auto body = reader.Read_Raw(reader.Remaining());
    const Buffer_Limits &ours = transport_.Ours();
    ++message.chunks;
    // Zero means no limit. Both the total size and the chunk count are checked against what this
    // side agreed to receive.
    if ((ours.max_message != 0 && message.body.size() + body.size() > ours.max_message) ||
        (ours.max_chunks != 0 && message.chunks > ours.max_chunks)) {
        // A smaller request may well fit: the response is dropped, not the channel.
        message.failure = Failure(Status::Bad_Response_Too_Large,
                                  "the server sent a response larger than the " +
                                      std::to_string(ours.max_message) + " bytes agreed on");
        message.body = Bytes();
        return;
    }
    message.body.insert(message.body.end(), body.begin(), body.end());
}

} // namespace Ua
