// swt4410-show-window: opens one window of the program by its name, for developers.
#include "Show_Window.h"
#include "UVelmoraFirmWare.h"
#include "common/Qt_Messenger.h"

#include <QApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    Qt_Messenger messages(QStringLiteral("SWT4410"));
    // The main window prepares the program state, as at the start of the program, and
    // makes the window asked for; it is not shown.
    TFVelmoraFirmWare main_window(Program_Dirs::Of_This_Program(), messages);
    QTextStream err(stderr);
    return Show_Window::Run(main_window, app.arguments().mid(1), messages, err);
}
