#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

// Comma- or semicolon-separated text as spreadsheet programs write and read it:
// fields in double quotes when they hold the separator, a quote or a line end, a
// quote inside such a field doubled, lines ended by CR LF or LF.
namespace Csv {

// UTF-8 with a byte-order mark, so that spreadsheet programs take it as UTF-8.
QByteArray Write(const QList<QStringList> &lines, QChar separator = u';');

struct Read_Result
{
    QList<QStringList> lines;
    // For each of `lines`, the line of the text it starts on, from 1: a quoted field
    // may hold line ends, and blank lines are left out.
    QList<int> line_numbers;
    QChar separator;
    // The line where a quoted field starts that is never closed; 0 when the text was read.
    int unclosed_quote_line = 0;
};

// The separator is the one of ';' and ',' that the first line holds more of outside
// quotes. A byte-order mark is skipped; without one the bytes are UTF-8, or
// Windows-1252 when they are no valid UTF-8.
Read_Result Read(const QByteArray &bytes);

} // namespace Csv
