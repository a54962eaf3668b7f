/*
 * Wraps OpenSSL for the secure channel and the session: random bytes, SHA-1, the P_hash key
 * derivation, HMAC, unpadded AES-CBC, RSA encryption, decryption, signing and verifying, and
 * reading certificates and keys from DER or PEM. Each OpenSSL object is held in a unique_ptr with
 * its matching free function, so a throw part-way through frees what was made. Most failures
 * become a Failure with Bad_Security_Checks_Failed carrying the first queued OpenSSL error, and
 * the queue is emptied so a later failure does not report a stale error. A user password goes
 * through Protection_Of, which picks the padding from the policy, then Encrypt_Secret, which
 * builds the plaintext and RSA-encrypts it with the server's first certificate.
 */
#include "Ua_Crypto.h"

#include <openssl/core_names.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/kdf.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <memory>

namespace Ua {

namespace {

// Protection_Of strips this prefix and compares only the rest. A URI with any other prefix leaves
// an empty name, so unless the URI itself is empty it reaches the throw at the end.
constexpr std::string_view Policy_Prefix = "http://opcfoundation.org/UA/SecurityPolicy#";

// The free function is a template argument, so each pointer type below needs no deleter object
// passed at construction.
template <typename T, void (*Free)(T *)> struct Freeing
{
    void operator()(T *object) const { Free(object); }
};
using Certificate_Ptr = std::unique_ptr<X509, Freeing<X509, X509_free>>;
using Key_Ptr = std::unique_ptr<EVP_PKEY, Freeing<EVP_PKEY, EVP_PKEY_free>>;
using Context_Ptr = std::unique_ptr<EVP_PKEY_CTX, Freeing<EVP_PKEY_CTX, EVP_PKEY_CTX_free>>;
using Bio_Ptr = std::unique_ptr<BIO, Freeing<BIO, BIO_free_all>>;
using Cipher_Ptr = std::unique_ptr<EVP_CIPHER_CTX, Freeing<EVP_CIPHER_CTX, EVP_CIPHER_CTX_free>>;
using Digest_Ptr = std::unique_ptr<EVP_MD_CTX, Freeing<EVP_MD_CTX, EVP_MD_CTX_free>>;
using Kdf_Ptr = std::unique_ptr<EVP_KDF, Freeing<EVP_KDF, EVP_KDF_free>>;
using Kdf_Context_Ptr = std::unique_ptr<EVP_KDF_CTX, Freeing<EVP_KDF_CTX, EVP_KDF_CTX_free>>;

// Takes only the earliest queued OpenSSL error, then clears the queue so the next operation starts
// empty. With no queued error the message is just `what`.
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

} // namespace

// A count of zero returns an empty vector without calling RAND_bytes.
Bytes Random_Bytes(size_t count)
{
    Bytes bytes(count);
    if (count > 0 && RAND_bytes(bytes.data(), static_cast<int>(count)) != 1)
        throw Crypto_Failure("no random numbers");
    return bytes;
}

// Maps a security policy to how a user password is encrypted, plus the algorithm URI to announce
// with it. An empty URI or None gives the default-constructed protection. Basic256, Basic256Sha256
// and Aes128_Sha256_RsaOaep all use OAEP with SHA-1; only Aes256_Sha256_RsaPss uses OAEP with
// SHA-256.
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

// The plaintext is a 32-bit length counting password and nonce together, then the password, then
// the nonce. For example, an 8-byte password and a 32-byte nonce give a length of 40 and 44 bytes
// in all. With no padding this is returned unencrypted. Otherwise only the first certificate of
// the server's chain supplies the key, and Rsa_Encrypt splits longer plaintext over several
// blocks.
Bytes Encrypt_Secret(const Secret_Protection &protection, const Bytes &server_certificate,
                     std::span<const uint8_t> password, const Bytes &server_nonce)
{
    Writer plain;
    plain.Write_UInt32(static_cast<uint32_t>(password.size() + server_nonce.size()));
    plain.Write_Raw(password);
    plain.Write_Raw(server_nonce);
    if (protection.padding == Secret_Padding::None)
        return plain.Take();
    const Key key = Public_Key_Of(First_Certificate(server_certificate));
    if (Plain_Block(protection.padding, Key_Bytes(key)) == 0)
        throw Crypto_Failure("the server's key is too short for its security policy");
    return Rsa_Encrypt(key, protection.padding, plain.Data());
}

// Every hash other than Sha1 counts as SHA-256. Digest_Of makes the same choice, so sizes and
// digests agree.
size_t Hash_Size(Hash hash)
{
    return hash == Hash::Sha1 ? 20 : 32;
}

namespace {

const EVP_MD *Digest_Of(Hash hash)
{
    return hash == Hash::Sha1 ? EVP_sha1() : EVP_sha256();
}

// Gives the raw key to a Key that frees it. A null pointer yields an empty Key, which the callers
// test.
Key Own(EVP_PKEY *key)
{
    return Key(key, EVP_PKEY_free);
}

// An empty key throws before OpenSSL is touched.
Context_Ptr Context_For(const Key &key)
{
    if (!key)
        throw Failure(Status::Bad_Security_Checks_Failed, "no key");
    Context_Ptr context(EVP_PKEY_CTX_new(key.get(), nullptr));
    if (!context)
        throw Crypto_Failure("cannot use the key");
    return context;
}

// PKCS#1 v1.5 needs no digest. Every other padding value is set up as OAEP, with OAEP's digest and
// MGF1's digest the same: SHA-256 only for Rsa_Oaep_Sha256, SHA-1 otherwise.
void Set_Padding(EVP_PKEY_CTX *context, Secret_Padding padding)
{
    const bool pkcs1 = padding == Secret_Padding::Rsa_Pkcs1_V15;
    if (EVP_PKEY_CTX_set_rsa_padding(context, pkcs1 ? RSA_PKCS1_PADDING : RSA_PKCS1_OAEP_PADDING) !=
        1)
        throw Crypto_Failure("cannot set the padding");
    if (!pkcs1) {
        const EVP_MD *digest =
            padding == Secret_Padding::Rsa_Oaep_Sha256 ? EVP_sha256() : EVP_sha1();
        if (EVP_PKEY_CTX_set_rsa_oaep_md(context, digest) != 1 ||
            EVP_PKEY_CTX_set_rsa_mgf1_md(context, digest) != 1)
            throw Crypto_Failure("cannot set the padding's digest");
    }
}

} // namespace

// The output is fixed at 20 bytes, the size of a SHA-1 digest.
Bytes Sha1(std::span<const uint8_t> data)
{
    Bytes digest(20);
    unsigned int length = 0;
    if (EVP_Digest(data.data(), data.size(), digest.data(), &length, EVP_sha1(), nullptr) != 1)
        throw Crypto_Failure("cannot hash");
    return digest;
}

// Fetches TLS1-PRF from the default library context; if it is unavailable, kdf is null and the
// call fails as "no key derivation". The output is exactly `length` bytes of any size, for example
// 64 bytes from two SHA-256 rounds.
Bytes P_Hash(Hash hash, std::span<const uint8_t> secret, std::span<const uint8_t> seed,
             size_t length)
{
    // The TLS 1.2 pseudo-random function without a label is exactly P_hash.
    const Kdf_Ptr kdf(EVP_KDF_fetch(nullptr, "TLS1-PRF", nullptr));
    const Kdf_Context_Ptr context(kdf ? EVP_KDF_CTX_new(kdf.get()) : nullptr);
    if (!context)
        throw Crypto_Failure("no key derivation");
    // OSSL_PARAM takes non-const pointers even for input, hence the casts here and for the secret
    // and seed.
    char *digest = const_cast<char *>(hash == Hash::Sha1 ? "SHA1" : "SHA256");
    const OSSL_PARAM parameters[] = {
        OSSL_PARAM_construct_utf8_string(OSSL_KDF_PARAM_DIGEST, digest, 0),
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_SECRET,
                                          const_cast<uint8_t *>(secret.data()), secret.size()),
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_SEED, const_cast<uint8_t *>(seed.data()),
                                          seed.size()),
        OSSL_PARAM_construct_end()};
    Bytes out(length);
    if (EVP_KDF_derive(context.get(), out.data(), out.size(), parameters) != 1)
        throw Crypto_Failure("deriving the channel's keys failed");
    return out;
}

