#pragma once

#include "support/Files.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>

#ifdef __linux__
#include <cstring>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

// While it lives, this thread cannot bypass file permissions (root otherwise can),
// so a file made unreadable really is unreadable to the code under test.
class Without_Permission_Override
{
public:
    Without_Permission_Override()
    {
#ifdef __linux__
        if (syscall(SYS_capget, &header, saved) != 0)
            return;
        __user_cap_data_struct reduced[2];
        std::memcpy(reduced, saved, sizeof saved);
        for (int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
            reduced[capability / 32].effective &= ~(1u << (capability % 32));
        dropped = syscall(SYS_capset, &header, reduced) == 0;
#endif
    }
    ~Without_Permission_Override()
    {
#ifdef __linux__
        if (dropped)
            syscall(SYS_capset, &header, saved);
#endif
    }
    Without_Permission_Override(const Without_Permission_Override &) = delete;
    Without_Permission_Override &operator=(const Without_Permission_Override &) = delete;

private:
#ifdef __linux__
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved[2]{};
    bool dropped = false;
#endif
};

// Elements nested `depth` deep under a root of that name.
inline QByteArray Deeply_Nested(const QByteArray &root, int depth)
{
    return "<" + root + ">" + QByteArray("<a>").repeated(depth) +
           QByteArray("</a>").repeated(depth) + "</" + root + ">";
}

// Entities that expand a billion times, under a root of that name.
inline QByteArray Entity_Bomb(const QByteArray &root)
{
    QByteArray dtd = "<!DOCTYPE " + root + " [<!ENTITY e0 \"lol\">";
    for (int i = 1; i <= 9; ++i) {
        dtd += "<!ENTITY e" + QByteArray::number(i) + " \"" +
               ("&e" + QByteArray::number(i - 1) + ";").repeated(10) + "\">";
    }
    return dtd + "]><" + root + ">&e9;</" + root + ">";
}

// Project files a user could hand the program by mistake or by malice, each of which
// must give one clear message and no hang. Each case makes `path` into its file.
struct Hostile_File
{
    const char *name;
    void (*make)(const QString &path, const QByteArray &root);
    const char *reason; // part of the message that must name the problem
};

inline const QList<Hostile_File> &Hostile_Files()
{
    static const QList<Hostile_File> files{
        {"deep nesting",
         [](const QString &path, const QByteArray &root) {
             Write_File(path, Deeply_Nested(root, 200000));
         },
         "nested deeper than 32 levels"},
        {"entity bomb",
         [](const QString &path, const QByteArray &root) { Write_File(path, Entity_Bomb(root)); },
         "declares entities"},
        {"external entity",
         [](const QString &path, const QByteArray &root) {
             Write_File(path, "<!DOCTYPE " + root +
                                  " [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><" + root +
                                  ">&x;</" + root + ">");
         },
         "declares entities"},
        {"directory", [](const QString &path, const QByteArray &) { QDir().mkpath(path); },
         "directory"},
        {"invalid UTF-8",
         [](const QString &path, const QByteArray &root) {
             Write_File(path, "<" + root + " a=\"caf\xE9\xFF\"/>");
         },
         "not valid UTF-8"},
        {"encoding it cannot be",
         [](const QString &path, const QByteArray &root) {
             Write_File(path, "<?xml version=\"1.0\" encoding=\"UTF-16\"?><" + root + "/>");
         },
         "UTF-16"},
        {"unknown encoding",
         [](const QString &path, const QByteArray &root) {
             Write_File(path, "<?xml version=\"1.0\" encoding=\"x-no-such\"?><" + root + "/>");
         },
         "not supported"},
        {"no read permission",
         [](const QString &path, const QByteArray &root) {
             Write_File(path, "<" + root + "/>");
             QFile::setPermissions(path, QFileDevice::WriteOwner);
         },
         "ermission"},
    };
    return files;
}
