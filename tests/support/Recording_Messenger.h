#pragma once

#include "common/Messenger.h"

#include <QList>
#include <QStringList>

// Stands in for the message boxes: records what was shown and answers questions
// from a queue (No when the queue is empty).
class Recording_Messenger : public Messenger
{
public:
    struct Shown
    {
        QString kind;
        QString text;
        bool operator==(const Shown &) const = default;
    };

    QList<Shown> shown;
    QList<Answer> answers;
    QStringList save_names; // answers of the save dialogs, in order
    QStringList open_names; // answers of the open dialogs, in order

    void Error(const QString &text) override { shown.append({QStringLiteral("error"), text}); }
    void Warning(const QString &text) override { shown.append({QStringLiteral("warning"), text}); }
    Answer Question(const QString &text) override
    {
        shown.append({QStringLiteral("question"), text});
        return Next_Answer();
    }
    Answer Question_With_Cancel(const QString &text) override
    {
        shown.append({QStringLiteral("question"), text});
        return Next_Answer();
    }

    QString Save_File_Name(const QString &start_dir, const QString &filter) override
    {
        shown.append({QStringLiteral("save"), start_dir + u'|' + filter});
        return save_names.isEmpty() ? QString() : save_names.takeFirst();
    }

    QString Open_File_Name(const QString &start_dir, const QString &filter) override
    {
        shown.append({QStringLiteral("open"), start_dir + u'|' + filter});
        return open_names.isEmpty() ? QString() : open_names.takeFirst();
    }

    QStringList Errors() const
    {
        QStringList errors;
        for (const Shown &message : shown) {
            if (message.kind == QLatin1String("error"))
                errors.append(message.text);
        }
        return errors;
    }

private:
    Answer Next_Answer() { return answers.isEmpty() ? Answer::No : answers.takeFirst(); }
};
