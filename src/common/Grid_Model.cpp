/*
 * A table model over a grid of texts: each row holds Column_Count() cells, cell 0 the row number,
 * and the public methods count rows from 1 while Qt indexes count from 0. Check-box columns store
 * Checked or Unchecked and show them only as a check state. Edits through setData emit Cell_Edited
 * or Check_Box_Clicked, while the Set_, Load and Show methods emit only model signals.
 */
#include "Grid_Model.h"

Grid_Model::Grid_Model(Grid_Declaration declaration, QObject *parent)
    : QAbstractTableModel(parent), declaration_(std::move(declaration))
{
    const int columns = Column_Count();
    // One header and one hint per column, empty until Set_Header fills them.
    headers_ = QStringList(columns);
    hints_ = QStringList(columns);
    rows_.reserve(declaration_.data_rows);
    for (int row = 1; row <= declaration_.data_rows; ++row) {
        QStringList cells(columns);
        cells[0] = QString::number(row);
        rows_.append(cells);
    }
}

bool Grid_Model::Is_Check_Box(int column) const
{
    return column > 0 && column < Column_Count() &&
           declaration_.Column(column).editor == Cell_Editor::Check_Box;
}

QString Grid_Model::Cell(int row, int column) const
{
    // Row 0 gives the header, so headers and cells are read alike; any cell out of range gives an
    // empty text.
    if (row == 0)
        return Header(column);
    if (row < 1 || row > Last_Row() || column < 0 || column >= Column_Count())
        return {};
    return rows_.at(row - 1).at(column);
}

void Grid_Model::Set_Cell(int row, int column, const QString &text)
{
    if (row < 1 || row > Last_Row() || column < 0 || column >= Column_Count())
        return;
    rows_[row - 1][column] = text;
    const QModelIndex changed = index(row - 1, column);
    emit dataChanged(changed, changed);
}

void Grid_Model::Set_Header(int column, const QString &text, const QString &hint)
{
    headers_[column] = text;
    hints_[column] = hint;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

QStringList Grid_Model::Row_Texts(int row) const
{
    // row must lie from 1 to Last_Row(); the row number in cell 0 is left out.
    return rows_.at(row - 1).mid(1);
}

void Grid_Model::Set_Row_Texts(int row, const QStringList &texts)
{
    QStringList &cells = rows_[row - 1];
    // Missing texts give empty cells and extra ones are ignored.
    for (int column = 1; column < Column_Count(); ++column)
        cells[column] = texts.value(column - 1);
    Rows_Changed(row, row);
}

void Grid_Model::Set_Rows(int first_row, const Row_Table &rows)
{
    // Rows past Last_Row() are dropped: first_row 3, five rows and Last_Row() 6 give last_row 6,
    // so rows 3 to 6 get entries 0 to 3. An empty table makes last_row smaller than first_row, and
    // Rows_Changed then emits nothing.
    const int last_row = std::min(first_row + int(rows.size()) - 1, Last_Row());
    for (int row = first_row; row <= last_row; ++row) {
        QStringList &cells = rows_[row - 1];
        for (int column = 1; column < Column_Count(); ++column)
            cells[column] = rows.at(row - first_row).value(column - 1);
    }
    Rows_Changed(first_row, last_row);
}

void Grid_Model::Reset_Rows(const QStringList &texts)
{
    beginResetModel();
    for (int row = 1; row <= Last_Row(); ++row) {
        QStringList &cells = rows_[row - 1];
        cells[0] = QString::number(row);
        for (int column = 1; column < Column_Count(); ++column)
            cells[column] = texts.value(column - 1);
    }
    endResetModel();
}

void Grid_Model::Set_Data_Rows(int count)
{
    beginResetModel();
    // Changes the row count; every data cell starts empty.
    rows_.clear();
    rows_.reserve(count);
    for (int row = 1; row <= count; ++row) {
        QStringList cells(Column_Count());
        cells[0] = QString::number(row);
        rows_.append(cells);
    }
    endResetModel();
}

void Grid_Model::Load_Rows(const Row_Table &rows)
{
    beginResetModel();
    // The row count stays, and rows past the given table keep their cells.
    const int count = std::min(int(rows.size()), Last_Row());
    for (int row = 1; row <= count; ++row) {
        QStringList &cells = rows_[row - 1];
        for (int column = 1; column < Column_Count(); ++column)
            cells[column] = rows.at(row - 1).value(column - 1);
    }
    endResetModel();
}

void Grid_Model::Show_Rows(const Row_Table &rows, int at_least)
{
    beginResetModel();
    rows_.clear();
    const int count = std::max(int(rows.size()), at_least);
    for (int row = 1; row <= count; ++row) {
        QStringList cells(Column_Count());
        // Padding rows stay fully empty, row number included: two rows with at_least 5 give rows 1
        // and 2 numbered and filled, rows 3 to 5 blank.
        if (row <= rows.size()) {
            cells[0] = QString::number(row);
            for (int column = 1; column < Column_Count(); ++column)
                cells[column] = rows.at(row - 1).value(column - 1);
        }
        rows_.append(cells);
    }
    endResetModel();
}

Row_Table Grid_Model::All_Rows() const
{
    Row_Table rows;
    rows.reserve(rows_.size());
    for (const QStringList &cells : rows_)
        rows.append(cells.mid(1));
    return rows;
}

Row_Table Grid_Model::Rows_In_Use() const
{
    Row_Table rows;
    for (int row = 1; row <= Last_Row(); ++row) {
        const QString key = Cell(row, declaration_.key_column);
        // The first blank key ends the list even when later rows hold data: keys a, blank, b give
        // one row.
        if (declaration_.key_ends_when_blank ? key.trimmed().isEmpty() : key.isEmpty())
            break;
        rows.append(Row_Texts(row));
    }
    return rows;
}

bool Grid_Model::Row_Is_Used(int row) const
{
    for (int column = 1; column < Column_Count(); ++column) {
        // Check-box cells always hold a text, so they never make a row used.
        if (!Is_Check_Box(column) && !Cell(row, column).trimmed().isEmpty())
            return true;
    }
    return false;
}

int Grid_Model::Blank_Key_Row_Before_Filled_Rows() const
{
    // end is the row whose blank key ended the rows in use, returned when any later row is used:
    // rows 1 and 2 in use, row 5 filled gives 3. Otherwise 0.
    const int end = int(Rows_In_Use().size()) + 1;
    for (int row = end + 1; row <= Last_Row(); ++row) {
        if (Row_Is_Used(row))
            return end;
    }
    return 0;
}

void Grid_Model::Set_Column_Zero(const QStringList &texts)
{
    for (int row = 1; row <= Last_Row(); ++row)
        rows_[row - 1][0] = texts.value(row - 1);
    if (Last_Row() > 0)
        emit dataChanged(index(0, 0), index(Last_Row() - 1, 0));
}

void Grid_Model::Rows_Changed(int first_row, int last_row)
{
    if (first_row > last_row)
        return;
    emit dataChanged(index(first_row - 1, 0), index(last_row - 1, Column_Count() - 1));
}

int Grid_Model::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : Last_Row();
}

