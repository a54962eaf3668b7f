#pragma once

#include "Ua_Certificate.h"
#include "Ua_Secure_Channel.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Ua {

// A request the server answered with a fault or a bad service result: the
// connection itself is fine.
class Service_Failure : public Failure
{
public:
    using Failure::Failure;
};

// Where a server is, from "opc.tcp://host[:port][/path]".
struct Server_Address
{
    std::string host; // without the brackets of an IPv6 address
    uint16_t port = 4840;
    std::string url; // the address as given, for Hello and the session
};

// Nothing when the text is not an opc.tcp address.
std::optional<Server_Address> Parse_Address(std::string_view text);

enum class Identity
{
    Anonymous,
    User_Name,
    Certificate,
};

struct Client_Settings
{
    std::string address; // opc.tcp://host:port/path, UTF-8
    Identity identity = Identity::Anonymous;
    std::string user_name; // UTF-8, for Identity::User_Name
    std::string password;
    std::string user_certificate; // PEM, for Identity::Certificate
    std::string user_private_key; // PEM
    Security_Mode mode = Security_Mode::None;
    std::string policy_uri = None_Policy_Uri;
    // Where the client's own certificate is kept (empty: Default_Pki_Directory()).
    std::filesystem::path pki;

    std::chrono::milliseconds connect_timeout{3000};
    // Each answer of the server: at most this long after its request.
    std::chrono::milliseconds reply_timeout{10000};
    uint32_t token_lifetime_ms = 600000;
    // A response beyond 16 MiB is refused and its batch halved: that bounds what a
    // server can make the decoders hold, and a scan's batches stay far below it.
    Buffer_Limits limits{65536, 65536, 16u << 20, 0};

    // See every chunk and every response body that arrives (captures, tests).
    std::function<void(const Chunk &)> on_chunk;
    std::function<void(const Bytes &)> on_response;
    // Replaces the TCP connection to the server (tests, fuzzing).
    std::function<std::unique_ptr<Byte_Stream>()> open_stream;
};

// One session with a server: the connection, the secure channel and the session on
// it, opened by Connect and closed by Disconnect (or the destructor). It refuses to
// go on with a server that offers nothing it can speak, and says why.
class Client
{
public:
    Client(Client_Settings settings, Deadline overall);
    ~Client();
    Client(const Client &) = delete;
    Client &operator=(const Client &) = delete;

    // Connects, opens the secure channel, picks the endpoint, creates and activates
    // the session.
    void Connect();
    // Closes the session and the channel; quietly, as the scan's results are in.
    void Disconnect();

    // Sends a request whose fields `fields` writes (after the request header) and
    // gives its request id; renews the channel's token first when it is due.
    uint32_t Send(uint32_t request_type, const std::function<void(Writer &)> &fields);
    // The response to a request sent before. A service fault or a bad service result
    // throws Service_Failure, a response of another type Failure.
    Response Receive(uint32_t request_id, uint32_t response_type);
    Response Call(uint32_t request_type, uint32_t response_type,
                  const std::function<void(Writer &)> &fields)
    {
        return Receive(Send(request_type, fields), response_type);
    }

    const Client_Settings &Settings() const { return settings_; }
    const Secure_Channel &Channel() const { return *channel_; }
    // What the client is doing, for the reason of a failure ("browsing").
    const std::string &Phase() const { return phase_; }
    void Set_Phase(std::string phase) { phase_ = std::move(phase); }

private:
    Deadline Reply_Deadline() const;
    // Sends a request as it is, whatever the state of the channel's token.
    uint32_t Send_Now(uint32_t request_type, const std::function<void(Writer &)> &fields,
                      Deadline deadline);

    Endpoint_Description Choose_Endpoint(const std::vector<Endpoint_Description> &endpoints) const;
    void Open_Connection(Deadline deadline);
    void Open_Secure_Channel(const Endpoint_Description &endpoint);
    // The identity token and its signature for the endpoint's user-token policies.
    void Fill_Identity(const Endpoint_Description &endpoint, Activate_Session_Request &request);
    void Create_Session(const Endpoint_Description &endpoint);
    void Activate_Session(const Endpoint_Description &endpoint);

    Client_Settings settings_;
    Server_Address address_;
    Deadline overall_;
    std::unique_ptr<Byte_Stream> socket_;
    std::unique_ptr<Tcp_Transport> transport_;
    std::unique_ptr<Secure_Channel> channel_;
    Node_Id authentication_token_;
    Bytes server_nonce_;
    Bytes server_certificate_;
    std::optional<Client_Identity> own_; // with Sign and SignAndEncrypt
    uint32_t next_handle_ = 1;
    bool session_ = false;
    std::string phase_ = "connecting";
};

} // namespace Ua
