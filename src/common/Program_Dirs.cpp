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

} // namespace

Program_Dirs Program_Dirs::Portable(const QString &program_dir)
{
    const QString dir = QDir::cleanPath(program_dir);
    return {Layout::Portable, dir, dir, QString(), dir};
}

Program_Dirs Program_Dirs::Decide(const QString &program_dir, const QString &user_data_dir)
{
    // An installed copy is not even tried: the probe would be a file in its directory.
    const bool installed = QFileInfo(Installed_Data_Dir(program_dir)).isDir();
    return Decide(program_dir, user_data_dir, !installed && Is_Writable(program_dir));
}

Program_Dirs Program_Dirs::Decide(const QString &program_dir, const QString &user_data_dir,
                                  bool program_dir_writable)
{
    const QString program = QDir::cleanPath(program_dir);
    const QString user = QDir::cleanPath(user_data_dir);
    // An installed copy is never written, not even by a user who could (root running
    // the program from /usr/bin): whatever it wrote there the package manager would
    // neither remove nor expect.
    const QString installed = Installed_Data_Dir(program);
    if (QFileInfo(installed).isDir()) {
        return {Layout::Per_User, program, user, Below(installed, Language),
                Installed_Library_Dir(program)};
    }
    if (program_dir_writable)
        return Portable(program);
    return {Layout::Per_User, program, user, Below(program, Language), program};
}

Program_Dirs Program_Dirs::Of_This_Program()
{
    // Not the executable's name: swt4410-cli and the updater must find the same place.
    QCoreApplication::setApplicationName(QStringLiteral("swt4410"));
    return Decide(QCoreApplication::applicationDirPath(),
                  QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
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
