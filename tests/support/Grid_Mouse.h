#pragma once

#include <QAbstractItemView>
#include <QTest>

// A double click on a cell as a user makes it: press and release, then the double
// click (QTest sends a widget the double click alone, which no view takes for one).
inline void Double_Click(QAbstractItemView &view, const QModelIndex &index)
{
    const QPoint center = view.visualRect(index).center();
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, center);
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, center);
}

// The view's cell editors are widgets on its viewport.
inline bool Cell_Editor_Open(const QAbstractItemView &view)
{
    for (const QWidget *editor : view.viewport()->findChildren<QWidget *>()) {
        if (editor->isVisible())
            return true;
    }
    return false;
}
