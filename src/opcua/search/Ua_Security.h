#pragma once

#include "Ua_Certificate.h"
#include "Ua_Secure_Channel.h"

#include <memory>
#include <string_view>

// The signing and encrypting security policies: what each uses, as one table, and
// the chunk protection of a secure channel built on it.
namespace Ua {

struct Security_Policy
{
    std::string_view name; // as it ends the URI: "Basic256Sha256"
    std::string_view uri;
    Secret_Padding asymmetric_padding;
    Rsa_Signature asymmetric_signature;
    std::string_view asymmetric_signature_uri;
    Hash hash; // of the symmetric signature and the key derivation
    size_t signing_key_length;
    size_t encrypting_key_length;
    size_t nonce_length;
    size_t min_key_bits;
    size_t max_key_bits;
};

// Nothing for None and for policies the client does not speak.
const Security_Policy *Find_Security_Policy(std::string_view uri);

// The keys one side protects its chunks with.
struct Channel_Keys
{
    Bytes signing;
    Bytes encrypting;
    Bytes iv;
};

// The keys of the side whose nonce is `seed`, from the other side's nonce: the
// client's keys come from (server nonce, client nonce), the server's the other way
// round.
Channel_Keys Derive_Keys(const Security_Policy &policy, std::span<const uint8_t> secret,
                         std::span<const uint8_t> seed);

// Whether the client can use a server's certificate (DER, the first of a chain)
// with the policy; throws Failure with the reason when it cannot.
void Check_Server_Certificate(const Security_Policy &policy, std::span<const uint8_t> certificate);

// The protection of Sign or SignAndEncrypt with `policy`, between our identity and
// the server's certificate (as its endpoint gives it).
std::unique_ptr<Channel_Security> Make_Security(const Security_Policy &policy, Security_Mode mode,
                                                Client_Identity own, Bytes server_certificate);

} // namespace Ua
