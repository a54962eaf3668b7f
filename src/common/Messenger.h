#pragma once

#include <QString>

// Every message box and file dialog of the program goes through this, so tests can answer the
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
    // A save-file dialog; the chosen path, or empty when the user cancelled. The
    // caller asks about overwriting.
    virtual QString Save_File_Name(const QString &start_dir, const QString &filter) = 0;
    // An open-file dialog; the chosen path, or empty when the user cancelled.
    virtual QString Open_File_Name(const QString &start_dir, const QString &filter) = 0;
};
