#pragma once

#include "Ua_Transport.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Ua {

// A TCP connection through the platform's sockets (POSIX or Winsock); the only part
// of the client that knows about them. Every wait ends at a deadline.
class Tcp_Socket : public Byte_Stream
{
public:
    // Connects to the first of the host's addresses that answers before the
    // deadline; throws Failure saying why none did.
    static std::unique_ptr<Tcp_Socket> Connect(const std::string &host, uint16_t port,
                                               Deadline deadline);
    ~Tcp_Socket() override;
    Tcp_Socket(const Tcp_Socket &) = delete;
    Tcp_Socket &operator=(const Tcp_Socket &) = delete;

    void Send(std::span<const uint8_t> bytes, Deadline deadline) override;
    size_t Receive(std::span<uint8_t> into, Deadline deadline) override;

private:
    explicit Tcp_Socket(intptr_t handle) : handle_(handle) {}
    intptr_t handle_;
};

} // namespace Ua
