#pragma once

// The readers take paths, so each input is written into a scratch directory that
// lives as long as the fuzzing process.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace Fuzz_Files {

inline const QTemporaryDir &Scratch()
{
    static const QTemporaryDir dir;
    return dir;
}

inline QString Path(const QString &name)
{
    return Scratch().filePath(name);
}

inline QByteArray Bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

// `path` holds exactly `contents` afterwards.
inline void Write(const QString &path, const QByteArray &contents)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(contents);
}

} // namespace Fuzz_Files
