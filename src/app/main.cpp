#include "UVelmoraFirmWare.h"
#include "common/Qt_Messenger.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const Program_Dirs dirs = Program_Dirs::Of_This_Program();
    // The desktop finds the entry (and its icon) of the running program by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("swt4410"));
    Qt_Messenger messages(QStringLiteral("SWT4410"));
    TFVelmoraFirmWare main_window(dirs, messages);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        main_window.move(screen->availableGeometry().center() - main_window.rect().center());
    main_window.show();
    return app.exec();
}
