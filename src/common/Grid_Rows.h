#pragma once

#include <QStringList>

class Grid_Model;
class Messenger;
class Text_Table;

// The row operations of every table editor. The number of rows never changes:
// rows are only shifted and blanked, hidden columns included; column 0 stays.

// Rows below `row` move up one; the last row becomes blank.
void Grid_Delete_Row(Grid_Model &table, int row);
// Rows from `row` move down one (the last row's content is lost); `row` becomes
// blank, with "Y" in column 1 when `mark` is set.
void Grid_Insert_Row(Grid_Model &table, int row, bool mark);
// The buffer becomes the data cells of `row`, column 1 first.
void Grid_Copy_Row(const Grid_Model &table, int row, QStringList &buffer);
// Writes the buffer into `row` after the checks of texts 1102, 1101 and the
// overwrite question 1100. Returns whether the row was written.
bool Grid_Paste_Row(Grid_Model &table, int row, bool copied, const QStringList &buffer,
                    Messenger &messages, const Text_Table &texts);
