#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QProcess;

// The updater program "Ethernet_Update" beside the executable: started, waited for
// a while, and known to be running until it ends, also after the wait gave up on it.
class Updater_Process : public QObject
{
    Q_OBJECT
public:
    static constexpr int Wait_Limit_Ms = 150000;

    explicit Updater_Process(int wait_limit_ms = Wait_Limit_Ms, QObject *parent = nullptr);
    // An updater that still runs is left running: it may be writing into the device.
    ~Updater_Process() override;

    // The updater program in the program directory, with the system's executable suffix.
    static QString Program(const QString &program_dir);

    bool Is_Running() const;
    // The running updater's process id; 0 when none runs.
    qint64 Process_Id() const;
    void Set_Wait_Limit(int wait_limit_ms) { wait_limit_ms_ = wait_limit_ms; }

    struct Started
    {
        bool started = false;
        QString reason; // why it did not start, in the system's words
    };

    // Starts `NomeSW` with the parameter text `Parameter`, shown normally when `tipo`
    // is 0 and hidden otherwise, and waits until it ends, at most the wait limit. While
    // it waits, the windows repaint but take no input.
    Started Start_Program(const QString &NomeSW, const QString &Parameter, int tipo);

private:
    QPointer<QProcess> process_;
    int wait_limit_ms_;
};
