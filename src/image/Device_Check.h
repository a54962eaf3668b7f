#pragma once

#include "common/Icmp_Echo.h"

#include <QElapsedTimer>
#include <QString>

#include <optional>

// Whether the device answers an ICMP echo, tried the way the update dialog does it:
// echoes one after the other until two have been answered or five seconds have passed.

// Sends the echoes; one at a time.
class Echo_Transport
{
public:
    virtual ~Echo_Transport() = default;
    // One echo request of 1024 bytes, sequence number 0.
    virtual Icmp_Echo::Sent_Echo Send(const QString &address) = 0;
    // The size of the reply to the last echo once it has come; never waits.
    virtual std::optional<int> Reply() = 0;
};

// Time as the check counts it, and its pauses.
class Ping_Clock
{
public:
    virtual ~Ping_Clock() = default;
    virtual qint64 Now() = 0; // milliseconds
    virtual void Pause(int milliseconds) = 0;
};

struct Ping_Outcome
{
    bool answered = false; // the last echo was answered: the device is there
    int ping_res = 0;      // 0 no echo ended, 1 the last carried data, 2 it did not or timed out
    // Why an echo could not be sent; Sent when every echo went out.
    Icmp_Echo::Status failure = Icmp_Echo::Status::Sent;
    QString reason;
    int echoes = 0; // echoes sent
};

inline constexpr int Echo_Payload_Bytes = 1024;
inline constexpr int Reply_Wait_Ms = 400;
inline constexpr int Check_Time_Ms = 5000;

Ping_Outcome Send_Ping(const QString &address, Echo_Transport &transport, Ping_Clock &clock);

// The echoes of the system's ICMP.
class Icmp_Transport : public Echo_Transport
{
public:
    Icmp_Echo::Sent_Echo Send(const QString &address) override;
    std::optional<int> Reply() override;

private:
    Icmp_Echo echo_;
};

// The steady clock. Its pauses handle the pending events, so the windows repaint;
// whoever waits holds an Input_Blocker, so that they take no input meanwhile.
class Window_Clock : public Ping_Clock
{
public:
    Window_Clock();
    qint64 Now() override;
    void Pause(int milliseconds) override;

private:
    QElapsedTimer timer_;
};
