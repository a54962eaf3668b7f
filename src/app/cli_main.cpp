#include "Cli.h"

#include <QCoreApplication>
#include <QTextStream>

#include <optional>

int main(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // The application object (locale, event dispatcher, thread data) takes a tenth of
    // a file command's time, and those commands need nothing from it: without it the
    // system's reasons for a failed file stay in English, as every other word the tool
    // prints. Windows hands over a command line beyond its code page only through it.
    std::optional<QCoreApplication> app;
#ifdef Q_OS_WIN
    const bool application_needed = true;
#else
    const bool application_needed = Cli::Needs_Application(arguments);
#endif
    if (application_needed) {
        app.emplace(argc, argv);
        arguments = QCoreApplication::arguments().mid(1);
    }
    QTextStream out(stdout);
    QTextStream err(stderr);
    return Cli::Run(arguments, out, err);
}
