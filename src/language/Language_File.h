#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class Text_Table;

namespace Language_File {

// A byte-order mark picks UTF-8 or UTF-16; without one, valid UTF-8 is taken as
// UTF-8 (files written on Linux) and anything else as Windows-1252, the code page
// of the desktops the language files are written on.
QString Decode(const QByteArray &bytes);

// One "STRn = text" line; lines that do not follow the format change nothing.
void Apply_Line(const QString &line, Text_Table &table);

inline constexpr qint64 Max_File_Bytes = qint64(64) * 1024 * 1024;

// Applies every text line of the file; an unreadable file, or one larger than
// Max_File_Bytes, changes nothing.
void Read(const QString &path, Text_Table &table);

// Rebuilds the table in English and lays the file of `language` over it. A
// language without a file falls back to "English" (and English.lng, if any).
void Load_Language(const QString &language_dir, QString &language, Text_Table &table);
// The same over language directories laid one over the other, the first on top.
void Load_Language(const QStringList &language_dirs, QString &language, Text_Table &table);

QString File_Path(const QString &language_dir, const QString &language);

// The file `file_name` of the first of `language_dirs` that holds it as a readable
// file; empty when none does.
QString Find(const QStringList &language_dirs, const QString &file_name);

} // namespace Language_File
