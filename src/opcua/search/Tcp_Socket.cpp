/*
 * Opens and drives a TCP connection over POSIX sockets or Winsock, with every blocking step
 * bounded by a deadline the caller gives. Connect first looks the host up on a detached helper
 * thread. It then tries each returned address with a non-blocking connect and a poll for
 * writability, and keeps the first that succeeds. Send and Receive call the socket directly; when
 * a call moves nothing, Wait_After_Failed_Call sorts the error into a retry, a poll wait or a
 * Failure. The small per-platform functions at the top give both socket families one set of names,
 * so the rest of the file is written once.
 */
#include "Tcp_Socket.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

#if defined(_WIN32)
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace Ua {

namespace {

#if defined(_WIN32)
using Native = SOCKET;
// The value socket() returns on failure, checked in Connect before a handle is used.
constexpr Native Invalid = INVALID_SOCKET;
int Last_Error()
{
    return WSAGetLastError();
}
bool In_Progress(int error)
{
    return error == WSAEWOULDBLOCK || error == WSAEINPROGRESS;
}
bool Interrupted(int error)
{
    return error == WSAEINTR;
}
// Winsock's poll has another name and takes an unsigned long count, so this wrapper gives Wait one
// call on both platforms.
int Poll(pollfd *fds, unsigned long count, int timeout)
{
    return WSAPoll(fds, count, timeout);
}
void Close_Native(Native handle)
{
    closesocket(handle);
}
bool Make_Non_Blocking(Native handle)
{
    u_long on = 1;
    return ioctlsocket(handle, FIONBIO, &on) == 0;
}
// Winsock must be started once per process before the first socket.
void Start_Sockets()
{
    // The function-local static runs the startup once, even when several threads connect at the
    // same time, and keeps the result; a failed start is reported again on every later call, not
    // retried.
    static const bool started = [] {
        WSADATA data;
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    if (!started)
        throw Failure(Status::Bad_Communication_Error, "the system's sockets did not start");
}
constexpr int Send_Flags = 0;
#else
using Native = int;
constexpr Native Invalid = -1;
int Last_Error()
{
    return errno;
}
bool In_Progress(int error)
{
    return error == EINPROGRESS || error == EWOULDBLOCK || error == EAGAIN;
}
bool Interrupted(int error)
{
    return error == EINTR;
}
int Poll(pollfd *fds, nfds_t count, int timeout)
{
    return ::poll(fds, count, timeout);
}
void Close_Native(Native handle)
{
    ::close(handle);
}
bool Make_Non_Blocking(Native handle)
{
    const int flags = fcntl(handle, F_GETFL, 0);
    fcntl(handle, F_SETFD, FD_CLOEXEC); // not handed on to programs started later
    // The flags are read first so that O_NONBLOCK is added to them rather than replacing them; a
    // failed read leaves flags negative and counts as failure.
    return flags >= 0 && fcntl(handle, F_SETFL, flags | O_NONBLOCK) == 0;
}
void Start_Sockets() {}
#if defined(MSG_NOSIGNAL)
constexpr int Send_Flags = MSG_NOSIGNAL; // a closed peer gives an error, not a signal
#else
constexpr int Send_Flags = 0;
#endif
#endif

// The class keeps the handle as intptr_t so its header needs no platform types; this turns it back
// into the platform's type.
Native Native_Of(intptr_t handle)
{
    return static_cast<Native>(handle);
}

std::string Error_Text(int error)
{
    return std::system_category().message(error);
}

// Milliseconds left until the deadline; 0 when it has passed.
int Milliseconds_Left(Deadline deadline)
{
    // Example: a deadline 1.5 s away gives 1500; a deadline already passed gives a negative count,
    // clamped to 0. The upper bound of one day keeps the count inside the int that poll takes.
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, 24 * 3600 * 1000));
}

// Waits until the socket is ready for `events`; false when the deadline passed.
bool Wait(Native handle, short events, Deadline deadline)
{
    for (;;) {
        pollfd entry{};
        entry.fd = handle;
        entry.events = events;
        const int left = Milliseconds_Left(deadline);
        const int ready = Poll(&entry, 1, left);
        if (ready > 0)
            return true;
        // A zero from poll with time still left means poll returned before the deadline, for
        // example after the one-day cap, so the loop waits again; only with nothing left is the
        // deadline taken as passed.
        if (ready == 0) {
            if (left == 0)
                return false;
            continue;
        }
        // A poll interrupted by a signal is retried with the time that remains; any other error
        // ends the wait with a Failure.
        const int error = Last_Error();
        if (!Interrupted(error))
            throw Failure(Status::Bad_Communication_Error,
                          "waiting for the server failed: " + Error_Text(error));
    }
}

// After a send or receive that moved nothing: returns when the call may be tried
// again, throws when the connection broke or the deadline passed.
void Wait_After_Failed_Call(Native handle, short events, Deadline deadline)
{
    // The error is read first, before any other system call can overwrite it.
    const int error = Last_Error();
    if (Interrupted(error))
        return;
    // A would-block error only means the buffer is full or empty for now; any other error means a
    // broken connection.
    if (!In_Progress(error))
        throw Failure(Status::Bad_Connection_Closed,
                      "the connection to the server broke: " + Error_Text(error));
    if (!Wait(handle, events, deadline))
        throw Failure(Status::Bad_Timeout, "the server did not answer in time");
}

int System_Lookup(const char *host, const char *service, const addrinfo *hints, addrinfo **result)
{
    return getaddrinfo(host, service, hints, result);
}

struct Free_Addresses
{
    void operator()(addrinfo *addresses) const { freeaddrinfo(addresses); }
};
using Addresses = std::unique_ptr<addrinfo, Free_Addresses>;

// What a lookup on the helper thread leaves for the caller, who may have gone.
struct Lookup_State
{
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    bool abandoned = false;
    int error = 0;
    int system_error = 0;
    addrinfo *addresses = nullptr;
};

std::string Lookup_Failure_Text(const std::string &host, int error, int system_error)
{
    switch (error) {
    case EAI_AGAIN:
        return "the name server did not answer for the host name " + host;
    case EAI_NONAME:
#if defined(EAI_NODATA) && EAI_NODATA != EAI_NONAME
    case EAI_NODATA:
#endif
        return "the host name " + host + " is unknown";
    case EAI_FAIL:
        return "the name server failed to look up the host name " + host;
#if defined(EAI_SYSTEM)
    case EAI_SYSTEM:
        return "the host name " + host + " cannot be looked up: " + Error_Text(system_error);
#endif
    default:
        (void)system_error;
        return "the host name " + host + " cannot be looked up: " + gai_strerror(error);
    }
}

// The host's addresses before the deadline. The system's lookup cannot be
// interrupted, so it runs on a thread of its own, which the deadline leaves to
// finish (and clean up) by itself.
Addresses Look_Up(const std::string &host, uint16_t port, Deadline deadline,
                  const Name_Lookup &lookup)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    const auto started = Clock::now();
    auto state = std::make_shared<Lookup_State>();
    // The lambda holds its own copies of the host, the port text, the hints and the lookup, plus a
    // share of the state, so it stays valid after Look_Up has returned or thrown.
    auto run = [state, host, service = std::to_string(port), hints, lookup] {
        addrinfo *addresses = nullptr;
        const int error = lookup(host.c_str(), service.c_str(), &hints, &addresses);
        // The system error is taken straight after the lookup, before the lock, because only
        // EAI_SYSTEM uses it and later calls could change it.
        const int system_error = Last_Error();
        const std::lock_guard lock(state->mutex);
        // When the caller has already given up, no one will take the addresses, so the helper
        // frees them itself.
        if (state->abandoned) {
            if (error == 0 && addresses)
                freeaddrinfo(addresses);
            return;
        }
        state->error = error;
        state->system_error = system_error;
        state->addresses = error == 0 ? addresses : nullptr;
        state->done = true;
        state->finished.notify_all();
    };
    try {
        std::thread(run).detach();
    } catch (const std::system_error &) {
        // Here the lookup runs on the calling thread and the deadline does not bound it; done is
        // then already true when the wait below begins.
        run(); // no thread to spare: the lookup takes what it takes
    }
    std::unique_lock lock(state->mutex);
    // The predicate covers spurious wakeups and a lookup that finished before the wait began. On
    // timeout, abandoned is set while the mutex is still held, so the helper sees it whichever of
    // the two takes the lock next.
    if (!state->finished.wait_until(lock, deadline, [&] { return state->done; })) {
        state->abandoned = true;
        // Rounded to whole seconds: 1499 ms gives 1 s, 1500 ms gives 2 s.
        const auto waited =
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started).count();
        throw Failure(Status::Bad_Timeout, "no name server answered for the host name " + host +
                                               " within " + std::to_string((waited + 500) / 1000) +
                                               " s");
    }
    // The list moves into an owner that frees it, and the state lets go of it.
    Addresses addresses(state->addresses);
    state->addresses = nullptr;
    if (state->error != 0)
        throw Failure(Status::Bad_Communication_Error,
                      Lookup_Failure_Text(host, state->error, state->system_error));
    // A successful lookup that returns no list is reported like an unknown name.
    if (!addresses)
        throw Failure(Status::Bad_Communication_Error, "the host name " + host + " is unknown");
    return addresses;
}

} // namespace

