/*
 * Tests that Program_State builds every directory and configuration file path from the directories
 * it is given. A single program directory puts all data beneath it, while a Program_Dirs layout
 * keeps the program, the user's data and the shared language folder apart. Activating a
 * configuration name fills the file paths of that configuration, and activating an empty name
 * clears them.
 */
#include "common/Program_State.h"

#include <QDir>
#include <gtest/gtest.h>

TEST(Program_State, DirectoriesAndFilePathsFollowTheProgramDirectory)
{
    Program_State state("/opt/swt");
    EXPECT_EQ(state.Master_Dir, "/opt/swt/MASTER");
    EXPECT_EQ(state.Projects_Dir, "/opt/swt/PROJECTS");
    EXPECT_EQ(state.Language_Dir, "/opt/swt/LANGUAGE");
    EXPECT_EQ(state.Settings_File(), "/opt/swt/Velmora.xml");

    // Activating "A" puts the configuration directory under Projects_Dir, and each configuration
    // file is that directory plus a fixed file name.
    state.Activate_Configuration("A");
    EXPECT_EQ(state.Active_Conf_Dir, "/opt/swt/PROJECTS/A");
    EXPECT_EQ(state.File_ParGen, "/opt/swt/PROJECTS/A/ParGen.xml");
    EXPECT_EQ(state.File_OPC_UA_Client, "/opt/swt/PROJECTS/A/OPC_UA_Client.xml");
    EXPECT_EQ(state.File_SNMP_Trap, "/opt/swt/PROJECTS/A/SNMP_Trap.xml");
    EXPECT_EQ(state.File_MQTT_Set_Topic, "/opt/swt/PROJECTS/A/MQTT_Set_Topic.xml");

    // An empty name leaves no active configuration, so the file paths are emptied instead of
    // pointing into PROJECTS itself.
    state.Activate_Configuration("");
    EXPECT_FALSE(state.Has_Active_Configuration());
    EXPECT_TRUE(state.File_ParGen.isEmpty());
}

TEST(Program_State, AnInstalledProgramKeepsTheUsersFilesInTheDataDirectory)
{
    const Program_Dirs dirs{Program_Dirs::Layout::Per_User, "/usr/bin", "/home/u/.local/share/swt",
                            "/usr/share/swt4410/LANGUAGE", "/usr/lib/swt4410"};
    Program_State state(dirs);
    EXPECT_EQ(state.Program_Dir, "/usr/bin");
    EXPECT_EQ(state.Master_Dir, "/home/u/.local/share/swt/MASTER");
    EXPECT_EQ(state.Projects_Dir, "/home/u/.local/share/swt/PROJECTS");
    EXPECT_EQ(state.Language_Dir, "/home/u/.local/share/swt/LANGUAGE");
    EXPECT_EQ(state.Settings_File(), "/home/u/.local/share/swt/Velmora.xml");
    // The user's language folder is listed before the shared one.
    EXPECT_EQ(state.Language_Dirs(),
              (QStringList{"/home/u/.local/share/swt/LANGUAGE", "/usr/share/swt4410/LANGUAGE"}));
    state.Activate_Configuration("A");
    EXPECT_EQ(state.File_ParGen, "/home/u/.local/share/swt/PROJECTS/A/ParGen.xml");

    // Built from a single directory, only that directory's LANGUAGE folder is listed.
    EXPECT_EQ(Program_State("/opt/swt").Language_Dirs(), QStringList{"/opt/swt/LANGUAGE"});
}
