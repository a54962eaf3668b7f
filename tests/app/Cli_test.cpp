/*
 * Runs the built command-line program as a child process and checks its exit codes, both streams,
 * and the files it leaves. Run_Cli starts the program directly or behind a wrapper, with an
 * environment that the tests vary through With_Source_Date. Unprivileged_If_Root supplies such a
 * wrapper, so cases that rely on file permissions also hold under root. The cases cover help, mib,
 * map, eds, ede and compile, refusals of broken, hostile or missing input, and the rule that a
 * refused command leaves earlier output as it was.
 */
#include "image/USaveBincc.h"
#include "support/Files.h"
#include "support/Hostile_Files.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// One finished run: the exit code and both output streams as text.
struct Run_Result
{
    int exit_code;
    QString out;
    QString err;
};

// Runs the CLI, behind `wrapper` (a program and its arguments) when one is given.
Run_Result
Run_Cli(const QStringList &arguments, const QStringList &wrapper = {},
        const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    QProcess cli;
    cli.setProcessEnvironment(environment);
    // Behind a wrapper, the wrapper's first word is the program and the CLI path follows the
    // wrapper's own arguments, for example setpriv --bounding-set … -- CLI mib ….
    if (wrapper.isEmpty())
        cli.start(QStringLiteral(SWT4410_CLI_PATH), arguments);
    else
        cli.start(wrapper.first(), wrapper.mid(1) + QStringList{SWT4410_CLI_PATH} + arguments);
    // A run that does not finish within 30 seconds fails the test, but its exit code and output
    // are still read and returned.
    EXPECT_TRUE(cli.waitForFinished(30000));
    return {cli.exitCode(), QString::fromLocal8Bit(cli.readAllStandardOutput()),
            QString::fromLocal8Bit(cli.readAllStandardError())};
}

// Root reads any file whatever its permissions; without these two capabilities
// (which its children cannot take back) it reads only what its owner may.
QStringList Unprivileged_If_Root()
{
#ifdef __linux__
    // geteuid() is 0 only for an effective root; "--" ends setpriv's own options, so the CLI path
    // that follows is taken as the command.
    if (geteuid() == 0)
        return {"setpriv", "--bounding-set", "-dac_override,-dac_read_search", "--"};
#endif
    // On other systems, or when not root, no wrapper is used.
    return {};
}

TEST(Cli, HelpListsTheCommands)
{
    const Run_Result result = Run_Cli({"--help"});
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_TRUE(result.out.contains("mib CONFIG_DIR OUT_FILE"));
    EXPECT_TRUE(result.out.contains("compile CONFIG_DIR"));
    // Built beside its directories, the program is a portable copy.
    EXPECT_TRUE(result.out.contains("directories in use (a portable copy"));
    // The Data line must hold the program's own directory in native separators and then a newline,
    // so no other path can follow it on that line.
    const QString bin = QDir::toNativeSeparators(QFileInfo(SWT4410_CLI_PATH).absolutePath());
    EXPECT_TRUE(result.out.contains(
        QRegularExpression("\n  Data: +" + QRegularExpression::escape(bin) + "\n")))
        << result.out.toStdString();
    // No arguments at all, and mib with only one of its two arguments, both end with a nonzero
    // code.
    EXPECT_NE(Run_Cli({}).exit_code, 0);
    EXPECT_NE(Run_Cli({"mib", "only-one-argument"}).exit_code, 0);
}

TEST(Cli, MibReplacesTheOutputFile)
{
    QTemporaryDir dir;
    Write_File(dir.filePath("conf/SNMP_Trap.xml"),
               "<SNMP_Trap><SNMP_Trap_Read><row Enable=\"Y\" Description=\"level\"/>"
               "</SNMP_Trap_Read><SNMP_Trap_Write/></SNMP_Trap>");
    // The old text must give way to the MIB header, so an existing output file is replaced.
    Write_File(dir.filePath("out.mib"), "old");
    const Run_Result result = Run_Cli({"mib", dir.filePath("conf"), dir.filePath("out.mib")});
    EXPECT_EQ(result.exit_code, 0) << result.err.toStdString();
    const QByteArray mib = Read_File(dir.filePath("out.mib"));
    // The MIB ends its lines with CRLF.
    EXPECT_TRUE(mib.startsWith("GATEWAY DEFINITIONS ::= BEGIN\r\n"));
    EXPECT_TRUE(mib.contains("level OBJECT-TYPE"));
}

