// A whole scan against a server played from bytes: connection, endpoints, session,
// browsing with continuation points, reading, data type resolution. Seeds: what a
// server sent during whole scans.
#include "Replay_Stream.h"
#include "Ua_Scan.h"

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The first byte chooses the identity, so that a user-name token (and the
    // password's encryption with whatever certificate the bytes hold) is reached too.
    if (size == 0)
        return 0;
    Ua::Scan_Settings settings;
    settings.client.address = "opc.tcp://fuzz:4840";
    if (data[0] & 1) {
        settings.client.identity = Ua::Identity::User_Name;
        settings.client.user_name = "operator";
        settings.client.password = "secret";
    }
    settings.max_references_per_node = (data[0] & 2) ? 2 : 0;
    settings.overall_timeout = std::chrono::seconds(10);
    const std::span<const uint8_t> stream(data + 1, size - 1);
    settings.client.open_stream = [stream] { return std::make_unique<Replay_Stream>(stream); };
    try {
        Ua::Scan_Server(settings);
    } catch (const Ua::Failure &) {
    }
    return 0;
}
