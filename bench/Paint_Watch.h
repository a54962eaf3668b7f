#pragma once

#include <QApplication>
#include <QEvent>
#include <QWidget>

// Watches the paint events of a widget and its children, so that a benchmark stops its
// clock once the widget has painted what changed, as the user sees it, instead of
// painting it a second time into a pixmap to be sure. Watch the part the step changes:
// a window that stays shown may paint elsewhere for reasons of its own (a caret).
class Paint_Watch : public QObject
{
public:
    explicit Paint_Watch(QWidget &widget) : watched_(widget) { qApp->installEventFilter(this); }
    ~Paint_Watch() override { qApp->removeEventFilter(this); }

    // Processes events until the widget or one of its children has painted; false
    // when nothing painted within a generous number of rounds.
    bool Wait_For_Paint()
    {
        painted_ = false;
        for (int round = 0; round < 100 && !painted_; ++round)
            QApplication::processEvents();
        return painted_;
    }

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && object->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(object);
            if (widget == &watched_ || watched_.isAncestorOf(widget))
                painted_ = true;
        }
        return false;
    }

private:
    QWidget &watched_;
    bool painted_ = false;
};
