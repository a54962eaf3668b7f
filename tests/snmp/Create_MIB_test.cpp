/*
 * Runs Create_MIB against an active configuration whose access file holds one enabled read row. A
 * recording messenger hands out the queued save-dialog names and question answers in order, and it
 * keeps every message shown. Each test then checks which files appear in the temporary directory
 * and what the messenger recorded.
 */
#include "snmp/Create_MIB.h"
#include "support/Active_Configuration.h"
#include "support/Files.h"

#include <gtest/gtest.h>

namespace {

class Create_MIB_Step : public Active_Configuration
{
protected:
    void SetUp() override
    {
        // A read table with one enabled row described "level" and an empty write table, so a
        // written MIB names exactly one read object.
        Write_File(state.File_SNMP_Trap, "<SNMP_Trap><SNMP_Trap_Read><row Enable=\"Y\" "
                                         "Description=\"level\"/></SNMP_Trap_Read>"
                                         "<SNMP_Trap_Write/></SNMP_Trap>");
    }
    QString Output(const QString &name) const { return dir.filePath(name); }
};

TEST_F(Create_MIB_Step, WritesWhereTheUserChoseAddingTheExtension)
{
    // A name without a suffix, so the test also shows that ".mib" is appended before writing.
    messages.save_names = {Output("gateway")};
    Create_MIB(state, messages);
    ASSERT_EQ(messages.shown.size(), 1);
    // The recorded dialog text joins the starting directory and the file filter with "|".
    EXPECT_EQ(messages.shown.at(0).text,
              state.Active_Conf_Dir + "|Management Information Base (*.mib)");
    EXPECT_TRUE(Read_File(Output("gateway.mib")).contains("level OBJECT-TYPE"));
    EXPECT_EQ(state.MIB_Read_Descriptions, QStringList{"level"});
}

TEST_F(Create_MIB_Step, CancelledDialogDoesNothing)
{
    // No save name is queued, which the messenger treats as a cancelled dialog.
    Create_MIB(state, messages);
    EXPECT_EQ(messages.Errors(), QStringList());
    EXPECT_TRUE(QDir(dir.path()).entryList(QStringList{"*.mib"}, QDir::Files).isEmpty());
}

TEST_F(Create_MIB_Step, ExistingFileIsReplacedOnlyOnYes)
{
    Write_File(Output("old.mib"), "keep");
    // Two names for two calls; the first overwrite question is answered No and the second Yes.
    messages.save_names = {Output("old.mib"), Output("old.mib")};
    messages.answers = {Messenger::Answer::No, Messenger::Answer::Yes};
    Create_MIB(state, messages);
    EXPECT_EQ(Read_File(Output("old.mib")), "keep");
    // Entry 0 is the save dialog, so entry 1 is the question asked before replacing the existing
    // file.
    EXPECT_EQ(messages.shown.at(1), (Recording_Messenger::Shown{"question", state.Text(1105)}));
    Create_MIB(state, messages);
    EXPECT_TRUE(Read_File(Output("old.mib")).startsWith("GATEWAY DEFINITIONS"));
}

TEST_F(Create_MIB_Step, BrokenAccessFileIsReportedAndNothingWritten)
{
    // An unclosed access file makes collecting fail before any target is opened.
    Write_File(state.File_SNMP_Trap, "<SNMP_Trap><SNMP_Trap_Read>");
    messages.save_names = {Output("x.mib")};
    Create_MIB(state, messages);
    ASSERT_EQ(messages.Errors().size(), 1);
    EXPECT_TRUE(messages.Errors().at(0).startsWith(state.Text(1106)));
    EXPECT_TRUE(messages.Errors().at(0).contains("SNMP_Trap.xml"));
    EXPECT_FALSE(QFileInfo::exists(Output("x.mib")));
}

TEST_F(Create_MIB_Step, UnwritableTargetIsReported)
{
    // The parent directory does not exist, so opening the target fails after the access file was
    // read.
    messages.save_names = {Output("missing-dir/x.mib")};
    Create_MIB(state, messages);
    ASSERT_EQ(messages.Errors().size(), 1);
    EXPECT_TRUE(messages.Errors().at(0).startsWith(state.Text(1107)));
}

} // namespace
