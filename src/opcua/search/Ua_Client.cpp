/*
 * Connects to an OPC UA server over opc.tcp in a fixed order of phases, then exchanges service
 * requests. Connect parses the address, opens a connection with an unsecured channel to ask for
 * endpoints, and picks the one matching the wanted mode and policy. When that mode is not None, it
 * reopens on a new connection with a secured channel using the kept client certificate. It then
 * creates and activates a session. Send and Receive frame each request with the session header and
 * turn faults into Failures; the overall deadline caps every wait, and Disconnect, also run by the
 * destructor, ends everything within one second.
 */
#include "Ua_Client.h"

#include "Tcp_Socket.h"
#include "Ua_Crypto.h"
#include "Ua_Security.h"

#include <algorithm>
#include <cctype>

namespace Ua {

namespace {

constexpr std::string_view Scheme = "opc.tcp://";
constexpr std::string_view Binary_Transport = "uatcp-uasc-uabinary";

bool Same_Letters(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string Mode_Name(Security_Mode mode)
{
    switch (mode) {
    case Security_Mode::None:
        return "None";
    case Security_Mode::Sign:
        return "Sign";
    case Security_Mode::Sign_And_Encrypt:
        return "SignAndEncrypt";
    default:
        return "Invalid";
    }
}

// Keeps what follows the last '#', so "urn:x#Name" gives "Name"; a URI without '#' is returned
// whole.
std::string Policy_Name(const std::string &uri)
{
    const size_t hash = uri.rfind('#');
    return hash == std::string::npos ? uri : uri.substr(hash + 1);
}

// Used to cap each step's deadline by the overall one.
Deadline Earlier(Deadline a, Deadline b)
{
    return std::min(a, b);
}

} // namespace

std::optional<Server_Address> Parse_Address(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    if (text.size() < Scheme.size() || !Same_Letters(text.substr(0, Scheme.size()), Scheme))
        return std::nullopt;
    Server_Address address;
    address.url = std::string(text);
    std::string_view rest = text.substr(Scheme.size());
    // The authority ends at the first '/', or at the end of the text when there is none.
    std::string_view authority = rest.substr(0, rest.find('/'));
    std::string_view port;
    if (authority.starts_with('[')) {
        const size_t close = authority.find(']');
        if (close == std::string_view::npos)
            return std::nullopt;
        // For "[::1]:4840", close is 4, so the host is "::1" and after is ":4840".
        address.host = std::string(authority.substr(1, close - 1));
        const std::string_view after = authority.substr(close + 1);
        if (!after.empty() && !after.starts_with(':'))
            return std::nullopt;
        if (!after.empty())
            port = after.substr(1);
    } else {
        const size_t colon = authority.find(':');
        address.host = std::string(authority.substr(0, colon));
        if (colon != std::string_view::npos)
            port = authority.substr(colon + 1);
    }
    if (address.host.empty())
        return std::nullopt;
    if (authority.find(':') != std::string_view::npos && !authority.starts_with('[') &&
        port.empty())
        return std::nullopt;
    if (!port.empty()) {
        // At most five digits keeps stoi far from overflow; "65536" passes this test but fails the
        // range check.
        if (port.size() > 5 ||
            !std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return std::nullopt;
        const int number = std::stoi(std::string(port));
        if (number < 1 || number > 65535)
            return std::nullopt;
        address.port = static_cast<uint16_t>(number);
    }
    return address;
}

Client::Client(Client_Settings settings, Deadline overall)
    : settings_(std::move(settings)), overall_(overall)
{}

Client::~Client()
{
    Disconnect();
}

// Each reply gets reply_timeout from now, but never beyond the overall deadline.
Deadline Client::Reply_Deadline() const
{
    return Earlier(Clock::now() + settings_.reply_timeout, overall_);
}

// The settings are checked before any connection is made, so a bad address, an unknown policy or a
// missing user name fails without network traffic.
void Client::Connect()
{
    const std::optional<Server_Address> address = Parse_Address(settings_.address);
    if (!address)
        throw Failure(Status::Bad_Tcp_Endpoint_Url_Invalid,
                      "the server address \"" + settings_.address +
                          "\" is not of the form opc.tcp://host:port");
    address_ = *address;
    if (settings_.mode != Security_Mode::None && !Find_Security_Policy(settings_.policy_uri))
        throw Failure(Status::Bad_Security_Policy_Rejected,
                      "the security policy " + settings_.policy_uri +
                          " is not one this discovery library speaks");
    if (settings_.identity == Identity::User_Name && settings_.user_name.empty())
        throw Failure(Status::Bad_Identity_Token_Invalid, "no user name is given");

    // A server that takes the connection but says nothing is as silent as one that
    // does not take it: both get the connect time-out.
    phase_ = "connecting";
    Open_Connection(Earlier(Clock::now() + settings_.connect_timeout, overall_));

    phase_ = "opening the secure channel";
    // The first channel has no security: it only carries GetEndpoints, which is what yields the
    // server certificate and the endpoint a secured channel needs.
    channel_ = std::make_unique<Secure_Channel>(*transport_, Make_No_Security(),
                                                settings_.token_lifetime_ms);
    channel_->Open(Reply_Deadline());

    phase_ = "asking for the endpoints";
    const Response endpoints =
        Call(Id::Get_Endpoints_Request, Id::Get_Endpoints_Response,
             [&](Writer &writer) { Write_Get_Endpoints(writer, address_.url); });
    Reader fields = endpoints.Fields();
    const Endpoint_Description endpoint = Choose_Endpoint(Read_Get_Endpoints(fields));
    // With mode None, the discovery channel also carries the session.
    if (settings_.mode != Security_Mode::None)
        Open_Secure_Channel(endpoint);

    phase_ = "creating the session";
    Create_Session(endpoint);
    phase_ = "activating the session";
    Activate_Session(endpoint);
}

// Builds the socket, then the transport on it; open_stream, when set, replaces the TCP connection.
// A time-out is rethrown naming host, port and the connect time-out in whole seconds, its count
// taken as milliseconds and rounded up, so 1500 gives 2.
void Client::Open_Connection(Deadline deadline)
{
    socket_ = settings_.open_stream ? settings_.open_stream()
                                    : Tcp_Socket::Connect(address_.host, address_.port, deadline);
    transport_ = std::make_unique<Tcp_Transport>(*socket_, settings_.limits);
    if (settings_.on_chunk)
        transport_->Set_Tap(settings_.on_chunk);
    try {
        transport_->Connect(address_.url, deadline);
    } catch (const Failure &failure) {
        if (failure.Status() != Status::Bad_Timeout)
            throw;
        throw Failure(Status::Bad_Timeout,
                      address_.host + ":" + std::to_string(address_.port) +
                          " took the connection but did not answer within " +
                          std::to_string((settings_.connect_timeout.count() + 999) / 1000) +
                          " s; is it an OPC UA server?");
    }
}

void Client::Open_Secure_Channel(const Endpoint_Description &endpoint)
{
    // Dereferenced without a check: Connect refused any mode other than None whose policy
    // Find_Security_Policy does not know, and only such a mode reaches here.
    const Security_Policy &policy = *Find_Security_Policy(settings_.policy_uri);
    phase_ = "checking the server's certificate";
    // The server's certificate is checked before the client's own pair is loaded or made.
    Check_Server_Certificate(policy, endpoint.server_certificate);
    phase_ = "loading the client certificate";
    own_ = Own_Client_Identity(settings_.pki.empty() ? Default_Pki_Directory() : settings_.pki);

    // The discovery channel has done its work; the session gets a channel of its
    // own, on a connection of its own, as servers expect.
    phase_ = "opening the secure channel";
    // The old channel is closed first, then channel, transport and socket are reset in that order,
    // because each was built on the next.
    channel_->Close(Reply_Deadline());
    channel_.reset();
    transport_.reset();
    socket_.reset();
    Open_Connection(Earlier(Clock::now() + settings_.connect_timeout, overall_));
    channel_ = std::make_unique<Secure_Channel>(
        *transport_, Make_Security(policy, settings_.mode, *own_, endpoint.server_certificate),
        settings_.token_lifetime_ms);
    try {
        channel_->Open(Reply_Deadline());
    } catch (const Security_Check_Failure &) {
        throw; // our own check of the server's answer
    } catch (const Failure &failure) {
        // A server that does not trust us says so with a certificate or security
        // status, or (hiding why) by ending the connection.
        const uint32_t status = failure.Status();
        // The upper 16 bits of the status; for example, 0x80130000 gives 0x8013, which lies inside
        // the first range tested.
        const uint32_t kind = status >> 16;
        const bool rejected = (kind >= 0x8012 && kind <= 0x801A) || kind == 0x810D ||
                              status == Status::Bad_Connection_Closed ||
                              status == Status::Bad_Secure_Channel_Closed;
        if (!rejected)
            throw;
        // The message names the thumbprint of our certificate, which is what the server's side has
        // to trust.
        throw Failure(status, "the server rejected our certificate: trust " +
                                  Thumbprint_Text(own_->certificate) + " on the server (" +
                                  Status_Name(status) + ")");
    }
}

// Returns the first endpoint that has the binary transport, or no transport given, and exactly the
// wanted mode and policy URI. Otherwise it collects each distinct mode/policy pair offered, such
// as "None/None, Sign/Name", for the error message.
Endpoint_Description
Client::Choose_Endpoint(const std::vector<Endpoint_Description> &endpoints) const
{
    std::string offered;
    for (const Endpoint_Description &endpoint : endpoints) {
        const bool binary = endpoint.transport_profile_uri.empty() ||
                            endpoint.transport_profile_uri.ends_with(Binary_Transport);
        if (!binary)
            continue;
        if (endpoint.security_mode == settings_.mode &&
            endpoint.security_policy_uri == settings_.policy_uri)
            return endpoint;
        const std::string pair =
            Mode_Name(endpoint.security_mode) + "/" + Policy_Name(endpoint.security_policy_uri);
        if (offered.find(pair) == std::string::npos)
            offered += (offered.empty() ? "" : ", ") + pair;
    }
    throw Failure(Status::Bad_Security_Policy_Rejected,
                  "the server offers no endpoint with the security mode " +
                      Mode_Name(settings_.mode) + " and the policy " +
                      Policy_Name(settings_.policy_uri) + "; it offers " +
                      (offered.empty() ? std::string("none") : offered));
}

void Client::Create_Session(const Endpoint_Description &endpoint)
{
    Create_Session_Request request;
    request.client.application_uri = Client_Application_Uri;
    request.client.product_uri = "urn:swt4410";
    request.client.application_name.text = "SWT4410 OPC UA Search";
    request.client.application_type = 1; // client
    request.endpoint_url = address_.url;
    request.session_name = "SWT4410 scan";
    // 32 random bytes that the server must sign, after our certificate, when the channel is
    // secured.
    request.client_nonce = Random_Bytes(32);
    if (own_)
        request.client_certificate = own_->certificate;
    request.requested_timeout = 60000;
    request.max_response_message_size = settings_.limits.max_message;
    const Response response = Call(Id::Create_Session_Request, Id::Create_Session_Response,
                                   [&](Writer &writer) { Write_Create_Session(writer, request); });
    Reader fields = response.Fields();
    const Create_Session_Response created = Read_Create_Session(fields);
    authentication_token_ = created.authentication_token;
    server_nonce_ = created.server_nonce;
    // When the response carries no certificate, the endpoint's certificate is used instead.
    server_certificate_ = created.server_certificate.empty() ? endpoint.server_certificate
                                                             : created.server_certificate;
    // Later requests are held to the size the server said it will take.
    channel_->Limit_Request_Size(created.max_request_message_size);
    // Set before the checks below, so that when a check throws, Disconnect still closes the
    // session.
    session_ = true;
    if (own_) {
        // The session's certificate must be the one the channel was opened with,
        // and the server proves it holds its key by signing our nonce.
        const Security_Policy &policy = *Find_Security_Policy(settings_.policy_uri);
        if (First_Certificate(server_certificate_) !=
            First_Certificate(endpoint.server_certificate))
            throw Failure(Status::Bad_Certificate_Invalid,
                          "the server's session certificate is not the one of its endpoint");
        // The server's signature must cover our certificate followed by our nonce; it is checked
        // against the first certificate of the server's chain with the channel policy's algorithm.
        Bytes signed_data = own_->certificate;
        signed_data.insert(signed_data.end(), request.client_nonce.begin(),
                           request.client_nonce.end());
        if (!Rsa_Verify(Public_Key_Of(First_Certificate(server_certificate_)),
                        policy.asymmetric_signature, signed_data,
                        created.server_signature.signature))
            throw Failure(Status::Bad_Application_Signature_Invalid,
                          "the server's session signature is wrong");
    }
}

// Picks the user token policy and fills in the activate request's identity. Only tokens of the
// wanted type count: anonymous takes the first one, the others take the first whose protection,
// and for certificates whose signing policy, this library knows. When none qualifies, the first
// such Failure is thrown, or else one saying the server lacks that token type.
void Client::Fill_Identity(const Endpoint_Description &endpoint, Activate_Session_Request &request)
{
    const Token_Type wanted = settings_.identity == Identity::Anonymous   ? Token_Type::Anonymous
                              : settings_.identity == Identity::User_Name ? Token_Type::User_Name
                                                                          : Token_Type::Certificate;
    // The first policy of the wanted kind whose algorithms we know.
    const User_Token_Policy *policy = nullptr;
    std::optional<Failure> unknown_protection;
    std::string token_policy_uri;
    for (const User_Token_Policy &token : endpoint.user_identity_tokens) {
        if (token.token_type != wanted)
            continue;
        if (wanted == Token_Type::Anonymous) {
            policy = &token; // no secret to protect
            break;
        }
        // A token without its own policy URI uses the endpoint's; after the loop this holds the
        // chosen token's URI, since the loop breaks right after choosing.
        token_policy_uri = token.security_policy_uri.empty() ? endpoint.security_policy_uri
                                                             : token.security_policy_uri;
        try {
            Protection_Of(token_policy_uri);
            if (wanted == Token_Type::Certificate && !Find_Security_Policy(token_policy_uri))
                throw Failure(Status::Bad_Security_Policy_Rejected,
                              "the server wants the certificate token signed by the security "
                              "policy " +
                                  token_policy_uri + ", which this library cannot sign with");
            policy = &token;
            break;
        } catch (const Failure &failure) {
            if (!unknown_protection)
                unknown_protection = failure;
        }
    }
    if (!policy && unknown_protection)
        throw *unknown_protection;
    if (!policy)
        throw Failure(Status::Bad_Identity_Token_Rejected,
                      wanted == Token_Type::Anonymous
                          ? "the server does not accept anonymous users; it needs a user name "
                            "and password or a certificate"
                      : wanted == Token_Type::User_Name
                          ? "the server does not accept a user name and password"
                          : "the server does not accept a certificate as authorization");

    request.identity.policy_id = policy->policy_id;
    if (wanted == Token_Type::User_Name) {
        const Secret_Protection protection = Protection_Of(token_policy_uri);
        request.identity.user_name = settings_.user_name;
        // Encrypting needs the server's certificate; with padding None, the password goes as its
        // plain bytes.
        if (protection.padding != Secret_Padding::None && server_certificate_.empty())
            throw Failure(Status::Bad_Certificate_Invalid,
                          "the server wants the password encrypted but sent no certificate");
        const auto *password = reinterpret_cast<const uint8_t *>(settings_.password.data());
        if (protection.padding == Secret_Padding::None) {
            request.identity.password.assign(password, password + settings_.password.size());
        } else {
            // Encrypted with the server's certificate and its latest nonce, and the algorithm URI
            // is named so the server can decrypt.
            request.identity.password =
                Encrypt_Secret(protection, server_certificate_,
                               {password, settings_.password.size()}, server_nonce_);
            request.identity.encryption_algorithm = protection.algorithm_uri;
        }
    } else if (wanted == Token_Type::Certificate) {
        // The user certificate and key come from PEM text in the settings and must belong together
        // before anything is signed.
        const Bytes certificate =
            Certificate_From_Pem(settings_.user_certificate, "the server record's certificate");
        const Key key =
            Private_Key_From_Pem(settings_.user_private_key, "the server record's private key");
        if (!Key_Fits_Certificate(key, certificate))
            throw Failure(Status::Bad_Identity_Token_Invalid,
                          "the server record's private key does not belong to its certificate");
        const Security_Policy &signing = *Find_Security_Policy(token_policy_uri);
        // The user token signature covers the server certificate followed by the server nonce,
        // made with the token policy's algorithm.
        Bytes signed_data = server_certificate_;
        signed_data.insert(signed_data.end(), server_nonce_.begin(), server_nonce_.end());
        request.identity.certificate = certificate;
        request.user_token_signature.algorithm = std::string(signing.asymmetric_signature_uri);
        request.user_token_signature.signature =
            Rsa_Sign(key, signing.asymmetric_signature, signed_data);
    }
}

void Client::Activate_Session(const Endpoint_Description &endpoint)
{
    Activate_Session_Request request;
    // Only with a secured channel: our own key signs the server certificate followed by the nonce
    // from CreateSession.
    if (own_) {
        // Proof that we hold the key of the certificate the session was created with.
        const Security_Policy &policy = *Find_Security_Policy(settings_.policy_uri);
        Bytes signed_data = server_certificate_;
        signed_data.insert(signed_data.end(), server_nonce_.begin(), server_nonce_.end());
        request.client_signature.algorithm = std::string(policy.asymmetric_signature_uri);
        request.client_signature.signature =
            Rsa_Sign(own_->key, policy.asymmetric_signature, signed_data);
    }
    Fill_Identity(endpoint, request);
    // Send and Receive are called apart, not through Call, so that only a refusal in the reply is
    // reworded; a failure while sending passes as it is.
    const uint32_t request_id = Send(Id::Activate_Session_Request, [&](Writer &writer) {
        Write_Activate_Session(writer, request);
    });
    try {
        const Response response = Receive(request_id, Id::Activate_Session_Response);
        Reader fields = response.Fields();
        // The activate response brings a new server nonce, which replaces the one from
        // CreateSession.
        server_nonce_ = Read_Activate_Session(fields);
    } catch (const Failure &failure) {
        switch (failure.Status()) {
        case Status::Bad_User_Access_Denied:
        case Status::Bad_Identity_Token_Invalid:
        case Status::Bad_Identity_Token_Rejected:
        case Status::Bad_Certificate_Untrusted:
            throw Failure(failure.Status(),
                          std::string(settings_.identity == Identity::Anonymous
                                          ? "the server refused the anonymous session"
                                      : settings_.identity == Identity::User_Name
                                          ? "the server refused the user name or password"
                                          : "the server refused the certificate of the server "
                                            "record") +
                              " (" + Status_Name(failure.Status()) + ")");
        default:
            throw;
        }
    }
}

// Renews the channel first when a renewal is due, showing the renewal in phase_ and restoring the
// previous phase afterwards.
uint32_t Client::Send(uint32_t request_type, const std::function<void(Writer &)> &fields)
{
    if (channel_->Renewal_Due()) {
        const std::string phase = phase_;
        phase_ = "renewing the secure channel";
        channel_->Renew(Reply_Deadline());
        phase_ = phase;
    }
    return Send_Now(request_type, fields, Reply_Deadline());
}

uint32_t Client::Send_Now(uint32_t request_type, const std::function<void(Writer &)> &fields,
                          Deadline deadline)
{
    Request_Header header;
    header.authentication_token = authentication_token_;
    // Each request takes the next handle.
    header.request_handle = next_handle_++;
    // The server gets the reply time-out as its hint, converted to 32 bits.
    header.timeout_hint = static_cast<uint32_t>(settings_.reply_timeout.count());
    Writer writer;
    Write_Request_Start(writer, request_type, header);
    fields(writer);
    // Returns the channel's request id, which Receive needs to match the reply.
    return channel_->Send(writer.Data(), deadline);
}

Response Client::Receive(uint32_t request_id, uint32_t response_type)
{
    Bytes body = channel_->Receive(request_id, Reply_Deadline());
    // The hook sees the raw body before it is decoded.
    if (settings_.on_response)
        settings_.on_response(body);
    Response response = Decode_Response(std::move(body));
    // A ServiceFault that reports a good result still fails, as Bad_Unexpected_Error; any bad
    // service result fails, whatever the response type.
    if (response.type == Id::Service_Fault || Is_Bad(response.header.service_result)) {
        const uint32_t status = Is_Bad(response.header.service_result)
                                    ? response.header.service_result
                                    : Status::Bad_Unexpected_Error;
        throw Service_Failure(status, "the server answered " + Status_Name(status));
    }
    if (response.type != response_type)
        throw Failure(Status::Bad_Unknown_Response, "the server answered with a message of type " +
                                                        std::to_string(response.type) +
                                                        " instead of " +
                                                        std::to_string(response_type));
    return response;
}

void Client::Disconnect()
{
    // Nothing to do without a channel, so a second call, or the destructor after one, does
    // nothing.
    if (!channel_)
        return;
    // The session and the channel end as they should, but a server that does not
    // answer any more must not keep the caller waiting: one second in all, and no
    // renewal of the channel, whose token lasts a quarter of its lifetime beyond
    // the time to renew it.
    const Deadline deadline = Earlier(Clock::now() + std::chrono::seconds(1), overall_);
    if (session_) {
        // Cleared first, so the session is never closed twice, even if closing it throws.
        session_ = false;
        try {
            // Send_Now rather than Send, so that no renewal is tried; the reply body is read only
            // to wait for it.
            const uint32_t request_id = Send_Now(
                Id::Close_Session_Request, [](Writer &writer) { Write_Close_Session(writer); },
                deadline);
            const Bytes body = channel_->Receive(request_id, deadline);
            (void)body;
        } catch (...) {
        }
    }
    // Failures here are swallowed: the channel is dropped either way.
    try {
        channel_->Close(deadline);
    } catch (...) {
    }
    // Reset in the same order as in Open_Secure_Channel: channel, then transport, then socket.
    channel_.reset();
    transport_.reset();
    socket_.reset();
}

} // namespace Ua
