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

    state.Activate_Configuration("A");
    EXPECT_EQ(state.Active_Conf_Dir, "/opt/swt/PROJECTS/A");
    EXPECT_EQ(state.File_ParGen, "/opt/swt/PROJECTS/A/ParGen.xml");
    EXPECT_EQ(state.File_OPC_UA_Client, "/opt/swt/PROJECTS/A/OPC_UA_Client.xml");
    EXPECT_EQ(state.File_SNMP_Trap, "/opt/swt/PROJECTS/A/SNMP_Trap.xml");
    EXPECT_EQ(state.File_MQTT_Set_Topic, "/opt/swt/PROJECTS/A/MQTT_Set_Topic.xml");

    state.Activate_Configuration("");
    EXPECT_FALSE(state.Has_Active_Configuration());
    EXPECT_TRUE(state.File_ParGen.isEmpty());
}
