#pragma once

#include "Ua_Transport.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

struct addrinfo;

namespace Ua {

// The system's host-name lookup, with getaddrinfo's arguments and results (tests
// put a silent or failing one in its place).
using Name_Lookup = std::function<int(const char *host, const char *service, const addrinfo *hints,
                                      addrinfo **result)>;

// A TCP connection through the platform's sockets (POSIX or Winsock); the only part
// of the client that knows about them. Every wait ends at a deadline.
class Tcp_Socket : public Byte_Stream
{
public:
    // Connects to the first of the host's addresses that answers before the
    // deadline, which the name's lookup counts against too; throws Failure saying
    // why none did. `lookup` replaces the system's lookup.
    static std::unique_ptr<Tcp_Socket> Connect(const std::string &host, uint16_t port,
                                               Deadline deadline, Name_Lookup lookup = {});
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