// The file commands take their arguments from the command line as typed, in any script.
TEST(Cli, PathsBeyondAsciiAreTakenAsTyped)
{
    QTemporaryDir dir;
    // The directory name holds an umlaut, a blank and a Greek letter, and the output name a CJK
    // character, so paths beyond ASCII are tested on both sides.
    const QString config = dir.filePath(QStringLiteral("Pr\u00FCfstand \u03A9"));
    Write_File(config + "/SNMP_Trap.xml",
               "<SNMP_Trap><SNMP_Trap_Read/><SNMP_Trap_Write/></SNMP_Trap>");
    const QString out = dir.filePath(QStringLiteral("Ausgabe \u00FC\u6587.mib"));
    const Run_Result result = Run_Cli({"mib", config, out});
    EXPECT_EQ(result.exit_code, 0) << result.err.toStdString();
    EXPECT_TRUE(Read_File(out).startsWith("GATEWAY DEFINITIONS ::= BEGIN\r\n"));
}

TEST(Cli, BrokenAccessFileWritesNothing)
{
    QTemporaryDir dir;
    // The root element is never closed, so the file cannot be parsed.
    Write_File(dir.filePath("conf/SNMP_Trap.xml"), "<SNMP_Trap><SNMP_Trap_Read>");
    Write_File(dir.filePath("out.mib"), "old");
    const Run_Result result = Run_Cli({"mib", dir.filePath("conf"), dir.filePath("out.mib")});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_TRUE(result.err.contains("SNMP_Trap.xml")) << result.err.toStdString();
    // The old output stays as it was, and the next run shows that no new output file is created
    // either.
    EXPECT_EQ(Read_File(dir.filePath("out.mib")), "old");
    EXPECT_EQ(Run_Cli({"mib", dir.filePath("conf"), dir.filePath("new.mib")}).exit_code, 1);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("new.mib")));
}

TEST(Cli, MapPrintsTheDataArrayAndItsFindings)
{
    QTemporaryDir dir;
    // One enabled read row at byte 7 and no OPC UA client file give the finding that no read
    // variable fills byte 7.
    Write_File(
        dir.filePath("conf/SNMP_Trap.xml"),
        "<SNMP_Trap><SNMP_Trap_Read><row Enable=\"Y\" Type=\"Int\" Position=\"7\" Bit=\"0\" "
        "NumBits=\"8\" Description=\"level\"/></SNMP_Trap_Read><SNMP_Trap_Write/></SNMP_Trap>");
    const Run_Result result = Run_Cli({"map", dir.filePath("conf")});
    EXPECT_EQ(result.exit_code, 0) << result.err.toStdString();
    EXPECT_TRUE(result.out.contains("  byte 7: SNMP read object 1 \"level\"\n"));
    EXPECT_TRUE(result.out.contains("  Read, but no OPC UA read variable fills byte 7: SNMP read "
                                    "object 1 \"level\"\n"));

    // Missing files count as empty: a mistyped directory must not pass for an empty map.
    const Run_Result missing = Run_Cli({"map", dir.filePath("no such")});
    EXPECT_EQ(missing.exit_code, 1);
    EXPECT_TRUE(missing.out.isEmpty());
    EXPECT_TRUE(missing.err.contains("no such configuration directory"))
        << missing.err.toStdString();

    // An unparsable OPC UA client file makes map fail, and the error names that file.
    Write_File(dir.filePath("conf/OPC_UA_Client.xml"), "<OPC_UA_Client>");
    const Run_Result broken = Run_Cli({"map", dir.filePath("conf")});
    EXPECT_EQ(broken.exit_code, 1);
    EXPECT_TRUE(broken.err.contains("OPC_UA_Client.xml")) << broken.err.toStdString();
}

