/*
 * Shifts, blanks, copies and pastes whole data rows of a Grid_Model, always writing back through
 * Set_Rows or Set_Row_Texts, so the number of rows never changes. Every operation ignores a row
 * outside 1 .. Last_Row(). Pasting also reports its refusals through the Messenger, with texts
 * taken from the Text_Table.
 */
#include "Grid_Rows.h"

#include "Grid_Model.h"
#include "Messenger.h"
#include "language/Text_Table.h"

namespace {

Row_Table Rows_Between(const Grid_Model &table, int first, int last)
{
    Row_Table rows;
    for (int row = first; row <= last; ++row)
        rows.append(table.Row_Texts(row));
    return rows;
}

} // namespace

void Grid_Delete_Row(Grid_Model &table, int row)
{
    const int last = table.Last_Row();
    if (row < 1 || row > last)
        return;
    // E.g. with last row 5, deleting row 2 writes rows 3, 4 and 5 and a blank row into rows 2 to
    // 5.
    Row_Table rows = Rows_Between(table, row + 1, last);
    rows.append(QStringList());
    table.Set_Rows(row, rows);
}

void Grid_Insert_Row(Grid_Model &table, int row, bool mark)
{
    const int last = table.Last_Row();
    if (row < 1 || row > last)
        return;
    Row_Table rows = Rows_Between(table, row, last - 1);
    rows.prepend(mark ? QStringList{QStringLiteral("Y")} : QStringList());
    table.Set_Rows(row, rows);
}

void Grid_Copy_Row(const Grid_Model &table, int row, QStringList &buffer)
{
    if (row < 1 || row > table.Last_Row())
        return;
    buffer = table.Row_Texts(row);
}

bool Grid_Paste_Row(Grid_Model &table, int row, bool copied, const QStringList &buffer,
                    Messenger &messages, const Text_Table &texts)
{
    if (row < 1 || row > table.Last_Row())
        return false;
    if (!copied) {
        messages.Error(texts.Get(1102));
        return false;
    }
    // The buffer holds data cells only, so it has one entry fewer than Column_Count(), which
    // counts column 0.
    if (buffer.size() != table.Column_Count() - 1) {
        messages.Error(texts.Get(1101));
        return false;
    }
    if (table.Row_Is_Used(row) && messages.Question(texts.Get(1100)) != Messenger::Answer::Yes)
        return false;
    table.Set_Row_Texts(row, buffer);
    return true;
}
