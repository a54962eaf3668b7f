// The UA TCP layer and the secure channel against a server played from bytes: the
// cases a well-behaved test server never shows (chunked, interleaved and aborted
// responses, broken chunks, renewal).
#include "Ua_Secure_Channel.h"
#include "Ua_Test_Messages.h"
#include "Ua_Transport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <thread>

using namespace Ua;

namespace {

// Plays the server's bytes, a few at a time, and keeps what the client sent.
class Script_Stream : public Byte_Stream
{
public:
    // Appends to the queue rather than replacing it, and position_ is never reset, so bytes played
    // across several calls are read back in one run and in the order they were played. Responses
    // can be played before the request they answer is sent.
    void Play(const Bytes &bytes) { incoming_.insert(incoming_.end(), bytes.begin(), bytes.end()); }
    // Each call is kept as one entry, and the tests read each entry as one whole chunk the client
    // sent. The deadline is ignored.
    void Send(std::span<const uint8_t> bytes, Deadline) override
    {
        sent_chunks.emplace_back(bytes.begin(), bytes.end());
    }
    size_t Receive(std::span<uint8_t> into, Deadline) override
    {
        // Once every played byte has been handed out, Receive throws a timeout at once instead of
        // waiting for the deadline. A test whose script runs short therefore fails quickly.
        if (position_ == incoming_.size())
            throw Failure(Status::Bad_Timeout, "nothing more to play");
        // Hands out at most piece bytes per call, and never more than the caller's room or what is
        // left. For example, the 28-byte acknowledgement takes ten calls at three bytes each: nine
        // of three bytes and one of a single byte.
        const size_t count = std::min({piece, into.size(), incoming_.size() - position_});
        std::copy_n(incoming_.begin() + static_cast<ptrdiff_t>(position_), count, into.begin());
        position_ += count;
        return count;
    }

    size_t piece = 3; // bytes per receive: chunks never arrive whole
    std::vector<Bytes> sent_chunks;

private:
    Bytes incoming_;
    size_t position_ = 0;
};

// Builds an acknowledgement: the type and final mark, the total size, then protocol version 0, the
// server's receive buffer, a send buffer of 65536, and the maximum message size and chunk count.
// The server's receive buffer is what the client splits its requests by (see the Hello test).
Bytes Acknowledge(uint32_t receive_buffer, uint32_t max_message = 0, uint32_t max_chunks = 0)
{
    Writer writer;
    writer.Write_Raw(std::span<const uint8_t>(reinterpret_cast<const uint8_t *>("ACKF"), 4));
    // 28 is the 8-byte header plus five 4-byte fields, which is fixed because no field has a
    // variable length.
    writer.Write_UInt32(28);
    for (uint32_t value : {0u, receive_buffer, 65536u, max_message, max_chunks})
        writer.Write_UInt32(value);
    return writer.Take();
}

Bytes Error_Message(uint32_t status, const std::string &reason)
{
    Writer writer;
    writer.Write_Raw(std::span<const uint8_t>(reinterpret_cast<const uint8_t *>("ERRF"), 4));
    // The size is not known until the reason string is written, so a zero goes here and is patched
    // afterwards.
    writer.Write_UInt32(0);
    writer.Write_UInt32(status);
    writer.Write_String(reason);
    // Offset 4 is the size field that follows the 4-byte "ERRF"; it gets the total length
    // including the header.
    writer.Patch_UInt32(4, static_cast<uint32_t>(writer.Size()));
    return writer.Take();
}

// A response body: its type, a header with `status`, then what `fields` writes.
Bytes Response_Body(uint32_t type, uint32_t status = Status::Good,
                    const std::function<void(Writer &)> &fields = {})
{
    // The callback writes into its own writer, and those bytes are passed on as the fields that
    // follow the response header. An empty callback gives a body with a header and no fields, as
    // the service fault at the end of the file uses.
    Writer writer;
    if (fields)
        fields(writer);
    return Ua_Test::Response_Body(type, status, writer.Take());
}

// The fields of an open-secure-channel response after its header: server protocol version 0, the
// security token (channel id, token id, a zero creation time, the revised lifetime in
// milliseconds) and a null server nonce. The channel times its renewal from the lifetime given
// here.
Bytes Open_Response(uint32_t channel, uint32_t token, uint32_t lifetime)
{
    return Response_Body(Id::Open_Secure_Channel_Response, Status::Good, [&](Writer &writer) {
        writer.Write_UInt32(0);
        writer.Write_UInt32(channel);
        writer.Write_UInt32(token);
        writer.Write_Int64(0);
        writer.Write_UInt32(lifetime);
        writer.Write_Null_Byte_String();
    });
}

// A chunk as the server would send it. Its defaults fit the channel the fixture opens (channel 7,
// token 1, a final MSG chunk), so each case sets the sequence number and request id and only the
// fields it means to break.
struct Server_Chunk
{
    std::string type = "MSG";
    // The tests use 'F' for a final chunk, 'C' for a chunk with more to follow, 'A' for an abort,
    // and 'X' for a mark the channel must refuse.
    char final = 'F';
    uint32_t channel = 7;
    uint32_t token = 1;
    uint32_t sequence = 0;
    uint32_t request_id = 0;
    Bytes body;

