#pragma once

#include "common/Messenger.h"

// Answers every question with No (Cancel where it can) and shows nothing.
class Silent_Messenger : public Messenger
{
public:
    void Error(const QString &) override {}
    void Warning(const QString &) override {}
    Answer Question(const QString &) override { return Answer::No; }
    Answer Question_With_Cancel(const QString &) override { return Answer::Cancel; }
    QString Save_File_Name(const QString &, const QString &) override { return {}; }
    QString Open_File_Name(const QString &, const QString &) override { return {}; }
};
