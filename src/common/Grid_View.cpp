#include "Grid_View.h"

#include "Grid_Delegate.h"
#include "Grid_Model.h"
#include "Grid_Navigation.h"
#include "Look.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QToolTip>

Grid_View::Grid_View(Grid_Model *model, QWidget *parent) : QTableView(parent), model_(model)
{
    setObjectName(model->Declaration().object_name);
    setModel(model);
    setItemDelegate(new Grid_Delegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setHighlightSections(false);
    const Grid_Declaration &declaration = model->Declaration();
    for (int column = 0; column < declaration.Column_Count(); ++column) {
        setColumnWidth(column, declaration.Column(column).width);
        setColumnHidden(column, declaration.Column(column).hidden);
    }
    // QTableView sizes a column on a double click on its header edge by itself; here
    // the option decides for the edge as for the rest of the header cell.
    disconnect(horizontalHeader(), SIGNAL(sectionHandleDoubleClicked(int)), this,
               SLOT(resizeColumnToContents(int)));
    connect(horizontalHeader(), &QHeaderView::sectionDoubleClicked, this,
            &Grid_View::Header_Double_Clicked);
    connect(horizontalHeader(), &QHeaderView::sectionHandleDoubleClicked, this,
            &Grid_View::Header_Double_Clicked);

    horizontalHeader()->viewport()->installEventFilter(this);

    // The row buttons act on the selected row, so there always is one: a table
    // starts at row 1, as it does again whenever its rows are loaded anew.
    Select_First_Cell();
    connect(model, &QAbstractItemModel::modelReset, this, &Grid_View::Select_First_Cell);
}

void Grid_View::Select_First_Cell()
{
    for (int column = 1; column < model_->Column_Count(); ++column) {
        if (!isColumnHidden(column)) {
            Select_Cell(1, column);
            return;
        }
    }
}

int Grid_View::Selected_Row() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() + 1 : 0;
}

void Grid_View::Select_Cell(int row, int column)
{
    setCurrentIndex(model_->index(row - 1, column));
}

void Grid_View::Set_Options(bool jump_field_tables, bool auto_size_columns)
{
    jump_field_tables_ = jump_field_tables;
    auto_size_columns_ = auto_size_columns;
}

bool Grid_View::Enter_Pressed()
{
    if (!jump_field_tables_)
        return false;
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return true;
    const std::optional<Grid_Cell> next = Next_Cell_On_Enter(
        {current.row() + 1, current.column()}, model_->Last_Row(), model_->Column_Count() - 1,
        [this](int column) { return isColumnHidden(column); });
    if (next)
        Select_Cell(next->row, next->column);
    return true;
}

void Grid_View::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && Enter_Pressed()) {
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

bool Grid_View::eventFilter(QObject *watched, QEvent *event)
{
    // A header hint that looks like markup is shown as it is written.
    if (watched == horizontalHeader()->viewport() && event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        const int column = horizontalHeader()->logicalIndexAt(help->pos());
        const QString hint = model_->headerData(column, Qt::Horizontal, Qt::ToolTipRole).toString();
        if (column >= 0 && !hint.isEmpty())
            QToolTip::showText(help->globalPos(), Look::Hint_Text(hint), horizontalHeader());
        else
            QToolTip::hideText();
        return true;
    }
    return QTableView::eventFilter(watched, event);
}

bool Grid_View::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    // The dialog opened on doubleClicked() writes the cell when it closes; a cell
    // editor opened as well would write its older text over it.
    if (trigger == DoubleClicked && index.isValid() &&
        model_->Declaration().Column(index.column()).opens_dialog)
        return false;
    return QTableView::edit(index, trigger, event);
}

void Grid_View::Header_Double_Clicked(int column)
{
    // The widest cell, header included, with only the padding a cell draws its text
    // in (and the grid line); nothing is added on top.
    if (auto_size_columns_)
        resizeColumnToContents(column);
}
