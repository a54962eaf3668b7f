// Whole scans against a server made of bytes: it answers what the client asks, so
// that the cases a real server rarely shows (an ERR message in the middle of a
// scan, a server gone silent, the tightest limits) can be played exactly.
#include "Ua_Scan.h"
#include "Ua_Test_Messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <thread>

using namespace Ua;
using Ua_Test::Response_Body;

namespace {

// The channel id the fake server puts in every OPN and MSG chunk it sends.
constexpr uint32_t Channel = 7;
// The namespace index of every node the fake server makes up. It is the index of "urn:fake" in the
// namespace array the server returns.
constexpr uint32_t Fake_Namespace = 1;

// What the server does with one request.
struct Reply
{
    enum class Kind
    {
        Answer, // `fields` after a response header with `status`
        Error,  // an ERR message with `status` and `reason`, then the connection ends
        // Nothing is queued, so the client's next Receive finds no bytes and fails with
        // Bad_Timeout.
        Silence,
    };
    Kind kind = Kind::Answer;
    uint32_t status = Status::Good;
    Bytes fields;
    std::string reason;

    static Reply Fields(Bytes fields)
    {
        return {Kind::Answer, Status::Good, std::move(fields), {}};
    }
    // A bad status with no fields, which Answer sends as a ServiceFault.
    static Reply Fault(uint32_t status) { return {Kind::Answer, status, {}, {}}; }
    static Reply Error(uint32_t status, std::string reason)
    {
        return {Kind::Error, status, {}, std::move(reason)};
    }
};

// A server with the None policy and an anonymous endpoint whose Objects folder
// holds `variables` Double variables. It refuses Read requests of more than
// `max_reads` reads, as the server tells when asked for its limits.
class Fake_Server : public Byte_Stream
{
public:
    // The number of children Browse reports under the Objects folder, numbered 1000 upward in
    // Fake_Namespace.
    uint32_t variables = 5;
    uint32_t max_reads = 0; // 0: no limit
    // The revised lifetime sent in the OPN response. A short value makes the client's channel
    // renewal fall due quickly.
    uint32_t lifetime_ms = 600000;
    bool silent = false; // answers nothing more (but still takes what it is sent)
    // Replaces the server's own answer to a Browse or Read when it returns one.
    std::function<std::optional<Reply>(uint32_t type, const std::vector<Read_Value_Id> &reads)>
        overrule;

    std::vector<std::string> chunk_types;     // what the client sent, in order
    std::vector<uint32_t> requests;           // the services asked for, in order
    std::vector<uint32_t> requests_after_end; // asked for once the connection was over
    std::vector<size_t> read_sizes;           // reads per Read request
    std::vector<Deadline> deadlines;          // of every send and receive, in order

    // Records the deadline of every call. Once the connection is over, each MSG is logged by its
    // service id and refused. Otherwise bytes are buffered and cut into chunks by the size field
    // at bytes 4 to 7, so a chunk split over several sends is put back together.
    void Send(std::span<const uint8_t> bytes, Deadline deadline) override
    {
        deadlines.push_back(deadline);
        if (closed_) {
            constexpr size_t Message_Headers = 24; // up to the request's type
            // 'M' marks an MSG chunk. The request type is read so later asks can be counted.
            if (bytes.size() > Message_Headers && bytes[0] == 'M') {
                Reader body(bytes.subspan(Message_Headers));
                requests_after_end.push_back(body.Read_Node_Id().numeric);
            }
            throw Failure(Status::Bad_Connection_Closed, "the server closed the connection");
        }
        incoming_.insert(incoming_.end(), bytes.begin(), bytes.end());
        // Eight bytes hold the chunk's type and its size, enough to know the chunk's length.
        while (incoming_.size() >= 8) {
            Reader header(incoming_);
            header.Read_Raw(4);
            const uint32_t size = header.Read_UInt32();
            // The chunk is not complete yet, so its bytes wait for the next Send.
            if (incoming_.size() < size)
                return;
            const Bytes chunk(incoming_.begin(), incoming_.begin() + size);
            incoming_.erase(incoming_.begin(), incoming_.begin() + size);
            Take(chunk);
        }
    }

