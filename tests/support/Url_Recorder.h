#pragma once

#include <QDesktopServices>
#include <QList>
#include <QObject>
#include <QUrl>

// Takes the place of the user's browser for web addresses while it lives, and keeps
// what it was asked to open.
class Url_Recorder : public QObject
{
    Q_OBJECT
public:
    Url_Recorder()
    {
        for (const char *scheme : {"http", "https"})
            QDesktopServices::setUrlHandler(QLatin1String(scheme), this, "Open");
    }
    ~Url_Recorder() override
    {
        for (const char *scheme : {"http", "https"})
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    }

    QList<QUrl> opened;

public slots:
    void Open(const QUrl &url) { opened.append(url); }
};
