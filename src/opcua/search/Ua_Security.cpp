/*
 * Provides the signing and encrypting protection of secure-channel chunks. It holds a table of
 * five RSA policies, derives keys from nonces, checks a server's certificate against a policy, and
 * defines Rsa_Security, the Channel_Security that Make_Security returns. Outgoing chunks go
 * through Body_Capacity, which says how much body fits, and then Seal, which pads, writes the size
 * field, signs and encrypts, in that order. Incoming chunks go through Unseal, which decrypts,
 * verifies the signature and strips checked padding. OPN chunks use the RSA keys of both
 * certificates. Other chunks use symmetric keys that Accept_Server_Nonce must first store under
 * the chunk's token id.
 */
#include "Ua_Security.h"

#include <algorithm>
#include <array>
#include <map>

namespace Ua {

namespace {

// The sequence header lies inside what is signed and encrypted, so every capacity and length check
// below counts its 8 bytes.
constexpr size_t Sequence_Header_Size = 8;
// The AES-CBC block size; it is also the length of each derived IV and the unit that symmetric
// padding rounds up to.
constexpr size_t Aes_Block = 16;

constexpr std::string_view Rsa_Sha1 = "http://www.w3.org/2000/09/xmldsig#rsa-sha1";
constexpr std::string_view Rsa_Sha256 = "http://www.w3.org/2001/04/xmldsig-more#rsa-sha256";
constexpr std::string_view Rsa_Pss_Sha256 = "http://opcfoundation.org/UA/security/rsa-pss-sha2-256";

// Rows follow the field order of Security_Policy: padding, signature and hash; then signing key,
// encrypting key and nonce lengths in bytes; then the allowed server key size in bits.
// Aes128_Sha256_RsaOaep, for instance, asks for 32-byte signing keys, 16-byte encrypting keys,
// 32-byte nonces and keys of 2048 to 4096 bits.
constexpr std::array<Security_Policy, 5> Policies{{
    {"Basic128Rsa15", "http://opcfoundation.org/UA/SecurityPolicy#Basic128Rsa15",
     Secret_Padding::Rsa_Pkcs1_V15, Rsa_Signature::Pkcs1_Sha1, Rsa_Sha1, Hash::Sha1, 16, 16, 16,
     1024, 2048},
    {"Basic256", "http://opcfoundation.org/UA/SecurityPolicy#Basic256",
     Secret_Padding::Rsa_Oaep_Sha1, Rsa_Signature::Pkcs1_Sha1, Rsa_Sha1, Hash::Sha1, 24, 32, 32,
     1024, 2048},
    {"Basic256Sha256", "http://opcfoundation.org/UA/SecurityPolicy#Basic256Sha256",
     Secret_Padding::Rsa_Oaep_Sha1, Rsa_Signature::Pkcs1_Sha256, Rsa_Sha256, Hash::Sha256, 32, 32,
     32, 2048, 4096},
    {"Aes128_Sha256_RsaOaep", "http://opcfoundation.org/UA/SecurityPolicy#Aes128_Sha256_RsaOaep",
     Secret_Padding::Rsa_Oaep_Sha1, Rsa_Signature::Pkcs1_Sha256, Rsa_Sha256, Hash::Sha256, 32, 16,
     32, 2048, 4096},
    {"Aes256_Sha256_RsaPss", "http://opcfoundation.org/UA/SecurityPolicy#Aes256_Sha256_RsaPss",
     Secret_Padding::Rsa_Oaep_Sha256, Rsa_Signature::Pss_Sha256, Rsa_Pss_Sha256, Hash::Sha256, 32,
     32, 32, 2048, 4096},
}};

// Reads four bytes little-endian; the caller makes sure that all four exist.
uint32_t Read_UInt32_At(const Bytes &bytes, size_t at)
{
    return static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8 |
           static_cast<uint32_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

// The little-endian counterpart of Read_UInt32_At; Seal uses it to set the chunk's size field in
// place.
void Write_UInt32_At(Bytes &bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
}

// Every fault that Unseal finds becomes Bad_Security_Checks_Failed with one sentence, e.g. "the
// server sent a chunk whose padding is damaged".
Security_Check_Failure Bad_Chunk(const std::string &what)
{
    return Security_Check_Failure(Status::Bad_Security_Checks_Failed,
                                  "the server sent a chunk " + what);
}

// Sign mode only signs symmetric chunks, while OPN chunks are signed and RSA-encrypted in both
// modes. Symmetric keys are kept per token id.
class Rsa_Security : public Channel_Security
{
public:
    // server_key_ and both thumbprints are computed from members already built, which works
    // because server_certificate_ and own_ are declared before them. policy_ is a reference, so
    // the policy must outlive this object, as the static table entries do.
    Rsa_Security(const Security_Policy &policy, Security_Mode mode, Client_Identity own,
                 Bytes server_certificate)
        : policy_(policy), mode_(mode), uri_(policy.uri), own_(std::move(own)),
          server_certificate_(First_Certificate(server_certificate)),
          server_key_(Public_Key_Of(server_certificate_)), own_thumbprint_(Sha1(own_.certificate)),
          server_thumbprint_(Sha1(server_certificate_))
    {}

    Security_Mode Mode() const override { return mode_; }
    const std::string &Policy_Uri() const override { return uri_; }
    Bytes Sender_Certificate() const override { return own_.certificate; }
    Bytes Receiver_Thumbprint() const override { return server_thumbprint_; }
    // Nonces are as long as the policy asks, and Accept_Server_Nonce holds the server's nonce to
    // that same length.
    Bytes Make_Client_Nonce() override { return Random_Bytes(policy_.nonce_length); }

    void Accept_Server_Nonce(const Bytes &client_nonce, const Bytes &server_nonce,
                             uint32_t token_id) override
    {
        if (server_nonce.size() != policy_.nonce_length)
            throw Security_Check_Failure(Status::Bad_Nonce_Invalid,
                                         "the server's nonce has " +
                                             std::to_string(server_nonce.size()) +
                                             " bytes; the policy " + std::string(policy_.name) +
                                             " asks for " + std::to_string(policy_.nonce_length));
        // The client keys protect what Seal sends; the server keys check what Unseal receives.
        Token_Keys keys{Derive_Keys(policy_, server_nonce, client_nonce),
                        Derive_Keys(policy_, client_nonce, server_nonce)};
        // The server may still answer under the token before the renewal.
        while (keys_.size() > 1)
            keys_.erase(keys_.begin());
        // The loop above erases from the lowest ids, so only the highest earlier token survives
        // and the map never holds more than two entries. A repeated token id simply overwrites its
        // keys.
        keys_[token_id] = std::move(keys);
    }

    void Check_Asymmetric_Header(const std::string &policy_uri, const Bytes &sender_certificate,
                                 const Bytes &receiver_thumbprint) const override
    {
        // Any other Failure raised while checking is rethrown as Security_Check_Failure with the
        // same status and text, so every rejection here reads as the client's own check.
        try {
            Check_Header(policy_uri, sender_certificate, receiver_thumbprint);
        } catch (const Security_Check_Failure &) {
            throw;
        } catch (const Failure &failure) {
            throw Security_Check_Failure(failure.Status(), failure.what());
        }
    }

    std::pair<size_t, size_t> Unseal(Bytes &chunk, size_t header_size, bool asymmetric) override
    {
        // Uses the same conversion, so an unknown token from Keys
        // (Bad_Secure_Channel_Token_Unknown) also leaves as Security_Check_Failure, with its
        // status kept.
        try {
            return Unseal_Checked(chunk, header_size, asymmetric);
        } catch (const Security_Check_Failure &) {
            throw;
        } catch (const Failure &failure) {
            throw Security_Check_Failure(failure.Status(), failure.what());
        }
    }

private:
    void Check_Header(const std::string &policy_uri, const Bytes &sender_certificate,
                      const Bytes &receiver_thumbprint) const
    {
        // The checks run in this order: the policy URI, then whether the first certificate of the
        // sender's chain equals the endpoint's byte for byte, then whether the thumbprint names
        // our certificate.
        if (policy_uri != uri_)
            throw Security_Check_Failure(Status::Bad_Security_Policy_Rejected,
                                         "the server answered with the security policy " +
                                             policy_uri + " instead of " + uri_);
        if (sender_certificate.empty() ||
            First_Certificate(sender_certificate) != server_certificate_)
            throw Security_Check_Failure(
                Status::Bad_Certificate_Invalid,
                "the certificate the server presents in its secure channel is not the "
                "one of its endpoint");
        if (receiver_thumbprint != own_thumbprint_)
            throw Security_Check_Failure(Status::Bad_Certificate_Invalid,
                                         "the server answered for a certificate that is not ours");
    }

public:
    size_t Body_Capacity(size_t chunk_size, size_t header_size, bool asymmetric) const override
    {
        // When there is no room past the headers this gives 0, which also keeps the subtraction
        // below from wrapping.
        if (chunk_size <= header_size)
            return 0;
        const size_t room = chunk_size - header_size;
        size_t plain = room;
        size_t overhead = Sequence_Header_Size + Signature_Size(asymmetric);
        // For OPN chunks only whole RSA blocks count, each carrying Server_Plain_Block plain
        // bytes. The padding-size byte, plus a second one for keys over 256 bytes, counts as
        // overhead.
        if (asymmetric) {
            plain = room / Key_Bytes(server_key_) * Server_Plain_Block();
            overhead += 1 + (Extra_Padding(server_key_) ? 1 : 0);
        } else if (mode_ == Security_Mode::Sign_And_Encrypt) {
            // Rounds down to whole AES blocks. For example, chunk_size 8192, header_size 16 and a
            // 32-byte HMAC give room 8176 (511 blocks) and capacity 8176 − (8 + 32 + 1) = 8135.
            plain = room / Aes_Block * Aes_Block;
            overhead += 1;
        }
        return plain > overhead ? plain - overhead : 0;
    }

    void Seal(Bytes &chunk, size_t header_size, bool asymmetric) override
    {
        // The steps below must run in this order, because the size field is signed and the
        // signature is encrypted.
        const bool encrypt = asymmetric || mode_ == Security_Mode::Sign_And_Encrypt;
        const size_t signature_size = Signature_Size(asymmetric);
        if (encrypt) {
            const size_t block = asymmetric ? Server_Plain_Block() : Aes_Block;
            const bool extra = asymmetric && Extra_Padding(server_key_);
            // Counts everything after the headers except the padding itself. Example with AES and
            // a 32-byte HMAC: 108 bytes of sequence header and body give 108 + 1 + 32 = 141, and
            // 141 % 16 = 13. That means 3 padding bytes and a plain part of 144 bytes, nine whole
            // blocks.
            const size_t content =
                chunk.size() - header_size + 1 + (extra ? 1 : 0) + signature_size;
            const size_t padding = (block - content % block) % block;
            // Appends padding + 1 bytes, the padding and then the size byte, all holding the low
            // byte of the count. For large keys the high byte comes last, just before the
            // signature.
            chunk.insert(chunk.end(), padding + 1, static_cast<uint8_t>(padding & 0xFF));
            if (extra)
                chunk.push_back(static_cast<uint8_t>(padding >> 8));
        }
        const size_t plain = chunk.size() - header_size + signature_size;
        // The size field counts the bytes on the wire. RSA turns each plain block into one as long
        // as the server's key, while AES keeps the length unchanged.
        const size_t sent =
            asymmetric ? plain / Server_Plain_Block() * Key_Bytes(server_key_) : plain;
        Write_UInt32_At(chunk, 4, static_cast<uint32_t>(header_size + sent));
        // The signature covers the whole chunk as it now stands, headers and new size included.
        // OPN chunks use our private key; other chunks use the client HMAC key of the chunk's
        // token.
        const Bytes signature = asymmetric ? Rsa_Sign(own_.key, policy_.asymmetric_signature, chunk)
                                           : Hmac(policy_.hash, Keys(chunk).client.signing, chunk);
        chunk.insert(chunk.end(), signature.begin(), signature.end());
        if (!encrypt)
            return;
        // Only the part after the headers, signature included, is encrypted. The headers stay
        // readable, and the chunk is rebuilt as headers followed by the cipher text.
        const std::span<const uint8_t> part = std::span<const uint8_t>(chunk).subspan(header_size);
        const Bytes cipher =
            asymmetric ? Rsa_Encrypt(server_key_, policy_.asymmetric_padding, part)
                       : Aes_Cbc(true, Keys(chunk).client.encrypting, Keys(chunk).client.iv, part);
        chunk.resize(header_size);
        chunk.insert(chunk.end(), cipher.begin(), cipher.end());
    }

private:
    std::pair<size_t, size_t> Unseal_Checked(Bytes &chunk, size_t header_size, bool asymmetric)
    {
        const bool encrypt = asymmetric || mode_ == Security_Mode::Sign_And_Encrypt;
        if (chunk.size() < header_size)
            throw Bad_Chunk("shorter than its header");
        // Symmetric chunks look up their token's keys before anything else, so an unknown token
        // throws before any decryption.
        const Token_Keys *keys = asymmetric ? nullptr : &Keys(chunk);
        if (encrypt) {
            const std::span<const uint8_t> part =
                std::span<const uint8_t>(chunk).subspan(header_size);
            Bytes plain;
            if (asymmetric) {
                // The server encrypts to our certificate, so the RSA cipher text comes in blocks
                // as long as our own key.
                if (part.size() % Key_Bytes(own_.key) != 0)
                    throw Bad_Chunk("whose encrypted part is no whole number of blocks");
                plain = Rsa_Decrypt(own_.key, policy_.asymmetric_padding, part);
            } else {
                if (part.size() % Aes_Block != 0)
                    throw Bad_Chunk("whose encrypted part is no whole number of blocks");
                plain = Aes_Cbc(false, keys->server.encrypting, keys->server.iv, part);
            }
            chunk.resize(header_size);
            chunk.insert(chunk.end(), plain.begin(), plain.end());
        }
        const size_t signature_size = asymmetric ? Key_Bytes(server_key_) : Hash_Size(policy_.hash);
        // At least the sequence header and the signature must remain, plus one padding-size byte
        // when the chunk is encrypted, so the reads below stay inside the chunk.
        if (chunk.size() < header_size + Sequence_Header_Size + signature_size + (encrypt ? 1 : 0))
            throw Bad_Chunk("too short for its signature");
        size_t end = chunk.size() - signature_size;
        const std::span<const uint8_t> data = std::span<const uint8_t>(chunk).first(end);
        const std::span<const uint8_t> signature = std::span<const uint8_t>(chunk).subspan(end);
        const bool good =
            asymmetric ? Rsa_Verify(server_key_, policy_.asymmetric_signature, data, signature)
                       : Hmac(policy_.hash, keys->server.signing, data) ==
                             Bytes(signature.begin(), signature.end());
        if (!good)
            throw Bad_Chunk("whose signature is wrong");
        if (encrypt) {
            // The padding was under the signature: it is checked, not trusted.
            size_t count = 0;
            // For keys over 256 bytes, Seal writes the high byte of the count last. The byte
            // before it is the low byte, which every padding byte repeats.
            if (asymmetric && Extra_Padding(own_.key)) {
                count = static_cast<size_t>(chunk[end - 1]) << 8;
                --end;
            }
            const uint8_t low = chunk[end - 1];
            count |= low;
            // The padding must leave the sequence header untouched. With header_size 8 and end 20,
            // a count up to 3 passes and a count of 4 throws.
            if (end < header_size + Sequence_Header_Size + count + 1)
                throw Bad_Chunk("whose padding is longer than the chunk");
            // Checks the count padding bytes and the size byte after them against the low byte,
            // matching what Seal writes.
            for (size_t i = end - 1 - count; i < end; ++i)
                if (chunk[i] != low)
                    throw Bad_Chunk("whose padding is damaged");
            end -= count + 1;
        }
        // Decryption kept the headers in place, so the sequence header still starts at
        // header_size, and end now stops just before the padding.
        return {header_size, end};
    }

    struct Token_Keys
    {
        Channel_Keys client;
        Channel_Keys server;
    };

    size_t Signature_Size(bool asymmetric) const
    {
        return asymmetric ? Key_Bytes(own_.key) : Hash_Size(policy_.hash);
    }
    size_t Server_Plain_Block() const
    {
        return Plain_Block(policy_.asymmetric_padding, Key_Bytes(server_key_));
    }
    // Keys longer than 2048 bits need a second byte for the padding's length.
    static bool Extra_Padding(const Key &key) { return Key_Bytes(key) > 256; }

    // Takes the token id from bytes 12 to 15; a chunk shorter than 16 bytes looks up token 0.
    const Token_Keys &Keys(const Bytes &chunk) const
    {
        const uint32_t token = chunk.size() >= 16 ? Read_UInt32_At(chunk, 12) : 0;
        const auto found = keys_.find(token);
        if (found == keys_.end())
            throw Failure(Status::Bad_Secure_Channel_Token_Unknown,
                          "a chunk under a security token without keys");
        return found->second;
    }

    const Security_Policy &policy_;
    Security_Mode mode_;
    std::string uri_;
    Client_Identity own_;
    Bytes server_certificate_;
    Key server_key_;
    Bytes own_thumbprint_;
    Bytes server_thumbprint_;
    std::map<uint32_t, Token_Keys> keys_;
};

} // namespace

// Matches the URI exactly against the table. None is not in the table, so it gives nullptr like
// any unknown URI.
const Security_Policy *Find_Security_Policy(std::string_view uri)
{
    for (const Security_Policy &policy : Policies)
        if (policy.uri == uri)
            return &policy;
    return nullptr;
}

Channel_Keys Derive_Keys(const Security_Policy &policy, std::span<const uint8_t> secret,
                         std::span<const uint8_t> seed)
{
    const size_t signing = policy.signing_key_length;
    const size_t encrypting = policy.encrypting_key_length;
    // Splits one P_Hash stream, in order, into the signing key, the encrypting key and a 16-byte
    // IV. For Basic256Sha256 that is 80 bytes: 0–31 signing, 32–63 encrypting, 64–79 IV.
    const Bytes stream = P_Hash(policy.hash, secret, seed, signing + encrypting + Aes_Block);
    Channel_Keys keys;
    keys.signing.assign(stream.begin(), stream.begin() + static_cast<ptrdiff_t>(signing));
    keys.encrypting.assign(stream.begin() + static_cast<ptrdiff_t>(signing),
                           stream.begin() + static_cast<ptrdiff_t>(signing + encrypting));
    keys.iv.assign(stream.begin() + static_cast<ptrdiff_t>(signing + encrypting), stream.end());
    return keys;
}

void Check_Server_Certificate(const Security_Policy &policy, std::span<const uint8_t> certificate)
{
    // Checks presence first, then an RSA key, then the key size within inclusive bounds, then the
    // validity time. For example, a 1024-bit key fails Basic256Sha256, which needs 2048 to 4096
    // bits.
    if (certificate.empty())
        throw Failure(Status::Bad_Certificate_Invalid, "the server's endpoint for " +
                                                           std::string(policy.name) +
                                                           " comes without a certificate");
    const Certificate_Facts facts = Facts_Of(First_Certificate(certificate));
    if (!facts.rsa)
        throw Failure(Status::Bad_Certificate_Invalid, "the server's certificate holds no RSA key");
    if (facts.key_bits < policy.min_key_bits || facts.key_bits > policy.max_key_bits)
        throw Failure(Status::Bad_Certificate_Invalid,
                      "the server's certificate has a key of " + std::to_string(facts.key_bits) +
                          " bits; the policy " + std::string(policy.name) + " needs " +
                          std::to_string(policy.min_key_bits) + " to " +
                          std::to_string(policy.max_key_bits));
    if (facts.expired || facts.not_yet_valid)
        throw Failure(Status::Bad_Certificate_Time_Invalid,
                      std::string("the server's certificate ") +
                          (facts.expired ? "has expired" : "is not valid yet"));
}

// Sign and SignAndEncrypt share one class; the mode only decides whether symmetric chunks are
// encrypted.
std::unique_ptr<Channel_Security> Make_Security(const Security_Policy &policy, Security_Mode mode,
                                                Client_Identity own, Bytes server_certificate)
{
    return std::make_unique<Rsa_Security>(policy, mode, std::move(own),
                                          std::move(server_certificate));
}

} // namespace Ua
