/*
 * Declares the delegate all tables use; it keeps its view to reach the model's declaration and to
 * report Enter.
 */
#pragma once

#include <QStyledItemDelegate>

class Grid_View;

// One delegate for every table: the column's descriptor picks the cell editor.
class Grid_Delegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit Grid_Delegate(Grid_View *view);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;

protected:
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    // Also the delegate's QObject parent.
    Grid_View *view_;
};
