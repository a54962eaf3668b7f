#pragma once

#include <QString>

#include <functional>

#ifdef __linux__
#include <fcntl.h>
#include <linux/capability.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>
#endif

// Runs a piece of a test in a network namespace of its own, on a thread of its own:
// the namespace has only a loopback device, whatever it is made to do leaves the
// machine's network alone, and it is gone when the thread ends. Needs the right to
// create namespaces (root); the reason it could not run is returned, empty when it ran.
namespace Network_Namespace {

#ifdef __linux__

// Steps the work may take inside its namespace.
struct Inside
{
    // The loopback device up or down.
    bool Loopback(bool up) const
    {
        const int probe = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        ifreq request{};
        std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
        bool done = probe >= 0 && ::ioctl(probe, SIOCGIFFLAGS, &request) == 0;
        if (done) {
            request.ifr_flags =
                short(up ? request.ifr_flags | IFF_UP : request.ifr_flags & ~IFF_UP);
            done = ::ioctl(probe, SIOCSIFFLAGS, &request) == 0;
        }
        if (probe >= 0)
            ::close(probe);
        return done;
    }

    // A setting under /proc/sys/net of this namespace.
    bool Set(const char *setting, const char *value) const
    {
        const int file = ::open(setting, O_WRONLY | O_CLOEXEC);
        const bool written =
            file >= 0 && ::write(file, value, std::strlen(value)) == ssize_t(std::strlen(value));
        if (file >= 0)
            ::close(file);
        return written;
    }

    // Gives up the right to open raw sockets, for this thread only.
    bool Drop_Raw_Sockets() const
    {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct data[2]{};
        if (::syscall(SYS_capget, &header, data) != 0)
            return false;
        const unsigned bit = 1u << (CAP_NET_RAW % 32);
        data[CAP_NET_RAW / 32].effective &= ~bit;
        data[CAP_NET_RAW / 32].permitted &= ~bit;
        return ::syscall(SYS_capset, &header, data) == 0;
    }
};

inline QString Run(const std::function<void(const Inside &)> &work)
{
    QString skipped;
    std::thread thread([&] {
        if (::unshare(CLONE_NEWNET) != 0) {
            skipped = QStringLiteral("no network namespace of our own: %1")
                          .arg(QString::fromLocal8Bit(std::strerror(errno)));
            return;
        }
        work(Inside{});
    });
    thread.join();
    return skipped;
}

#else

struct Inside
{};

inline QString Run(const std::function<void(const Inside &)> &)
{
    return QStringLiteral("network namespaces are a Linux facility");
}

#endif

} // namespace Network_Namespace