    // Hands out queued reply bytes, at most into.size() at a time. The rest stays queued for later
    // calls. When the queue is empty it throws at once instead of waiting, so no test depends on
    // real time passing here.
    size_t Receive(std::span<uint8_t> into, Deadline deadline) override
    {
        deadlines.push_back(deadline);
        if (outgoing_.empty()) {
            if (closed_)
                throw Failure(Status::Bad_Connection_Closed, "the server closed the connection");
            // A silent server: the wait is over at once, its deadline is recorded.
            throw Failure(Status::Bad_Timeout, "the server did not answer in time");
        }
        const size_t count = std::min(into.size(), outgoing_.size());
        std::copy_n(outgoing_.begin(), count, into.begin());
        outgoing_.erase(outgoing_.begin(), outgoing_.begin() + static_cast<ptrdiff_t>(count));
        return count;
    }

private:
    // Reads one whole chunk. HEL gets an ACK, and CLO ends the connection. OPN and MSG bodies are
    // appended until the chunk marked 'F', so a request sent in several chunks is answered once.
    void Take(const Bytes &chunk)
    {
        Reader reader(chunk);
        const auto type_bytes = reader.Read_Raw(3);
        const std::string type(type_bytes.begin(), type_bytes.end());
        const char final = static_cast<char>(reader.Read_Byte());
        reader.Read_UInt32(); // size
        chunk_types.push_back(type);
        if (type == "HEL") {
            Writer ack;
            ack.Write_Raw(std::span<const uint8_t>(reinterpret_cast<const uint8_t *>("ACKF"), 4));
            // The total ACK size: the 8-byte header plus the five UInt32 values below, 28 bytes.
            ack.Write_UInt32(28);
            for (uint32_t value : {0u, 65536u, 65536u, 0u, 0u})
                ack.Write_UInt32(value);
            Put(ack.Data());
            return;
        }
        if (type == "CLO") {
            closed_ = true;
            return;
        }
        reader.Read_UInt32(); // channel
        // An OPN chunk carries the policy URI, certificate and thumbprint. Other chunks carry a
        // token id instead; both are skipped.
        if (type == "OPN") {
            reader.Read_String();
            reader.Read_Byte_String();
            reader.Read_Byte_String();
        } else {
            reader.Read_UInt32(); // token
        }
        reader.Read_UInt32(); // sequence
        const uint32_t request_id = reader.Read_UInt32();
        const auto body = reader.Read_Raw(reader.Remaining());
        message_.insert(message_.end(), body.begin(), body.end());
        // A 'C' chunk only adds to the message body.
        if (final != 'F')
            return;
        // clear() is called after the move so the next request starts from an empty buffer, since
        // a moved-from vector's contents are not guaranteed.
        const Bytes request = std::move(message_);
        message_.clear();
        if (type == "OPN") {
            // A silent server takes the open but never answers it.
            if (silent)
                return;
            // Protocol version, channel id, a new token per open (the first is 1), creation time,
            // the revised lifetime and a null server nonce.
            Writer fields;
            fields.Write_UInt32(0);
            fields.Write_UInt32(Channel);
            fields.Write_UInt32(++token_);
            fields.Write_Int64(0);
            fields.Write_UInt32(lifetime_ms);
            fields.Write_Null_Byte_String();
            Put_Message(
                "OPN", request_id,
                Response_Body(Id::Open_Secure_Channel_Response, Status::Good, fields.Data()));
            return;
        }
        Answer(request_id, request);
    }

