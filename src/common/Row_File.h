#pragma once

#include "Grid_Declaration.h"

#include <QString>

// Project files made of rows: a root element holding one list element per table
// (or, for a table without a list element, the rows themselves), one element per
// row, one attribute per column in column order, and the comment
// "SW_VERSION = ..." after the root.
namespace Row_File {

struct Table
{
    const Grid_Declaration *declaration;
    Row_Table rows{};
    int rows_left_out = 0; // rows of the file past the table's row count (after Read)
    int row_limit = -1;    // rows a table takes when reading; -1: its declaration's data_rows
};

// Writes the tables (each with the rows it holds) in the order given, each row an
// element named as its table's row_element; columns without an attribute are not
// written. On failure `error` says why and the old file is left as it was.
bool Write(const QString &path, const QString &root, const QString &version,
           const QList<Table> &tables, QString *error);

// Reads every table's rows: all children of its list element, whatever their name,
// up to the table's row count (the rest are counted in rows_left_out), a missing
// attribute taking its column's missing value, then the table's complete_row. Fails
// with a reason when the file cannot be read, is not well-formed, lacks a list
// element or a row read lacks a required attribute; then `tables` is untouched.
bool Read(const QString &path, QList<Table> &tables, QString *error);

} // namespace Row_File
