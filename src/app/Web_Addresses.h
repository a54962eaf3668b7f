#pragma once

#include "common/Maker.h"

#include <QString>
#include <QUrl>
#include <QUrlQuery>

// Pages of the maker's web site.
namespace Web_Addresses {

// The home page, telling the site which program sent the user there.
inline QUrl Home_Page(const QString &sw_code)
{
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(Maker::Web_Server);
    url.setPath(QStringLiteral("/HOME/default.asp"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("frompg"), sw_code);
    url.setQuery(query);
    return url;
}

} // namespace Web_Addresses
