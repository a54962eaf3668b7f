// Preloaded (LD_PRELOAD) into the installed swt4410 by the package test: walks the
// program, by the names of its controls, through what a first start does: it looks
// at the languages, creates a configuration, saves its parameters, reads the About
// box and closes the program. The program itself carries no hook for this.
//
// Prints what it saw as "driver: ..." lines on standard output. A control that is
// missing, a message box or a step that never shows its window ends the run with 2.
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

[[noreturn]] void Fail(const QString &what)
{
    std::fprintf(stderr, "driver: %s\n", qPrintable(what));
    std::fflush(stderr);
    std::_Exit(2);
}

void Say(const QString &what)
{
    std::printf("driver: %s\n", qPrintable(what));
    std::fflush(stdout);
}

template <typename T> T *Child(QWidget *parent, const char *name)
{
    T *child = parent->findChild<T *>(QLatin1String(name));
    if (!child)
        Fail(QStringLiteral("%1 has no %2").arg(parent->objectName(), QLatin1String(name)));
    return child;
}

// Runs `act` on the dialog `name` of `main` once it is shown, from inside its own event
// loop, and fails when no dialog is shown in time or a message box comes up instead.
// The program makes a dialog when it first opens it, so it is looked for each time.
void When_Shown(QWidget *main, const char *name, std::function<void(QDialog *)> act)
{
    auto waited = std::make_shared<QElapsedTimer>();
    waited->start();
    auto check = std::make_shared<std::function<void()>>();
    const QString wanted = QLatin1String(name);
    *check = [main, wanted, act, waited, check] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
            Fail(QStringLiteral("a message came up: %1").arg(box->text()));
        auto *dialog = main->findChild<QDialog *>(wanted);
        if (dialog && dialog->isVisible()) {
            act(dialog);
            return;
        }
        if (waited->elapsed() > 10000)
            Fail(QStringLiteral("%1 was never shown").arg(wanted));
        QTimer::singleShot(20, *check);
    };
    QTimer::singleShot(0, *check);
}

void Look_At_Languages(QWidget *main)
{
    When_Shown(main, "FSoftOptions", [](QDialog *options) {
        QStringList languages;
        for (int slot = 1; slot <= 6; ++slot) {
            auto *name = Child<QLabel>(options, qPrintable(QStringLiteral("L_L%1").arg(slot)));
            if (!name->isHidden())
                languages << name->text();
        }
        Say(QStringLiteral("languages: %1").arg(languages.join(u' ')));
        options->reject();
    });
    Child<QPushButton>(main, "Btn_Opz")->click();
}

void Create_Configuration(QWidget *main, const QString &name)
{
    When_Shown(main, "FNew_Project", [name](QDialog *dialog) {
        Child<QLineEdit>(dialog, "E_New_Proj")->setText(name);
        Child<QPushButton>(dialog, "Btn_OK")->click();
    });
    Child<QPushButton>(main, "Btn_New")->click();
    if (Child<QDialog>(main, "FNew_Project")->result() != QDialog::Accepted)
        Fail(QStringLiteral("the configuration %1 was not created").arg(name));
}

void Save_Parameters(QWidget *main)
{
    When_Shown(main, "FParGen",
               [](QDialog *dialog) { Child<QPushButton>(dialog, "Btn_OK")->click(); });
    Child<QPushButton>(main, "Btn_Prm_Gen")->click();
    if (Child<QDialog>(main, "FParGen")->result() != QDialog::Accepted)
        Fail(QStringLiteral("the parameters were not saved"));
}

void Read_About(QWidget *main)
{
    When_Shown(main, "FAbout", [](QDialog *about) {
        for (int row = 1;; ++row) {
            auto *what = about->findChild<QLabel *>(QStringLiteral("L_Dir_What_%1").arg(row));
            if (!what)
                break;
            auto *path = Child<QLabel>(about, qPrintable(QStringLiteral("L_Dir_Path_%1").arg(row)));
            Say(QStringLiteral("about: %1 %2").arg(what->text(), path->text()));
        }
        about->accept();
    });
    Child<QPushButton>(main, "Btn_Info")->click();
}

void Drive()
{
    QWidget *main = nullptr;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QLatin1String("FVelmoraFirmWare") && window->isVisible())
            main = window;
    }
    if (!main) {
        QTimer::singleShot(20, Drive);
        return;
    }
    Say(QStringLiteral("started"));
    Look_At_Languages(main);
    Create_Configuration(main, QStringLiteral("Plant1"));
    Save_Parameters(main);
    Read_About(main);
    Say(QStringLiteral("closing"));
    main->close();
}

void Start()
{
    // No step may wait forever on a window that never comes.
    QTimer::singleShot(60000, [] { Fail(QStringLiteral("the program did not finish in time")); });
    QTimer::singleShot(0, Drive);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(Start)
