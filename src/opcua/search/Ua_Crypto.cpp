#include "Ua_Crypto.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <memory>

namespace Ua {

namespace {

constexpr std::string_view Policy_Prefix = "http://opcfoundation.org/UA/SecurityPolicy#";

template <typename T, void (*Free)(T *)> struct Freeing
{
    void operator()(T *object) const { Free(object); }
};
using Certificate_Ptr = std::unique_ptr<X509, Freeing<X509, X509_free>>;
using Key_Ptr = std::unique_ptr<EVP_PKEY, Freeing<EVP_PKEY, EVP_PKEY_free>>;
using Context_Ptr = std::unique_ptr<EVP_PKEY_CTX, Freeing<EVP_PKEY_CTX, EVP_PKEY_CTX_free>>;

Failure Crypto_Failure(const std::string &what)
{
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    char text[256] = "";
    if (code != 0)
        ERR_error_string_n(code, text, sizeof text);
    return Failure(Status::Bad_Security_Checks_Failed,
                   what + (code != 0 ? std::string(" (") + text + ")" : std::string()));
}

// The bytes of one block the padding leaves for the secret.
size_t Block_Room(Secret_Padding padding, size_t key_bytes)
{
    const size_t overhead = padding == Secret_Padding::Rsa_Pkcs1_V15     ? 11
                            : padding == Secret_Padding::Rsa_Oaep_Sha1   ? 42
                            : padding == Secret_Padding::Rsa_Oaep_Sha256 ? 66
                                                                         : 0;
    return key_bytes > overhead ? key_bytes - overhead : 0;
}

} // namespace

Bytes Random_Bytes(size_t count)
{
    Bytes bytes(count);
    if (count > 0 && RAND_bytes(bytes.data(), static_cast<int>(count)) != 1)
        throw Crypto_Failure("no random numbers");
    return bytes;
}

Secret_Protection Protection_Of(std::string_view policy_uri)
{
    const std::string_view name =
        policy_uri.starts_with(Policy_Prefix) ? policy_uri.substr(Policy_Prefix.size()) : "";
    if (policy_uri.empty() || name == "None")
        return {};
    if (name == "Basic128Rsa15")
        return {Secret_Padding::Rsa_Pkcs1_V15, "http://www.w3.org/2001/04/xmlenc#rsa-1_5"};
    if (name == "Basic256" || name == "Basic256Sha256" || name == "Aes128_Sha256_RsaOaep")
        return {Secret_Padding::Rsa_Oaep_Sha1, "http://www.w3.org/2001/04/xmlenc#rsa-oaep"};
    if (name == "Aes256_Sha256_RsaPss")
        return {Secret_Padding::Rsa_Oaep_Sha256,
                "http://opcfoundation.org/UA/security/rsa-oaep-sha2-256"};
    throw Failure(Status::Bad_Security_Policy_Rejected,
                  "the server wants the password protected by the security policy " +
                      std::string(policy_uri) + ", which this library does not know");
}

Bytes Encrypt_Secret(const Secret_Protection &protection, const Bytes &server_certificate,
                     std::span<const uint8_t> password, const Bytes &server_nonce)
{
    Writer plain;
    plain.Write_UInt32(static_cast<uint32_t>(password.size() + server_nonce.size()));
    plain.Write_Raw(password);
    plain.Write_Raw(server_nonce);
    if (protection.padding == Secret_Padding::None)
        return plain.Take();

    const unsigned char *der = server_certificate.data();
    const Certificate_Ptr certificate(
        d2i_X509(nullptr, &der, static_cast<long>(server_certificate.size())));
    if (!certificate)
        throw Crypto_Failure("the server's certificate cannot be read");
    const Key_Ptr key(X509_get_pubkey(certificate.get()));
    if (!key || EVP_PKEY_base_id(key.get()) != EVP_PKEY_RSA)
        throw Crypto_Failure("the server's certificate holds no RSA key");
    const size_t key_bytes = static_cast<size_t>(EVP_PKEY_get_size(key.get()));
    const size_t room = Block_Room(protection.padding, key_bytes);
    if (room == 0)
        throw Crypto_Failure("the server's key is too short for its security policy");

    const Context_Ptr context(EVP_PKEY_CTX_new(key.get(), nullptr));
    if (!context || EVP_PKEY_encrypt_init(context.get()) != 1)
        throw Crypto_Failure("cannot encrypt with the server's key");
    const bool pkcs1 = protection.padding == Secret_Padding::Rsa_Pkcs1_V15;
    if (EVP_PKEY_CTX_set_rsa_padding(context.get(),
                                     pkcs1 ? RSA_PKCS1_PADDING : RSA_PKCS1_OAEP_PADDING) != 1)
        throw Crypto_Failure("cannot set the padding");
    if (!pkcs1) {
        const EVP_MD *digest =
            protection.padding == Secret_Padding::Rsa_Oaep_Sha256 ? EVP_sha256() : EVP_sha1();
        if (EVP_PKEY_CTX_set_rsa_oaep_md(context.get(), digest) != 1 ||
            EVP_PKEY_CTX_set_rsa_mgf1_md(context.get(), digest) != 1)
            throw Crypto_Failure("cannot set the padding's digest");
    }

    const Bytes &text = plain.Data();
    Bytes cipher;
    for (size_t from = 0; from < text.size(); from += room) {
        const size_t length = std::min(room, text.size() - from);
        size_t written = key_bytes;
        const size_t at = cipher.size();
        cipher.resize(at + key_bytes);
        if (EVP_PKEY_encrypt(context.get(), cipher.data() + at, &written, text.data() + from,
                             length) != 1)
            throw Crypto_Failure("encrypting the password failed");
        cipher.resize(at + written);
    }
    return cipher;
}

} // namespace Ua