    Bytes Bytes_Of() const
    {
        Writer writer;
        writer.Write_Raw(
            std::span<const uint8_t>(reinterpret_cast<const uint8_t *>(type.data()), 3));
        writer.Write_Byte(static_cast<uint8_t>(final));
        writer.Write_UInt32(0);
        writer.Write_UInt32(channel);
        // OPN chunks carry the policy URI and null certificate fields in place of a token id, so
        // the layout after the channel id depends on the type.
        if (type == "OPN") {
            writer.Write_String(None_Policy_Uri);
            writer.Write_Null_Byte_String();
            writer.Write_Null_Byte_String();
        } else {
            writer.Write_UInt32(token);
        }
        writer.Write_UInt32(sequence);
        writer.Write_UInt32(request_id);
        writer.Write_Raw(body);
        // The total length, header included, replaces the zero placeholder written at offset 4.
        writer.Patch_UInt32(4, static_cast<uint32_t>(writer.Size()));
        return writer.Take();
    }
};

// What the client sent in one chunk.
struct Sent_Chunk
{
    std::string type;
    char final;
    uint32_t size;
    uint32_t token;
    uint32_t sequence;
    uint32_t request_id;
    Bytes body;
};

// Reverses the layout Bytes_Of writes, but for chunks the client sent. The channel id and the OPN
// security fields are skipped, and OPN chunks report token 0 because they carry none. Everything
// after the request id is taken as the body.
Sent_Chunk Parse_Sent(const Bytes &bytes)
{
    Reader reader(bytes);
    Sent_Chunk chunk;
    const auto type = reader.Read_Raw(3);
    chunk.type.assign(type.begin(), type.end());
    chunk.final = static_cast<char>(reader.Read_Byte());
    chunk.size = reader.Read_UInt32();
    reader.Read_UInt32(); // channel
    if (chunk.type == "OPN") {
        reader.Read_String();
        reader.Read_Byte_String();
        reader.Read_Byte_String();
        chunk.token = 0;
    } else {
        chunk.token = reader.Read_UInt32();
    }
    chunk.sequence = reader.Read_UInt32();
    chunk.request_id = reader.Read_UInt32();
    const auto body = reader.Read_Raw(reader.Remaining());
    chunk.body.assign(body.begin(), body.end());
    return chunk;
}

Deadline Soon()
{
    // Five seconds is well beyond anything a played script needs, since Script_Stream never waits.
    return Clock::now() + std::chrono::seconds(5);
}

// A channel opened on a played server: channel 7, token 1, server sequence from 1.
class Channel_Test : public ::testing::Test
{
protected:
    // Plays the acknowledgement and the server's OPN answer (sequence 1, request 1) before
    // connecting, because Script_Stream only hands out what is already queued. Sent chunks are
    // cleared afterwards so each test sees only the chunks it caused. The next server sequence
    // number is 2, which the tests below use.
    void Open(Bytes acknowledge = Acknowledge(8192), uint32_t lifetime = 600000)
    {
        stream.Play(acknowledge);
        stream.Play(Server_Chunk{
            .type = "OPN", .sequence = 1, .request_id = 1, .body = Open_Response(7, 1, lifetime)}
                        .Bytes_Of());
        transport.Connect("opc.tcp://test:4840", Soon());
        channel.Open(Soon());
        stream.sent_chunks.clear();
    }

