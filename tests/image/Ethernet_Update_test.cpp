/*
 * Runs the built updater program as a child process against a program directory laid out in a
 * temporary folder, and checks what it prints and its exit code. The fixture writes a firmware
 * image and compiles a configuration into bank files; each test then writes the update descriptor
 * with the chosen option and hands the updater only the descriptor's path. The updater here
 * reports what it would transfer, and where, instead of talking to a device. It is expected to
 * refuse with exit code 1 when a file is missing, changed after the compile or unreadable.
 */
#include "image/USaveBincc.h"
#include "image/Update_Descriptor.h"
#include "support/Files.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Run_Result
{
    int exit_code;
    QString out;
    QString err;
};

// Uses EXPECT rather than ASSERT because gtest's fatal assertions only work in functions returning
// void; a process that does not finish within 30 seconds still yields a result, which the callers'
// checks then reject.
Run_Result Run_Updater(const QStringList &arguments)
{
    QProcess updater;
    updater.start(QStringLiteral(SWT4410_UPDATER_PATH), arguments);
    EXPECT_TRUE(updater.waitForFinished(30000));
    return {updater.exitCode(), QString::fromLocal8Bit(updater.readAllStandardOutput()),
            QString::fromLocal8Bit(updater.readAllStandardError())};
}

// A program directory after step 6: the firmware image, a compiled configuration and
// the descriptor the update dialog writes.
class Stand_In_Updater : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    const QString master = dir.filePath("MASTER");
    const QString conf = dir.filePath("PROJECTS/Plant1");

    void SetUp() override
    {
        // Exactly 5000 bytes, so the transfer line can be checked for that size.
        Write_File(master + "/SimT4410.sim", QByteArray(5000, 'f'));
        QDir().mkpath(conf + "/bin");
        // Compiles what the empty configuration directory holds and writes the bank files into its
        // bin folder; the test stops here if either step fails.
        const USaveBincc::Compile_Result compiled =
            USaveBincc::Compile_Image(USaveBincc::Project_Files::In(conf));
        ASSERT_TRUE(compiled.image);
        ASSERT_TRUE(USaveBincc::Write_Image_Files(conf, *compiled.image, nullptr));
    }
    void Describe(int option)
    {
        QString error;
        // The descriptor carries the device address, the update option, read back on, and the
        // firmware and configuration directories.
        ASSERT_TRUE(
            Update_Descriptor::Write(dir.path(), {"10.0.0.7", option, true, master, conf}, &error));
    }
    QString Descriptor() const { return Update_Descriptor::Path(dir.path()); }
};

TEST_F(Stand_In_Updater, SaysWhatItWouldTransferWhere)
{
    Describe(Update_Descriptor::Firmware_And_Configuration);
    const Run_Result result = Run_Updater({Descriptor()});
    EXPECT_EQ(result.exit_code, 0) << result.err.toStdString();
    EXPECT_EQ(result.err, "");
    const QStringList lines = result.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 6) << result.out.toStdString();
    EXPECT_TRUE(lines.at(0).contains("stand-in"));
    EXPECT_EQ(lines.at(1), "Device 10.0.0.7, boot port 2008 (secondary 2007), application port "
                           "10000");
    EXPECT_TRUE(lines.at(2).startsWith("Would transfer " +
                                       QDir::toNativeSeparators(master + "/SimT4410.sim") +
                                       " (5000 bytes) to device address 0x8000"));
    EXPECT_TRUE(lines.at(3).contains("bank1.bin (2048 bytes, check sum "));
    EXPECT_TRUE(lines.at(3).contains("to device address 0x07000, bank type 2, read back yes"));
    EXPECT_TRUE(lines.at(4).contains("bank2.bin (24593 bytes) to device address 0xA0000"));
    EXPECT_EQ(lines.at(5), "Would then start the device's application");
}

TEST_F(Stand_In_Updater, RefusesWhatTheDeviceMustNotGet)
{
    struct Case
    {
        const char *what;
        std::function<void()> spoil;
        const char *problem;
    };
    const Case cases[] = {
        {"no firmware image", [&] { QFile::remove(master + "/SimT4410.sim"); },
         "SimT4410.sim does not exist"},
        {"no bank 2", [&] { QFile::remove(conf + "/bin/bank2.bin"); }, "bank2.bin does not exist"},
        {"a bank 1 changed after the compile",
         [&] {
             QByteArray bank = Read_File(conf + "/bin/bank1.bin");
             // One byte changed after the compile keeps bank 1 at its 2048 bytes but leaves a
             // check sum that no longer matches its contents.
             bank[0x50] = 'x';
             Write_File(conf + "/bin/bank1.bin", bank);
         },
         "does not carry a correct check sum"},
        {"no descriptor", [&] { QFile::remove(Descriptor()); }, "cannot read"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // SetUp runs again for each case, rewriting the firmware and banks in the same temporary
        // directory, so each case starts from files the previous case did not spoil; the
        // descriptor is then written anew.
        SetUp();
        Describe(Update_Descriptor::Firmware_And_Configuration);
        c.spoil();
        const Run_Result result = Run_Updater({Descriptor()});
        EXPECT_EQ(result.exit_code, 1);
        EXPECT_TRUE(result.err.contains(c.problem)) << result.err.toStdString();
    }
}

TEST_F(Stand_In_Updater, FirmwareOnlyNeedsNoBanks)
{
    // Without the bin folder any bank check would fail, so a clean exit shows the firmware-only
    // option skips the banks altogether.
    QDir(conf + "/bin").removeRecursively();
    Describe(Update_Descriptor::Firmware_Only);
    const Run_Result result = Run_Updater({Descriptor()});
    EXPECT_EQ(result.exit_code, 0) << result.err.toStdString();
    EXPECT_FALSE(result.out.contains("bank1.bin"));
}

} // namespace
