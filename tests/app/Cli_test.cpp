#include "support/Files.h"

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

Run_Result Run_Cli(const QStringList &arguments)
{
    QProcess cli;
    cli.start(QStringLiteral(SWT4410_CLI_PATH), arguments);
    EXPECT_TRUE(cli.waitForFinished(30000));
    return {cli.exitCode(), QString::fromLocal8Bit(cli.readAllStandardOutput()),
            QString::fromLocal8Bit(cli.readAllStandardError())};
}

TEST(Cli, HelpListsTheCommands)
{
    const Run_Result result = Run_Cli({"--help"});
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_TRUE(result.out.contains("mib CONFIG_DIR OUT_FILE"));
    EXPECT_NE(Run_Cli({}).exit_code, 0);
    EXPECT_NE(Run_Cli({"mib", "only-one-argument"}).exit_code, 0);
}

TEST(Cli, MibReplacesTheOutputFile)
{
    QTemporaryDir dir;
    Write_File(dir.filePath("conf/SNMP_Trap.xml"),
               "<SNMP_Trap><SNMP_Trap_Read><row Enable=\"Y\" Description=\"level\"/>"
               "</SNMP_Trap_Read><SNMP_Trap_Write/></SNMP_Trap>");
    Write_File(dir.filePath("out.mib"), "old");
    const Run_Result result = Run_Cli({"mib", dir.filePath("conf"), dir.filePath("out.mib")});
    EXPECT_EQ(result.exit_code, 0) << result.err.toStdString();
    const QByteArray mib = Read_File(dir.filePath("out.mib"));
    EXPECT_TRUE(mib.startsWith("GATEWAY DEFINITIONS ::= BEGIN\r\n"));
    EXPECT_TRUE(mib.contains("level OBJECT-TYPE"));
}

TEST(Cli, BrokenAccessFileWritesNothing)
{
    QTemporaryDir dir;
    Write_File(dir.filePath("conf/SNMP_Trap.xml"), "<SNMP_Trap><SNMP_Trap_Read>");
    Write_File(dir.filePath("out.mib"), "old");
    const Run_Result result = Run_Cli({"mib", dir.filePath("conf"), dir.filePath("out.mib")});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_TRUE(result.err.contains("SNMP_Trap.xml")) << result.err.toStdString();
    EXPECT_EQ(Read_File(dir.filePath("out.mib")), "old");
    EXPECT_EQ(Run_Cli({"mib", dir.filePath("conf"), dir.filePath("new.mib")}).exit_code, 1);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("new.mib")));
}

} // namespace
