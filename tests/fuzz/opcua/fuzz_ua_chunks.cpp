// The UA TCP layer and the secure channel on a server's byte stream: the answer to
// Hello, the channel's opening and two responses, whatever the chunks hold. Seeds:
// the first chunks a server sent.
#include "Replay_Stream.h"
#include "Ua_Secure_Channel.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Replay_Stream stream({data, size});
    Ua::Tcp_Transport transport(stream, Ua::Buffer_Limits{65536, 65536, 1 << 20, 64});
    Ua::Secure_Channel channel(transport, Ua::Make_No_Security(), 600000);
    const Ua::Deadline deadline = Ua::Clock::now() + std::chrono::seconds(10);
    try {
        transport.Connect("opc.tcp://fuzz:4840", deadline);
        channel.Open(deadline);
        const uint32_t first = channel.Send(Ua::Bytes(100, 1), deadline);
        const uint32_t second = channel.Send(Ua::Bytes(20000, 2), deadline);
        try {
            channel.Receive(second, deadline);
        } catch (const Ua::Failure &) {
        }
        channel.Receive(first, deadline);
        channel.Renew(deadline);
    } catch (const Ua::Failure &) {
    }
    return 0;
}
