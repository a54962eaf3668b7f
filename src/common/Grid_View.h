#pragma once

#include <QTableView>

class Grid_Model;

// The view of one table editor's table: whole-row selection, the row-number
// column, header hints, and the two table options of the settings.
class Grid_View : public QTableView
{
    Q_OBJECT
public:
    Grid_View(Grid_Model *model, QWidget *parent);
    using QTableView::edit; // edit(index) stays in view beside the override below

    Grid_Model *Model() const { return model_; }
    // The selected row as the editors number it (from 1), or 0 when none is.
    int Selected_Row() const;
    void Select_Cell(int row, int column);
    // Row 1, in its first shown data column.
    void Select_First_Cell();

    // Enter moves to the next cell; a double click on a header sizes its column.
    void Set_Options(bool jump_field_tables, bool auto_size_columns);
    // What Enter does when the option is on; false when the key keeps its effect.
    bool Enter_Pressed();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;

private:
    void Header_Double_Clicked(int column);

    Grid_Model *model_;
    bool jump_field_tables_ = false;
    bool auto_size_columns_ = false;
};
