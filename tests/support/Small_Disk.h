#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

// A full disk without filling the machine's: a small file system of the test's own,
// mounted in a mount namespace of its own. The test runs itself again under
// `unshare`, where Small_Disk() names the mount point:
//
//     if (Small_Disk().isEmpty()) {
//         if (!Run_On_Small_Disk())
//             GTEST_SKIP() << ...;
//         return;
//     }
//     ... the test on Small_Disk() ...

inline const char *const Small_Disk_Variable = "SWT4410_SMALL_DISK";

inline QString Small_Disk()
{
    return qEnvironmentVariable(Small_Disk_Variable);
}

// Runs the current test again on a small file system (256 KiB); its failures, a crash
// or a hang there fail this test. False when this system allows no such mount.
inline bool Run_On_Small_Disk()
{
#ifdef __linux__
    QTemporaryDir mount_point;
    const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(Small_Disk_Variable, mount_point.path());
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // Exit code 77: the mount was refused.
    child.start("unshare",
                {"-rm", "sh", "-c",
                 "mount -t tmpfs -o size=256k tmpfs \"$1\" 2>/dev/null || exit 77; shift; "
                 "exec \"$@\"",
                 "sh", mount_point.path(), QCoreApplication::applicationFilePath(),
                 QStringLiteral("--gtest_filter=%1.%2")
                     .arg(QLatin1String(test->test_suite_name()), QLatin1String(test->name()))});
    if (!child.waitForStarted())
        return false; // no unshare on this system
    // A test that hangs or crashes on the small disk fails; only a refused mount skips.
    if (!child.waitForFinished(50000)) {
        child.kill();
        child.waitForFinished();
        ADD_FAILURE() << "the test did not end within 50 s on the small disk:\n"
                      << child.readAll().toStdString();
        return true;
    }
    const QByteArray output = child.readAll();
    // unshare fails with 1 where user namespaces are not allowed.
    if (child.exitStatus() == QProcess::NormalExit &&
        (child.exitCode() == 77 || (child.exitCode() == 1 && output.startsWith("unshare:"))))
        return false;
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << "it crashed:\n" << output.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    return true;
#else
    return false;
#endif
}

// Fills the file system that holds `dir` to the last byte, with the file "filler".
inline void Fill_Disk(const QString &dir)
{
    QFile filler(QDir(dir).filePath("filler"));
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray block(4096, 'f');
    while (filler.write(block) > 0) {
    }
    while (filler.write("f", 1) > 0) {
    }
}

// What the system says about a full disk.
inline QString No_Space()
{
    return QString::fromLocal8Bit(std::strerror(ENOSPC));
}