    // Skips the request header, logs the service, and builds a reply. The reply comes from
    // overrule if it gives one, otherwise from Own_Reply. The reply then becomes a response, an
    // ERR, or nothing.
    void Answer(uint32_t request_id, const Bytes &request)
    {
        Reader reader(request);
        const uint32_t type = reader.Read_Node_Id().numeric;
        // The rest of the request header is skipped so the reader stands at the service's own
        // fields.
        reader.Read_Node_Id(); // authentication token
        reader.Read_Int64();
        reader.Read_UInt32();
        reader.Read_UInt32();
        reader.Read_String();
        reader.Read_UInt32();
        reader.Read_Extension_Object();
        // Logged before the silent check, so a silent server still shows what it was asked.
        requests.push_back(type);
        if (silent)
            return;

        std::vector<Read_Value_Id> reads;
        if (type == Id::Read_Request) {
            // Skips max age and timestamps-to-return to reach the list of reads.
            reader.Read_Double();
            reader.Read_Int32();
            const size_t count = reader.Read_Array_Length(1);
            for (size_t i = 0; i < count; ++i) {
                Read_Value_Id read;
                read.node = reader.Read_Node_Id();
                read.attribute = reader.Read_UInt32();
                // Only the node and the attribute are kept from each read. The index range and
                // data encoding are skipped.
                reader.Read_String();
                reader.Read_Qualified_Name();
                reads.push_back(read);
            }
            // Logged even for a Read that is later refused, so refused batches can be counted.
            read_sizes.push_back(reads.size());
        }
        std::optional<Reply> reply;
        // overrule is asked only about Read and Browse, and a nullopt from it falls back to the
        // server's own answer.
        if (overrule && (type == Id::Read_Request || type == Id::Browse_Request))
            reply = overrule(type, reads);
        if (!reply)
            reply = Own_Reply(type, reader, reads);
        switch (reply->kind) {
        case Reply::Kind::Silence:
            return;
        case Reply::Kind::Error: {
            Writer error;
            error.Write_Raw(std::span<const uint8_t>(reinterpret_cast<const uint8_t *>("ERRF"), 4));
            error.Write_UInt32(0);
            error.Write_UInt32(reply->status);
            error.Write_String(reply->reason);
            // The total length is known only after the reason is written, so it is patched into
            // bytes 4 to 7.
            error.Patch_UInt32(4, static_cast<uint32_t>(error.Size()));
            Put(error.Data());
            // After an ERR, later Sends are refused and logged. Receive hands out the ERR bytes
            // and then reports the closed connection.
            closed_ = true;
            return;
        }
        case Reply::Kind::Answer:
            // A bad status with no fields becomes a ServiceFault. Otherwise the response type is
            // the request's id plus 3.
            const uint32_t response_type =
                Is_Bad(reply->status) && reply->fields.empty() ? Id::Service_Fault : type + 3;
            Put_Message("MSG", request_id,
                        Response_Body(response_type, reply->status, reply->fields));
        }
    }

