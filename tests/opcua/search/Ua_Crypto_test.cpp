/*
 * Checks which padding and algorithm URI each security policy URI gives for protecting a password,
 * and that Encrypt_Secret's output is what a server recovers. Server() builds one Server_Identity
 * per process on first use: a 1024-bit RSA key and a self-signed DER certificate. The certificate
 * is passed to Encrypt_Secret, and the identity's Decrypt plays the server, reversing the
 * encryption block by block with the private key. The short key forces long secrets to span
 * several RSA blocks.
 */
#include "Ua_Crypto.h"

#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <memory>

using namespace Ua;

namespace {

// A server's key and self-signed certificate (DER), made once for the suite.
struct Server_Identity
{
    // Owned by the identity and freed by its destructor; the certificate is signed with it.
    EVP_PKEY *key = nullptr;
    Bytes certificate;

    Server_Identity()
    {
        key = EVP_RSA_gen(1024); // short, so that secrets take several blocks
        X509 *x509 = X509_new();
        // The value 2 selects X.509 version 3, since the field counts from 0.
        X509_set_version(x509, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(x509), 1);
        X509_gmtime_adj(X509_getm_notBefore(x509), 0);
        // Valid from creation for one hour, which is enough for the suite.
        X509_gmtime_adj(X509_getm_notAfter(x509), 3600);
        X509_set_pubkey(x509, key);
        X509_NAME *name = X509_get_subject_name(x509);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char *>("test server"), -1, -1,
                                   0);
        // The issuer is set equal to the subject, which makes the certificate self-signed.
        X509_set_issuer_name(x509, name);
        X509_sign(x509, key, EVP_sha256());
        // Called first with null to learn the DER length. The second call writes into the buffer
        // and advances out.
        const int length = i2d_X509(x509, nullptr);
        certificate.resize(static_cast<size_t>(length));
        unsigned char *out = certificate.data();
        i2d_X509(x509, &out);
        X509_free(x509);
    }
    ~Server_Identity() { EVP_PKEY_free(key); }

    // What the server does with the secret: block by block with its private key.
    Bytes Decrypt(Secret_Padding padding, const Bytes &cipher) const
    {
        // The modulus size in bytes: 128 for a 1024-bit key. The ciphertext is taken in steps of
        // this size.
        const size_t block = static_cast<size_t>(EVP_PKEY_get_size(key));
        Bytes plain;
        for (size_t from = 0; from < cipher.size(); from += block) {
            EVP_PKEY_CTX *context = EVP_PKEY_CTX_new(key, nullptr);
            EVP_PKEY_decrypt_init(context);
            // PKCS #1 v1.5, or OAEP with the same digest, SHA-1 or SHA-256, for both OAEP and
            // MGF1.
            if (padding == Secret_Padding::Rsa_Pkcs1_V15) {
                EVP_PKEY_CTX_set_rsa_padding(context, RSA_PKCS1_PADDING);
            } else {
                EVP_PKEY_CTX_set_rsa_padding(context, RSA_PKCS1_OAEP_PADDING);
                const EVP_MD *md =
                    padding == Secret_Padding::Rsa_Oaep_Sha256 ? EVP_sha256() : EVP_sha1();
                EVP_PKEY_CTX_set_rsa_oaep_md(context, md);
                EVP_PKEY_CTX_set_rsa_mgf1_md(context, md);
            }
            Bytes out(block);
            size_t written = out.size();
            const int done = EVP_PKEY_decrypt(context, out.data(), &written, cipher.data() + from,
                                              std::min(block, cipher.size() - from));
            EVP_PKEY_CTX_free(context);
            // Any block that fails returns an empty result, which can never equal the expected
            // plaintext.
            if (done != 1)
                return {};
            plain.insert(plain.end(), out.begin(), out.begin() + static_cast<ptrdiff_t>(written));
        }
        return plain;
    }
};

const Server_Identity &Server()
{
    // A function-local static, so the slow key generation happens once, on first call.
    static const Server_Identity identity;
    return identity;
}

} // namespace

