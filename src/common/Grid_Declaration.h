#pragma once

#include "Grid_Column.h"

#include <QList>

#include <functional>

class Xml_Element;

// One table of a table editor: its columns (column 0 is the fixed row-number or
// index column), its number of data rows, and its place in a row-element file.
struct Grid_Declaration
{
    QString object_name; // the table control's name, e.g. "ACG_SNMP_Read"
    int page_text = -1;  // caption of the page holding the table; -1: page_caption
    QString page_caption{};
    int data_rows = 0;
    Grid_Column index_column;
    QList<Grid_Column> columns; // data columns 1, 2, ...
    QString list_element;       // element holding the rows in the file; empty: the root
    int key_column = 1;         // rows in use end before the first row where this is blank
    bool read_only = false;     // no cell is edited or ticked in place
    // False where only an empty key ends the rows in use: a key of blanks is then a
    // row like any other, which the editor's checks refuse.
    bool key_ends_when_blank = true;
    // The name the file's writer gives each row element; readers take any name.
    QString row_element = QStringLiteral("row");
    // What a row read from a file gets beyond its attributes and their missing values,
    // for defaults that depend on other attributes of the row; may be empty.
    std::function<void(const Xml_Element &row, QStringList &texts)> complete_row{};

    int Column_Count() const { return int(columns.size()) + 1; }
    // A data row as a file row without attributes gives it: each column's missing value.
    QStringList Missing_Row() const
    {
        QStringList row;
        for (const Grid_Column &column : columns)
            row.append(column.missing_value);
        return row;
    }
    const Grid_Column &Column(int column) const
    {
        return column == 0 ? index_column : columns.at(column - 1);
    }
};

// A table's rows as texts, data columns only: row i, column c is cell (i + 1, c + 1).
using Row_Table = QList<QStringList>;