    Reply Own_Reply(uint32_t type, Reader &reader, const std::vector<Read_Value_Id> &reads)
    {
        Writer fields;
        switch (type) {
        case Id::Get_Endpoints_Request:
            // A single endpoint with security mode None, the None policy, one anonymous user
            // token, the binary TCP profile and security level 0.
            fields.Write_Array_Length(1);
            fields.Write_String("opc.tcp://fake:4840");
            fields.Write_String("urn:fake");
            fields.Write_Null_String();
            fields.Write_Localized_Text({"", "Fake"});
            fields.Write_Int32(0);
            fields.Write_Null_String();
            fields.Write_Null_String();
            fields.Write_Int32(-1);
            fields.Write_Null_Byte_String();
            fields.Write_Int32(static_cast<int32_t>(Security_Mode::None));
            fields.Write_String(None_Policy_Uri);
            fields.Write_Array_Length(1);
            fields.Write_String("anonymous");
            fields.Write_Int32(static_cast<int32_t>(Token_Type::Anonymous));
            fields.Write_Null_String();
            fields.Write_Null_String();
            fields.Write_Null_String();
            fields.Write_String(
                "http://opcfoundation.org/UA-Profile/Transport/uatcp-uasc-uabinary");
            fields.Write_Byte(0);
            break;
        case Id::Create_Session_Request:
            // Session id and authentication token, a 60000 ms revised timeout and a 32-byte server
            // nonce. The certificate, both arrays and the signature are null, and the request size
            // limit is 0.
            fields.Write_Node_Id(Node_Id::Numeric(1, Fake_Namespace));
            fields.Write_Node_Id(Node_Id::Numeric(2, Fake_Namespace));
            fields.Write_Double(60000);
            fields.Write_Byte_String(Bytes(32, 0x5A));
            fields.Write_Null_Byte_String();
            fields.Write_Int32(-1); // endpoints
            fields.Write_Int32(-1); // software certificates
            fields.Write_Null_String();
            fields.Write_Null_Byte_String();
            fields.Write_UInt32(0);
            break;
        case Id::Activate_Session_Request:
            fields.Write_Null_Byte_String();
            fields.Write_Int32(-1);
            fields.Write_Int32(-1);
            break;
        case Id::Close_Session_Request:
            break;
        case Id::Browse_Request: {
            // Skips the view description and the requested maximum of references per node.
            reader.Read_Node_Id();
            reader.Read_Int64();
            reader.Read_UInt32();
            reader.Read_UInt32();
            const size_t count = reader.Read_Array_Length(1);
            fields.Write_Array_Length(count);
            for (size_t i = 0; i < count; ++i) {
                // Only the node to browse is kept. Direction, reference type, subtypes flag and
                // masks are skipped.
                const Node_Id node = reader.Read_Node_Id();
                reader.Read_Int32();
                reader.Read_Node_Id();
                reader.Read_Boolean();
                reader.Read_UInt32();
                reader.Read_UInt32();
                fields.Write_UInt32(Status::Good);
                fields.Write_Null_Byte_String();
                // Only the Objects folder has children, so any deeper browse finds nothing. The
                // null continuation point tells the client no more references follow.
                if (!node.Is_Numeric(Id::Objects_Folder)) {
                    fields.Write_Array_Length(0);
                    continue;
                }
                fields.Write_Array_Length(variables);
                for (uint32_t v = 0; v < variables; ++v) {
                    fields.Write_Node_Id(Node_Id::Numeric(47)); // HasComponent
                    fields.Write_Boolean(true);
                    fields.Write_Node_Id(Node_Id::Numeric(1000 + v, Fake_Namespace));
                    fields.Write_Qualified_Name({Fake_Namespace, "Var"});
                    fields.Write_Localized_Text({"", "Var"});
                    fields.Write_UInt32(Node_Class::Variable);
                    fields.Write_Node_Id(Node_Id::Numeric(63)); // BaseDataVariableType
                }
            }
            fields.Write_Int32(-1);
            break;
        }
        case Id::Read_Request:
            // More reads than the limit refuses the whole request as a ServiceFault with
            // Bad_Too_Many_Operations.
            if (max_reads != 0 && reads.size() > max_reads)
                return Reply::Fault(Status::Bad_Too_Many_Operations);
            fields.Write_Array_Length(reads.size());
            for (const Read_Value_Id &read : reads)
                Write_Value(fields, read);
            fields.Write_Int32(-1);
            break;
        default:
            return Reply::Fault(Status::Bad_Not_Supported);
        }
        return Reply::Fields(fields.Take());
    }

    // Writes one DataValue. The mask byte 0x01 means a value follows, made of a type byte and the
    // value itself.
    void Write_Value(Writer &writer, const Read_Value_Id &read) const
    {
        const uint32_t number = read.node.numeric;
        // The server's Read limit is answered from max_reads, so 0 when there is no limit.
        if (read.node.namespace_index == 0 && number == Id::Max_Nodes_Per_Read) {
            writer.Write_Byte(0x01);
            writer.Write_Byte(static_cast<uint8_t>(Built_In::UInt32));
            writer.Write_UInt32(max_reads);
        } else if (read.node.namespace_index == 0 && number == Id::Namespace_Array) {
            writer.Write_Byte(0x01);
            // The 0x80 bit on the type byte marks an array, so a length comes before the two
            // strings.
            writer.Write_Byte(static_cast<uint8_t>(Built_In::String) | 0x80);
            writer.Write_Array_Length(2);
            writer.Write_String("http://opcfoundation.org/UA/");
            writer.Write_String("urn:fake");
        } else if (read.attribute == Attribute::Display_Name) {
            writer.Write_Byte(0x01);
            writer.Write_Byte(static_cast<uint8_t>(Built_In::LocalizedText));
            // Node 1000 + N is named "Var N". For example, node 1003 gives "Var 3", as the scan
            // test expects.
            writer.Write_Localized_Text({"", "Var " + std::to_string(number - 1000)});
        } else if (read.attribute == Attribute::Data_Type) {
            // The scan reports data type 11 as code 10, since ids 1 to 15 map to the id minus 1.
            writer.Write_Byte(0x01);
            writer.Write_Byte(static_cast<uint8_t>(Built_In::NodeId));
            writer.Write_Node_Id(Node_Id::Numeric(11)); // Double
        } else if (read.attribute == Attribute::Access_Level) {
            writer.Write_Byte(0x01);
            writer.Write_Byte(static_cast<uint8_t>(Built_In::Byte));
            // Access level 3 is the value the scan test checks for every variable.
            writer.Write_Byte(3);
        } else {
            writer.Write_Byte(0x02); // no value, a bad status
            writer.Write_UInt32(0x80350000);
        }
    }

