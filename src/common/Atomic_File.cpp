#include "Atomic_File.h"

#include <QFile>
#include <QSaveFile>

#include <memory>
#include <optional>
#include <vector>

bool Save_File_Atomically(const QString &path, const QByteArray &contents, QString *error)
{
    QSaveFile file(path);
    const bool saved =
        file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size() && file.commit();
    if (!saved && error)
        *error = file.errorString();
    return saved;
}

namespace {

// What a file held before it was replaced, so that it can be put back.
struct Old_File
{
    bool existed = false;
    std::optional<QByteArray> contents; // none when it could not be read
};

Old_File Old_Contents(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        return {true, std::nullopt};
    return {true, file.readAll()};
}

void Put_Back(const QString &path, const Old_File &old)
{
    if (!old.existed)
        QFile::remove(path);
    else if (old.contents)
        Save_File_Atomically(path, *old.contents);
}

} // namespace

bool Save_Files_Together(const QList<File_Contents> &files, QString *failed_path, QString *error)
{
    auto fail = [&](const QString &path, const QString &reason) {
        if (failed_path)
            *failed_path = path;
        if (error)
            *error = reason;
        return false;
    };
    // Writing is where a full disk or a missing directory shows; nothing is replaced yet.
    std::vector<std::unique_ptr<QSaveFile>> written;
    for (const File_Contents &file : files) {
        auto save = std::make_unique<QSaveFile>(file.path);
        if (!save->open(QIODevice::WriteOnly) ||
            save->write(file.contents) != file.contents.size() || !save->flush())
            return fail(file.path, save->errorString());
        written.push_back(std::move(save));
    }
    std::vector<Old_File> old;
    for (const File_Contents &file : files)
        old.push_back(Old_Contents(file.path));
    for (size_t i = 0; i < written.size(); ++i) {
        if (!written[i]->commit()) {
            const QString reason = written[i]->errorString();
            for (size_t j = 0; j < i; ++j)
                Put_Back(files.at(qsizetype(j)).path, old[j]);
            return fail(files.at(qsizetype(i)).path, reason);
        }
    }
    return true;
}
