/*
 * Keeps lists of line edits and filters their key presses, so that a typed "." moves the focus
 * along its list.
 */
#include "Dot_Chain.h"

#include <QKeyEvent>
#include <QLineEdit>

void Dot_Chain::Chain(const QList<QLineEdit *> &fields)
{
    chains_.append(fields);
    for (QLineEdit *field : fields)
        field->installEventFilter(this);
}

bool Dot_Chain::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress ||
        static_cast<QKeyEvent *>(event)->text() != QLatin1String("."))
        return QObject::eventFilter(watched, event);
    // The first chain holding the field decides, and the dot is consumed even when there is no
    // next field or it cannot take the focus.
    for (const QList<QLineEdit *> &chain : std::as_const(chains_)) {
        const qsizetype at = chain.indexOf(static_cast<QLineEdit *>(watched));
        if (at < 0)
            continue;
        QLineEdit *next = chain.value(at + 1);
        if (next && next->isEnabled() && next->isVisible() && next->focusPolicy() != Qt::NoFocus) {
            next->setFocus(Qt::TabFocusReason);
            next->selectAll();
        }
        return true;
    }
    return QObject::eventFilter(watched, event);
}
