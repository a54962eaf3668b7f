#include "Updater_Process.h"

#include "common/Input_Blocker.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>

#include <vector>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

// Updaters still running when their owner went; kept where the program can reach them
// to its very end, past the destruction of static objects.
std::vector<QProcess *> &Let_Go()
{
    static auto *const processes = new std::vector<QProcess *>;
    return *processes;
}

} // namespace

Updater_Process::Updater_Process(int wait_limit_ms, QObject *parent)
    : QObject(parent), wait_limit_ms_(wait_limit_ms)
{}

Updater_Process::~Updater_Process()
{
    // Destroying the process object would kill the updater, perhaps halfway through
    // writing a bank: it is let go instead, and the system keeps the updater running.
    if (Is_Running()) {
        process_->disconnect(this);
        process_->setParent(nullptr);
        Let_Go().push_back(process_);
    }
}

QString Updater_Process::Program(const QString &program_dir)
{
#ifdef Q_OS_WIN
    return QDir(program_dir).filePath(QStringLiteral("Ethernet_Update.exe"));
#else
    return QDir(program_dir).filePath(QStringLiteral("Ethernet_Update"));
#endif
}

bool Updater_Process::Is_Running() const
{
    return process_ && process_->state() != QProcess::NotRunning;
}

qint64 Updater_Process::Process_Id() const
{
    return Is_Running() ? process_->processId() : 0;
}

Updater_Process::Started Updater_Process::Start_Program(const QString &NomeSW,
                                                        const QString &Parameter, int tipo)
{
    auto *process = new QProcess(this);
    process->setProgram(NomeSW);
    process->setArguments(QProcess::splitCommand(Parameter));
    // The updater reports to the user itself; nothing it writes may fill a pipe
    // nobody reads, which would stop it.
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setStandardInputFile(QProcess::nullDevice());
#ifdef Q_OS_WIN
    process->setCreateProcessArgumentsModifier([tipo](QProcess::CreateProcessArguments *args) {
        if (tipo == 0) {
            args->flags |= CREATE_NEW_CONSOLE;
            args->startupInfo->dwFlags &= ~STARTF_USESTDHANDLES;
        } else {
            args->flags |= CREATE_NO_WINDOW;
        }
    });
#else
    Q_UNUSED(tipo) // a console program has no window of its own to show or hide here
#endif
    process->start();
    if (!process->waitForStarted()) {
        const Started failed{false, process->errorString()};
        delete process;
        return failed;
    }
    process_ = process;
    // Released as soon as it ends, whether or not anybody still waits for it.
    connect(process, &QProcess::finished, process, &QObject::deleteLater);

    const Input_Blocker blocker;
    QElapsedTimer waited;
    waited.start();
    while (process_ && process_->state() != QProcess::NotRunning &&
           waited.elapsed() <= wait_limit_ms_ - 1) {
        process_->waitForFinished(10);
        Input_Blocker::Process_Events();
    }
    Input_Blocker::Process_Events(); // drops what the user did during the last pause
    return {true, {}};
}
