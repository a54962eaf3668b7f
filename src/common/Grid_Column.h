#pragma once

#include <QString>
#include <QStringList>

// How a cell of a column is edited.
enum class Cell_Editor
{
    Fixed,         // not editable (the row-number column)
    Text,          // free text; typing optionally limited in length and forced to lower case
    Check_Box,     // holds "Y" or "N"
    Fixed_List,    // one of the items only
    Editable_List, // free text with the items as suggestions
};

// One column of a table editor: how it looks, how it is edited, and where it is
// stored in a row-element file.
struct Grid_Column
{
    int header_text = -1;   // text number of the header cell; -1: fixed_header
    QString fixed_header{}; // a header that no language changes
    int hint_text = -1;     // text number of the header hint; -1: none
    Cell_Editor editor = Cell_Editor::Text;
    int max_length = 0; // for typing only, stored texts may be longer; 0: unlimited
    bool lower_case = false;
    QStringList items{};
    int width = 64;
    bool hidden = false;
    // A double click on a cell opens the editor's own dialog for it, not the cell
    // editor; typing into the cell still edits it in place.
    bool opens_dialog = false;
    QString attribute{};     // XML attribute of the column in its file; empty: not stored
    QString missing_value{}; // what a row gets when the attribute is missing
    bool required = false;   // a file row without the attribute is refused
};

// The check boxes of the tables hold these.
inline const QString Checked = QStringLiteral("Y");
inline const QString Unchecked = QStringLiteral("N");

// "0" to "count - 1", the items of the position and bit lists.
inline QStringList Number_Items(int count)
{
    QStringList items{};
    items.reserve(count);
    for (int i = 0; i < count; ++i)
        items.append(QString::number(i));
    return items;
}
