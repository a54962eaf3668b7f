/*
 * Test helpers that write and read whole files, for tests that build their input files or inspect
 * what the code wrote.
 */
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

inline void Write_File(const QString &path, const QByteArray &contents)
{
    /* Creates any missing parent directories first; the file is opened write-only, which truncates
       it. */
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write test file " + path.toStdString());
    file.write(contents);
}

inline QByteArray Read_File(const QString &path)
{
    QFile file(path);
    /* A file that cannot be opened gives an empty result, the same as an empty file. */
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}
