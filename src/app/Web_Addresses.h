#pragma once

#include "common/Maker.h"

#include <QString>
#include <QUrl>
#include <QUrlQuery>

// Pages of the maker's web site.
namespace Web_Addresses {

inline QUrl Web_Site()
{
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(Maker::Web_Server);
    return url;
}

// The home page, telling the site which program sent the user there.
inline QUrl Home_Page(const QString &sw_code)
{
    QUrl url = Web_Site();
    url.setPath(QStringLiteral("/HOME/default.asp"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("frompg"), sw_code);
    url.setQuery(query);
    return url;
}

// The download page, opened at the converter this program configures.
inline QUrl Download_Page()
{
    QUrl url = Web_Site();
    url.setPath(QStringLiteral("/Home/download/download.asp"));
    url.setFragment(QStringLiteral("HDT4410"));
    return url;
}

// The version query on `server` (scheme, host and port); the server answers with the
// latest version of the program `sw_code`. The site's paths differ in letter case.
inline QUrl Version_Query(const QUrl &server, const QString &sw_code)
{
    QUrl url = server;
    url.setPath(QStringLiteral("/home/download/GetversionSW.asp"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("nomesw"), sw_code);
    url.setQuery(query);
    return url;
}

} // namespace Web_Addresses
