/*
 * Checks the channel's cryptography: key derivation, RSA-OAEP decryption and RSA-PSS verification
 * against published vectors. For each policy and mode, a client end seals chunks that a mirrored
 * server end opens, and any changed or cut chunk is refused. The opening header is checked against
 * the endpoint, and server certificates are checked against the policy. Own_Client_Identity must
 * make its key pair once in a PKI directory, share it between threads started together, keep the
 * private key owner-only, and replace a damaged or exposed key.
 */
#include "Ua_Security.h"

#include <gtest/gtest.h>

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <thread>
#if !defined(_WIN32)
#include <sys/stat.h>
#endif

using namespace Ua;

namespace {

// Two hex digits make each byte, in either case. A trailing odd digit is ignored, and a non-hex
// digit makes stoi throw.
Bytes From_Hex(std::string_view hex)
{
    Bytes bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(
            static_cast<uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return bytes;
}

// EVP_DecodeBlock counts the bytes that '=' padding stands for, so one or two are removed. For
// example, "AQAB" has no padding and gives 3 bytes. A buffer as long as the text is always large
// enough.
Bytes From_Base64(std::string_view text)
{
    Bytes bytes(text.size());
    const int length = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const uint8_t *>(text.data()),
                                       static_cast<int>(text.size()));
    const size_t padding = text.ends_with("==") ? 2 : text.ends_with("=") ? 1 : 0;
    bytes.resize(static_cast<size_t>(length) - padding);
    return bytes;
}

// An RSA key from its published numbers; a public key when `d` is empty.
Key Rsa_Key(const Bytes &n, const Bytes &e, const Bytes &d)
{
    // The numbers are big-endian bytes. With d the key is built as a key pair able to decrypt;
    // without it, as a public key only. If building fails, the Key stays empty, which the OAEP
    // test asserts against.
    OSSL_PARAM_BLD *build = OSSL_PARAM_BLD_new();
    BIGNUM *numbers[] = {BN_bin2bn(n.data(), static_cast<int>(n.size()), nullptr),
                         BN_bin2bn(e.data(), static_cast<int>(e.size()), nullptr),
                         d.empty() ? nullptr
                                   : BN_bin2bn(d.data(), static_cast<int>(d.size()), nullptr)};
    OSSL_PARAM_BLD_push_BN(build, OSSL_PKEY_PARAM_RSA_N, numbers[0]);
    OSSL_PARAM_BLD_push_BN(build, OSSL_PKEY_PARAM_RSA_E, numbers[1]);
    if (numbers[2])
        OSSL_PARAM_BLD_push_BN(build, OSSL_PKEY_PARAM_RSA_D, numbers[2]);
    OSSL_PARAM *parameters = OSSL_PARAM_BLD_to_param(build);
    EVP_PKEY_CTX *context = EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr);
    EVP_PKEY *key = nullptr;
    EVP_PKEY_fromdata_init(context);
    EVP_PKEY_fromdata(context, &key, d.empty() ? EVP_PKEY_PUBLIC_KEY : EVP_PKEY_KEYPAIR,
                      parameters);
    EVP_PKEY_CTX_free(context);
    OSSL_PARAM_free(parameters);
    OSSL_PARAM_BLD_free(build);
    // BN_free ignores a null pointer, so a missing d needs no special case.
    for (BIGNUM *number : numbers)
        BN_free(number);
    return Key(key, EVP_PKEY_free);
}

} // namespace

// Published vectors: the TLS 1.2 pseudo-random function (which is P_SHA256 with a
// label before the seed), the RSA-OAEP examples of PKCS #1 with SHA-1 and with
// SHA-256, and a NIST RSASSA-PSS signature with SHA-256.
TEST(Ua_Security, Key_Derivation_Matches_The_Published_P_Sha256_Vector)
{
    Bytes seed = {'t', 'e', 's', 't', ' ', 'l', 'a', 'b', 'e', 'l'};
    const Bytes random = From_Hex("a0ba9f936cda311827a6f796ffd5198c");
    seed.insert(seed.end(), random.begin(), random.end());
    // 100 bytes means four HMAC-SHA256 rounds of 32 bytes, the last one cut to 4, so the chaining
    // between rounds is tested.
    EXPECT_EQ(P_Hash(Hash::Sha256, From_Hex("9bbe436ba940f017b17652849a71db35"), seed, 100),
              From_Hex("e3f229ba727be17b8d122620557cd453c2aab21d07c3d495329b52d4e61edb5a6b301791e9"
                       "0d35c9c9a46b4e14baf9af0fa022f7077def17abfd3797c0564bab4fbc91666e9def9b97fc"
                       "e34f796789baa48082d122ee42c5a72e5a5110fff70187347b66"));
}

