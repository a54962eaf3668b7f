#include "Qt_Messenger.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace {

Messenger::Answer To_Answer(QMessageBox::StandardButton button)
{
    switch (button) {
    case QMessageBox::Yes:
        return Messenger::Answer::Yes;
    case QMessageBox::No:
        return Messenger::Answer::No;
    default:
        return Messenger::Answer::Cancel;
    }
}

} // namespace

void Qt_Messenger::Error(const QString &text)
{
    QMessageBox::critical(QApplication::activeWindow(), title_, text);
}

void Qt_Messenger::Warning(const QString &text)
{
    QMessageBox::warning(QApplication::activeWindow(), title_, text);
}

Messenger::Answer Qt_Messenger::Question(const QString &text)
{
    const auto button = QMessageBox::question(QApplication::activeWindow(), title_, text,
                                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    return button == QMessageBox::Yes ? Answer::Yes : Answer::No;
}

Messenger::Answer Qt_Messenger::Question_With_Cancel(const QString &text)
{
    return To_Answer(QMessageBox::question(QApplication::activeWindow(), title_, text,
                                           QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                           QMessageBox::Cancel));
}

QString Qt_Messenger::Save_File_Name(const QString &start_dir, const QString &filter)
{
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), QString(), start_dir, filter,
                                        nullptr, QFileDialog::DontConfirmOverwrite);
}
