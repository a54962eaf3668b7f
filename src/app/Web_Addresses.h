#pragma once

#include <QString>
#include <QUrl>
#include <QUrlQuery>

// The maker's web site. The server is a placeholder until the real one is known.
namespace Web_Addresses {

inline const QString Maker_Server = QStringLiteral("www.example.com");

// The home page, telling the site which program sent the user there.
inline QUrl Home_Page(const QString &sw_code)
{
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(Maker_Server);
    url.setPath(QStringLiteral("/HOME/default.asp"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("frompg"), sw_code);
    url.setQuery(query);
    return url;
}

} // namespace Web_Addresses