// The buffer is sized for the largest digest, then trimmed to the real length: 20 bytes for SHA-1,
// 32 for SHA-256.
Bytes Hmac(Hash hash, std::span<const uint8_t> key, std::span<const uint8_t> data)
{
    Bytes out(EVP_MAX_MD_SIZE);
    unsigned int length = 0;
    if (!HMAC(Digest_Of(hash), key.data(), static_cast<int>(key.size()), data.data(), data.size(),
              out.data(), &length))
        throw Crypto_Failure("cannot sign");
    out.resize(length);
    return out;
}

// Padding is switched off, so the input must be whole 16-byte blocks and the output is as long as
// the input, for example 48 bytes in and 48 out. A 16-byte key selects AES-128 and a 32-byte key
// AES-256.
Bytes Aes_Cbc(bool encrypt, std::span<const uint8_t> key, std::span<const uint8_t> iv,
              std::span<const uint8_t> data)
{
    if (data.size() % 16 != 0 || iv.size() != 16 || (key.size() != 16 && key.size() != 32))
        throw Failure(Status::Bad_Security_Checks_Failed,
                      "a chunk whose encrypted part is no whole number of blocks");
    const Cipher_Ptr context(EVP_CIPHER_CTX_new());
    const EVP_CIPHER *cipher = key.size() == 16 ? EVP_aes_128_cbc() : EVP_aes_256_cbc();
    if (!context ||
        EVP_CipherInit_ex(context.get(), cipher, nullptr, key.data(), iv.data(), encrypt ? 1 : 0) !=
            1 ||
        EVP_CIPHER_CTX_set_padding(context.get(), 0) != 1)
        throw Crypto_Failure("cannot set up the cipher");
    // The extra block of room covers what OpenSSL may write during update. With padding off, final
    // adds nothing, and the resize keeps written + last.
    Bytes out(data.size() + 16);
    int written = 0;
    int last = 0;
    if (EVP_CipherUpdate(context.get(), out.data(), &written, data.data(),
                         static_cast<int>(data.size())) != 1 ||
        EVP_CipherFinal_ex(context.get(), out.data() + written, &last) != 1)
        throw Crypto_Failure(encrypt ? "encrypting failed" : "decrypting failed");
    out.resize(static_cast<size_t>(written + last));
    return out;
}

