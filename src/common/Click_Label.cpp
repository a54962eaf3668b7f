/*
 * A label that can show as a link and emits Clicked when a left press and its release both land on
 * it. The press sets pressed_, and the release checks and clears it.
 */
#include "Click_Label.h"

#include <QMouseEvent>

// The text colour at construction is kept so that Show_As_Link(false) can restore it after the
// link colour.
Click_Label::Click_Label(QWidget *parent)
    : QLabel(parent), plain_colour_(palette().color(QPalette::WindowText))
{
    setTextFormat(Qt::PlainText);
}

void Click_Label::Show_As_Link(bool link)
{
    link_ = link;
    QFont type = font();
    type.setUnderline(link);
    setFont(type);
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, link ? colours.color(QPalette::Link) : plain_colour_);
    setPalette(colours);
    if (link)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void Click_Label::mousePressEvent(QMouseEvent *event)
{
    // A press of any other button clears pressed_, so a right press followed by a left release is
    // no click.
    pressed_ = event->button() == Qt::LeftButton;
    QLabel::mousePressEvent(event);
}

// A click is a press and a release of the left button, both on the label.
void Click_Label::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressed_ = false;
    QLabel::mouseReleaseEvent(event);
    if (click)
        emit Clicked();
}