    // Queues bytes for Receive, in the order they are put.
    void Put(const Bytes &bytes) { outgoing_.insert(outgoing_.end(), bytes.begin(), bytes.end()); }

    // Splits a body into chunks of at most 60000 bytes, each marked 'C' except the last 'F'. The
    // do-while sends one 'F' chunk even for an empty body. Sequence numbers rise across all
    // messages from 1.
    void Put_Message(const char *type, uint32_t request_id, const Bytes &body)
    {
        constexpr size_t Most_Body = 60000;
        size_t from = 0;
        do {
            const size_t count = std::min(Most_Body, body.size() - from);
            Writer chunk;
            chunk.Write_Raw(std::span<const uint8_t>(reinterpret_cast<const uint8_t *>(type), 3));
            // The last chunk is the one that reaches the body's end.
            chunk.Write_Byte(from + count < body.size() ? 'C' : 'F');
            chunk.Write_UInt32(0);
            chunk.Write_UInt32(Channel);
            if (std::string_view(type) == "OPN") {
                chunk.Write_String(None_Policy_Uri);
                chunk.Write_Null_Byte_String();
                chunk.Write_Null_Byte_String();
            } else {
                chunk.Write_UInt32(token_);
            }
            chunk.Write_UInt32(sequence_++);
            chunk.Write_UInt32(request_id);
            chunk.Write_Raw(std::span<const uint8_t>(body).subspan(from, count));
            // The size is patched once the chunk's length is known.
            chunk.Patch_UInt32(4, static_cast<uint32_t>(chunk.Size()));
            Put(chunk.Data());
            from += count;
        } while (from < body.size());
    }

    // incoming_ holds an unfinished chunk, outgoing_ the replies not yet received, and message_
    // the body of a request still arriving.
    Bytes incoming_, outgoing_, message_;
    // The current security token. It is 0 until the first OPN and raised by each later one.
    uint32_t token_ = 0;
    uint32_t sequence_ = 1;
    // Set by CLO or by an ERR sent, and never cleared.
    bool closed_ = false;
};

// The client's connection to a server that outlives it.
class Connection : public Byte_Stream
{
public:
    // Forwards to a server held by reference, so the server's logs can be read after the client
    // has dropped its stream. Each open_stream call makes a new Connection to the same server.
    explicit Connection(Byte_Stream &server) : server_(server) {}
    void Send(std::span<const uint8_t> bytes, Deadline deadline) override
    {
        server_.Send(bytes, deadline);
    }
    size_t Receive(std::span<uint8_t> into, Deadline deadline) override
    {
        return server_.Receive(into, deadline);
    }

private:
    Byte_Stream &server_;
};

Scan_Settings Settings_For(Fake_Server &server)
{
    Scan_Settings settings;
    settings.client.address = "opc.tcp://fake:4840";
    // The server is captured by reference, so these settings may only be used while the server
    // exists.
    settings.client.open_stream = [&server] { return std::make_unique<Connection>(server); };
    return settings;
}

// How many times a service id appears in a log.
size_t Count(const std::vector<uint32_t> &requests, uint32_t type)
{
    return static_cast<size_t>(std::count(requests.begin(), requests.end(), type));
}

} // namespace

// With a limit of one or two reads per Read, every variable must still come back complete. The
// batch size used must equal the limit.
TEST(Ua_Scan, A_Server_That_Takes_One_Or_Two_Reads_At_Once_Is_Read_In_Full)
{
    for (const uint32_t max_reads : {1u, 2u}) {
        Fake_Server server;
        server.max_reads = max_reads;
        // Each loop builds a new server, so logs and limits do not carry over between the two
        // runs.
        const Scan_Result result = Scan_Server(Settings_For(server));
        ASSERT_EQ(result.variables.size(), server.variables) << max_reads;
        for (uint32_t v = 0; v < server.variables; ++v) {
            const Found_Variable &found = result.variables[v];
            EXPECT_EQ(found.node, Node_Id::Numeric(1000 + v, Fake_Namespace));
            EXPECT_EQ(found.display_name, "Var " + std::to_string(v));
            EXPECT_EQ(found.data_type, 10) << "Double";
            EXPECT_EQ(found.access_level, 3);
        }
        EXPECT_EQ(result.read_batch, max_reads);
        // The combined read of the limits is refused once; after that every read
        // fits, the limits' one at a time.
        const size_t refused =
            static_cast<size_t>(std::count_if(server.read_sizes.begin(), server.read_sizes.end(),
                                              [&](size_t size) { return size > max_reads; }));
        EXPECT_EQ(refused, 1u) << max_reads;
    }
}