std::unique_ptr<Tcp_Socket> Tcp_Socket::Connect(const std::string &host, uint16_t port,
                                                Deadline deadline, Name_Lookup lookup)
{
    Start_Sockets();
    const auto started = Clock::now();
    // A host containing a colon is an IPv6 literal and gets brackets in messages: ::1 at port 4840
    // reads [::1]:4840.
    const std::string where = (host.find(':') != std::string::npos ? "[" + host + "]" : host) +
                              ":" + std::to_string(port);
    const Addresses addresses = Look_Up(host, port, deadline, lookup ? lookup : System_Lookup);

    std::string refusal;
    // Addresses are tried in the order the lookup returned them; when a socket cannot be created
    // or made non-blocking, the loop moves on to the next address.
    for (const addrinfo *address = addresses.get(); address; address = address->ai_next) {
        const Native handle =
            socket(address->ai_family, address->ai_socktype, address->ai_protocol);
        if (handle == Invalid)
            continue;
        if (!Make_Non_Blocking(handle)) {
            Close_Native(handle);
            continue;
        }
        int error = 0;
        // A non-blocking connect usually reports that it is in progress; its outcome then arrives
        // as writability and is read from SO_ERROR, which holds 0 on success.
        if (connect(handle, address->ai_addr, static_cast<int>(address->ai_addrlen)) != 0) {
            error = Last_Error();
            if (In_Progress(error)) {
                if (!Wait(handle, POLLOUT, deadline)) {
                    Close_Native(handle);
                    break; // the time is up for every address
                }
                socklen_t length = sizeof error;
                getsockopt(handle, SOL_SOCKET, SO_ERROR, reinterpret_cast<char *>(&error), &length);
            }
        }
        // TCP_NODELAY sends small requests at once instead of holding them back to merge with
        // later data.
        if (error == 0) {
            const int on = 1;
            setsockopt(handle, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char *>(&on),
                       sizeof on);
            return std::unique_ptr<Tcp_Socket>(new Tcp_Socket(static_cast<intptr_t>(handle)));
        }
        // Only the last address's refusal is kept for the message.
        refusal = Error_Text(error);
        Close_Native(handle);
    }
    // A refusal is reported only while time remains; once the deadline has passed, the failure is
    // a timeout even if some addresses refused.
    if (!refusal.empty() && Clock::now() < deadline)
        throw Failure(Status::Bad_Connection_Rejected,
                      "cannot connect to " + where + ": " + refusal);
    const auto waited =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started).count();
    throw Failure(Status::Bad_Timeout, "no answer from " + where + " within " +
                                           std::to_string((waited + 500) / 1000) + " s");
}