int Grid_Model::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : Column_Count();
}

QVariant Grid_Model::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const QString &text = rows_.at(index.row()).at(index.column());
    if (Is_Check_Box(index.column())) {
        // Case is ignored, so "y" shows as checked; no display text is given, so no Y or N is
        // drawn beside the box.
        if (role == Qt::CheckStateRole)
            return text.compare(Checked, Qt::CaseInsensitive) == 0 ? Qt::Checked : Qt::Unchecked;
        if (role == Qt::EditRole)
            return text;
        return {};
    }
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return text;
    return {};
}

bool Grid_Model::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.column() == 0)
        return false;
    const int row = index.row() + 1;
    if (Is_Check_Box(index.column()) && role == Qt::CheckStateRole) {
        // Any other state counts as unchecked, and the click is reported even when the stored text
        // stays the same.
        const bool checked = value.toInt() == Qt::Checked;
        Set_Cell(row, index.column(), checked ? Checked : Unchecked);
        emit Check_Box_Clicked(row, index.column());
        return true;
    }
    if (role != Qt::EditRole)
        return false;
    const QString text = value.toString();
    // An unchanged text is accepted with no Set_Cell and no Cell_Edited, so closing an editor
    // unchanged reports no edit.
    if (text == Cell(row, index.column()))
        return true;
    Set_Cell(row, index.column(), text);
    emit Cell_Edited(row, index.column());
    return true;
}

Qt::ItemFlags Grid_Model::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Qt::ItemFlags base = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Read-only tables, the row-number column and fixed columns are only selectable; check boxes
    // are checkable but not editable.
    if (declaration_.read_only || index.column() == 0 ||
        declaration_.Column(index.column()).editor == Cell_Editor::Fixed)
        return base;
    if (Is_Check_Box(index.column()))
        return base | Qt::ItemIsUserCheckable;
    return base | Qt::ItemIsEditable;
}

QVariant Grid_Model::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and sections out of range go to the base class.
    if (orientation != Qt::Horizontal || section < 0 || section >= Column_Count())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return headers_.at(section);
    if (role == Qt::ToolTipRole && !hints_.at(section).isEmpty())
        return hints_.at(section);
    return {};
}
