/*
 * Drops the user's input application-wide for as long as an Input_Blocker exists, by filtering
 * every event that passes through the application object. Process_Events() still lets painting,
 * timers and posted events run. The filter is installed only when a QCoreApplication already
 * exists.
 */
#include "Input_Blocker.h"

#include <QCoreApplication>
#include <QEvent>

Input_Blocker::Input_Blocker()
{
    if (QCoreApplication *application = QCoreApplication::instance())
        application->installEventFilter(this);
}

Input_Blocker::~Input_Blocker()
{
    if (QCoreApplication *application = QCoreApplication::instance())
        application->removeEventFilter(this);
}

void Input_Blocker::Process_Events()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

bool Input_Blocker::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
        // Returning true discards the event, so it is never delivered later.
        return true;
    case QEvent::Close:
        // The close box is the user's too; the program's own closing goes on.
        return event->spontaneous();
    default:
        return QObject::eventFilter(watched, event);
    }
}
