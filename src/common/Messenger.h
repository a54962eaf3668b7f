#pragma once

#include <QString>

// Every message box of the program goes through this, so tests can answer the
// questions and read what was shown.
class Messenger
{
public:
    enum class Answer
    {
        Yes,
        No,
        Cancel
    };

    virtual ~Messenger() = default;

    virtual void Error(const QString &text) = 0;
    virtual void Warning(const QString &text) = 0;
    // Yes and No; only Yes acts.
    virtual Answer Question(const QString &text) = 0;
    // Yes, No and Cancel.
    virtual Answer Question_With_Cancel(const QString &text) = 0;
};
