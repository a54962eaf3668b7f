/*
 * Reads the version text the server sends and runs the query that fetches it. Conv_Version turns a
 * "d.ddd" text into one integer, and Offers_Newer compares the server's number with this
 * program's. Version_Query fetches the reply without blocking. Start sends the request and arms
 * the deadline, Read_Available gathers the body up to a cap, and Reply_Finished reads it once and
 * emits Finished. Abort and Reply_Finished both clear reply_ before anything else, so a signal
 * that arrives late from a dropped reply finds no reply and does nothing.
 */
#include "Version_Check.h"

#include "Web_Addresses.h"
#include "common/Conversions.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace Version_Check {

namespace {

bool Is_Digit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

// Takes the text after the first blank, or the whole text when there is none. For "VER. 1.002" the
// version is "1.002", and its digits 1, 0, 0 and 2 give 1002. The size test makes sure indices 0
// to 4 exist, so "1.5" gives -1.
int Conv_Version(const QString &text)
{
    const qsizetype blank = text.indexOf(u' ');
    const QString version = (blank < 0 ? text : text.mid(blank + 1)).trimmed();
    if (version.size() < 5)
        return -1;
    // The second character is the point; only digits make a version, so that a sign
    // or a hexadecimal prefix in a stray reply cannot pose as one.
    const QString digits = QString(version.at(0)) + version.at(2) + version.at(3) + version.at(4);
    if (!std::all_of(digits.begin(), digits.end(), Is_Digit))
        return -1;
    return digits.toInt();
}

bool Offers_Newer(const QString &reply, const QString &local_version)
{
    const QString answer = reply.trimmed();
    // "VER. 0.000": the server knows no version of this program.
    if (answer.isEmpty() || Conversions::Upper_Is(answer, QLatin1StringView("VER. 0.000")))
        return false;
    // A -1 on either side counts as no newer version, so an unreadable reply never offers an
    // update. For example, a local "1.001" gives 1001 and a reply of "VER. 1.002" gives 1002; 1002
    // > 1001, so the result is true.
    const int local = Conv_Version(local_version);
    const int remote = Conv_Version(answer);
    return local != -1 && remote != -1 && remote > local;
}

Server Maker_Server()
{
    return Server{.address = Web_Addresses::Web_Site()};
}

} // namespace Version_Check

namespace {

// A version text is a few bytes; a longer reply is some page, never a version.
constexpr qint64 Longest_Reply = 64 * 1024;

} // namespace

Version_Query::Version_Query(QObject *parent) : QObject(parent), deadline_(new QTimer(this))
{
    deadline_->setSingleShot(true);
    // The deadline fires once per query. Aborting the reply makes it finish with an error, so
    // Reply_Finished reports no newer version.
    connect(deadline_, &QTimer::timeout, this, [this] {
        if (reply_)
            reply_->abort();
    });
}

Version_Query::~Version_Query()
{
    Abort();
}

void Version_Query::Start(const Version_Check::Server &server, const QString &sw_code)
{
    // Dropping any earlier query first keeps a single reply_, so body_ and too_long_ always belong
    // to the reply in flight. The network manager is made on first use and kept for later queries.
    Abort();
    if (!network_)
        network_ = new QNetworkAccessManager(this);

    QNetworkRequest request(Web_Addresses::Version_Query(server.address, sw_code));
    request.setRawHeader("Accept",
                         "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8");
    request.setHeader(QNetworkRequest::UserAgentHeader,
                      QStringLiteral("%1/%2").arg(sw_code, Version_Check::Software_Version));
    // Cookies are neither sent nor stored, and the cache is bypassed, so each check asks the
    // server afresh.
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    // The transfer time-out catches a connection that stalls; the deadline also one
    // that trickles.
    request.setTransferTimeout(int(server.time_limit.count()));

    body_.clear();
    too_long_ = false;
    reply_ = network_->get(request);
    connect(reply_, &QNetworkReply::readyRead, this, &Version_Query::Read_Available);
    connect(reply_, &QNetworkReply::finished, this, &Version_Query::Reply_Finished);
    deadline_->start(server.time_limit);
}

void Version_Query::Abort()
{
    deadline_->stop();
    if (!reply_)
        return;
    // reply_ is cleared and the reply disconnected before abort(), which emits finished. With the
    // connection gone, Reply_Finished does not run, so an aborted query emits no Finished.
    QNetworkReply *reply = reply_;
    reply_ = nullptr;
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
}

void Version_Query::Read_Available()
{
    if (!reply_)
        return;
    // Asks for at most one byte past the cap, so an oversized body is seen without being held
    // whole. For example, with 65000 bytes already held, the read asks for 65536 + 1 - 65000 =
    // 537.
    body_ += reply_->read(Longest_Reply + 1 - body_.size());
    if (body_.size() > Longest_Reply) {
        too_long_ = true;
        reply_->abort();
    }
}

void Version_Query::Reply_Finished()
{
    deadline_->stop();
    // Taking and clearing reply_ first means a second finished signal, or the deadline, finds
    // nothing left to do.
    QNetworkReply *reply = reply_;
    reply_ = nullptr;
    if (!reply)
        return;
    reply->disconnect(this);
    reply->deleteLater();
    // A network error, or an abort by the deadline or by the cap, leaves newer false, so every
    // failure is reported as no newer version.
    bool newer = false;
    if (reply->error() == QNetworkReply::NoError && !too_long_) {
        // Reads what readyRead left unread; a body that now goes past the cap fails the size test.
        body_ += reply->read(Longest_Reply + 1 - body_.size());
        newer =
            body_.size() <= Longest_Reply && Version_Check::Offers_Newer(QString::fromUtf8(body_));
    }
    body_.clear();
    emit Finished(newer);
}
