#pragma once

#include "Ua_Messages.h"
#include "Ua_Transport.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace Ua {

// What a security policy does to the chunks of a secure channel. The channel lays
// out headers, sequence header and body; the policy adds what protects them
// (padding, signature, encryption) and checks it on the way in. The None policy
// adds nothing; signing and encrypting policies plug in here without changes to
// the channel.
class Channel_Security
{
public:
    virtual ~Channel_Security() = default;

    virtual Security_Mode Mode() const = 0;
    virtual const std::string &Policy_Uri() const = 0;
    // The certificate fields of the asymmetric header of our OPN chunks.
    virtual Bytes Sender_Certificate() const { return {}; }
    virtual Bytes Receiver_Thumbprint() const { return {}; }
    // A fresh nonce for each OPN request; then the server's nonce, from which the
    // keys of the new token come.
    virtual Bytes Make_Client_Nonce() { return {}; }
    virtual void Accept_Server_Nonce(const Bytes &client_nonce, const Bytes &server_nonce,
                                     uint32_t token_id)
    {
        (void)client_nonce;
        (void)server_nonce;
        (void)token_id;
    }
    // Checks the asymmetric header of an OPN chunk from the server.
    virtual void Check_Asymmetric_Header(const std::string &policy_uri,
                                         const Bytes &sender_certificate,
                                         const Bytes &receiver_thumbprint) const = 0;
    // The most body bytes one chunk of `chunk_size` bytes carries when its headers
    // before the sequence header take `header_size` bytes.
    virtual size_t Body_Capacity(size_t chunk_size, size_t header_size, bool asymmetric) const = 0;
    // Finishes a chunk whose headers, sequence header and body are in place: adds
    // what the policy adds, sets the chunk's size field, encrypts.
    virtual void Seal(Bytes &chunk, size_t header_size, bool asymmetric) = 0;
    // Checks (and decrypts in place) a chunk from the server; gives where its
    // sequence header begins and where its body ends.
    virtual std::pair<size_t, size_t> Unseal(Bytes &chunk, size_t header_size, bool asymmetric) = 0;
};

std::unique_ptr<Channel_Security> Make_No_Security();

// A secure channel over a UA TCP connection: opening, renewing the token before it
// expires, requests split into chunks, responses put together from chunks (several
// may be under way), and closing.
class Secure_Channel
{
public:
    Secure_Channel(Tcp_Transport &transport, std::unique_ptr<Channel_Security> security,
                   uint32_t requested_lifetime_ms);

    void Open(Deadline deadline);
    // True once three quarters of the token's lifetime have passed.
    bool Renewal_Due() const;
    void Renew(Deadline deadline);
    // Sends a request body (type id onwards) in as many chunks as it takes; gives
    // its request id. A request the server cannot take throws
    // Status::Bad_Request_Too_Large before anything is sent.
    uint32_t Send(std::span<const uint8_t> body, Deadline deadline);
    // The body of the response to a request sent before; an aborted response throws
    // the failure the server gave.
    Bytes Receive(uint32_t request_id, Deadline deadline);
    // Says goodbye; the server answers by closing the connection.
    void Close(Deadline deadline);

    // The session's own limit on request sizes (0: none).
    void Limit_Request_Size(uint32_t max_request_message) { max_request_ = max_request_message; }
    const Channel_Token &Token() const { return token_; }

private:
    struct Pending
    {
        Bytes body;
        size_t chunks = 0;
        bool done = false;
        // Set when the response failed; its chunks are still read to its end, so
        // that the channel stays in step.
        std::optional<Failure> failure;
    };

    uint32_t Send_Message(const char *type, std::span<const uint8_t> body, Deadline deadline);
    void Open_Or_Renew(bool renew, Deadline deadline);
    void Take(Chunk &chunk);
    void Check_Sequence(uint32_t sequence);

    Tcp_Transport &transport_;
    std::unique_ptr<Channel_Security> security_;
    uint32_t requested_lifetime_;
    Channel_Token token_;
    uint32_t previous_token_id_ = 0;
    bool opened_ = false;
    Deadline renew_at_{};
    uint32_t next_request_id_ = 1;
    uint32_t next_sequence_ = 1;
    std::optional<uint32_t> last_received_sequence_;
    uint32_t max_request_ = 0;
    std::map<uint32_t, Pending> pending_;
};

} // namespace Ua
