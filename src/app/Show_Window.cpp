/*
 * Opens one of the main window's registered modal dialogs by its object name, with an optional
 * switch of the active configuration first. Run checks the arguments, then activates the named
 * configuration, or clears the active one when the name is not a plain existing directory. It
 * refuses with text 18 unless a configuration is active.
 */
#include "Show_Window.h"

#include "Configurations.h"
#include "UVelmoraFirmWare.h"
#include "common/Messenger.h"

#include <QDialog>
#include <QDir>
#include <QTextStream>

namespace Show_Window {

namespace {

constexpr int Project_Not_Valid_Text = 18;

QDialog *Window(TFVelmoraFirmWare &main, const QString &name)
{
    // qobject_cast gives null both for a null window and for one that is no QDialog; Run treats
    // either case as wrong use.
    return qobject_cast<QDialog *>(main.Windows().Get(name));
}

} // namespace

QStringList Window_Names(TFVelmoraFirmWare &main)
{
    return main.Windows().Names();
}

int Run(TFVelmoraFirmWare &main, const QStringList &arguments, Messenger &messages,
        QTextStream &err)
{
    QDialog *window = Window(main, arguments.value(0));
    if (!window || arguments.size() > 2) {
        err << "usage: swt4410-show-window WINDOW [CONFIGURATION]\nwindows: "
            << Window_Names(main).join(QLatin1String(", ")) << "\n";
        return 2;
    }
    Program_State &state = main.State();
    if (arguments.size() == 2) {
        const QString name = arguments.at(1);
        const bool exists =
            Configurations::Is_Plain_Name(name) && QDir(state.Configuration_Dir(name)).exists();
        // A configuration that is named but cannot be used clears the active one instead of
        // keeping the remembered one, so the check below then refuses.
        state.Activate_Configuration(exists ? name : QString());
    }
    // As the steps of the main window: nothing opens without a configuration.
    if (!state.Has_Active_Configuration()) {
        messages.Error(state.Text(Project_Not_Valid_Text));
        return 1;
    }
    return window->exec() == QDialog::Accepted ? 0 : 1;
}

} // namespace Show_Window
