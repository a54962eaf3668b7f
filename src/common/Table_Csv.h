#pragma once

#include "Grid_Declaration.h"

class Text_Table;

// The rows of one table to and from CSV lines: a header line of the column headers,
// then one line per row with one field per data column, hidden columns included.
namespace Table_Csv {

QList<QStringList> Export(const QStringList &headers, const Row_Table &rows);

// A line of the file that was not taken.
struct Refusal
{
    enum class Reason
    {
        Table_Full,
        Too_Many_Fields,
        Cannot_Hold, // the cell of `column` cannot hold `field`
    };
    Reason reason;
    int line = 0;   // of the file, from 1
    int column = 0; // of the file, from 1
    QString field = {};
    bool operator==(const Refusal &) const = default;
};

struct Imported
{
    Row_Table rows;
    QList<Refusal> refused;
};

// The lines as rows of the table, at most `max_rows`; `line_numbers` are the file's
// line numbers of `lines`. The first line is left out when it is the header line. A
// line is refused when a cell cannot hold its field (a check box holds Y or N, also
// written yes or no in any letter case; a fixed list one of its items) or it has more
// fields than the table has columns; nothing else is checked.
Imported Import(const Grid_Declaration &table, const QStringList &headers,
                const QList<QStringList> &lines, const QList<int> &line_numbers, int max_rows);

// The refusal in words, naming its line.
QString Refusal_Text(const Refusal &refusal, const Text_Table &texts);

} // namespace Table_Csv