// Both the empty URI and None give no padding and no algorithm. Basic256Sha256 and
// Aes128_Sha256_RsaOaep still use OAEP with SHA-1, and only Aes256_Sha256_RsaPss uses SHA-256. An
// unknown name under the same prefix, or a foreign URI, throws.
TEST(Ua_Crypto, Each_Policy_Protects_The_Password_As_The_Standard_Names_It)
{
    const std::string prefix = "http://opcfoundation.org/UA/SecurityPolicy#";
    const struct
    {
        std::string policy;
        Secret_Padding padding;
        const char *algorithm;
    } cases[] = {
        {"", Secret_Padding::None, ""},
        {prefix + "None", Secret_Padding::None, ""},
        {prefix + "Basic128Rsa15", Secret_Padding::Rsa_Pkcs1_V15,
         "http://www.w3.org/2001/04/xmlenc#rsa-1_5"},
        {prefix + "Basic256", Secret_Padding::Rsa_Oaep_Sha1,
         "http://www.w3.org/2001/04/xmlenc#rsa-oaep"},
        {prefix + "Basic256Sha256", Secret_Padding::Rsa_Oaep_Sha1,
         "http://www.w3.org/2001/04/xmlenc#rsa-oaep"},
        {prefix + "Aes128_Sha256_RsaOaep", Secret_Padding::Rsa_Oaep_Sha1,
         "http://www.w3.org/2001/04/xmlenc#rsa-oaep"},
        {prefix + "Aes256_Sha256_RsaPss", Secret_Padding::Rsa_Oaep_Sha256,
         "http://opcfoundation.org/UA/security/rsa-oaep-sha2-256"},
    };
    for (const auto &test : cases) {
        const Secret_Protection protection = Protection_Of(test.policy);
        EXPECT_EQ(protection.padding, test.padding) << test.policy;
        EXPECT_EQ(protection.algorithm_uri, test.algorithm) << test.policy;
    }
    EXPECT_THROW(Protection_Of(prefix + "Basic512"), Failure);
    EXPECT_THROW(Protection_Of("urn:other"), Failure);
}

TEST(Ua_Crypto, The_Server_Recovers_Length_Password_And_Nonce_From_Every_Padding)
{
    // One nonce is used for every case, so only the padding and password vary.
    const Bytes nonce = Random_Bytes(32);
    for (const Secret_Padding padding :
         {Secret_Padding::None, Secret_Padding::Rsa_Pkcs1_V15, Secret_Padding::Rsa_Oaep_Sha1,
          Secret_Padding::Rsa_Oaep_Sha256}) {
        // One block, and several: a 1024-bit key holds 62 to 117 bytes a block.
        for (const std::string &password : {std::string("secret"), std::string(200, 'p')}) {
            const Bytes cipher = Encrypt_Secret(
                {padding, "uri"}, Server().certificate,
                {reinterpret_cast<const uint8_t *>(password.data()), password.size()}, nonce);
            Writer expected;
            // Expected plaintext: a UInt32 length of password plus nonce, then the password, then
            // the nonce. For "secret" that is 6 + 32 = 38 after the 4-byte length.
            expected.Write_UInt32(static_cast<uint32_t>(password.size() + nonce.size()));
            expected.Write_Raw(
                {reinterpret_cast<const uint8_t *>(password.data()), password.size()});
            expected.Write_Raw(nonce);
            const Bytes plain = expected.Take();
            // With no padding the secret goes unencrypted, byte for byte.
            if (padding == Secret_Padding::None) {
                EXPECT_EQ(cipher, plain);
                continue;
            }
            // RSA output comes in whole 128-byte blocks. The 200-byte password makes 4 + 200 + 32
            // = 236 bytes, more than one block holds under any of the paddings.
            EXPECT_EQ(cipher.size() % 128, 0u);
            EXPECT_EQ(Server().Decrypt(padding, cipher), plain)
                << int(padding) << " " << password.size();
        }
    }
}

TEST(Ua_Crypto, A_Certificate_That_Does_Not_Read_Is_A_Failure_Not_A_Crash)
{
    const Bytes nonce(32, 1);
    const uint8_t password[] = {'x'};
    // Covers an empty certificate, four bytes that are not a whole certificate, and the first 100
    // bytes of a valid one. Each must throw Failure rather than crash.
    for (const Bytes &certificate :
         {Bytes{}, Bytes{0x30, 0x82, 0xFF, 0xFF},
          Bytes(Server().certificate.begin(), Server().certificate.begin() + 100)}) {
        EXPECT_THROW(
            Encrypt_Secret({Secret_Padding::Rsa_Oaep_Sha1, "uri"}, certificate, password, nonce),
            Failure);
    }
}