Tcp_Socket::~Tcp_Socket()
{
    Close_Native(Native_Of(handle_));
}

void Tcp_Socket::Send(std::span<const uint8_t> bytes, Deadline deadline)
{
    const Native handle = Native_Of(handle_);
    // A send may take only part of the bytes, so the loop advances the span by what went out until
    // nothing is left.
    while (!bytes.empty()) {
        const auto sent =
            ::send(handle, reinterpret_cast<const char *>(bytes.data()),
                   static_cast<int>(std::min<size_t>(bytes.size(), 1 << 30)), Send_Flags);
        if (sent > 0) {
            bytes = bytes.subspan(static_cast<size_t>(sent));
            continue;
        }
        Wait_After_Failed_Call(handle, POLLOUT, deadline);
    }
}

size_t Tcp_Socket::Receive(std::span<uint8_t> into, Deadline deadline)
{
    const Native handle = Native_Of(handle_);
    for (;;) {
        // Returns as soon as any bytes arrive, which may be fewer than into can hold; callers that
        // need an exact count call again.
        const auto got = ::recv(handle, reinterpret_cast<char *>(into.data()),
                                static_cast<int>(std::min<size_t>(into.size(), 1 << 30)), 0);
        if (got > 0)
            return static_cast<size_t>(got);
        // A zero count is the peer's orderly end of the stream.
        if (got == 0)
            throw Failure(Status::Bad_Connection_Closed, "the server closed the connection");
        Wait_After_Failed_Call(handle, POLLIN, deadline);
    }
}

} // namespace Ua