    Script_Stream stream;
    // The limits go into the Hello in this order: receive buffer, send buffer, max message size,
    // max chunk count.
    Tcp_Transport transport{stream, Buffer_Limits{65536, 65536, 1 << 20, 0}};
    Secure_Channel channel{transport, Make_No_Security(), 600000};
    uint32_t server_sequence = 2;
};

} // namespace

TEST(Ua_Transport, Hello_Carries_Our_Limits_And_The_Address_And_Acknowledge_Sets_The_Servers)
{
    Script_Stream stream;
    stream.Play(Acknowledge(16384, 100000, 9));
    Tcp_Transport transport(stream, Buffer_Limits{65536, 32768, 1 << 20, 0});
    transport.Connect("opc.tcp://plc:4840", Soon());
    ASSERT_EQ(stream.sent_chunks.size(), 1u);
    Writer expected;
    expected.Write_Raw(std::span<const uint8_t>(reinterpret_cast<const uint8_t *>("HELF"), 4));
    for (uint32_t value : {50u, 0u, 65536u, 32768u, 1u << 20, 0u})
        expected.Write_UInt32(value);
    expected.Write_String("opc.tcp://plc:4840");
    EXPECT_EQ(stream.sent_chunks[0], expected.Data());
    EXPECT_EQ(transport.Peer().receive_buffer, 16384u);
    EXPECT_EQ(transport.Peer().max_message, 100000u);
    EXPECT_EQ(transport.Peer().max_chunks, 9u);
    // The send chunk size follows the server's receive buffer (16384), not our own send buffer
    // (32768).
    EXPECT_EQ(transport.Send_Chunk_Size(), 16384u);
}

TEST(Ua_Transport, Answers_Other_Than_An_Acknowledgement_End_The_Connection)
{
    const struct
    {
        Bytes answer;
        uint32_t status;
        const char *reason;
    } cases[] = {
        {Error_Message(Status::Bad_Tcp_Endpoint_Url_Invalid, "no such endpoint"),
         Status::Bad_Tcp_Endpoint_Url_Invalid, "BadTcpEndpointUrlInvalid (no such endpoint)"},
        {Acknowledge(1024), Status::Bad_Communication_Error, "1024 bytes"},
        // A web server's answer: its "size" is far beyond what we take.
        {Bytes{'H', 'T', 'T', 'P', '/', '1', '.', '1', ' ', '4', '0', '0'},
         Status::Bad_Tcp_Message_Too_Large, "outside the sizes"},
        {Server_Chunk{.body = Bytes(4)}.Bytes_Of(), Status::Bad_Tcp_Message_Type_Invalid,
         "instead of an acknowledgement"},
    };
    // Each case gets a fresh stream and transport so that no case reads bytes left over from
    // another.
    for (const auto &test : cases) {
        Script_Stream stream;
        stream.Play(test.answer);
        Tcp_Transport transport(stream, Buffer_Limits{65536, 65536, 0, 0});
        try {
            transport.Connect("opc.tcp://plc:4840", Soon());
            // Reached only if Connect accepted an answer it should have refused.
            ADD_FAILURE() << test.reason;
        } catch (const Failure &failure) {
            EXPECT_EQ(failure.Status(), test.status) << failure.what();
            EXPECT_NE(std::string(failure.what()).find(test.reason), std::string::npos)
                << failure.what();
        }
    }
}