// For RSA this is the modulus size in bytes, for example 256 for a 2048-bit key. It is 0 for an
// empty key.
size_t Key_Bytes(const Key &key)
{
    return key ? static_cast<size_t>(EVP_PKEY_get_size(key.get())) : 0;
}

size_t Key_Bits(const Key &key)
{
    return key ? static_cast<size_t>(EVP_PKEY_get_bits(key.get())) : 0;
}

// The largest plaintext one RSA block can hold is the modulus bytes minus the padding's overhead:
// 11 for PKCS#1 v1.5, 2·20+2 for OAEP-SHA1, 2·32+2 for OAEP-SHA256. A 256-byte key with OAEP-SHA1
// holds 214 bytes. The result is 0 when not even one byte fits.
size_t Plain_Block(Secret_Padding padding, size_t key_bytes)
{
    const size_t overhead = padding == Secret_Padding::Rsa_Pkcs1_V15     ? 11
                            : padding == Secret_Padding::Rsa_Oaep_Sha1   ? 42
                            : padding == Secret_Padding::Rsa_Oaep_Sha256 ? 66
                                                                         : 0;
    return key_bytes > overhead ? key_bytes - overhead : 0;
}

// Splits the data into pieces of at most Plain_Block bytes, each encrypted into its own key-sized
// block, and appends the blocks. For example, 300 bytes with a 256-byte key and OAEP-SHA1 go as
// 214 + 86 and give 512 bytes. Empty data gives empty output.
Bytes Rsa_Encrypt(const Key &key, Secret_Padding padding, std::span<const uint8_t> data)
{
    const Context_Ptr context = Context_For(key);
    if (EVP_PKEY_encrypt_init(context.get()) != 1)
        throw Crypto_Failure("cannot encrypt with the key");
    Set_Padding(context.get(), padding);
    const size_t key_bytes = Key_Bytes(key);
    const size_t room = Plain_Block(padding, key_bytes);
    if (room == 0)
        throw Failure(Status::Bad_Security_Checks_Failed, "the key is too short for its padding");
    Bytes cipher;
    for (size_t from = 0; from < data.size(); from += room) {
        const size_t length = std::min(room, data.size() - from);
        // written goes in as the room available and comes back as the bytes produced; the resize
        // drops any slack.
        size_t written = key_bytes;
        const size_t at = cipher.size();
        cipher.resize(at + key_bytes);
        if (EVP_PKEY_encrypt(context.get(), cipher.data() + at, &written, data.data() + from,
                             length) != 1)
            throw Crypto_Failure("encrypting failed");
        cipher.resize(at + written);
    }
    return cipher;
}