TEST(Ua_Security, Rsa_Oaep_Decrypts_The_Published_Examples)
{
    struct Case
    {
        const char *what;
        Secret_Padding padding;
        const char *modulus, *exponent, *private_exponent, *message, *cipher;
    };
    const Case cases[] = {
        {"OAEP SHA-1, example 10.1", Secret_Padding::Rsa_Oaep_Sha1,
         "rkXtVgHOxrjMBfgDk1xnTdvg11xMCf15UfxrDK7DE6jfOZcMUYv/"
         "ul7Wjz8NfyKkAp1BPxrgfk6+nkF3ziPn9UBLVp"
         "5O4b3PPB+wPvETgC1PhV65tRNLWnyAha3K5vovoUF+"
         "w3Y74XGwxit2Dt4jwSrZK5gIhMZB9aj6wmva1KAzgaIv4bdU"
         "iFCUyCUG1AGaU1ooav6ycbubpZLeGNz2AMKu6uVuAvfPefwUzzvcfNhP67v5UMqQMEsiGaeqBjrvosPBmA5WDNZK/"
         "n"
         "eVhbYQdle5V4V+/eYBCYirfeQX/IjY84TE5ucsP5Q+DDHAxKXMNvh52KOsnX1Zhg6q2muDuw==",
         "AQAB",
         "BWsEIW/l81SsdyUKS2sMhSWoXFmwvYDFZFCiLV9DjllqMzqodeKR3UP0jLiLnV/A1Jn5/NHDl/"
         "mvwHDNnjmMjRnmHb"
         "fHQQprJnXfv100W4BNIBrdUC1c4t/LCRzpmXu+vlcwbzg+TViBA/"
         "A29+hdGTTRUqMj5KjbRR1vSlsbDxAswVDgL+7i"
         "uI3qStTBusyyTYQHLRTh0kpncfdAjuMFZPuG1Dk6NLzwt4hQHRkzA/"
         "E6IoSwAfD2Ser3kyjUrFxDCrRBSSCpRg7Rt7"
         "xA7GU+h20Jq8UJrkW1JRkBFqDCYQGEgphQnBw786SD5ydAVOFelwdQNumJ9gkygHtSV3UeeQ==",
         "i7pr+CpsD4bV8XVul5VocLCJU7BrTrIFvBaU7g==",
         "U+pdwIzSYPs7hYVnKH+pFVLDCy/r+6IT8K6HcC0GjRm6sH/ldFI9+0ITnWjDxa/u4L/ky3lpy/"
         "OCuATW5hOWFE4tDm"
         "B0H4mTwwFLWLmxlXqLq80jr4VPTDVvsWYqpyv8x+WGVZ3EKA0WDBJnhacj6+6+/"
         "3HxFZRECq74fRB5Ood0ojnUoEyH"
         "/hRnudr4UgjsbHJVeUqWzCkUL5qL1Bjjwf1nNEsM0IKd87K+"
         "xgJTGWKTxrNNP3XTLyE91Fxic9UFrfTM7RBXy3WPwm"
         "ru+kQSVe1OZMGZ7gdefxZkYYL9tGRzm2irXa/w5j6VUgFoJPBUv008jJCpe7a2VTKE60KfzA=="},
        {"OAEP SHA-256, example 1.1", Secret_Padding::Rsa_Oaep_Sha256,
         "qLOyhK+OtQs4cDSoYPFGxJGfMYdjzWxVmMiuSBGh4KvEx+"
         "CwgtaTpef87Wdc9GaFEncsDLxkp0LGxjD1M8jMcvYq6D"
         "PEC/JYQumEu3i9v5fAEH1VvbZi9cTg+rmEXLUUjvc5LdOq/5OuHmtme7PUJHYW1PW6ENTP0ibeiNOfFvs=",
         "AQAB",
         "UzOc/befyEZqZVxzFqyoXFX9j23YmP2vEZUX709S6P2OJY35P+4YD6DkqylpPNg7FSpVPUrE0YEri5+lrw5/"
         "Vf5zBN"
         "9BVwkm8zEfFcTWWnMsSDEW7j09LQrzVJrZv3y/t4rYhPhNW+sEck3HNpsx3vN9DPU56c/N095lNynq1dE=",
         "ZigZThIHPbA7qUzanvlTI5fVDbp5uYcASv7+NA==",
         "W1QN+A1CKWotV6aZW7NYnUy7SmZd34SiX0jiPiLj9+8sZW6O/"
         "L7793+IFFSO3VKbPWhrjJPyR3ZmZ+yHDCzTDkRth+"
         "s5FN3nuFtlD3XQmmh0+x60PvAUiXJnAMcwxV96wHKjsUNPSnE1fsrCPBpIO5ZRaJ1pIF6R25IeuMwDujo="},
    };
    // The modulus, both exponents, message and cipher are all base64 text.
    for (const Case &test : cases) {
        const Key key = Rsa_Key(From_Base64(test.modulus), From_Base64(test.exponent),
                                From_Base64(test.private_exponent));
        ASSERT_TRUE(key) << test.what;
        EXPECT_EQ(Rsa_Decrypt(key, test.padding, From_Base64(test.cipher)),
                  From_Base64(test.message))
            << test.what;
        // The other padding does not decrypt it: the digest really is part of it.
        const Secret_Padding other = test.padding == Secret_Padding::Rsa_Oaep_Sha1
                                         ? Secret_Padding::Rsa_Oaep_Sha256
                                         : Secret_Padding::Rsa_Oaep_Sha1;
        // Decrypting with the other OAEP digest must throw, not return wrong bytes.
        EXPECT_THROW(Rsa_Decrypt(key, other, From_Base64(test.cipher)), Failure) << test.what;
    }
}

