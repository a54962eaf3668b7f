#pragma once

#include "Ua_Binary.h"

#include <span>
#include <string>
#include <string_view>

// The cryptography the client needs, all of it done by OpenSSL.
namespace Ua {

Bytes Random_Bytes(size_t count);

// How a security policy protects a user token's secret with the server's key.
enum class Secret_Padding
{
    None, // the policy None: the secret travels as it is
    Rsa_Pkcs1_V15,
    Rsa_Oaep_Sha1,
    Rsa_Oaep_Sha256,
};

struct Secret_Protection
{
    Secret_Padding padding = Secret_Padding::None;
    std::string algorithm_uri; // what the token names; empty for None
};

// The protection a security policy (by its URI) gives a secret; throws Failure for
// a policy the client does not know.
Secret_Protection Protection_Of(std::string_view policy_uri);

// The secret of a user-name token for the server: the length, the password and the
// server's nonce, encrypted block by block with the public key of the server's
// certificate (DER; the first of a chain) as the protection asks.
Bytes Encrypt_Secret(const Secret_Protection &protection, const Bytes &server_certificate,
                     std::span<const uint8_t> password, const Bytes &server_nonce);

} // namespace Ua
