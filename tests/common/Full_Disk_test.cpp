// Saving onto a full disk: every writer says why (the system's reason) and leaves the
// previous file as it was, with no half-written file beside it.
#include "app/Settings_File.h"
#include "common/Atomic_File.h"
#include "common/Program_State.h"
#include "image/USaveBincc.h"
#include "models/DMX_Default_Values.h"
#include "opcua/OPC_UA_Client_File.h"
#include "pargen/ParGen_File.h"
#include "pargen/ParGen_Keys.h"
#include "snmp/SNMP_Trap_File.h"
#include "support/Files.h"
#include "support/Small_Disk.h"

#include <QDir>
#include <gtest/gtest.h>

#include <functional>

namespace {

// One writer under test: a label that also names its directory, the files it must leave there
// (relative to that directory), and the call that writes them.
struct Saver
{
    const char *name;
    QStringList files; // what it writes into the directory
    // Saves into the directory; the system's reason on failure, else empty.
    std::function<QString(const QString &dir)> save;
};

QList<Saver> Savers()
{
    // Each writer gets a field of 3000 characters, so its file holds at least 3000 bytes of text.
    return {
        {"ParGen.xml",
         {"ParGen.xml"},
         [](const QString &dir) {
             ParGen_File::Values values = ParGen_File::Dialog_Defaults();
             values[ParGen_Keys::SNMP_Agent_Contact] = QString(3000, u'c');
             QString error;
             ParGen_File::Write(QDir(dir).filePath("ParGen.xml"), values, &error);
             return error;
         }},
        {"OPC_UA_Client.xml",
         {"OPC_UA_Client.xml"},
         [](const QString &dir) {
             TOPC_UA_Server server;
             server.ServerAddress = "opc.tcp://10.0.0.1:4840";
             server.Mnemonic = QString(3000, u'm');
             QString error;
             OPC_UA_Client_File::Save(QDir(dir).filePath("OPC_UA_Client.xml"), {server}, &error);
             return error;
         }},
        {"SNMP_Trap.xml",
         {"SNMP_Trap.xml"},
         [](const QString &dir) {
             QStringList row(14, "1");
             row[10] = QString(3000, u'd');
             QString error;
             SNMP_Trap_File::Write(QDir(dir).filePath("SNMP_Trap.xml"), {{row}, {}}, &error);
             return error;
         }},
        {"row file",
         {"DMX_Default_Values.xml"},
         [](const QString &dir) {
             QString error;
             DMX_Default_Values::Write(QDir(dir).filePath("DMX_Default_Values.xml"),
                                       DMX_Default_Values::Default_Rows(512), &error);
             return error;
         }},
        {"settings",
         {"Velmora.xml"},
         [](const QString &dir) {
             Program_State state(dir);
             state.Active_Conf_Name = QString(3000, u'p');
             QString error;
             Settings_File::Save(QDir(dir).filePath("Velmora.xml"), state, &error);
             return error;
         }},
        {"bank files",
         {"bin/bank1.bin", "bin/bank2.bin"},
         [](const QString &dir) {
             // The bank files go into a bin subdirectory, which has to exist first.
             QDir().mkpath(QDir(dir).filePath("bin"));
             USaveBincc::Write_Failure failure;
             USaveBincc::Write_Image_Files(dir, {QByteArray(2048, '\1'), QByteArray(30000, '\2')},
                                           &failure);
             // The bank writer reports through a failure record, whose reason is compared like the
             // other writers' error text.
             return failure.reason;
         }},
    };
}

// Every file under `dir`, with its contents.
QMap<QString, QByteArray> Files_Under(const QString &dir)
{
    // Only the top directory and bin are read. Hidden files count too, so a temporary file left
    // behind shows up as a difference.
    QMap<QString, QByteArray> files;
    const QDir root(dir);
    for (const QString &name : root.entryList(QDir::Files | QDir::Hidden))
        files.insert(name, Read_File(root.filePath(name)));
    if (root.exists("bin")) {
        for (const QString &name : QDir(root.filePath("bin")).entryList(QDir::Files | QDir::Hidden))
            files.insert("bin/" + name, Read_File(root.filePath("bin/" + name)));
    }
    return files;
}

TEST(Full_Disk, EverySaverGivesTheReasonAndKeepsThePreviousFile)
{
    const QString small_disk = Small_Disk();
    // With no small disk at hand, the test asks Run_On_Small_Disk; if it returns false the test is
    // skipped, otherwise the test returns without checking anything here.
    if (small_disk.isEmpty()) {
        if (!Run_On_Small_Disk())
            GTEST_SKIP() << "this system allows no file system of the test's own";
        return;
    }
    for (const Saver &saver : Savers()) {
        SCOPED_TRACE(saver.name);
        const QString dir = QDir(small_disk).filePath(QLatin1String(saver.name));
        QDir().mkpath(dir);
        // A first save on free space must succeed, so that there is a previous file to keep.
        ASSERT_EQ(saver.save(dir), "");
        const QMap<QString, QByteArray> previous = Files_Under(dir);
        // Only the listed files exist after a good save. QMap keys come sorted, which is the order
        // the Saver lists them in.
        ASSERT_EQ(previous.keys(), saver.files);
        Fill_Disk(small_disk);
        // With the disk full, the same save must fail with the system's no-space text.
        EXPECT_EQ(saver.save(dir), No_Space());
        // The names and bytes are the same as before: nothing was replaced and nothing was left
        // over.
        EXPECT_EQ(Files_Under(dir), previous);
        // Removing the filler and the directory frees the disk for the next writer.
        QFile::remove(QDir(small_disk).filePath("filler"));
        QDir(dir).removeRecursively();
    }
}

// A disk that fills part way through a file: the system writes what fits and says
// nothing; the saver must not take that for the whole file.
TEST(Full_Disk, AFileCutShortByTheDiskIsNeverTakenForSaved)
{
    const QString small_disk = Small_Disk();
    if (small_disk.isEmpty()) {
        if (!Run_On_Small_Disk())
            GTEST_SKIP() << "this system allows no file system of the test's own";
        return;
    }
    const QString one = QDir(small_disk).filePath("one.xml");
    const QString two = QDir(small_disk).filePath("two.bin");
    ASSERT_TRUE(Save_File_Atomically(one, "previous"));
    ASSERT_TRUE(Save_File_Atomically(two, "previous two"));
    Fill_Disk(small_disk);
    // Leave a little room: the first bytes fit, the rest does not.
    QFile filler(QDir(small_disk).filePath("filler"));
    // Shrinking the filler by 6000 bytes leaves room for part of the 20000-byte write, but not all
    // of it.
    ASSERT_TRUE(filler.resize(filler.size() - 6000));
    QString error;
    EXPECT_FALSE(Save_File_Atomically(one, QByteArray(20000, 'x'), &error));
    // The partial write is still reported as no space.
    EXPECT_EQ(error, No_Space());
    EXPECT_EQ(Read_File(one), "previous");
    QString failed;
    error.clear();
    // The first file's 100 bytes fit and the second file's do not; neither file may change.
    EXPECT_FALSE(Save_Files_Together({{one, QByteArray(100, 'a')}, {two, QByteArray(20000, 'b')}},
                                     &failed, &error));
    EXPECT_EQ(failed, two);
    EXPECT_EQ(error, No_Space());
    EXPECT_EQ(Read_File(one), "previous");
    EXPECT_EQ(Read_File(two), "previous two");
    // No temporary file remains beside the two previous files, only the filler.
    EXPECT_EQ(QDir(small_disk).entryList(QDir::Files | QDir::Hidden),
              QStringList({"filler", "one.xml", "two.bin"}));
}

} // namespace