// The system environment with SOURCE_DATE_EPOCH set to `seconds` exactly as given, so malformed
// strings reach the program unchanged.
QProcessEnvironment With_Source_Date(const QString &seconds)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("SOURCE_DATE_EPOCH", seconds);
    return environment;
}

TEST(Cli, EdsHelpSaysWhereTheDateComesFrom)
{
    const Run_Result result = Run_Cli({"--help"});
    EXPECT_TRUE(result.out.contains("eds CONFIG_DIR OUT_FILE"));
    EXPECT_TRUE(result.out.contains("SOURCE_DATE_EPOCH"));
    EXPECT_NE(Run_Cli({"eds", "only-one-argument"}).exit_code, 0);
}

TEST(Cli, EdsIsStampedWithTheSourceDateAsUtc)
{
    QTemporaryDir dir;
    Write_File(dir.filePath("conf/PDO_CANopen.xml"),
               "<PDO_CANopen><Receive_PDO><row COB-ID=\"385\" Dimension=\"2\"/></Receive_PDO>"
               "<Transmit_PDO/></PDO_CANopen>");
    Write_File(dir.filePath("out.eds"), "old");
    // 2001-09-09 01:46:40 UTC.
    const Run_Result result = Run_Cli({"eds", dir.filePath("conf"), dir.filePath("out.eds")}, {},
                                      With_Source_Date("1000000000"));
    EXPECT_EQ(result.exit_code, 0) << result.err.toStdString();
    const QByteArray eds = Read_File(dir.filePath("out.eds"));
    // The time is 12-hour with AM/PM and the date is month-day-year, each on its own CRLF line.
    EXPECT_TRUE(eds.contains("\r\nCreationTime=01:46AM\r\nCreationDate=09-09-2001\r\n"));
    // The receive PDO's COB-ID 385 is written as 0x00000181 (256 + 128 + 1) in section [1400sub1].
    EXPECT_TRUE(eds.contains("\r\n[1400sub1]\r\n"));
    EXPECT_TRUE(eds.contains("DefaultValue=0x00000181\r\n"));
    EXPECT_EQ(Run_Cli({"eds", dir.filePath("conf"), dir.filePath("again.eds")}, {},
                      With_Source_Date("1000000000"))
                  .exit_code,
              0);
    // The same input with the same SOURCE_DATE_EPOCH must give byte-identical files.
    EXPECT_EQ(Read_File(dir.filePath("again.eds")), eds) << "the same file from the same input";
}

TEST(Cli, EdsWithoutSourceDateTakesTheLocalClock)
{
    QTemporaryDir dir;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("SOURCE_DATE_EPOCH");
    // Dates taken before and after the run are both accepted, in case the run crosses midnight.
    const QDate before = QDate::currentDate();
    const Run_Result result =
        Run_Cli({"eds", dir.path(), dir.filePath("out.eds")}, {}, environment);
    const QDate after = QDate::currentDate();
    ASSERT_EQ(result.exit_code, 0) << result.err.toStdString();
    const QByteArray eds = Read_File(dir.filePath("out.eds"));
    EXPECT_TRUE(eds.contains("CreationDate=" + before.toString("MM-dd-yyyy").toLatin1()) ||
                eds.contains("CreationDate=" + after.toString("MM-dd-yyyy").toLatin1()));
}

