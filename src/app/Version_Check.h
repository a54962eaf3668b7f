#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <chrono>

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

// Asking the maker's server whether a newer version of this program exists.
namespace Version_Check {

// The version of this program, as the server writes versions.
inline const QString Software_Version = QStringLiteral("1.001");

// The number of a version text "d.ddd", after a word and a blank ("VER. 1.002") or
// alone ("1.005"): its four digits read as one integer. -1 when they are no digits.
int Conv_Version(const QString &text);

// Whether the server's reply offers a version newer than `local_version`.
bool Offers_Newer(const QString &reply, const QString &local_version = Software_Version);

// Where the version query goes and how long it may take.
struct Server
{
    QUrl address; // scheme, host and port
    std::chrono::milliseconds time_limit{10000};
};

// The maker's server, as the build names it.
Server Maker_Server();

} // namespace Version_Check

// One version query at a time, answered by Finished() without blocking the caller.
// A query that fails in any way, or takes longer than the time limit, finds no newer
// version.
class Version_Query : public QObject
{
    Q_OBJECT
public:
    explicit Version_Query(QObject *parent = nullptr);
    ~Version_Query() override;

    // Asks `server` about `sw_code`; a query still running is dropped first.
    void Start(const Version_Check::Server &server, const QString &sw_code);
    // Drops the running query; it reports nothing.
    void Abort();
    bool Running() const { return reply_ != nullptr; }

signals:
    void Finished(bool newer);

private:
    void Reply_Finished();
    void Read_Available();

    QNetworkAccessManager *network_ = nullptr;
    QNetworkReply *reply_ = nullptr;
    QTimer *deadline_;
    QByteArray body_;
    bool too_long_ = false;
};