// Each MSG chunk spends 24 bytes on its header (8 type and size, plus channel, token, sequence and
// request id), so at most 8168 body bytes fit in 8192. A 20000-byte body therefore needs three
// chunks.
TEST_F(Channel_Test, Requests_Are_Split_Within_The_Servers_Chunk_Size)
{
    Open(Acknowledge(8192));
    Bytes body(20000);
    // A changing pattern makes any lost, repeated or reordered byte show up when the pieces are
    // joined.
    for (size_t i = 0; i < body.size(); ++i)
        body[i] = static_cast<uint8_t>(i * 7);
    const uint32_t request_id = channel.Send(body, Soon());

    ASSERT_EQ(stream.sent_chunks.size(), 3u);
    Bytes joined;
    uint32_t sequence = 0;
    for (size_t i = 0; i < stream.sent_chunks.size(); ++i) {
        const Sent_Chunk chunk = Parse_Sent(stream.sent_chunks[i]);
        EXPECT_EQ(chunk.type, "MSG");
        EXPECT_EQ(chunk.final, i + 1 < stream.sent_chunks.size() ? 'C' : 'F');
        EXPECT_EQ(chunk.size, stream.sent_chunks[i].size());
        EXPECT_LE(chunk.size, 8192u);
        EXPECT_EQ(chunk.token, 1u);
        EXPECT_EQ(chunk.request_id, request_id);
        // Only the step between sequence numbers is checked, because the first one depends on what
        // the channel has already sent.
        if (i > 0) {
            EXPECT_EQ(chunk.sequence, sequence + 1);
        }
        sequence = chunk.sequence;
        joined.insert(joined.end(), chunk.body.begin(), chunk.body.end());
    }
    EXPECT_EQ(joined, body);
}

TEST_F(Channel_Test, Requests_Beyond_The_Servers_Limits_Are_Refused_Before_Anything_Is_Sent)
{
    // The server allows messages of up to 12000 bytes and at most 2 chunks. Both sizes tried below
    // exceed 12000, and 17000 would also need three chunks of at most 8168 body bytes.
    Open(Acknowledge(8192, 12000, 2));
    for (const size_t size : {size_t(12001), size_t(17000)}) {
        try {
            channel.Send(Bytes(size), Soon());
            ADD_FAILURE() << size;
        } catch (const Failure &failure) {
            EXPECT_EQ(failure.Status(), Status::Bad_Request_Too_Large);
        }
    }
    // Our own limit can only tighten what the server allows: 5001 bytes is refused and 5000 bytes
    // still fits in one chunk.
    channel.Limit_Request_Size(5000);
    EXPECT_THROW(channel.Send(Bytes(5001), Soon()), Failure);
    EXPECT_TRUE(stream.sent_chunks.empty());
    channel.Send(Bytes(5000), Soon());
    EXPECT_EQ(stream.sent_chunks.size(), 1u);
}

TEST_F(Channel_Test, Responses_Arrive_In_Chunks_Interleaved_With_Other_Responses)
{
    // The second response starts before the first, so Receive(first) has to read past b1 and keep
    // it for Receive(second). Server sequence numbers run on from 2 to 5 across both responses.
    Open();
    const uint32_t first = channel.Send(Bytes{1}, Soon());
    const uint32_t second = channel.Send(Bytes{2}, Soon());
    const Bytes a1(5000, 0xA1), a2(3, 0xA2), b1(7000, 0xB1), b2(1, 0xB2);
    stream.Play(
        Server_Chunk{.final = 'C', .sequence = 2, .request_id = second, .body = b1}.Bytes_Of());
    stream.Play(
        Server_Chunk{.final = 'C', .sequence = 3, .request_id = first, .body = a1}.Bytes_Of());
    stream.Play(
        Server_Chunk{.final = 'F', .sequence = 4, .request_id = first, .body = a2}.Bytes_Of());
    stream.Play(
        Server_Chunk{.final = 'F', .sequence = 5, .request_id = second, .body = b2}.Bytes_Of());

    Bytes expected_first = a1, expected_second = b1;
    expected_first.insert(expected_first.end(), a2.begin(), a2.end());
    expected_second.insert(expected_second.end(), b2.begin(), b2.end());
    EXPECT_EQ(channel.Receive(first, Soon()), expected_first);
    EXPECT_EQ(channel.Receive(second, Soon()), expected_second);
}