// The input must be whole key-sized blocks. Each block decrypts to at most the key size minus the
// padding overhead, and the pieces are joined in order. Empty input gives empty output.
Bytes Rsa_Decrypt(const Key &key, Secret_Padding padding, std::span<const uint8_t> data)
{
    const Context_Ptr context = Context_For(key);
    if (EVP_PKEY_decrypt_init(context.get()) != 1)
        throw Crypto_Failure("cannot decrypt with the key");
    Set_Padding(context.get(), padding);
    const size_t block = Key_Bytes(key);
    if (block == 0 || data.size() % block != 0)
        throw Failure(Status::Bad_Security_Checks_Failed,
                      "an encrypted part that is no whole number of blocks");
    Bytes plain;
    Bytes out(block);
    for (size_t from = 0; from < data.size(); from += block) {
        size_t written = out.size();
        if (EVP_PKEY_decrypt(context.get(), out.data(), &written, data.data() + from, block) != 1)
            throw Crypto_Failure("a block that does not decrypt");
        plain.insert(plain.end(), out.begin(), out.begin() + static_cast<ptrdiff_t>(written));
    }
    return plain;
}

namespace {

// key_context belongs to context, so it is configured here but never freed. Pkcs1_Sha1 hashes with
// SHA-1 and every other kind with SHA-256. Every kind but Pss_Sha256 uses PKCS#1 v1.5 padding.
Digest_Ptr Signing_Context(const Key &key, Rsa_Signature kind, bool sign)
{
    Digest_Ptr context(EVP_MD_CTX_new());
    EVP_PKEY_CTX *key_context = nullptr;
    const EVP_MD *digest = kind == Rsa_Signature::Pkcs1_Sha1 ? EVP_sha1() : EVP_sha256();
    if (!key || !context)
        throw Crypto_Failure("no key to sign with");
    const int started =
        sign ? EVP_DigestSignInit(context.get(), &key_context, digest, nullptr, key.get())
             : EVP_DigestVerifyInit(context.get(), &key_context, digest, nullptr, key.get());
    if (started != 1)
        throw Crypto_Failure("cannot sign with the key");
    if (kind == Rsa_Signature::Pss_Sha256) {
        // We salt with as many bytes as the digest has, as the policy says, and take
        // any salt the other side chose.
        if (EVP_PKEY_CTX_set_rsa_padding(key_context, RSA_PKCS1_PSS_PADDING) != 1 ||
            EVP_PKEY_CTX_set_rsa_pss_saltlen(key_context, sign ? RSA_PSS_SALTLEN_DIGEST
                                                               : RSA_PSS_SALTLEN_AUTO) != 1 ||
            EVP_PKEY_CTX_set_rsa_mgf1_md(key_context, EVP_sha256()) != 1)
            throw Crypto_Failure("cannot set the signature's padding");
    } else if (EVP_PKEY_CTX_set_rsa_padding(key_context, RSA_PKCS1_PADDING) != 1) {
        throw Crypto_Failure("cannot set the signature's padding");
    }
    return context;
}

} // namespace

// Runs two passes: the first asks only for the maximum length, the second writes the signature,
// and the resize keeps what was actually written.
Bytes Rsa_Sign(const Key &key, Rsa_Signature kind, std::span<const uint8_t> data)
{
    const Digest_Ptr context = Signing_Context(key, kind, true);
    size_t length = 0;
    if (EVP_DigestSign(context.get(), nullptr, &length, data.data(), data.size()) != 1)
        throw Crypto_Failure("signing failed");
    Bytes signature(length);
    if (EVP_DigestSign(context.get(), signature.data(), &length, data.data(), data.size()) != 1)
        throw Crypto_Failure("signing failed");
    signature.resize(length);
    return signature;
}

// A wrong or malformed signature returns false instead of throwing, and the error queue is cleared
// so it cannot colour a later Crypto_Failure. A failing setup still throws.
bool Rsa_Verify(const Key &key, Rsa_Signature kind, std::span<const uint8_t> data,
                std::span<const uint8_t> signature)
{
    const Digest_Ptr context = Signing_Context(key, kind, false);
    const bool good = EVP_DigestVerify(context.get(), signature.data(), signature.size(),
                                       data.data(), data.size()) == 1;
    ERR_clear_error();
    return good;
}

