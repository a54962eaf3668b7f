#pragma once

#include "Grid_Declaration.h"

// The rows of one table to and from CSV lines: a header line of the column headers,
// then one line per row with one field per data column, hidden columns included.
namespace Table_Csv {

QList<QStringList> Export(const QStringList &headers, const Row_Table &rows);

struct Imported
{
    Row_Table rows;
    QStringList refused; // one reason per line that was not taken, naming the line
};

// The lines as rows of the table, at most `max_rows`. The first line is left out
// when it is the header line. A line is refused when a cell cannot hold its field
// (a check box holds Y or N, a fixed list one of its items) or it has more fields
// than the table has columns; nothing else is checked.
Imported Import(const Grid_Declaration &table, const QStringList &headers,
                const QList<QStringList> &lines, int max_rows);

} // namespace Table_Csv
