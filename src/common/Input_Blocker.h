#pragma once

#include <QObject>

// While one lives, the program's windows repaint and its timers run, but the user's
// clicks and keys are dropped, not queued: a long wait on the one thread must neither
// freeze the windows nor let a second action start inside the first, nor run it after.
class Input_Blocker : public QObject
{
    Q_OBJECT
public:
    Input_Blocker();
    ~Input_Blocker() override;

    // Handles what is pending (painting, timers, the program's own events).
    static void Process_Events();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