namespace {

// d2i_X509 decodes only the first DER object; any bytes after it are ignored.
Certificate_Ptr Read_Certificate(std::span<const uint8_t> der)
{
    const unsigned char *at = der.data();
    Certificate_Ptr certificate(d2i_X509(nullptr, &at, static_cast<long>(der.size())));
    if (!certificate)
        throw Crypto_Failure("the server's certificate cannot be read");
    return certificate;
}

} // namespace

// A server may send its chain as DER certificates laid end to end. d2i_X509 moves `at` past the
// first one, so the returned bytes are exactly that certificate.
Bytes First_Certificate(std::span<const uint8_t> chain)
{
    const unsigned char *at = chain.data();
    const Certificate_Ptr certificate(d2i_X509(nullptr, &at, static_cast<long>(chain.size())));
    if (!certificate)
        throw Crypto_Failure("the server's certificate cannot be read");
    return Bytes(chain.data(), at);
}

// Only an RSA public key is accepted; any other kind throws.
Key Public_Key_Of(std::span<const uint8_t> certificate)
{
    const Certificate_Ptr x509 = Read_Certificate(certificate);
    Key key = Own(X509_get_pubkey(x509.get()));
    if (!key || EVP_PKEY_base_id(key.get()) != EVP_PKEY_RSA)
        throw Crypto_Failure("the server's certificate holds no RSA key");
    return key;
}

// Gives the SHA-1 of the bytes as 40 uppercase hexadecimal digits, high nibble first.
std::string Thumbprint_Text(std::span<const uint8_t> certificate)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (uint8_t byte : Sha1(certificate)) {
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return text;
}

// Unlike Public_Key_Of, a missing or non-RSA key does not throw here: rsa is false, and key_bits
// is 0 when there is no key. X509_cmp_current_time returns 0 on error, which leaves both date
// flags false.
Certificate_Facts Facts_Of(std::span<const uint8_t> certificate)
{
    const Certificate_Ptr x509 = Read_Certificate(certificate);
    Certificate_Facts facts;
    const Key key = Own(X509_get_pubkey(x509.get()));
    facts.rsa = key && EVP_PKEY_base_id(key.get()) == EVP_PKEY_RSA;
    facts.key_bits = Key_Bits(key);
    facts.expired = X509_cmp_current_time(X509_get0_notAfter(x509.get())) < 0;
    facts.not_yet_valid = X509_cmp_current_time(X509_get0_notBefore(x509.get())) > 0;
    return facts;
}

// Reads the first certificate in the PEM text and re-encodes it as DER. The first i2d_X509 call
// only measures the size; `what` names the source in the error.
Bytes Certificate_From_Pem(std::string_view pem, const std::string &what)
{
    const Bio_Ptr bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
    const Certificate_Ptr certificate(bio ? PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr)
                                          : nullptr);
    if (!certificate)
        throw Crypto_Failure(what + " is no PEM certificate");
    const int length = i2d_X509(certificate.get(), nullptr);
    Bytes der(static_cast<size_t>(std::max(length, 0)));
    unsigned char *out = der.data();
    i2d_X509(certificate.get(), &out);
    return der;
}

// Only an RSA private key is accepted.
Key Private_Key_From_Pem(std::string_view pem, const std::string &what)
{
    const Bio_Ptr bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
    // An empty pass phrase: a key that asks for one fails instead of prompting.
    Key key = Own(bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, const_cast<char *>(""))
                      : nullptr);
    if (!key || EVP_PKEY_base_id(key.get()) != EVP_PKEY_RSA)
        throw Crypto_Failure(what + " is no unencrypted PEM RSA private key");
    return key;
}

// A key that does not match the certificate's public key returns false, and its queued error is
// cleared. A certificate that cannot be read still throws.
bool Key_Fits_Certificate(const Key &key, std::span<const uint8_t> certificate)
{
    const Certificate_Ptr x509 = Read_Certificate(certificate);
    const bool fits = X509_check_private_key(x509.get(), key.get()) == 1;
    ERR_clear_error();
    return fits;
}

} // namespace Ua