// An ERR sent in the middle of a scan must end it with the ERR's status and reason. The client
// must not ask again on the ended connection.
TEST(Ua_Scan, An_Error_Message_Ends_The_Scan_With_The_Servers_Reason_And_No_Retry)
{
    const struct
    {
        const char *what;
        uint32_t request;
        uint32_t status;
    } cases[] = {
        {"reading", Id::Read_Request, Status::Bad_Response_Too_Large},
        {"reading, as some servers say it", Id::Read_Request, Status::Bad_Tcp_Message_Too_Large},
        {"browsing", Id::Browse_Request, Status::Bad_Response_Too_Large},
    };
    for (const auto &test : cases) {
        Fake_Server server;
        server.overrule = [&](uint32_t type,
                              const std::vector<Read_Value_Id> &reads) -> std::optional<Reply> {
            // The limits read asks for namespace-0 nodes, so it passes unharmed and the ERR comes
            // mid-scan.
            const bool limits = !reads.empty() && reads[0].node.namespace_index == 0;
            if (type != test.request || limits)
                return std::nullopt;
            return Reply::Error(test.status, "the response is larger than the client accepts");
        };
        try {
            Scan_Server(Settings_For(server));
            ADD_FAILURE() << test.what;
        } catch (const Failure &failure) {
            EXPECT_EQ(failure.Status(), test.status) << test.what << ": " << failure.what();
            EXPECT_NE(std::string(failure.what())
                          .find("the server ended the connection: " + Status_Name(test.status) +
                                " (the response is larger than the "
                                "client accepts)"),
                      std::string::npos)
                << failure.what();
        }
        // Any retry would reach Send on the closed connection and be logged there.
        EXPECT_EQ(Count(server.requests_after_end, test.request), 0u)
            << test.what << ": asked again on a connection the server had ended";
    }
}

// Disconnect must close the session and the channel without renewing the channel first. Every wait
// it makes must end within about a second, even though the client's own deadline is a minute away.
TEST(Ua_Scan, Closing_Never_Renews_The_Channel_And_Waits_A_Second_At_Most)
{
    Fake_Server server;
    server.lifetime_ms = 400; // renewal due after 300 ms
    Scan_Settings settings = Settings_For(server);
    Client client(settings.client, Clock::now() + std::chrono::minutes(1));
    client.Connect();
    // 350 ms is past the 300 ms at which renewal falls due for a 400 ms lifetime.
    std::this_thread::sleep_for(std::chrono::milliseconds(350));
    ASSERT_TRUE(client.Channel().Renewal_Due());

    // From here the CloseSession response never comes. Disconnect returns without throwing, or the
    // test would fail on the exception.
    server.silent = true;
    const size_t sent_before = server.chunk_types.size();
    const size_t waits_before = server.deadlines.size();
    const Deadline closing = Clock::now();
    client.Disconnect();
    const std::vector<std::string> sent(
        server.chunk_types.begin() + static_cast<ptrdiff_t>(sent_before), server.chunk_types.end());
    EXPECT_EQ(sent, (std::vector<std::string>{"MSG", "CLO"}))
        << "the session's end and the channel's, no renewal";
    EXPECT_EQ(server.requests.back(), Id::Close_Session_Request);
    ASSERT_GT(server.deadlines.size(), waits_before);
    // The fake server's receive fails at once, so the limit is checked through the deadlines
    // passed, not through elapsed time.
    for (size_t i = waits_before; i < server.deadlines.size(); ++i)
        EXPECT_LE(server.deadlines[i], closing + std::chrono::milliseconds(1100));
}
