/*
 * Tests Updater_Process on Unix by starting small shell scripts that append a line with their
 * arguments to a marker file and then sleep. Each test builds an updater with a wait limit in
 * milliseconds and calls Start_Program. It then checks the returned Started record, Is_Running and
 * Process_Id against elapsed time and against whether the kernel still knows the process. The
 * cases are a program that ends within the wait, one that outlives it, one that outlives its
 * owner, and programs that cannot start.
 */
#include "image/Updater_Process.h"
#include "support/Files.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/types.h>

namespace {

bool Alive(qint64 pid)
{
    // Signal 0 delivers nothing and only reports whether the process exists and may be signalled.
    // Values of 0 or below would address process groups, so they count as not alive.
    return pid > 0 && ::kill(pid_t(pid), 0) == 0;
}

// A program that writes a line into `marker` and then sleeps `seconds`.
QString Script(const QTemporaryDir &dir, const char *name, const QString &marker, int seconds)
{
    const QString path = dir.filePath(name);
    // `exec` makes sleep replace the shell, so the process the updater started is the one that
    // sleeps. The marker line holds the arguments as the script received them.
    Write_File(path, QStringLiteral("#!/bin/sh\necho \"started $*\" >> '%1'\nexec sleep %2\n")
                         .arg(marker)
                         .arg(seconds)
                         .toUtf8());
    // Owner execute permission is what lets the script run as a program.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

TEST(Updater_Process, WaitsForAProgramThatEndsAtOnce)
{
    QTemporaryDir dir;
    // The limit is 5000 ms, but the script ends at once, so the call returning in under 4000 ms
    // shows it waited only for the program to end, not for the limit.
    Updater_Process updater(5000);
    QElapsedTimer timer;
    timer.start();
    const Updater_Process::Started started =
        updater.Start_Program(Script(dir, "quick", dir.filePath("marker"), 0), "one two", 0);
    EXPECT_TRUE(started.started) << started.reason.toStdString();
    EXPECT_LT(timer.elapsed(), 4000);
    EXPECT_FALSE(updater.Is_Running());
    EXPECT_EQ(Read_File(dir.filePath("marker")), "started one two\n");
}

// The wait gives up; the updater runs on and is known to run until it ends.
TEST(Updater_Process, AProgramOutlivingTheWaitKeepsRunning)
{
    QTemporaryDir dir;
    // A 300 ms wait against a 1 s sleep: the call returns after the limit, at 299 ms or more to
    // allow for timer rounding, and before 900 ms, well before the script ends.
    Updater_Process updater(300);
    QElapsedTimer timer;
    timer.start();
    EXPECT_TRUE(
        updater.Start_Program(Script(dir, "slow", dir.filePath("marker"), 1), "", 0).started);
    EXPECT_GE(timer.elapsed(), 299);
    EXPECT_LT(timer.elapsed(), 900);
    EXPECT_TRUE(updater.Is_Running());
    EXPECT_TRUE(Alive(updater.Process_Id()));
    // Released once it ends, without anybody asking.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !updater.Is_Running(); }, 5000));
    // After release the id reads 0, so a stale id is not kept.
    EXPECT_EQ(updater.Process_Id(), 0);
}

TEST(Updater_Process, AnUpdaterLeftRunningSurvivesItsOwner)
{
    QTemporaryDir dir;
    qint64 pid = 0;
    {
        // A 100 ms wait against a 5 s sleep, so the script is still running when the updater is
        // destroyed at the end of the block.
        Updater_Process updater(100);
        EXPECT_TRUE(
            updater.Start_Program(Script(dir, "slow", dir.filePath("marker"), 5), "", 0).started);
        pid = updater.Process_Id();
    }
    // Gives any kill triggered by the destructor time to take effect before the check. The SIGKILL
    // afterwards stops the sleep from outliving the test.
    QTest::qWait(100);
    EXPECT_TRUE(Alive(pid)) << "the owner's end must not kill an updater writing the device";
    ::kill(pid_t(pid), SIGKILL);
}

TEST(Updater_Process, AProgramThatCannotStartSaysWhy)
{
    QTemporaryDir dir;
    // The script is written without setting any execute permission, so starting it fails even
    // though the file exists.
    Write_File(dir.filePath("not_executable"), "#!/bin/sh\n");
    Updater_Process updater(1000);
    // One updater serves both failures; after each one it must report that nothing is running.
    for (const QString &program : {dir.filePath("missing"), dir.filePath("not_executable")}) {
        const Updater_Process::Started started = updater.Start_Program(program, "", 0);
        EXPECT_FALSE(started.started);
        EXPECT_FALSE(started.reason.isEmpty());
        EXPECT_FALSE(updater.Is_Running());
    }
}

} // namespace
#endif
