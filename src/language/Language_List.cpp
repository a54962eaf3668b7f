#include "Language_List.h"

#include "Language_File.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace Language_List {

namespace {

// The counterpart of the read-only attribute: the file's own bits let nobody write it,
// whoever runs the program.
bool Is_Read_Only(const QFileInfo &info)
{
    constexpr QFile::Permissions Any_Write =
        QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    return !(info.permissions() & Any_Write);
}

} // namespace

QStringList Files(const QString &language_dir)
{
    return Files(QStringList{language_dir});
}

QStringList Files(const QStringList &language_dirs)
{
    QStringList files;
    QSet<QString> decided;
    for (qsizetype index = 0; index < language_dirs.size(); ++index) {
        const QString &language_dir = language_dirs.at(index);
        // Only the user's own directory may hide a file by taking its write bits away;
        // beneath it lie shipped files, which an installation may well leave read-only
        // and which the loader reads all the same.
        const bool users_own = index == 0;
        // Hidden files count, as they do where the language files come from.
        const QFileInfoList entries =
            QDir(language_dir)
                .entryInfoList({QStringLiteral("*.lng")}, QDir::Files | QDir::Hidden | QDir::System,
                               QDir::NoSort);
        for (const QFileInfo &entry : entries) {
            if (decided.contains(entry.fileName()))
                continue;
            decided.insert(entry.fileName());
            // "Name.LNG" is listed where the loader finds it as "Name.lng" too.
            const bool loadable =
                QFileInfo(Language_File::File_Path(language_dir, Name_Of(entry.fileName())))
                    .isFile();
            if (entry.isFile() && !(users_own && Is_Read_Only(entry)) && loadable)
                files.append(entry.fileName());
        }
    }
    std::sort(files.begin(), files.end(), [](const QString &a, const QString &b) {
        const int order = a.compare(b, Qt::CaseInsensitive);
        return order != 0 ? order < 0 : a < b;
    });
    return files;
}

QString Name_Of(const QString &file_name)
{
    return file_name.chopped(std::min<qsizetype>(4, file_name.size()));
}

int Page_Count(int files)
{
    return std::max(1, (files + Per_Page - 1) / Per_Page);
}

int Shown_On_Page(int files, int page)
{
    return std::clamp(files - (page - 1) * Per_Page, 0, Per_Page);
}

int Entry(int page, int slot)
{
    return (page - 1) * Per_Page + slot - 1;
}

} // namespace Language_List
