// The decoders of every response the client reads, and of the UA TCP messages, on
// arbitrary bytes. Seeds: response bodies captured from a server.
#include "Ua_Messages.h"
#include "Ua_Transport.h"

#include <cstddef>
#include <cstdint>

namespace {

// The results the bytes announce are taken as those asked for, so that the decoder
// reaches the elements behind the count.
size_t Announced(const Ua::Reader &fields)
{
    Ua::Reader peek = fields;
    const int32_t count = peek.Remaining() >= 4 ? peek.Read_Int32() : 0;
    return count > 0 ? static_cast<size_t>(count) : 0;
}

void Decode_Fields(uint32_t type, Ua::Reader &fields)
{
    switch (type) {
    case Ua::Id::Open_Secure_Channel_Response:
        Ua::Read_Open_Channel(fields);
        return;
    case Ua::Id::Get_Endpoints_Response:
        Ua::Read_Get_Endpoints(fields);
        return;
    case Ua::Id::Create_Session_Response:
        Ua::Read_Create_Session(fields);
        return;
    case Ua::Id::Activate_Session_Response:
        Ua::Read_Activate_Session(fields);
        return;
    case Ua::Id::Browse_Response:
    case Ua::Id::Browse_Next_Response:
        Ua::Read_Browse(fields, Announced(fields));
        return;
    case Ua::Id::Read_Response:
        Ua::Read_Read(fields, Announced(fields));
        return;
    default: {
        // Any other type still exercises one of the decoders.
        static constexpr uint32_t decoded[] = {Ua::Id::Open_Secure_Channel_Response,
                                               Ua::Id::Get_Endpoints_Response,
                                               Ua::Id::Create_Session_Response,
                                               Ua::Id::Activate_Session_Response,
                                               Ua::Id::Browse_Response,
                                               Ua::Id::Read_Response};
        Decode_Fields(decoded[type % 6], fields);
    }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::span<const uint8_t> bytes(data, size);
    try {
        const Ua::Response response = Ua::Decode_Response(Ua::Bytes(bytes.begin(), bytes.end()));
        Ua::Reader fields = response.Fields();
        Decode_Fields(response.type, fields);
    } catch (const Ua::Failure &) {
    }
    try {
        Ua::Decode_Acknowledge(bytes);
    } catch (const Ua::Failure &) {
    }
    try {
        Ua::Reader reader(bytes);
        Ua::Decode_Error_Body(reader, "fuzz");
    } catch (const Ua::Failure &) {
    }
    return 0;
}