TEST(Ua_Security, Rsa_Pss_Verifies_The_Published_Signature_And_Nothing_Else)
{
    const Key key = Rsa_Key(
        From_Hex("c87155f3d9f3771f6ab89ef30cd36230463902ff0633aa869b6dbd7592c83f4b2f882739ff499f14"
                 "99fb0db4586c7f7b2dfd5a37dbe0df37dea9d0d5814a4047b647c1d8eb356ebae6a198899f97c25f"
                 "9182fab2b6be88384a1b8cb16a82a05aaadf610ce2e045b41b8880a13b7133ea07296126471c9a45"
                 "0ae48bc880102c8b"),
        From_Hex("1001"), {});
    const Bytes message = From_Hex(
        "1e0ffcab2f1d52641097cf6cb3b696eeed10b450d56ca5ad6dd5198684edf8b4da84a3a186697db89580aa1af"
        "41516939070b9ccbbaa1ac2d2bf12761ce3d3e7f61a283d2d03ff47acf42427574c4f4c360561a1d689eb04ecc"
        "7f0fa3c85eca1b9f814e6ee92e0f79c1bc7fca503490228f73337eeb21f5d05163a79aa7b4acb");
    const Bytes signature = From_Hex(
        "1A0A52B98714806EF7499C9DBBE51738AA4D38A3EA434C6A1742A46A7620E2EC9353349CAA23834FBD634A824D"
        "4700A610E00AA5BF87B1DF7B2900D7E4E07454A30F1FE744CEB757B8F92CF055D226E84D5E633F589E53B0373E"
        "E80A59EADA4B7259F5182DC591427345232EBCAF4DDBD4F9DC90313415E96CF53C59C16281FE");
    // Rsa_Verify returns false instead of throwing. The same signature fails under PKCS #1 v1.5
    // with SHA-256, and fails again once one bit of the message is flipped.
    EXPECT_TRUE(Rsa_Verify(key, Rsa_Signature::Pss_Sha256, message, signature));
    EXPECT_FALSE(Rsa_Verify(key, Rsa_Signature::Pkcs1_Sha256, message, signature));
    Bytes changed = message;
    changed[0] ^= 1;
    EXPECT_FALSE(Rsa_Verify(key, Rsa_Signature::Pss_Sha256, changed, signature));
}

