/*
 * Writes rows of fields as separator-delimited text and reads such text back into rows. Write
 * quotes only the fields that need it, ends every line, the last included, with CR LF and puts a
 * UTF-8 byte-order mark in front. Read decodes the bytes, picks the separator from the first line,
 * then walks the text once, tracking quoting and the text line each row starts on.
 */
#include "Csv.h"

#include "language/Ansi_Code_Page.h"

#include <QStringDecoder>

namespace Csv {

namespace {

// A field with a quote is wrapped and its quotes doubled, so He said "hi" becomes "He said
// ""hi""".
QString Quoted_If_Needed(const QString &field, QChar separator)
{
    const bool needs_quotes = field.contains(separator) || field.contains(u'"') ||
                              field.contains(u'\n') || field.contains(u'\r');
    if (!needs_quotes)
        return field;
    QString quoted = field;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QString Decode(const QByteArray &bytes)
{
    // Without the three mark bytes the whole input must decode as UTF-8 with no error, or the code
    // page decodes it instead.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    return utf8.hasError() ? Ansi_Code_Page::Decode(bytes) : text;
}

QChar Separator_Of(const QString &text)
{
    int semicolons = 0;
    int commas = 0;
    bool quoted = false;
    // Separators and line ends inside quotes are not counted, and the scan stops at the first line
    // end outside quotes.
    for (QChar c : text) {
        if (c == u'"')
            quoted = !quoted;
        else if (!quoted && (c == u'\n' || c == u'\r'))
            break;
        else if (!quoted && c == u';')
            ++semicolons;
        else if (!quoted && c == u',')
            ++commas;
    }
    // Ties, including a first line with neither, give ';': a,b;c holds one of each.
    return commas > semicolons ? QChar(u',') : QChar(u';');
}

} // namespace

QByteArray Write(const QList<QStringList> &lines, QChar separator)
{
    QString text;
    for (const QStringList &line : lines) {
        QStringList fields;
        fields.reserve(line.size());
        for (const QString &field : line)
            fields.append(Quoted_If_Needed(field, separator));
        text += fields.join(separator) + QStringLiteral("\r\n");
    }
    return "\xEF\xBB\xBF" + text.toUtf8();
}

Read_Result Read(const QByteArray &bytes)
{
    Read_Result result;
    const QString text = Decode(bytes);
    result.separator = Separator_Of(text);
    QStringList line;
    QString field;
    bool quoted = false;
    bool line_has_content = false;
    int text_line = 1;  // the line of the text at the current character
    int line_start = 1; // the line of the text the current line began on
    int quote_start = 0;
    auto end_line = [&] {
        // A separator or quote marks the line as used, so blank lines are dropped while a line of
        // only "" still gives one empty field.
        if (line_has_content || !field.isEmpty()) {
            line.append(field);
            result.lines.append(line);
            result.line_numbers.append(line_start);
        }
        line.clear();
        field.clear();
        line_has_content = false;
    };
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        // A CR followed by LF ends one line only; outside quotes the LF is then skipped.
        const bool crlf = c == u'\r' && i + 1 < size && text.at(i + 1) == u'\n';
        if (quoted) {
            if (c != u'"') {
                field += c;
                // CR LF is one line end: its LF counts it.
                if (c == u'\n' || (c == u'\r' && !crlf))
                    ++text_line;
            } else if (i + 1 < size && text.at(i + 1) == u'"') {
                field += u'"';
                ++i;
            } else {
                quoted = false;
            }
            continue;
        }
        // A quote opens quoted mode anywhere in a field, so a"b"c reads as abc.
        if (c == u'"') {
            quoted = true;
            quote_start = text_line;
            line_has_content = true;
        } else if (c == result.separator) {
            line.append(field);
            field.clear();
            line_has_content = true;
        } else if (c == u'\r' || c == u'\n') {
            if (crlf)
                ++i;
            end_line();
            line_start = ++text_line;
        } else {
            field += c;
        }
    }
    // After an unclosed quote the rest of the text went into one field, which still becomes part
    // of the last row.
    if (quoted)
        result.unclosed_quote_line = quote_start;
    end_line();
    return result;
}

} // namespace Csv