// Both stamped files take their time by one rule: a SOURCE_DATE_EPOCH that is set
// must be a count of seconds whose year has four digits, or nothing is written.
TEST(Cli, StampedFilesRefuseASourceDateTheyCannotShow)
{
    QTemporaryDir dir;
    const QString out = dir.filePath("out");
    for (const char *command : {"eds", "ede"}) {
        // The values are empty, blank, a word, negative, an exponent, a trailing blank, an
        // overflow, and 253402300800, one second past the last second of 9999 tried below.
        for (const char *seconds : {"", " ", "yesterday", "-1", "1e9", "1700000000 ",
                                    "99999999999999999999", "253402300800"}) {
            Write_File(out, "old");
            const Run_Result result =
                Run_Cli({command, dir.path(), out}, {}, With_Source_Date(seconds));
            // Every bad value ends with code 2, unlike the code 1 of the other refusals in this
            // file.
            EXPECT_EQ(result.exit_code, 2) << command << " '" << seconds << "'";
            EXPECT_TRUE(result.err.contains("SOURCE_DATE_EPOCH")) << result.err.toStdString();
            EXPECT_EQ(Read_File(out), "old") << command << " '" << seconds << "'";
        }
    }
    // The last second of the year 9999 still fits both stamps.
    EXPECT_EQ(Run_Cli({"eds", dir.path(), out}, {}, With_Source_Date("253402300799")).exit_code, 0);
    // eds shows 23:59 as 11:59PM with a month-first date, while ede shows seconds and a day-first
    // date.
    EXPECT_TRUE(Read_File(out).contains("\r\nCreationTime=11:59PM\r\nCreationDate=12-31-9999\r\n"));
    EXPECT_EQ(Run_Cli({"ede", dir.path(), out}, {}, With_Source_Date("253402300799")).exit_code, 0);
    EXPECT_TRUE(Read_File(out).contains("\r\nTIMESTAMP_OF_LAST_CHANGE;23:59:59 31/12/9999;"));
}

// A directory that is not there is a typo: no command makes it, reads it as an empty
// configuration or writes anything for it.
TEST(Cli, CommandsRefuseAMissingConfigurationDirectory)
{
    QTemporaryDir dir;
    const QString typo = dir.filePath("typo");
    const QString out = dir.filePath("out");
    // compile takes the directory alone; the other commands also take an output file.
    const QStringList commands[] = {
        {"compile", typo}, {"ede", typo, out}, {"eds", typo, out}, {"mib", typo, out}};
    for (const QStringList &command : commands) {
        // A valid source date keeps eds and ede from refusing on the date, so the missing
        // directory is what fails.
        const Run_Result result = Run_Cli(command, {}, With_Source_Date("0"));
        EXPECT_EQ(result.exit_code, 1) << command.first().toStdString();
        EXPECT_TRUE(result.err.contains(QDir::toNativeSeparators(typo) +
                                        ": no such configuration directory"))
            << result.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(out)) << command.first().toStdString();
        // No command may create the mistyped directory.
        EXPECT_FALSE(QFileInfo::exists(typo)) << command.first().toStdString();
    }
}

TEST(Cli, EdsRefusalWritesNothing)
{
    QTemporaryDir dir;
    Write_File(dir.filePath("out.eds"), "old");
    // The same entry in both SDO tables would give two sections of one name.
    Write_File(dir.filePath("SDO_Server_CANopen.xml"),
               "<SDO_Server_CANopen><SDO_Read><row Index=\"0x2000\" SubIndex=\"10\" "
               "NByte=\"1\"/></SDO_Read><SDO_Write><row Index=\"8192\" SubIndex=\"0xA\" "
               "NByte=\"2\"/></SDO_Write></SDO_Server_CANopen>");
    // Index 0x2000 subindex 10 and index 8192 subindex 0xA name the same entry, since 8192 is
    // 0x2000 and 10 is 0xA, so [2000subA] would appear twice.
    Run_Result result =
        Run_Cli({"eds", dir.path(), dir.filePath("out.eds")}, {}, With_Source_Date("0"));
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_TRUE(result.err.contains("[2000subA]")) << result.err.toStdString();
    // An unparsable PDO file is a second refusal, and the old output is checked after both.
    Write_File(dir.filePath("PDO_CANopen.xml"), "<PDO_CANopen>");
    result = Run_Cli({"eds", dir.path(), dir.filePath("out.eds")}, {}, With_Source_Date("0"));
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_TRUE(result.err.contains("PDO_CANopen.xml")) << result.err.toStdString();
    EXPECT_EQ(Read_File(dir.filePath("out.eds")), "old");
}

