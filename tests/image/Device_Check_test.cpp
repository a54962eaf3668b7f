/*
 * Checks Send_Ping, which sends ICMP echoes to a device through a transport and times them with a
 * clock until it can tell whether the device answers. Fake_Transport asks a per-echo plan, indexed
 * from 0, for each answer and advances the Fake_Clock, so each case runs at once while the elapsed
 * fake time is still bounded. The outcome carries whether the device answered, a ping_res code,
 * the echo count and, when an echo cannot be sent, the failure status and reason. A last test
 * sends real echoes to the loopback address.
 */
#include "image/Device_Check.h"
#include "support/Fake_Echo.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <functional>

namespace {

using Status = Icmp_Echo::Status;

TEST(Send_Ping, LoopFollowsTheRepliesOfTheDevice)
{
    // As the case names read, the value is the reply delay in milliseconds and an empty optional
    // means no reply.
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
    // Read together, the cases expect success after two replies, not necessarily in a row (3 and 4
    // echoes when every other echo answers), and giving up after thirteen unanswered echoes, as
    // one early reply followed by 13 silent echoes gives 14; ping_res is 1 for an answering device
    // and 2 for a silent one.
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
             // Replies without data are expected to count neither as answers nor as silence, so
             // only the time limit ends this case, after 5001 echoes and within 5100 ms.
             return Answer{0, 0};
         },
         false, 2, 5001, 5100},
        {"a reply, then the network fails",
         [&](int n) {
             // A network error after the first reply is expected to end the check at once, with
             // one echo counted, ping_res 1 and no answer.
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
        // Bounds the fake time, so a loop that waits too long fails even though the test itself
        // runs at once.
        EXPECT_LE(clock.now - start, c.longest_ms);
    }
}

TEST(Send_Ping, AnEchoThatCannotBeSentEndsTheCheckAtOnce)
{
    // For both statuses the very first echo cannot be sent, so the check must stop after that one
    // echo and report the status.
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
    // Raw ICMP may need rights the test process lacks; then the test is skipped with the reason
    // instead of failing.
    if (outcome.failure == Status::Not_Permitted)
        GTEST_SKIP() << outcome.reason.toStdString();
    EXPECT_TRUE(outcome.answered) << outcome.reason.toStdString();
    EXPECT_EQ(outcome.ping_res, 1);
    EXPECT_EQ(outcome.echoes, 2);
}

} // namespace