TEST_F(Channel_Test, An_Aborted_Response_Fails_Its_Request_Only)
{
    Open();
    const uint32_t aborted = channel.Send(Bytes{1}, Soon());
    const uint32_t next = channel.Send(Bytes{2}, Soon());
    // An abort chunk's body is a status followed by a reason string, and both must reach the
    // failure that is raised.
    Writer abort;
    abort.Write_UInt32(Status::Bad_Response_Too_Large);
    abort.Write_String("too many references");
    stream.Play(Server_Chunk{.final = 'C', .sequence = 2, .request_id = aborted, .body = Bytes(100)}
                    .Bytes_Of());
    stream.Play(
        Server_Chunk{.final = 'A', .sequence = 3, .request_id = aborted, .body = abort.Data()}
            .Bytes_Of());
    // The partial 100 bytes of the aborted response are dropped, and the next request's answer is
    // still delivered.
    stream.Play(
        Server_Chunk{.final = 'F', .sequence = 4, .request_id = next, .body = Bytes{9}}.Bytes_Of());
    try {
        channel.Receive(aborted, Soon());
        ADD_FAILURE();
    } catch (const Failure &failure) {
        EXPECT_EQ(failure.Status(), Status::Bad_Response_Too_Large);
        EXPECT_NE(std::string(failure.what()).find("too many references"), std::string::npos);
    }
    EXPECT_EQ(channel.Receive(next, Soon()), Bytes{9});
}

TEST_F(Channel_Test, Chunks_That_Do_Not_Belong_To_The_Channel_Are_Refused)
{
    const struct
    {
        const char *what;
        Server_Chunk chunk;
        uint32_t status;
    } cases[] = {
        {"another channel", Server_Chunk{.channel = 8, .sequence = 2, .request_id = 2, .body = {}},
         Status::Bad_Secure_Channel_Id_Invalid},
        {"a token never issued",
         Server_Chunk{.token = 5, .sequence = 2, .request_id = 2, .body = {}},
         Status::Bad_Secure_Channel_Token_Unknown},
        {"a gap in the sequence", Server_Chunk{.sequence = 4, .request_id = 2, .body = {}},
         Status::Bad_Sequence_Number_Invalid},
        {"an answer to nothing", Server_Chunk{.sequence = 2, .request_id = 99, .body = {}},
         Status::Bad_Unknown_Response},
        {"an unknown type", Server_Chunk{.type = "XYZ", .sequence = 2, .request_id = 2, .body = {}},
         Status::Bad_Tcp_Message_Type_Invalid},
        {"an unknown mark", Server_Chunk{.final = 'X', .sequence = 2, .request_id = 2, .body = {}},
         Status::Bad_Decoding_Error},
    };
    // Each case opens its own channel, because a refused chunk may leave the channel unusable.
    for (const auto &test : cases) {
        Script_Stream stream;
        Tcp_Transport transport{stream, Buffer_Limits{65536, 65536, 1 << 20, 0}};
        Secure_Channel channel{transport, Make_No_Security(), 600000};
        stream.Play(Acknowledge(8192));
        stream.Play(Server_Chunk{
            .type = "OPN", .sequence = 1, .request_id = 1, .body = Open_Response(7, 1, 600000)}
                        .Bytes_Of());
        transport.Connect("opc.tcp://test:4840", Soon());
        channel.Open(Soon());
        const uint32_t request = channel.Send(Bytes{1}, Soon());
        // The open used request id 1, so this request must be 2 for the cases that answer request
        // 2 to be aimed at it.
        ASSERT_EQ(request, 2u);
        stream.Play(test.chunk.Bytes_Of());
        try {
            channel.Receive(request, Soon());
            ADD_FAILURE() << test.what;
        } catch (const Failure &failure) {
            EXPECT_EQ(failure.Status(), test.status) << test.what << ": " << failure.what();
        }
    }
}

