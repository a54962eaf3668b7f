/*
 * Loads translated texts into a Text_Table. A file's bytes are decoded (by byte-order mark, else
 * strict UTF-8, else Windows-1252), split into lines, and each well-formed "STRn = text" line
 * replaces entry n. Load_Language always rebuilds the English table first and then lays at most
 * one file over it, so entries the file lacks keep their English text. Find picks the file from
 * the first directory in the given order that holds it readably.
 */
#include "Language_File.h"

#include "Ansi_Code_Page.h"
#include "Text_Table.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace Language_File {

namespace {

// The pilcrow marks where a text begins and ends, so that blanks inside the marks survive the
// trimming.
const QChar Pilcrow(0x00B6);
// Everything from this mark to the end of the line is a comment.
const QString Comment_Start = QStringLiteral("/#/");

// The stateless decoder flags any invalid sequence. The whole file is then decoded again as
// Windows-1252, so no file is ever half one encoding and half the other.
QString Decode_Without_Bom(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return Ansi_Code_Page::Decode(bytes);
}

// The white space around a line's parts: blanks and tabs (vertical tabs and form
// feeds too). Not all Qt calls space: a no-break space (0xA0) or U+0085 is text.
bool Is_Blank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\v' || c == u'\f';
}

QString Trim_Blanks(QStringView text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && Is_Blank(text.at(start)))
        ++start;
    while (end > start && Is_Blank(text.at(end - 1)))
        --end;
    return text.mid(start, end - start).toString();
}

// CR, LF and CR LF each end one line, so "a\r\nb\rc\n" gives "a", "b", "c". A final line break
// adds no empty last line, while empty lines in between are kept.
QStringList Split_Lines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(start, i - start));
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.append(text.mid(start));
    return lines;
}

// A directory or a file we may not read named like a language file is none.
bool Is_Readable_File(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isReadable();
}

} // namespace

QString Decode(const QByteArray &bytes)
{
    // The mark is dropped before decoding; left in, a U+FEFF would precede the first line and fail
    // its "STR" prefix test.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE"))
        return QStringDecoder(QStringConverter::Utf16LE).decode(bytes.mid(2));
    if (bytes.startsWith("\xFE\xFF"))
        return QStringDecoder(QStringConverter::Utf16BE).decode(bytes.mid(2));
    return Decode_Without_Bom(bytes);
}

void Apply_Line(const QString &line, Text_Table &table)
{
    const QString trimmed = Trim_Blanks(line);
    // The prefix test is case-sensitive: "str5 = x" changes nothing.
    if (!trimmed.startsWith(QLatin1String("STR")))
        return;
    const qsizetype equals = trimmed.indexOf(u'=');
    if (equals < 0)
        return;
    bool is_number = false;
    // The number is whatever lies between "STR" and "=", blanks allowed, so "STR 12 = Hi" gives
    // 12. Numbers that are negative, or at or above the capacity, are ignored.
    const int number = Trim_Blanks(QStringView(trimmed).mid(3, equals - 3)).toInt(&is_number, 10);
    if (!is_number || number < 0 || number >= table.Capacity())
        return;
    QString text = Trim_Blanks(QStringView(trimmed).mid(equals + 1));
    // A line with nothing after "=" leaves the existing text, English or not, in place.
    if (text.isEmpty())
        return;
    const qsizetype comment = text.indexOf(Comment_Start);
    if (comment >= 0)
        text = Trim_Blanks(QStringView(text).left(comment));
    // With the pilcrows, "STR7 = ¶  Hi ¶ x" becomes "  Hi ": the leading mark is dropped, and
    // everything from the next mark on is cut off.
    if (text.startsWith(Pilcrow))
        text.remove(0, 1);
    const qsizetype end_mark = text.indexOf(Pilcrow);
    if (end_mark >= 0)
        text.truncate(end_mark);
    table.Replace(number, text);
}

void Read(const QString &path, Text_Table &table)
{
    QFile file(path);
    // Translations are a few hundred kilobytes; a file far beyond that is no
    // translation, and reading it whole could take all memory.
    if (!file.open(QIODevice::ReadOnly) || file.size() > Max_File_Bytes)
        return;
    for (const QString &line : Split_Lines(Decode(file.readAll())))
        Apply_Line(line, table);
}

QString File_Path(const QString &language_dir, const QString &language)
{
    return QDir(language_dir).filePath(language + QStringLiteral(".lng"));
}

QString Find(const QStringList &language_dirs, const QString &file_name)
{
    for (const QString &dir : language_dirs) {
        const QString path = QDir(dir).filePath(file_name);
        if (Is_Readable_File(path))
            return path;
    }
    return {};
}

void Load_Language(const QString &language_dir, QString &language, Text_Table &table)
{
    Load_Language(QStringList{language_dir}, language, table);
}

void Load_Language(const QStringList &language_dirs, QString &language, Text_Table &table)
{
    // The table is rebuilt first, so no text of a language loaded earlier survives into this one.
    table.Build_English();
    const QString chosen = Find(language_dirs, language + QStringLiteral(".lng"));
    if (!chosen.isEmpty()) {
        Read(chosen, table);
        return;
    }
    // `language` is a reference, so the caller learns that English was used instead. An
    // English.lng, if found, may still override the built-in English texts.
    language = QStringLiteral("English");
    const QString english = Find(language_dirs, language + QStringLiteral(".lng"));
    if (!english.isEmpty())
        Read(english, table);
}

} // namespace Language_File
