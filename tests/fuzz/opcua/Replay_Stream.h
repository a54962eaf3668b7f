#pragma once

#include "Ua_Transport.h"

#include <algorithm>
#include <cstdint>
#include <span>

// A server that plays given bytes and ignores what it is sent; its silence at the
// end is a time-out, as a real server's would be.
class Replay_Stream : public Ua::Byte_Stream
{
public:
    explicit Replay_Stream(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    void Send(std::span<const uint8_t>, Ua::Deadline) override {}
    size_t Receive(std::span<uint8_t> into, Ua::Deadline) override
    {
        if (bytes_.empty())
            throw Ua::Failure(Ua::Status::Bad_Timeout, "the replay is over");
        const size_t count = std::min(into.size(), bytes_.size());
        std::copy_n(bytes_.begin(), count, into.begin());
        bytes_ = bytes_.subspan(count);
        return count;
    }

private:
    std::span<const uint8_t> bytes_;
};