namespace {

// Two identities made once: a client's and a server's.
const Client_Identity &Client()
{
    // Function-local statics, so each identity is made once for the whole suite.
    static const Client_Identity identity = Make_Client_Identity("urn:swt4410:test:client");
    return identity;
}
const Client_Identity &Server()
{
    static const Client_Identity identity = Make_Client_Identity("urn:swt4410:test:server");
    return identity;
}

// A channel's two ends: ours, and a mirror of it that plays the server (its "own"
// certificate is the server's, its keys are ours the other way round).
struct Ends
{
    // Each end is owned by the pair and uses one identity's key with the other's certificate.
    std::unique_ptr<Channel_Security> client;
    std::unique_ptr<Channel_Security> server;
};

// The server end uses the server identity with the client's certificate as its peer. Each end is
// given the nonces in its own order, so the keys one end seals with are the keys the other opens
// with. Both ends use token 7.
Ends Make_Ends(const Security_Policy &policy, Security_Mode mode)
{
    Ends ends{Make_Security(policy, mode, Client(), Server().certificate),
              Make_Security(policy, mode, Server(), Client().certificate)};
    const Bytes client_nonce = ends.client->Make_Client_Nonce();
    // A random nonce of the policy's length stands in for the server's.
    const Bytes server_nonce = Random_Bytes(policy.nonce_length);
    ends.client->Accept_Server_Nonce(client_nonce, server_nonce, 7);
    ends.server->Accept_Server_Nonce(server_nonce, client_nonce, 7);
    return ends;
}

// A chunk as the channel lays it out before the policy seals it.
Bytes Plain_Chunk(bool asymmetric, const std::string &policy_uri, const Bytes &certificate,
                  const Bytes &thumbprint, const Bytes &body, size_t &header_size)
{
    Writer chunk;
    chunk.Write_Raw(std::span<const uint8_t>(
        reinterpret_cast<const uint8_t *>(asymmetric ? "OPNF" : "MSGF"), 4));
    chunk.Write_UInt32(0);
    chunk.Write_UInt32(1); // channel
    if (asymmetric) {
        chunk.Write_String(policy_uri);
        chunk.Write_Byte_String(certificate);
        chunk.Write_Byte_String(thumbprint);
    } else {
        chunk.Write_UInt32(7); // token
    }
    header_size = chunk.Size();
    chunk.Write_UInt32(1); // sequence number
    chunk.Write_UInt32(1); // request id
    chunk.Write_Raw(body);
    return chunk.Take();
}

// Every secured policy is listed; None is not.
const char *const Policy_Names[] = {"Basic128Rsa15", "Basic256", "Basic256Sha256",
                                    "Aes128_Sha256_RsaOaep", "Aes256_Sha256_RsaPss"};

const Security_Policy &Policy(const char *name)
{
    // The result is dereferenced, so every name used here must be a known policy.
    return *Find_Security_Policy(std::string("http://opcfoundation.org/UA/SecurityPolicy#") + name);
}

} // namespace

