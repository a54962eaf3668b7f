/*
 * Tests the version check. Version_Check::Conv_Version turns a version text into a number, and
 * Offers_Newer compares a server's reply with the local version. Web_Addresses builds the maker's
 * query, download and home addresses. Version_Query runs the check over HTTP and reports one
 * Finished(bool) per Start; the fixture points it at Local_Http_Server instances that serve fixed
 * bytes, stay silent, vanish or flood. A later Start drops the running query, and Abort ends one
 * without a report.
 */
#include "app/Version_Check.h"
#include "app/Web_Addresses.h"
#include "support/Local_Http_Server.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// One text and the number Conv_Version must read from it; -1 means no version.
struct Version_Case
{
    const char *text;
    int number;
};

TEST(Version_Check, ConvVersionReadsTheFourDigitsAfterTheFirstBlank)
{
    // The cases fix the format: an optional word, blanks, then five characters whose four digits
    // sit around any second character, so "VER. 1.002" reads as 1002; from the sixth character on
    // nothing counts, and anything else gives -1.
    const Version_Case cases[] = {
        {"1.001", 1001},
        {"VER. 1.002", 1002},
        {"ver. 2.000", 2000},
        {"VER.   1.005  ", 1005}, // blanks around the version
        {"VER. 0.000", 0},
        {"VER. 1.0025", 1002}, // what follows the fifth character does not count
        {"VER. 1,002", 1002},  // the second character is taken for the point unseen
        {"VER. 1.00", -1},     // shorter than a version
        {"VER. ", -1},
        {"", -1},
        {"VER. 1.00a", -1},
        {"VER. x.FFF", -1},  // no hexadecimal,
        {"VER. -.123", -1},  // no sign
        {"VER.\t1.002", -1}, // only a blank separates the word
        {"<!DOCTYPE html><html><body>VER. 9.999</body></html>", -1},
    };
    for (const Version_Case &c : cases)
        EXPECT_EQ(Version_Check::Conv_Version(c.text), c.number) << c.text;
}

TEST(Version_Check, OnlyAHigherVersionIsNewer)
{
    const struct
    {
        const char *reply;
        bool newer;
    } cases[] = {
        {"VER. 1.002", true},
        {"VER. 1.001", false},
        {"VER. 0.999", false},
        {"ver. 2.000", true},
        {"1.005", true},
        {" \r\nVER. 1.002 \r\n", true},
        {"  VER. 0.000 \r\n", false},
        {"", false},
        {" \r\n", false},
        {"<html><head><title>Not here</title></head></html>", false},
    };
    // The expectations imply a local version of 1001: 1.002 and 2.000 are newer, 1.001 and 0.999
    // are not. Blanks and CR LF around the text still read, while an empty reply or an HTML page
    // count as not newer.
    for (const auto &c : cases)
        EXPECT_EQ(Version_Check::Offers_Newer(c.reply), c.newer) << c.reply;
    // A local version that is none makes nothing newer.
    EXPECT_FALSE(Version_Check::Offers_Newer("VER. 9.999", "unknown"));
}

TEST(Version_Check, AddressesOfTheMakersSite)
{
    // The query path and the nomesw parameter are appended to whatever server address is given,
    // which lets the fixture aim at a local port.
    EXPECT_EQ(Web_Addresses::Version_Query(QUrl("http://127.0.0.1:8080"), "SWT4410").toString(),
              "http://127.0.0.1:8080/home/download/GetversionSW.asp?nomesw=SWT4410");
    EXPECT_EQ(Web_Addresses::Download_Page().toString(),
              "https://" + Maker::Web_Server + "/Home/download/download.asp#HDT4410");
    EXPECT_EQ(Web_Addresses::Home_Page("SWT4410").toString(),
              "https://" + Maker::Web_Server + "/HOME/default.asp?frompg=SWT4410");
    // The default server is the maker's host with a 10 second limit; the fixture passes shorter
    // limits of its own.
    EXPECT_EQ(Version_Check::Maker_Server().address.host(), Maker::Web_Server);
    EXPECT_EQ(Version_Check::Maker_Server().time_limit, 10s);
}

class Version_Query_Test : public ::testing::Test
{
protected:
    // Runs one query against `server`; the answer, or nothing when none came in time.
    std::optional<bool> Ask(const QUrl &server, std::chrono::milliseconds limit = 5s)
    {
        // The spy exists before Start, so a Finished sent at once is not missed.
        QSignalSpy finished(&query, &Version_Query::Finished);
        query.Start({.address = server, .time_limit = limit}, "SWT4410");
        // The 10 second wait outlasts the default 5 second limit, so a timed-out query still
        // reports false; nullopt only means that no Finished came at all.
        if (!finished.wait(10000))
            return std::nullopt;
        // Exactly one report per Start, and the query is idle by then, so the next case can start
        // it again.
        EXPECT_EQ(finished.size(), 1);
        EXPECT_FALSE(query.Running());
        return finished.at(0).at(0).toBool();
    }

