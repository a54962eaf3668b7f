#include "Atomic_File.h"

#include <QFile>
#include <QSaveFile>
#include <QTemporaryFile>
#include <QXmlStreamWriter>

#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>
#include <vector>

namespace {

// A disk that fills up part way through a write makes the system write less than
// asked without a reason, and Qt then reports "Unknown error". Tried again, the rest
// fails with the system's reason.
bool Write_All(QFileDevice &file, const QByteArray &contents)
{
    qint64 done = 0;
    while (done < contents.size()) {
        const qint64 written = file.write(contents.constData() + done, contents.size() - done);
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

// The system's reason, or what we know when it gave none.
QString Reason(const QFileDevice &file)
{
    if (file.error() == QFileDevice::NoError || file.errorString().isEmpty())
        return QStringLiteral("the file could not be written in full");
    return file.errorString();
}

} // namespace

bool Save_File_Atomically(const QString &path, const QByteArray &contents, QString *error)
{
    QSaveFile file(path);
    // Buffered, a write the disk refuses shows only at commit, which then keeps a
    // file cut short and reports success.
    const bool saved = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) &&
                       Write_All(file, contents) && file.commit();
    if (!saved && error)
        *error = Reason(file);
    return saved;
}

void Write_Text_Element(QXmlStreamWriter &xml, const QString &name, const QString &text)
{
    xml.writeStartElement(name);
    const QStringList pieces = text.split(u'\r');
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (i > 0)
            xml.writeEntityReference(QStringLiteral("#13"));
        xml.writeCharacters(pieces.at(i));
    }
    xml.writeEndElement();
}

bool Save_Xml_Atomically(const QString &path, const QByteArray &contents,
                         const QXmlStreamWriter &xml, QString *error)
{
    if (xml.hasError()) {
        if (error)
            *error = QStringLiteral("a text holds a control character, which an XML file cannot "
                                    "carry");
        return false;
    }
    return Save_File_Atomically(path, contents, error);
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
    // The files are not forced to the disk: what they hold can be made again at any time,
    // and waiting for the disk would cost more than making them.
    std::vector<std::unique_ptr<QTemporaryFile>> written;
    for (const File_Contents &file : files) {
        auto temporary = std::make_unique<QTemporaryFile>(file.path + QStringLiteral(".XXXXXX"));
        if (!temporary->open())
            return fail(file.path, temporary->errorString());
        temporary->close();
        QFile output(temporary->fileName());
        if (!output.open(QIODevice::WriteOnly | QIODevice::Unbuffered) ||
            !Write_All(output, file.contents))
            return fail(file.path, Reason(output));
        output.close();
        // A temporary file is private to its owner; the file it becomes is not.
        const QFileDevice::Permissions permissions =
            QFile::exists(file.path)
                ? QFile::permissions(file.path)
                : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                      QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther;
        temporary->setPermissions(permissions);
        written.push_back(std::move(temporary));
    }
    std::vector<Old_File> old;
    for (const File_Contents &file : files)
        old.push_back(Old_Contents(file.path));
    for (size_t i = 0; i < written.size(); ++i) {
        const QString &path = files.at(qsizetype(i)).path;
        std::error_code failure;
        std::filesystem::rename(std::filesystem::path(written[i]->fileName().toStdU16String()),
                                std::filesystem::path(path.toStdU16String()), failure);
        if (failure) {
            for (size_t j = 0; j < i; ++j)
                Put_Back(files.at(qsizetype(j)).path, old[j]);
            return fail(path, QString::fromLocal8Bit(failure.message()));
        }
        written[i]->setAutoRemove(false);
    }
    return true;
}
