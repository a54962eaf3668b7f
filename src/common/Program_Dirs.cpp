#include "Program_Dirs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

// The build names where an installation puts its shared files and its private
// libraries, as seen from the directory of the executables.
#ifndef SWT4410_INSTALLED_DATA_FROM_BIN
#define SWT4410_INSTALLED_DATA_FROM_BIN "../share/swt4410"
#endif
#ifndef SWT4410_INSTALLED_LIBRARY_FROM_BIN
#define SWT4410_INSTALLED_LIBRARY_FROM_BIN "../lib/swt4410"
#endif

namespace {

const QString Language = QStringLiteral("LANGUAGE");

QString Below(const QString &dir, const QString &relative)
{
    return QDir::cleanPath(QDir(dir).filePath(relative));
}

// Both name one existing directory, however they reach it (links, "..").
bool Same_Dir(const QString &a, const QString &b)
{
    const QFileInfo first(a);
    const QFileInfo second(b);
    return first.isDir() && second.isDir() && first == second;
}

// An installation leaves both its shared files and its private libraries beside bin.
// Shared files alone prove nothing: under a prefix of ~/.local, the installation's
// shared directory is the very directory the user's data directory names, which a
// copy in ~/.local/bin finds whether or not anything was installed there.
bool Is_Installed(const QString &program_dir)
{
    return QFileInfo(Program_Dirs::Installed_Data_Dir(program_dir)).isDir() &&
           QFileInfo(Program_Dirs::Installed_Library_Dir(program_dir)).isDir();
}

} // namespace

Program_Dirs Program_Dirs::Portable(const QString &program_dir)
{
    const QString dir = QDir::cleanPath(program_dir);
    return {Layout::Portable, dir, dir, QString(), dir};
}

Program_Dirs Program_Dirs::Decide(const QString &program_dir, const QString &user_data_dir)
{
    // An installed copy is not even tried: the probe would be a file in its directory.
    return Decide(program_dir, user_data_dir,
                  !Is_Installed(program_dir) && Is_Writable(program_dir));
}

Program_Dirs Program_Dirs::Decide(const QString &program_dir, const QString &user_data_dir,
                                  bool program_dir_writable)
{
    const QString program = QDir::cleanPath(program_dir);
    const QString user = QDir::cleanPath(user_data_dir);
    // An installed copy is never written, not even by a user who could (root running
    // the program from /usr/bin): whatever it wrote there the package manager would
    // neither remove nor expect.
    if (Is_Installed(program)) {
        const QString installed = Installed_Data_Dir(program);
        // Installed under ~/.local, the installation's shared directory is the user's
        // data directory and its LANGUAGE the user's own: there is no shipped
        // directory apart from the user's to lay beneath it.
        const QString shipped = Same_Dir(installed, user) ? QString() : Below(installed, Language);
        return {Layout::Per_User, program, user, shipped, Installed_Library_Dir(program)};
    }
    if (program_dir_writable)
        return Portable(program);
    return {Layout::Per_User, program, user, Below(program, Language), program};
}

Program_Dirs Program_Dirs::Of_This_Program()
{
    return Decide(QCoreApplication::applicationDirPath(), User_Data_Dir());
}

QString Program_Dirs::User_Data_Dir()
{
    // Not the executable's name: swt4410-cli and the updater must find the same place.
    QCoreApplication::setApplicationName(QStringLiteral("swt4410"));
    const QString location = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // A relative XDG_DATA_HOME would move the user's files with the working directory.
    // The freedesktop rules say to ignore such a value; not every Qt does.
    if (!location.isEmpty() && QDir::isAbsolutePath(location))
        return QDir::cleanPath(location);
    return QDir::homePath() + QStringLiteral("/.local/share/swt4410");
}

bool Program_Dirs::Is_Writable(const QString &dir)
{
    // Trying is the one answer that holds everywhere: permission bits, access control
    // lists, read-only mounts and the rules of other systems. The probe goes at once.
    if (!QFileInfo(dir).isDir())
        return false;
    QTemporaryFile probe(QDir(dir).filePath(QStringLiteral(".swt4410-probe-XXXXXX")));
    return probe.open();
}

QString Program_Dirs::Installed_Data_Dir(const QString &program_dir)
{
    return Below(program_dir, QStringLiteral(SWT4410_INSTALLED_DATA_FROM_BIN));
}

QString Program_Dirs::Installed_Library_Dir(const QString &program_dir)
{
    return Below(program_dir, QStringLiteral(SWT4410_INSTALLED_LIBRARY_FROM_BIN));
}

QString Program_Dirs::Discovery_Library() const
{
    return QDir(library_dir).filePath(QStringLiteral("OPC_UA_Search"));
}

QList<Program_Dirs::Entry> Program_Dirs::In_Use() const
{
    QList<Entry> entries{
        {QStringLiteral("Program"), program_dir},
        {QStringLiteral("Data"), data_dir},
        {QStringLiteral("Languages"), QDir(data_dir).filePath(Language)},
    };
    if (!shipped_language_dir.isEmpty())
        entries.append({QStringLiteral("Shipped languages"), shipped_language_dir});
    entries.append({QStringLiteral("Discovery library"), library_dir});
    return entries;
}

QString Program_Dirs::Text() const
{
    QString text = layout == Layout::Portable
                       ? QStringLiteral("directories in use (a portable copy: everything beside "
                                        "the program):\n")
                       : QStringLiteral("directories in use (the user's files in the user's "
                                        "data directory):\n");
    for (const Entry &entry : In_Use()) {
        text += QStringLiteral("  %1 %2\n")
                    .arg(entry.what + u':', -18)
                    .arg(QDir::toNativeSeparators(entry.path));
    }
    return text;
}
