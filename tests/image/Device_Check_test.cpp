#include "image/Device_Check.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <functional>

namespace {

using Status = Icmp_Echo::Status;

class Fake_Clock : public Ping_Clock
{
public:
    qint64 now = 1000000;
    qint64 Now() override { return now; }
    void Pause(int milliseconds) override { now += milliseconds; }
};

// Answers echo n (from 0) after the delay the plan gives, or never.
struct Answer
{
    std::optional<int> delay_ms; // none: no reply
    int size = 1032;
    Status status = Status::Sent;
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
        if (answer_.status != Status::Sent)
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

TEST(Send_Ping, LoopFollowsTheRepliesOfTheDevice)
{
    const Answer replies{5};
    const Answer silent{std::nullopt};
    struct Case
    {
        const char *device;
        std::function<Answer(int)> plan;
        bool answered;
        int ping_res;
        int echoes;
        qint64 longest_ms; // the check ends within this time
    };
    const Case cases[] = {
        {"answers every echo", [&](int) { return replies; }, true, 1, 2, 30},
        {"never answers", [&](int) { return silent; }, false, 2, 13, 5500},
        {"answers every other echo, first one", [&](int n) { return n % 2 ? silent : replies; },
         true, 1, 3, 500},
        {"answers every other echo, second one", [&](int n) { return n % 2 ? replies : silent; },
         true, 1, 4, 900},
        {"answers the first echo only", [&](int n) { return n == 0 ? replies : silent; }, false, 2,
         14, 5500},
        {"answers too late", [&](int) { return Answer{450}; }, false, 2, 13, 5500},
        {"answers at 400 ms", [&](int) { return Answer{400}; }, true, 1, 2, 900},
        {"replies carry no data",
         [&](int) {
             return Answer{0, 0};
         },
         false, 2, 5001, 5100},
        {"a reply, then the network fails",
         [&](int n) {
             return n == 0 ? replies : Answer{0, 1032, Status::Network_Error};
         },
         false, 1, 1, 20},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.device);
        Fake_Clock clock;
        Fake_Transport transport(clock, c.plan);
        const qint64 start = clock.now;
        const Ping_Outcome outcome = Send_Ping("10.0.0.7", transport, clock);
        EXPECT_EQ(outcome.answered, c.answered);
        EXPECT_EQ(outcome.ping_res, c.ping_res);
        EXPECT_EQ(outcome.echoes, c.echoes);
        EXPECT_EQ(transport.addresses.value(0), "10.0.0.7");
        EXPECT_LE(clock.now - start, c.longest_ms);
    }
}

TEST(Send_Ping, AnEchoThatCannotBeSentEndsTheCheckAtOnce)
{
    for (const Status status : {Status::Unusable_Address, Status::Not_Permitted}) {
        Fake_Clock clock;
        Fake_Transport transport(clock, [status](int) { return Answer{5, 1032, status}; });
        const Ping_Outcome outcome = Send_Ping("10.0.0.7", transport, clock);
        EXPECT_FALSE(outcome.answered);
        EXPECT_EQ(outcome.ping_res, 0) << "no echo ended: the dialog reports no silent device";
        EXPECT_EQ(outcome.failure, status);
        EXPECT_EQ(outcome.reason, "refused");
        EXPECT_EQ(transport.echoes, 1);
    }
}

TEST(Send_Ping, LoopbackAnswersARealEcho)
{
    Icmp_Transport transport;
    Window_Clock clock;
    const Ping_Outcome outcome = Send_Ping("127.0.0.1", transport, clock);
    if (outcome.failure == Status::Not_Permitted)
        GTEST_SKIP() << outcome.reason.toStdString();
    EXPECT_TRUE(outcome.answered) << outcome.reason.toStdString();
    EXPECT_EQ(outcome.ping_res, 1);
    EXPECT_EQ(outcome.echoes, 2);
}

} // namespace