TEST(Cli, HostileAccessFileIsRefusedAtOnce)
{
    QTemporaryDir dir;
    const QString access = dir.filePath("conf/SNMP_Trap.xml");
    // Each hostile file replaces whatever the previous case left, whether a file or a directory.
    for (const Hostile_File &hostile : Hostile_Files()) {
        SCOPED_TRACE(hostile.name);
        QFile::remove(access);
        QDir(access).removeRecursively();
        hostile.make(access, "SNMP_Trap");
        const Run_Result result =
            Run_Cli({"mib", dir.filePath("conf"), dir.filePath("out.mib")}, Unprivileged_If_Root());
        EXPECT_EQ(result.exit_code, 1);
        // Exactly one line goes to standard error, so the refusal comes at once with no follow-on
        // messages.
        EXPECT_EQ(result.err.count('\n'), 1) << result.err.toStdString();
        EXPECT_TRUE(result.err.contains(QDir::toNativeSeparators(access)));
        EXPECT_TRUE(result.err.contains(QLatin1String(hostile.reason))) << result.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(dir.filePath("out.mib")));
    }
}

TEST(Cli, CompileWritesBothBanksIntoBin)
{
    QTemporaryDir dir;
    const QString conf = dir.filePath("conf");
    // The bank files written by the CLI must equal what Compile_Image gives in-process for the
    // same directory.
    Write_File(conf + "/SNMP_Trap.xml",
               "<SNMP_Trap><SNMP_Trap_Read><row Enable=\"Y\" Community_Name=\"Public\"/>"
               "</SNMP_Trap_Read><SNMP_Trap_Write/></SNMP_Trap>");
    Write_File(conf + "/ParGen.xml", "<Par_Gen><NTP_Server_URL>pool</NTP_Server_URL></Par_Gen>");
    const Run_Result result = Run_Cli({"compile", conf});
    EXPECT_EQ(result.exit_code, 0) << result.err.toStdString();
    EXPECT_EQ(result.err, "");
    const USaveBincc::Compile_Result compiled =
        USaveBincc::Compile_Image(USaveBincc::Project_Files::In(conf));
    ASSERT_TRUE(compiled.image);
    EXPECT_EQ(Read_File(conf + "/bin/bank1.bin"), compiled.image->bank1);
    EXPECT_EQ(Read_File(conf + "/bin/bank2.bin"), compiled.image->bank2);
}

TEST(Cli, CompileRefusesABrokenFileAndWritesNothing)
{
    QTemporaryDir dir;
    const QString conf = dir.filePath("conf");
    // The existing banks must survive a refused compile.
    Write_File(conf + "/bin/bank1.bin", "old 1");
    Write_File(conf + "/bin/bank2.bin", "old 2");
    // An enabled server with no ServerAddress makes the client file invalid.
    Write_File(conf + "/OPC_UA_Client.xml",
               "<OPC_UA_Client><OPC_UA_Server_List><OPC_UA_Server Enable=\"1\"/>"
               "</OPC_UA_Server_List></OPC_UA_Client>");
    const Run_Result result = Run_Cli({"compile", conf});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_TRUE(result.err.contains(QDir::toNativeSeparators(conf + "/OPC_UA_Client.xml")));
    EXPECT_TRUE(result.err.contains("lacks the attribute ServerAddress"))
        << result.err.toStdString();
    EXPECT_EQ(Read_File(conf + "/bin/bank1.bin"), "old 1");
    EXPECT_EQ(Read_File(conf + "/bin/bank2.bin"), "old 2");
}

TEST(Cli, CompileReportsABinItCannotWrite)
{
    QTemporaryDir dir;
    const QString conf = dir.filePath("conf");
    QDir().mkpath(conf + "/bin");
    // bin is made read-and-enter only for its owner, so bank1.bin cannot be created; write
    // permission is given back right after the run so the temporary directory can be removed.
    QFile::setPermissions(conf + "/bin", QFile::ReadOwner | QFile::ExeOwner);
    const Run_Result result = Run_Cli({"compile", conf}, Unprivileged_If_Root());
    QFile::setPermissions(conf + "/bin", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_TRUE(
        result.err.contains("cannot write " + QDir::toNativeSeparators(conf + "/bin/bank1.bin")))
        << result.err.toStdString();
    // No bank file, whole or partial, is left in bin.
    EXPECT_EQ(QDir(conf + "/bin").entryList(QDir::Files), QStringList());
}

} // namespace
