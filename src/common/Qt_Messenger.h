/*
 * Shows Messenger's messages and file choices as Qt dialogs, all headed by one title.
 */
#pragma once

#include "Messenger.h"

// Modal message boxes over the active window.
class Qt_Messenger : public Messenger
{
public:
    explicit Qt_Messenger(QString title) : title_(std::move(title)) {}

    void Error(const QString &text) override;
    void Warning(const QString &text) override;
    Answer Question(const QString &text) override;
    Answer Question_With_Cancel(const QString &text) override;
    QString Save_File_Name(const QString &start_dir, const QString &filter) override;
    QString Open_File_Name(const QString &start_dir, const QString &filter) override;

private:
    // The title of every message box this messenger shows.
    QString title_;
};
