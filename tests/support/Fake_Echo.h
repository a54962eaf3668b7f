#pragma once

#include "image/Device_Check.h"

#include <QStringList>

#include <functional>
#include <optional>

// A clock and an echo transport that tests drive: time passes only in pauses and
// sends, and each echo is answered as the plan says.

class Fake_Clock : public Ping_Clock
{
public:
    qint64 now = 1000000;
    std::function<void()> on_pause; // what happens in the program meanwhile

    qint64 Now() override { return now; }
    void Pause(int milliseconds) override
    {
        now += milliseconds;
        if (on_pause)
            on_pause();
    }
};

// Answers echo n (from 0) after the delay the plan gives, or never.
struct Answer
{
    std::optional<int> delay_ms; // none: no reply
    int size = 1032;
    Icmp_Echo::Status status = Icmp_Echo::Status::Sent;
};

class Fake_Transport : public Echo_Transport
{
public:
    Fake_Transport(Fake_Clock &clock, std::function<Answer(int)> plan)
        : clock_(clock), plan_(std::move(plan))
    {}

    int echoes = 0;
    QStringList addresses;

    Icmp_Echo::Sent_Echo Send(const QString &address) override
    {
        addresses.append(address);
        answer_ = plan_(echoes++);
        clock_.now += 1; // sending takes a moment
        sent_at_ = clock_.now;
        replied_ = false;
        if (answer_.status != Icmp_Echo::Status::Sent)
            return {answer_.status, QStringLiteral("refused")};
        return {};
    }
    std::optional<int> Reply() override
    {
        if (replied_ || !answer_.delay_ms || clock_.now - sent_at_ < *answer_.delay_ms)
            return std::nullopt;
        replied_ = true;
        return answer_.size;
    }

private:
    Fake_Clock &clock_;
    std::function<Answer(int)> plan_;
    Answer answer_;
    qint64 sent_at_ = 0;
    bool replied_ = false;
};
