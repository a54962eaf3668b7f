/*
 * Reads a project file into an element tree and records why reading stopped. Read_File checks that
 * the path names a regular file within the byte limit and reads it into one buffer, then
 * Read_Bytes checks the limit again and hands the bytes to the parser through Parse. Fail stores
 * the reason with a line and column; a line of zero means the reason has no position, and Error
 * formats it on that basis. Leaf_Text walks from the root by element names and answers only for
 * elements the parser marked complete.
 */
#include "Xml_Document.h"

#include "Xml_Parser.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Gives the limit in whole mebibytes when it divides evenly, else in bytes: the default 64 * 1024
// * 1024 gives "64 MiB", while 1000000 gives "1000000 bytes".
QString Too_Large(const Xml_Limits &limits)
{
    const qint64 mebibyte = 1024 * 1024;
    const QString size = limits.max_bytes % mebibyte == 0
                             ? QStringLiteral("%1 MiB").arg(limits.max_bytes / mebibyte)
                             : QStringLiteral("%1 bytes").arg(limits.max_bytes);
    return QStringLiteral("the file is larger than %1").arg(size);
}

} // namespace

Xml_Document Xml_Document::Read_File(const QString &path, const Xml_Limits &limits)
{
    Xml_Document document;
    const QFileInfo info(path);
    if (!info.exists()) {
        document.Fail(QStringLiteral("the file does not exist"));
        return document;
    }
    // A directory or a device is no project file, and opening a FIFO would block.
    if (!info.isFile()) {
        document.Fail(info.isDir() ? QStringLiteral("it is a directory, not a file")
                                   : QStringLiteral("it is not a regular file"));
        return document;
    }
    // This is the size when the file was looked at; the read loop below enforces the limit again
    // in case the file grows meanwhile.
    if (info.size() > limits.max_bytes) {
        document.Fail(Too_Large(limits));
        return document;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        document.Fail(file.errorString());
        return document;
    }
    // Read straight into one buffer of the size the file had; it may grow while it is
    // read, so never take more than one byte past the limit.
    QByteArray bytes;
    qint64 filled = 0;
    // One byte beyond the expected size lets the loop tell the end of the file from a full buffer:
    // for a 100-byte file room is 101, and filling all 101 means the file grew.
    qint64 room = qMin(info.size() + 1, limits.max_bytes + 1);
    bytes.resize(room);
    for (;;) {
        const qint64 read = file.read(bytes.data() + filled, room - filled);
        if (read <= 0)
            break;
        filled += read;
        if (filled == room) {
            // A room above the limit means max_bytes + 1 bytes are in hand, enough for Read_Bytes
            // to refuse the file.
            if (room > limits.max_bytes)
                break;
            // The buffer grows by its own size, at least 64 KiB, capped at the limit plus one:
            // room 101 becomes 101 + 65536 = 65637.
            room = qMin(room + qMax<qint64>(room, 64 * 1024), limits.max_bytes + 1);
            bytes.resize(room);
        }
    }
    // Drops the unused tail so the array holds exactly the bytes read.
    bytes.truncate(filled);
    if (file.error() != QFileDevice::NoError) {
        document.Fail(file.errorString());
        return document;
    }
    return Read_Bytes(bytes, limits);
}

Xml_Document Xml_Document::Read_Bytes(const QByteArray &bytes, const Xml_Limits &limits)
{
    Xml_Document document;
    // Checked here too because callers may pass bytes directly, and Read_File passes max_bytes + 1
    // bytes when the file grew past the limit.
    if (bytes.size() > limits.max_bytes)
        document.Fail(Too_Large(limits));
    else
        document.Parse(bytes, limits);
    return document;
}

std::optional<QString> Xml_Document::Leaf_Text(std::initializer_list<QStringView> path) const
{
    const Xml_Element *leaf = root ? root->Find(path) : nullptr;
    // An incomplete element gives no text, because its text may be cut short.
    if (!leaf || !leaf->complete)
        return std::nullopt;
    return leaf->text;
}

QString Xml_Document::Error() const
{
    if (error_line <= 0)
        return error_reason;
    return QStringLiteral("line %1, column %2: %3")
        .arg(error_line)
        .arg(error_column)
        .arg(error_reason);
}

void Xml_Document::Fail(const QString &reason, qint64 line, qint64 column)
{
    error_reason = reason;
    error_line = line;
    error_column = column;
}

void Xml_Document::Parse(const QByteArray &bytes, const Xml_Limits &limits)
{
    Xml_Parser::Outcome outcome = Xml_Parser::Parse(bytes, limits);
    root = std::move(outcome.root);
    // The root is kept even when the outcome carries an error, so the partial tree from before the
    // fault stays readable; a refusal has already emptied it.
    if (!outcome.error.isEmpty())
        Fail(outcome.error, outcome.line, outcome.column);
}