TEST(Ua_Security, Every_Policy_Seals_Chunks_Its_Peer_Opens_And_Refuses_Changed_Ones)
{
    for (const char *name : Policy_Names) {
        const Security_Policy &policy = Policy(name);
        for (Security_Mode mode : {Security_Mode::Sign, Security_Mode::Sign_And_Encrypt}) {
            Ends ends = Make_Ends(policy, mode);
            for (bool asymmetric : {true, false}) {
                // OPN leaves room for a certificate in its header, while 16 is exactly the MSG
                // header Plain_Chunk builds.
                const size_t header_guess = asymmetric ? 1100 : 16;
                const size_t capacity = ends.client->Body_Capacity(8192, header_guess, asymmetric);
                // Covers empty, one byte, a few blocks, and the largest body that fits an
                // 8192-byte chunk.
                for (size_t length : {size_t(0), size_t(1), size_t(100), capacity}) {
                    const std::string what =
                        std::string(name) + (mode == Security_Mode::Sign ? " Sign" : " Encrypt") +
                        (asymmetric ? " OPN " : " MSG ") + std::to_string(length);
                    Bytes body(length);
                    for (size_t i = 0; i < length; ++i)
                        body[i] = static_cast<uint8_t>(i * 7);
                    size_t header_size = 0;
                    Bytes chunk =
                        Plain_Chunk(asymmetric, std::string(policy.uri), Client().certificate,
                                    Sha1(Server().certificate), body, header_size);
                    ends.client->Seal(chunk, header_size, asymmetric);
                    // The capacity assumed header_guess bytes of header, so the bound corrects for
                    // the real header size. For MSG both are 16, so the bound is 8192.
                    EXPECT_LE(chunk.size(), 8192u - header_guess + header_size) << what;
                    // Seal must write the sealed length, little-endian, into bytes 4 to 7.
                    const uint32_t size = chunk[4] | chunk[5] << 8 | chunk[6] << 16 |
                                          static_cast<uint32_t>(chunk[7]) << 24;
                    EXPECT_EQ(size, chunk.size()) << what;
                    // OPN is always encrypted with the peer's key, even in Sign mode. MSG is
                    // encrypted only in Sign_And_Encrypt, so only there must the body's first 32
                    // bytes be absent from the chunk.
                    const bool hidden = asymmetric || mode == Security_Mode::Sign_And_Encrypt;
                    if (length >= 100) {
                        EXPECT_EQ(std::search(chunk.begin(), chunk.end(), body.begin(),
                                              body.begin() + 32) == chunk.end(),
                                  hidden)
                            << what;
                    }

                    Bytes received = chunk;
                    const auto [begin, end] =
                        ends.server->Unseal(received, header_size, asymmetric);
                    // The opened range is the sequence number, request id and body. Padding and
                    // signature are excluded.
                    ASSERT_EQ(end - begin, length + 8) << what;
                    EXPECT_TRUE(std::equal(body.begin(), body.end(),
                                           received.begin() + static_cast<ptrdiff_t>(begin + 8)))
                        << what;

                    // Covers the first protected byte, one just inside the body, and the last byte
                    // of the signature. A single flipped bit in any of them must make Unseal
                    // throw.
                    for (size_t at : {header_size, header_size + 9, chunk.size() - 1}) {
                        Bytes changed = chunk;
                        changed[at] ^= 0x20;
                        EXPECT_THROW(ends.server->Unseal(changed, header_size, asymmetric),
                                     Security_Check_Failure)
                            << what << ", byte " << at;
                    }
                }
            }
        }
    }
}

TEST(Ua_Security, The_Channel_Opens_Only_With_The_Endpoint_Certificate_For_Our_Own)
{
    const Security_Policy &policy = Policy("Basic256Sha256");
    const Ends ends = Make_Ends(policy, Security_Mode::Sign_And_Encrypt);
    const std::string uri(policy.uri);
    const Bytes endpoint = Server().certificate;
    const Bytes ours = Sha1(Client().certificate);
    // Only the first certificate of a chain is compared, so the client's certificate after it does
    // no harm.
    Bytes chain = endpoint; // a chain counts by its first certificate
    chain.insert(chain.end(), Client().certificate.begin(), Client().certificate.end());
    struct Case
    {
        const char *what;
        std::string policy_uri;
        Bytes certificate;
        Bytes thumbprint;
        bool accepted;
    };
    // The header must name the channel's policy and the endpoint's certificate. Its thumbprint
    // must be the SHA-1 of our own certificate; any other row throws.
    const Case cases[] = {
        {"the endpoint's certificate, for ours", uri, endpoint, ours, true},
        {"the endpoint's certificate first in a chain", uri, chain, ours, true},
        {"another policy", std::string(Policy("Basic256").uri), endpoint, ours, false},
        {"a certificate other than the endpoint's", uri, Client().certificate, ours, false},
        {"no certificate", uri, {}, ours, false},
        {"an answer for another certificate", uri, endpoint, Sha1(endpoint), false},
        {"an answer for no certificate", uri, endpoint, {}, false},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.what);
        if (test.accepted)
            EXPECT_NO_THROW(ends.client->Check_Asymmetric_Header(test.policy_uri, test.certificate,
                                                                 test.thumbprint));
        else
            EXPECT_THROW(ends.client->Check_Asymmetric_Header(test.policy_uri, test.certificate,
                                                              test.thumbprint),
                         Security_Check_Failure);
    }
}

