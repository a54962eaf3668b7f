#pragma once

#include "Grid_Declaration.h"

#include <QAbstractTableModel>

// The texts of one table editor's table. Cell(), Set_Cell() and the row operations
// number rows and columns as the editors do: row 0 is the header, column 0 the
// fixed row-number column, data from row 1 and column 1. To Qt views, model row i
// is data row i + 1 and the header comes from headerData().
class Grid_Model : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit Grid_Model(Grid_Declaration declaration, QObject *parent = nullptr);

    const Grid_Declaration &Declaration() const { return declaration_; }
    int Row_Count() const { return int(rows_.size()) + 1; }
    int Column_Count() const { return declaration_.Column_Count(); }
    int Last_Row() const { return int(rows_.size()); }
    bool Is_Check_Box(int column) const;

    QString Cell(int row, int column) const;
    void Set_Cell(int row, int column, const QString &text);

    void Set_Header(int column, const QString &text, const QString &hint);
    QString Header(int column) const { return headers_.value(column); }
    QString Hint(int column) const { return hints_.value(column); }

    // Data cells of a row, column 1 first.
    QStringList Row_Texts(int row) const;
    void Set_Row_Texts(int row, const QStringList &texts);
    // Rows first_row, first_row + 1, ... from `rows` (data cells only).
    void Set_Rows(int first_row, const Row_Table &rows);
    // Every data row to `texts` (column 1 first), column 0 to the row number.
    void Reset_Rows(const QStringList &texts);
    // For a table whose number of rows the editor sets when it opens: `count` rows,
    // numbered from 1, every data cell empty.
    void Set_Data_Rows(int count);
    // Rows 1, 2, ... from `rows`; rows beyond the table are left out.
    void Load_Rows(const Row_Table &rows);
    // For a table whose row count follows its data: exactly the rows of `rows`,
    // numbered from 1, then blank unnumbered rows up to `at_least`.
    void Show_Rows(const Row_Table &rows, int at_least);
    // Every data row, column 1 first.
    Row_Table All_Rows() const;
    // The run of rows from row 1 down to the last before the first whose key
    // column is blank.
    Row_Table Rows_In_Use() const;
    // A row holding text in a column that is not a check box. Every blank row has
    // its check boxes set one way or the other, so they do not count.
    bool Row_Is_Used(int row) const;
    // The first row whose key column is blank when a used row follows it: saving
    // would silently drop that row. 0 when there is none.
    int Blank_Key_Row_Before_Filled_Rows() const;
    void Set_Column_Zero(const QStringList &texts); // one text per data row

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

signals:
    // The user ticked or cleared a check box.
    void Check_Box_Clicked(int row, int column);
    // The user changed the text of a cell through its cell editor.
    void Cell_Edited(int row, int column);

private:
    void Rows_Changed(int first_row, int last_row);

    Grid_Declaration declaration_;
    QList<QStringList> rows_; // data rows; each holds columns 0 .. Column_Count() - 1
    QStringList headers_;
    QStringList hints_;
};
