/*
 * Tests the MQTT, KNX and BACnet windows and the BACnet EDE export on the same main window fixture
 * that the frame windows use. Each window is built hidden on request, takes new texts when the
 * language changes, and opens through the developer command by its object name. The EDE command is
 * a hidden button. It refuses while no configuration is active. Otherwise it reads the
 * configuration's BACnet slave file and writes a semicolon separated file, with CR LF line ends,
 * under a name the messenger supplies, stamped by the main window's Clock.
 */
#include "app/Show_Window.h"
#include "app/UVelmoraFirmWare.h"
#include "common/Grid_Model.h"
#include "language/Language_File.h"
#include "models/UBACnetSlaveSetAccess.h"
#include "models/UBACnet_Eng_Unit.h"
#include "models/UKNXAccess.h"
#include "models/UMQTT_Set_Topic.h"
#include "models/UTopicTemplate.h"
#include "support/Files.h"
#include "support/Main_Window_Fixture.h"
#include "support/Recording_Messenger.h"

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The MQTT, KNX and BACnet windows of other device models, and the BACnet EDE file.
class Sister_Windows : public Main_Window_Fixture
{};

TEST_F(Sister_Windows, MadeOnRequestAndFollowingTheLanguage)
{
    const QList<QDialog *> windows{&main->Window<TFBACnet_Eng_Unit>(),
                                   &main->Window<TFBACnetSlaveSetAccess>(),
                                   &main->Window<TFKNXAccess>(), &main->Window<TFMQTT_Set_Topic>(),
                                   &main->Window<TFTopicTemplate>()};
    for (QDialog *window : windows) {
        EXPECT_FALSE(window->isVisible());
    }
    // Window_Names is the list the developer command opens by name, so each of these windows must
    // appear in it.
    const QStringList names = Show_Window::Window_Names(*main);
    for (const char *name : {"FBACnetSlaveSetAccess", "FBACnet_Eng_Unit", "FKNXAccess",
                             "FMQTT_Set_Topic", "FTopicTemplate"})
        EXPECT_TRUE(names.contains(QLatin1String(name))) << name;

    Change_Language_To("Deutsch",
                       "STR1600 = BACnet Zugriff\nSTR1704 = Gewaehlte Einheit\nSTR3015 = Aktiv\n"
                       "STR3100 = MQTT Themen\nSTR3204 = Schluesselwoerter\n");
    EXPECT_EQ(main->Window<TFBACnetSlaveSetAccess>().windowTitle(), "BACnet Zugriff");
    EXPECT_EQ(main->Window<TFBACnet_Eng_Unit>().Label1->text(), "Gewaehlte Einheit");
    EXPECT_EQ(main->Window<TFKNXAccess>().Telegrams().Header(1), "Aktiv");
    EXPECT_EQ(main->Window<TFMQTT_Set_Topic>().windowTitle(), "MQTT Themen");
    EXPECT_EQ(main->Window<TFTopicTemplate>().L_List_Keywords->text(), "Schluesselwoerter");
}

TEST_F(Sister_Windows, DeveloperCommandOpensThem)
{
    TFKNXAccess *knx = &main->Window<TFKNXAccess>();
    // OK saves the edited row into the configuration's KNX file, where the first two cells appear
    // as the Enable and Source_Address attributes.
    const int code = Show({"FKNXAccess", "Plant"}, [&] {
        knx->Telegrams().Set_Row_Texts(1, {"Y", "1.1.1", "1/1/1", "Read", "Low", "None", "N", "N",
                                           "N", "Y", "N", "", "0", "No", "1", "lamp"});
        knx->Btn_OK->click();
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_TRUE(Read_File(dir.filePath("PROJECTS/Plant/KNX_SetAccess.xml"))
                    .contains("<row Enable=\"Y\" Source_Address=\"1.1.1\""));

    // Neither of these calls names a configuration, so they rely on Plant still being active. OK
    // on the BACnet slave window gives 0 and writes its file even though no row was edited.
    EXPECT_EQ(
        Show({"FMQTT_Set_Topic"}, [&] { main->Window<TFMQTT_Set_Topic>().Btn_Cancel->click(); }),
        1);
    EXPECT_EQ(Show({"FBACnetSlaveSetAccess"},
                   [&] { main->Window<TFBACnetSlaveSetAccess>().Btn_OK->click(); }),
              0);
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("PROJECTS/Plant/BACnet_Slave_SetAccess.xml")));
}

TEST_F(Sister_Windows, HiddenCommandWritesTheEdeFile)
{
    // The button carries its text but stays hidden while the main window shows, so the test
    // reaches it only through a direct click.
    QPushButton *command = main->Btn_BACnet_EDE_File;
    main->show();
    EXPECT_FALSE(command->isVisible());
    EXPECT_EQ(command->text(), "BACnet EDE File");

    command->click();
    // With no active configuration, the click only reports the project error.
    EXPECT_EQ(messages.Errors(), QStringList{"Error! Project not Valid"});

    main->State().Activate_Configuration("Plant");
    // A fixed clock makes the timestamp line predictable. The expected line shows the time first,
    // then the day, month and year.
    main->Clock = [] { return QDateTime(QDate(2030, 12, 31), QTime(23, 59, 58)); };
    // The slave file holds a single read row, with a data type, an engineering unit and a
    // mnemonic.
    Write_File(main->State().File_BACnet_Slave_SetAccess,
               "<BACnet_to_Modbus><BACnet_in_Read><row Data_Type=\"Binary Input\" Eng_Unit=\"95\" "
               "Mnemonic=\"door\"/></BACnet_in_Read><BACnet_in_Write/></BACnet_to_Modbus>");
    // The save name has no extension and the file appears as plant.csv, so the command adds the
    // suffix. The error count stays at 1, so the export itself reports nothing.
    messages.save_names = {dir.filePath("plant")};
    command->click();
    EXPECT_EQ(messages.Errors().size(), 1);
    const QByteArray file = Read_File(dir.filePath("plant.csv"));
    // The timestamp line is padded with empty fields to a fixed width and sits between CR LF line
    // ends.
    EXPECT_TRUE(file.contains("\r\nTIMESTAMP_OF_LAST_CHANGE;23:59:58 31/12/2030;;;;;;\r\n"));
    // The file's last line comes from the one input row: the mnemonic appears in three fields and
    // the engineering unit 95 in its own field.
    EXPECT_TRUE(file.endsWith("\r\n_door_0;;door;3;0;door;;;;;;;;;95;;\r\n")) << file.toStdString();
}

} // namespace