TEST(Ua_Security, A_Damaged_Chunk_Is_Refused_Without_Reading_Past_It)
{
    const Security_Policy &policy = Policy("Basic256Sha256");
    for (Security_Mode mode : {Security_Mode::Sign, Security_Mode::Sign_And_Encrypt}) {
        Ends ends = Make_Ends(policy, mode);
        size_t header_size = 0;
        // A MSG chunk with a 40-byte body, sealed by the server end and opened by the client end.
        Bytes chunk = Plain_Chunk(false, {}, {}, {}, Bytes(40, 1), header_size);
        ends.server->Seal(chunk, header_size, false);
        // Cut short anywhere, or made a block longer: refused, never read beyond.
        for (size_t length : {size_t(16), size_t(20), size_t(47), chunk.size() - 1}) {
            Bytes cut(chunk.begin(), chunk.begin() + static_cast<ptrdiff_t>(length));
            EXPECT_THROW(ends.client->Unseal(cut, header_size, false), Security_Check_Failure)
                << length;
        }
        Bytes longer = chunk;
        // Sixteen extra zero bytes make a chunk one block longer than what was sealed.
        longer.insert(longer.end(), 16, 0);
        EXPECT_THROW(ends.client->Unseal(longer, header_size, false), Security_Check_Failure);
        // A chunk under a token the channel has no keys for.
        Bytes stranger = chunk;
        // Byte 12 is the start of the token id, after type, size and channel. It is changed from
        // 7, for which keys exist, to 9.
        stranger[12] = 9;
        EXPECT_THROW(ends.client->Unseal(stranger, header_size, false), Failure);
    }
}

TEST(Ua_Security, The_Server_Certificate_Must_Suit_The_Policy)
{
    // The suite's server certificate is accepted under both an older and a SHA-256 policy.
    EXPECT_NO_THROW(Check_Server_Certificate(Policy("Basic256Sha256"), Server().certificate));
    EXPECT_NO_THROW(Check_Server_Certificate(Policy("Basic128Rsa15"), Server().certificate));

    // A 1024-bit key is too short for the SHA-256 policies; an expired certificate is
    // refused by all.
    EVP_PKEY *key = EVP_RSA_gen(1024);
    auto make = [&](long not_after) {
        X509 *x509 = X509_new();
        X509_set_version(x509, 2);
        // notBefore lies two hours in the past, so a notAfter of -3600 gives a certificate that
        // expired an hour ago.
        X509_gmtime_adj(X509_getm_notBefore(x509), -7200);
        X509_gmtime_adj(X509_getm_notAfter(x509), not_after);
        X509_set_pubkey(x509, key);
        X509_sign(x509, key, EVP_sha256());
        Bytes der(static_cast<size_t>(i2d_X509(x509, nullptr)));
        unsigned char *out = der.data();
        i2d_X509(x509, &out);
        X509_free(x509);
        return der;
    };
    // Both certificates share one key, which is freed once both have been encoded.
    const Bytes short_key = make(3600);
    const Bytes expired = make(-3600);
    EVP_PKEY_free(key);
    struct Case
    {
        const char *policy;
        const Bytes &certificate;
        const char *reason;
    };
    const Case cases[] = {
        {"Basic256Sha256", short_key, "a key of 1024 bits; the policy Basic256Sha256 needs 2048"},
        {"Aes256_Sha256_RsaPss", short_key, "needs 2048 to 4096"},
        {"Basic256", expired, "has expired"},
    };
    for (const Case &test : cases) {
        try {
            Check_Server_Certificate(Policy(test.policy), test.certificate);
            ADD_FAILURE() << test.reason;
        } catch (const Failure &failure) {
            EXPECT_NE(std::string(failure.what()).find(test.reason), std::string::npos)
                << failure.what();
        }
    }
    // Basic256 accepts the 1024-bit key, so the length rule applies to the SHA-256 policies here,
    // and expiry to Basic256.
    EXPECT_NO_THROW(Check_Server_Certificate(Policy("Basic256"), short_key));
}

