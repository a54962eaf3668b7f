#pragma once

#include "Ua_Binary.h"

#include <openssl/types.h>

#include <memory>
#include <span>
#include <string>
#include <string_view>

// The cryptography the client needs, all of it done by OpenSSL.
namespace Ua {

Bytes Random_Bytes(size_t count);

// How a security policy protects a user token's secret with the server's key, and
// how it encrypts the asymmetric chunks of a secure channel.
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

enum class Hash
{
    Sha1,
    Sha256,
};

enum class Rsa_Signature
{
    Pkcs1_Sha1,
    Pkcs1_Sha256,
    Pss_Sha256,
};

// An RSA key, public or private, shared by whoever needs it.
using Key = std::shared_ptr<EVP_PKEY>;

size_t Hash_Size(Hash hash);
Bytes Sha1(std::span<const uint8_t> data);
// The pseudo-random function that turns the nonces of a secure channel into keys.
Bytes P_Hash(Hash hash, std::span<const uint8_t> secret, std::span<const uint8_t> seed,
             size_t length);
Bytes Hmac(Hash hash, std::span<const uint8_t> key, std::span<const uint8_t> data);
// AES in CBC mode without padding of its own (the channel pads): `data` is a whole
// number of 16-byte blocks.
Bytes Aes_Cbc(bool encrypt, std::span<const uint8_t> key, std::span<const uint8_t> iv,
              std::span<const uint8_t> data);

size_t Key_Bytes(const Key &key);
size_t Key_Bits(const Key &key);
// The bytes of one RSA block the padding leaves for data.
size_t Plain_Block(Secret_Padding padding, size_t key_bytes);
Bytes Rsa_Encrypt(const Key &key, Secret_Padding padding, std::span<const uint8_t> data);
// Throws Failure when a block does not decrypt.
Bytes Rsa_Decrypt(const Key &key, Secret_Padding padding, std::span<const uint8_t> data);
Bytes Rsa_Sign(const Key &key, Rsa_Signature kind, std::span<const uint8_t> data);
bool Rsa_Verify(const Key &key, Rsa_Signature kind, std::span<const uint8_t> data,
                std::span<const uint8_t> signature);

// The first certificate of a DER chain, as a server may send its chain.
Bytes First_Certificate(std::span<const uint8_t> chain);
Key Public_Key_Of(std::span<const uint8_t> certificate);
// The SHA-1 thumbprint of a certificate, as administrators see it: 40 hex digits.
std::string Thumbprint_Text(std::span<const uint8_t> certificate);

// A certificate's facts that decide whether a policy can use it.
struct Certificate_Facts
{
    size_t key_bits = 0;
    bool rsa = false;
    bool expired = false;
    bool not_yet_valid = false;
};
Certificate_Facts Facts_Of(std::span<const uint8_t> certificate);

// PEM texts as pasted into the server dialog: the certificate (as DER) and its
// private key. Throws Failure naming `what` when a text does not read.
Bytes Certificate_From_Pem(std::string_view pem, const std::string &what);
Key Private_Key_From_Pem(std::string_view pem, const std::string &what);
bool Key_Fits_Certificate(const Key &key, std::span<const uint8_t> certificate);

} // namespace Ua