TEST_F(Channel_Test, Responses_Larger_Than_We_Offered_Fail_Without_Breaking_The_Channel)
{
    Script_Stream small_stream;
    // We offer messages of at most 10000 bytes, and three chunks of 8000 body bytes add up to
    // 24000. Only the request they answer should fail.
    Tcp_Transport small{small_stream, Buffer_Limits{8192, 8192, 10000, 0}};
    Secure_Channel small_channel{small, Make_No_Security(), 600000};
    small_stream.Play(Acknowledge(8192));
    small_stream.Play(Server_Chunk{
        .type = "OPN", .sequence = 1, .request_id = 1, .body = Open_Response(7, 1, 600000)}
                          .Bytes_Of());
    small.Connect("opc.tcp://test:4840", Soon());
    small_channel.Open(Soon());
    const uint32_t request = small_channel.Send(Bytes{1}, Soon());
    small_stream.Play(
        Server_Chunk{.final = 'C', .sequence = 2, .request_id = request, .body = Bytes(8000)}
            .Bytes_Of());
    small_stream.Play(
        Server_Chunk{.final = 'C', .sequence = 3, .request_id = request, .body = Bytes(8000)}
            .Bytes_Of());
    small_stream.Play(
        Server_Chunk{.final = 'F', .sequence = 4, .request_id = request, .body = Bytes(8000)}
            .Bytes_Of());
    try {
        small_channel.Receive(request, Soon());
        ADD_FAILURE();
    } catch (const Failure &failure) {
        EXPECT_EQ(failure.Status(), Status::Bad_Response_Too_Large);
    }
    const uint32_t next = small_channel.Send(Bytes{1}, Soon());
    // Sequence 5 follows the three oversized chunks, so the channel must have taken all three off
    // the stream and kept its sequence count in step.
    small_stream.Play(Server_Chunk{.sequence = 5, .request_id = next, .body = Bytes{3}}.Bytes_Of());
    EXPECT_EQ(small_channel.Receive(next, Soon()), Bytes{3});
}

TEST_F(Channel_Test, The_Token_Is_Renewed_Before_It_Expires_And_The_Old_One_Still_Counts)
{
    // With a 1000 ms lifetime, renewal falls due after three quarters of it, so the 800 ms sleep
    // below crosses that point.
    Open(Acknowledge(8192), 1000);
    EXPECT_FALSE(channel.Renewal_Due());
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    EXPECT_TRUE(channel.Renewal_Due()) << "three quarters of the lifetime are over";

    // The server's answer to the renewal gives token 2 under the same channel id, with sequence 2
    // and request id 2.
    stream.Play(Server_Chunk{
        .type = "OPN", .sequence = 2, .request_id = 2, .body = Open_Response(7, 2, 600000)}
                    .Bytes_Of());
    channel.Renew(Soon());
    EXPECT_FALSE(channel.Renewal_Due());
    ASSERT_EQ(stream.sent_chunks.size(), 1u);
    const Sent_Chunk renewal = Parse_Sent(stream.sent_chunks[0]);
    EXPECT_EQ(renewal.type, "OPN");
    Reader request(renewal.body);
    // The renewal request is a type id, then the request header, then the protocol version, the
    // request type and the security mode.
    request.Read_Node_Id();             // type
    request.Read_Node_Id();             // no session
    request.Read_Raw(8 + 4 + 4);        // time stamp, handle, diagnostics
    request.Read_String();              // audit entry
    request.Read_Raw(4);                // time-out hint
    request.Read_Extension_Object();    // additional header
    request.Read_UInt32();              // protocol version
    EXPECT_EQ(request.Read_Int32(), 1); // renew
    EXPECT_EQ(request.Read_Int32(), 1); // mode None
    EXPECT_EQ(channel.Token().token_id, 2u);

    const uint32_t request_id = channel.Send(Bytes{1}, Soon());
    EXPECT_EQ(Parse_Sent(stream.sent_chunks.back()).token, 2u) << "requests use the new token";
    // The response arrives under token 1 even though requests already use token 2. The old token
    // is still accepted after a renewal.
    stream.Play(Server_Chunk{.token = 1, .sequence = 3, .request_id = request_id, .body = Bytes{5}}
                    .Bytes_Of());
    EXPECT_EQ(channel.Receive(request_id, Soon()), Bytes{5});
}

TEST_F(Channel_Test, A_Refused_Channel_Says_Why)
{
    stream.Play(Acknowledge(8192));
    // A service fault in place of the open response gives only a header whose status explains the
    // refusal.
    stream.Play(
        Server_Chunk{.type = "OPN",
                     .sequence = 1,
                     .request_id = 1,
                     .body = Response_Body(Id::Service_Fault, Status::Bad_Security_Policy_Rejected)}
            .Bytes_Of());
    transport.Connect("opc.tcp://test:4840", Soon());
    try {
        channel.Open(Soon());
        ADD_FAILURE();
    } catch (const Failure &failure) {
        EXPECT_EQ(failure.Status(), Status::Bad_Security_Policy_Rejected);
        // The failure carries the fault's status and a message saying the channel could not be
        // opened.
        EXPECT_NE(std::string(failure.what()).find("refused to open"), std::string::npos);
    }
}