TEST(Ua_Security, The_Client_Certificate_Is_Made_Once_And_Kept)
{
    // A random suffix gives each run its own directory, which is removed at the end.
    const std::filesystem::path pki = std::filesystem::temp_directory_path() /
                                      ("swt4410-pki-" + Thumbprint_Text(Random_Bytes(8)));
    const Client_Identity first = Own_Client_Identity(pki);
    // The second call must read the stored certificate back, not make a new one.
    const Client_Identity again = Own_Client_Identity(pki);
    EXPECT_EQ(again.certificate, first.certificate);
    EXPECT_EQ(Key_Bits(first.key), 2048u);
    EXPECT_TRUE(Key_Fits_Certificate(again.key, first.certificate));

    // The application URI is in subjectAltName, where servers look for it.
    const unsigned char *der = first.certificate.data();
    X509 *x509 = d2i_X509(nullptr, &der, static_cast<long>(first.certificate.size()));
    GENERAL_NAMES *names = static_cast<GENERAL_NAMES *>(
        X509_get_ext_d2i(x509, NID_subject_alt_name, nullptr, nullptr));
    std::string uri;
    // The last URI entry in subjectAltName is the one compared.
    for (int i = 0; names && i < sk_GENERAL_NAME_num(names); ++i) {
        const GENERAL_NAME *name = sk_GENERAL_NAME_value(names, i);
        if (name->type == GEN_URI)
            uri = reinterpret_cast<const char *>(
                ASN1_STRING_get0_data(name->d.uniformResourceIdentifier));
    }
    GENERAL_NAMES_free(names);
    X509_free(x509);
    EXPECT_EQ(uri, Client_Application_Uri);

#if !defined(_WIN32)
    const auto key_file = pki / "own/private/swt4410_opcua_search.pem";
    // On POSIX the private key file is readable and writable by its owner only.
    EXPECT_EQ(std::filesystem::status(key_file).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
#endif

    // A damaged key is replaced by a new pair, not used.
    std::ofstream(pki / "own/private/swt4410_opcua_search.pem") << "not a key";
    // After a damaged key, the first call writes a new pair and the next call keeps it.
    const Client_Identity renewed = Own_Client_Identity(pki);
    EXPECT_NE(renewed.certificate, first.certificate);
    EXPECT_EQ(Own_Client_Identity(pki).certificate, renewed.certificate);
    std::filesystem::remove_all(pki);
}

TEST(Ua_Security, Scans_Started_Together_Make_And_Name_One_Certificate)
{
    const std::filesystem::path pki = std::filesystem::temp_directory_path() /
                                      ("swt4410-pki-" + Thumbprint_Text(Random_Bytes(8)));
    std::vector<Bytes> made(6);
    std::vector<std::thread> scans;
    // Six threads ask for the identity at once, each writing into its own slot of made.
    for (Bytes &certificate : made)
        scans.emplace_back([&] { certificate = Own_Client_Identity(pki).certificate; });
    for (std::thread &scan : scans)
        scan.join();
    const Bytes kept = Own_Client_Identity(pki).certificate;
    for (const Bytes &certificate : made)
        EXPECT_EQ(Thumbprint_Text(certificate), Thumbprint_Text(kept));
    std::vector<std::string> left;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(pki))
        left.push_back(entry.path().lexically_relative(pki).generic_string());
    std::sort(left.begin(), left.end());
    // Exactly the two folders and two files remain, so no leftover or second certificate is
    // written by the threads.
    EXPECT_EQ(left,
              (std::vector<std::string>{"own", "own/certs", "own/certs/swt4410_opcua_search.der",
                                        "own/private", "own/private/swt4410_opcua_search.pem"}));
    std::filesystem::remove_all(pki);
}

#if !defined(_WIN32)
TEST(Ua_Security, The_Private_Key_Stays_With_Its_User)
{
    const std::filesystem::path pki = std::filesystem::temp_directory_path() /
                                      ("swt4410-pki-" + Thumbprint_Text(Random_Bytes(8)));
    const auto private_dir = pki / "own/private";
    const auto key_file = private_dir / "swt4410_opcua_search.pem";
    // umask(0) would leave new files open to all, so the modes checked next must be set
    // explicitly.
    const mode_t umask_before = umask(0);
    const Client_Identity first = Own_Client_Identity(pki);
    umask(umask_before);
    EXPECT_EQ(std::filesystem::status(private_dir).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all)
        << "whatever the umask";

    // A key others could read may be known to them: a new pair replaces it.
    std::filesystem::permissions(key_file, std::filesystem::perms::group_read,
                                 std::filesystem::perm_options::add);
    EXPECT_NE(Own_Client_Identity(pki).certificate, first.certificate);
    EXPECT_EQ(std::filesystem::status(key_file).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    // Without HOME the key goes to the user's own home, never to a shared directory.
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    const std::string data = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
    unsetenv("HOME");
    unsetenv("XDG_DATA_HOME");
    const std::filesystem::path fallback = Default_Pki_Directory();
    if (!home.empty())
        setenv("HOME", home.c_str(), 1);
    if (!data.empty())
        setenv("XDG_DATA_HOME", data.c_str(), 1);
    // The fallback may be empty, but when it is set it must not start with /tmp.
    EXPECT_TRUE(fallback.empty() || fallback.string().rfind("/tmp", 0) != 0) << fallback;
    std::filesystem::remove_all(pki);
}
#endif