    Version_Query query;
};

// Only a 200 reply whose body reads as a higher version counts; error statuses, HTML pages and
// bytes without an HTTP head report false even though they hold 9.999.
TEST_F(Version_Query_Test, AnswersOfTheServer)
{
    const struct
    {
        const char *name;
        QByteArray answer;
        bool newer;
    } cases[] = {
        {"newer", Local_Http_Server::Answer(200, "VER. 1.002"), true},
        {"lower case word", Local_Http_Server::Answer(200, "ver. 2.000"), true},
        {"version alone", Local_Http_Server::Answer(200, "1.005"), true},
        {"blanks and line ends", Local_Http_Server::Answer(200, "  VER. 1.002 \r\n"), true},
        {"same version", Local_Http_Server::Answer(200, "VER. 1.001\r\n"), false},
        {"no version known", Local_Http_Server::Answer(200, " VER. 0.000 \r\n\r\n"), false},
        {"empty", Local_Http_Server::Answer(200, ""), false},
        {"HTML page",
         Local_Http_Server::Answer(200, "<!DOCTYPE html>\r\n<html><body><p>VER. 9.999</p>"
                                        "</body></html>\r\n"),
         false},
        {"not found", Local_Http_Server::Answer(404, "VER. 9.999"), false},
        {"server error", Local_Http_Server::Answer(500, "VER. 9.999"), false},
        {"no HTTP at all", "VER. 9.999", false},
    };
    for (const auto &c : cases) {
        Local_Http_Server server(c.answer);
        EXPECT_EQ(Ask(server.Address()), c.newer) << c.name;
    }
}

TEST_F(Version_Query_Test, AsksForThisProgramWithoutCookies)
{
    Local_Http_Server server(Local_Http_Server::Answer(200, "VER. 1.001"));
    Ask(server.Address());
    // One request only: a GET for this program's name, with the browser-like Accept header and no
    // Cookie header.
    ASSERT_EQ(server.requests.size(), 1);
    const QByteArray &head = server.requests.at(0);
    EXPECT_TRUE(head.startsWith("GET /home/download/GetversionSW.asp?nomesw=SWT4410 HTTP/1."))
        << head.toStdString();
    EXPECT_TRUE(head.contains(
        "\r\nAccept: text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8\r\n"));
    EXPECT_FALSE(head.contains("\r\nCookie:"));
}

TEST_F(Version_Query_Test, AServerThatNeverAnswersEndsAtTheTimeLimit)
{
    Local_Http_Server silent{QByteArray()};
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(Ask(silent.Address(), 300ms), false);
    // The 250 ms floor, a little under the 300 ms limit, allows for timer slack while showing that
    // the query waited rather than failing at once.
    EXPECT_GE(clock.elapsed(), 250);
    EXPECT_EQ(silent.requests.size(), 1);
}

TEST_F(Version_Query_Test, NoServerListeningIsNoNewerVersion)
{
    QUrl address;
    {
        // The server ends with this scope, so the address names a port where nothing listens.
        Local_Http_Server gone{QByteArray()};
        address = gone.Address();
    }
    EXPECT_EQ(Ask(address), false);
}

// A reply far longer than any version text is cut off at once, not read for as long
// as the server keeps sending.
TEST_F(Version_Query_Test, AnEndlessReplyIsCutOff)
{
    // The head announces 100000000 bytes and a megabyte of blanks follows the version. Finishing
    // in under 4 s, below the 5 s limit, shows that the reply was dropped for its size rather than
    // for time.
    const QByteArray head = "HTTP/1.1 200 OK\r\nContent-Length: 100000000\r\n\r\nVER. 9.999";
    Local_Http_Server flood(head + QByteArray(1024 * 1024, ' '));
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(Ask(flood.Address(), 5s), false);
    EXPECT_LT(clock.elapsed(), 4000);
}

TEST_F(Version_Query_Test, ANewStartDropsTheRunningQueryAndAbortReportsNothing)
{
    Local_Http_Server silent{QByteArray()};
    Local_Http_Server newer(Local_Http_Server::Answer(200, "VER. 1.002"));
    QSignalSpy finished(&query, &Version_Query::Finished);
    // The first query has a 200 ms limit; the second Start must cancel it, so that its timeout
    // never reports.
    query.Start({.address = silent.Address(), .time_limit = 200ms}, "SWT4410");
    query.Start({.address = newer.Address(), .time_limit = 5s}, "SWT4410");
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_FALSE(finished.wait(400)); // the dropped query's time limit passes unheard
    ASSERT_EQ(finished.size(), 1);
    EXPECT_TRUE(finished.at(0).at(0).toBool());

    query.Start({.address = newer.Address(), .time_limit = 5s}, "SWT4410");
    EXPECT_TRUE(query.Running());
    query.Abort();
    EXPECT_FALSE(query.Running());
    EXPECT_FALSE(finished.wait(300));
    EXPECT_EQ(finished.size(), 1);
}

} // namespace
