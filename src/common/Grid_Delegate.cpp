/*
 * Creates cell editors from the column declarations of the view's model, copies cell texts into
 * them and back, and turns Enter into commit, close and a call to the view. Text columns get a
 * frameless line edit and list columns a combo box; fixed and check-box columns get no widget.
 */
#include "Grid_Delegate.h"

#include "Grid_Model.h"
#include "Grid_View.h"
#include "Typing_Rules.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

void Apply_Text_Rules(QLineEdit *edit, const Grid_Column &column)
{
    // The limit is lifted for every editor; the column's own limit and lower case are applied only
    // when set.
    Typing_Rules::Lift_Qt_Limit(edit);
    if (column.max_length > 0 || column.lower_case)
        Typing_Rules::Apply(edit, column.max_length, column.lower_case);
}

} // namespace

Grid_Delegate::Grid_Delegate(Grid_View *view) : QStyledItemDelegate(view), view_(view) {}

QWidget *Grid_Delegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                     const QModelIndex &index) const
{
    const Grid_Column &column = view_->Model()->Declaration().Column(index.column());
    switch (column.editor) {
    case Cell_Editor::Text: {
        auto *edit = new QLineEdit(parent);
        edit->setFrame(false);
        Apply_Text_Rules(edit, column);
        return edit;
    }
    case Cell_Editor::Fixed_List:
    case Cell_Editor::Editable_List: {
        auto *list = new QComboBox(parent);
        list->setEditable(column.editor == Cell_Editor::Editable_List);
        list->addItems(column.items);
        list->setMaxVisibleItems(16);
        if (list->isEditable())
            Apply_Text_Rules(list->lineEdit(), column);
        return list;
    }
    case Cell_Editor::Fixed:
    case Cell_Editor::Check_Box:
        // Check boxes change through the model's check state, so they need no editor widget.
        return nullptr;
    }
    return nullptr;
}

void Grid_Delegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    const QString text = index.data(Qt::EditRole).toString();
    if (auto *list = qobject_cast<QComboBox *>(editor)) {
        // findText looks for an exact match; for a fixed list a text not among the items gives -1,
        // which shows no item.
        const int item = list->findText(text);
        if (list->isEditable())
            Typing_Rules::Show_Stored(list->lineEdit(), text);
        else
            list->setCurrentIndex(item);
        return;
    }
    if (auto *edit = qobject_cast<QLineEdit *>(editor))
        Typing_Rules::Show_Stored(edit, text);
}

void Grid_Delegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                 const QModelIndex &index) const
{
    if (auto *list = qobject_cast<QComboBox *>(editor)) {
        // A fixed list that shows no item keeps whatever the cell held.
        if (list->isEditable() || list->currentIndex() >= 0)
            model->setData(index, list->currentText(), Qt::EditRole);
        return;
    }
    if (auto *edit = qobject_cast<QLineEdit *>(editor))
        model->setData(index, edit->text(), Qt::EditRole);
}

bool Grid_Delegate::eventFilter(QObject *object, QEvent *event)
{
    // With the Enter option on, Enter in a cell editor ends the edit and moves on.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        auto *editor = qobject_cast<QWidget *>(object);
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && editor) {
            // The text is stored before the editor is closed and the view is called only
            // afterwards; returning true keeps the key from the editor and the view.
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
            view_->Enter_Pressed();
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}
