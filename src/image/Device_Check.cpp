/*
 * Checks whether a device answers ICMP echoes. Send_Ping drives an Echo_Transport and a Ping_Clock
 * given to it, so the loop itself does not depend on the network or real time. Icmp_Transport
 * sends through Icmp_Echo, and Window_Clock measures elapsed time and keeps the window responsive
 * while waiting.
 */
#include "Device_Check.h"

#include "common/Input_Blocker.h"

#include <QThread>

Ping_Outcome Send_Ping(const QString &address, Echo_Transport &transport, Ping_Clock &clock)
{
    Ping_Outcome outcome;
    const qint64 start = clock.Now();
    int replies = 0;
    // Keeps sending until two echoes in all have been answered, not necessarily in a row, or until
    // the check time has run out. Example: answered, timed out, answered stops after the third
    // echo.
    for (;;) {
        const qint64 sent_at = clock.Now();
        const Icmp_Echo::Sent_Echo sent = transport.Send(address);
        if (sent.status != Icmp_Echo::Status::Sent) {
            outcome.failure = sent.status;
            outcome.reason = sent.reason;
            return outcome; // an echo that cannot be sent ends the check, unanswered
        }
        ++outcome.echoes;
        // Each echo sets the outcome anew: the result is that of the last echo.
        for (;;) {
            if (const std::optional<int> size = transport.Reply()) {
                // Only a reply of positive size counts as an answer; an empty reply counts like no
                // reply.
                outcome.ping_res = *size > 0 ? 1 : 2;
                break;
            }
            if (clock.Now() - sent_at > Reply_Wait_Ms) {
                outcome.ping_res = 2;
                break;
            }
            clock.Pause(10);
        }
        // Because of short-circuiting, `replies` only counts answered echoes.
        if (outcome.ping_res == 1 && ++replies >= 2)
            break;
        if (clock.Now() - start > Check_Time_Ms)
            break;
    }
    outcome.answered = outcome.ping_res == 1;
    return outcome;
}

Icmp_Echo::Sent_Echo Icmp_Transport::Send(const QString &address)
{
    return echo_.Send(address, Echo_Payload_Bytes);
}

std::optional<int> Icmp_Transport::Reply()
{
    return echo_.Reply(0);
}

Window_Clock::Window_Clock()
{
    timer_.start();
}

qint64 Window_Clock::Now()
{
    return timer_.elapsed();
}

void Window_Clock::Pause(int milliseconds)
{
    // Events are processed before each sleep so the window still updates while the check waits.
    Input_Blocker::Process_Events();
    QThread::msleep(ulong(milliseconds));
}
