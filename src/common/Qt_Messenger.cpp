/*
 * Implements Messenger with modal QMessageBox dialogs and QFileDialog pickers, each parented to
 * the active window. Every message box carries the messenger's title. Errors and warnings offer
 * only Ok. Questions turn the pressed button into a Messenger::Answer.
 */
#include "Qt_Messenger.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace {

// Any result other than Yes or No, including Cancel, becomes Cancel.
Messenger::Answer To_Answer(int button)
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

// Messages are language texts with file and configuration names in them: shown as
// they are, never as markup.
int Show(QMessageBox::Icon icon, const QString &title, const QString &text,
         QMessageBox::StandardButtons buttons, QMessageBox::StandardButton default_button)
{
    // When no window is active the parent is null and the box shows as a top-level window.
    QMessageBox box(icon, title, text, buttons, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    // The default button is the one Enter presses.
    box.setDefaultButton(default_button);
    return box.exec();
}

} // namespace

void Qt_Messenger::Error(const QString &text)
{
    Show(QMessageBox::Critical, title_, text, QMessageBox::Ok, QMessageBox::Ok);
}

void Qt_Messenger::Warning(const QString &text)
{
    Show(QMessageBox::Warning, title_, text, QMessageBox::Ok, QMessageBox::Ok);
}

Messenger::Answer Qt_Messenger::Question(const QString &text)
{
    const int button = Show(QMessageBox::Question, title_, text, QMessageBox::Yes | QMessageBox::No,
                            QMessageBox::No);
    // Anything but Yes counts as No, so closing the box never confirms.
    return button == QMessageBox::Yes ? Answer::Yes : Answer::No;
}

Messenger::Answer Qt_Messenger::Question_With_Cancel(const QString &text)
{
    // Cancel is the default here, so pressing Enter abandons the action.
    return To_Answer(Show(QMessageBox::Question, title_, text,
                          QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                          QMessageBox::Cancel));
}

QString Qt_Messenger::Save_File_Name(const QString &start_dir, const QString &filter)
{
    // The dialog does not ask about replacing an existing file; a chosen existing name is returned
    // as it is.
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), QString(), start_dir, filter,
                                        nullptr, QFileDialog::DontConfirmOverwrite);
}

QString Qt_Messenger::Open_File_Name(const QString &start_dir, const QString &filter)
{
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), QString(), start_dir, filter);
}
