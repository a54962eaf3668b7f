// The signing and encrypting policies on chunks from a server: whatever the bytes,
// a chunk either opens to a body inside it or is refused. The first byte picks the
// policy, the mode and whether the chunk is an asymmetric (OPN) one; the rest is
// the chunk after its header. The nonces are fixed, so that the symmetric keys, and
// with them the seeds (chunks sealed by a server), stay the same from run to run.
#include "Ua_Security.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr const char *Policies[] = {"Basic128Rsa15", "Basic256", "Basic256Sha256",
                                    "Aes128_Sha256_RsaOaep", "Aes256_Sha256_RsaPss"};

struct Channels
{
    Ua::Client_Identity client = Ua::Make_Client_Identity("urn:swt4410:fuzz:client");
    Ua::Client_Identity server = Ua::Make_Client_Identity("urn:swt4410:fuzz:server");
    std::unique_ptr<Ua::Channel_Security> ends[5][2];

    Channels()
    {
        for (size_t p = 0; p < 5; ++p) {
            const Ua::Security_Policy &policy = *Ua::Find_Security_Policy(
                std::string("http://opcfoundation.org/UA/SecurityPolicy#") + Policies[p]);
            for (size_t m = 0; m < 2; ++m) {
                ends[p][m] = Ua::Make_Security(
                    policy, m == 0 ? Ua::Security_Mode::Sign : Ua::Security_Mode::Sign_And_Encrypt,
                    client, server.certificate);
                ends[p][m]->Accept_Server_Nonce(Ua::Bytes(policy.nonce_length, 0x11),
                                                Ua::Bytes(policy.nonce_length, 0x22), 7);
            }
        }
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static Channels channels;
    if (size < 1)
        return 0;
    const size_t policy = (data[0] & 0x0F) % 5;
    const size_t mode = (data[0] >> 4) & 1;
    const bool asymmetric = (data[0] >> 5) & 1;
    Ua::Channel_Security &security = *channels.ends[policy][mode];

    Ua::Writer chunk;
    chunk.Write_Raw(std::span<const uint8_t>(
        reinterpret_cast<const uint8_t *>(asymmetric ? "OPNF" : "MSGF"), 4));
    chunk.Write_UInt32(0);
    chunk.Write_UInt32(1);
    if (asymmetric) {
        chunk.Write_String(security.Policy_Uri());
        chunk.Write_Byte_String(channels.server.certificate);
        chunk.Write_Byte_String(Ua::Sha1(channels.client.certificate));
    } else {
        chunk.Write_UInt32(7);
    }
    const size_t header_size = chunk.Size();
    chunk.Write_Raw(std::span<const uint8_t>(data + 1, size - 1));
    Ua::Bytes bytes = chunk.Take();
    const auto length = static_cast<uint32_t>(bytes.size());
    for (int i = 0; i < 4; ++i)
        bytes[4 + static_cast<size_t>(i)] = static_cast<uint8_t>(length >> (8 * i));
    try {
        const auto [begin, end] = security.Unseal(bytes, header_size, asymmetric);
        if (begin != header_size || end < begin + 8 || end > bytes.size())
            std::abort(); // a body outside the chunk
    } catch (const Ua::Failure &) {
    }
    return 0;
}
