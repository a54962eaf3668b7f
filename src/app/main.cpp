#include "UVelmoraFirmWare.h"
#include "common/Qt_Messenger.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    Qt_Messenger messages(QStringLiteral("SWT4410"));
    TFVelmoraFirmWare main_window(QCoreApplication::applicationDirPath(), messages);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        main_window.move(screen->availableGeometry().center() - main_window.rect().center());
    main_window.show();
    return app.exec();
}
