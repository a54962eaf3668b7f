#pragma once

#include <QApplication>
#include <QEvent>
#include <QWidget>

// Watches a window's paint events, so that a benchmark stops its clock once the
// window has painted what changed, as the user sees it, instead of painting it a
// second time into a pixmap to be sure.
class Paint_Watch : public QObject
{
public:
    explicit Paint_Watch(QWidget &window) : window_(window) { qApp->installEventFilter(this); }
    ~Paint_Watch() override { qApp->removeEventFilter(this); }

    // Processes events until the window or one of its children has painted; false
    // when nothing painted within a generous number of rounds.
    bool Wait_For_Paint()
    {
        painted_ = false;
        for (int round = 0; round < 100 && !painted_; ++round)
            QApplication::processEvents();
        return painted_;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(watched);
            if (widget == &window_ || window_.isAncestorOf(widget))
                painted_ = true;
        }
        return false;
    }

private:
    QWidget &window_;
    bool painted_ = false;
};
