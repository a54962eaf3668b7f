/*
 * Tests the six CAN, J1939 and NMEA frame windows of the main window and the developer command
 * that opens any window by its object name. Main_Window_Fixture supplies the main window, a
 * temporary directory with a Plant configuration, recorded messages and the Show helper. As the
 * tests use it, Show takes the command's arguments and a function that acts on the open window,
 * and returns the command's code. That code is 0 after OK and 1 after Cancel or a refused
 * configuration. It is 2 for an unknown window or no arguments, which print a usage text instead
 * of a message.
 */
#include "app/Show_Window.h"
#include "app/UVelmoraFirmWare.h"
#include "common/Grid_Model.h"
#include "language/Language_File.h"
#include "models/UReceiveCAN.h"
#include "models/UReceiveJ1939.h"
#include "models/UReceiveNMEA.h"
#include "models/UTransmitCAN.h"
#include "models/UTransmitJ1939.h"
#include "models/UTransmitNMEA.h"
#include "support/Files.h"
#include "support/Main_Window_Fixture.h"
#include "support/Recording_Messenger.h"

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class Frame_Windows : public Main_Window_Fixture
{};

TEST_F(Frame_Windows, MadeOnRequestAndFollowingTheLanguage)
{
    // Window<T>() builds each window on first request but does not show it.
    const QList<QDialog *> windows{
        &main->Window<TFReceiveCAN>(),   &main->Window<TFTransmitCAN>(),
        &main->Window<TFReceiveJ1939>(), &main->Window<TFTransmitJ1939>(),
        &main->Window<TFReceiveNMEA>(),  &main->Window<TFTransmitNMEA>()};
    for (QDialog *window : windows) {
        EXPECT_FALSE(window->isVisible());
    }
    EXPECT_EQ(main->Window<TFReceiveCAN>().objectName(), "FReceiveCAN");
    EXPECT_EQ(main->Window<TFTransmitNMEA>().windowTitle(), "Transmit NMEA 2000 Frames");

    // The new texts replace the titles and grid headers of windows that already exist, so each
    // built window must follow later language changes rather than read its texts only once.
    Change_Language_To("Deutsch",
                       "STR1900 = CAN Empfang\nSTR2009 = Aktiv\nSTR2500 = J1939 Empfang\n"
                       "STR2616 = Datenseite\nSTR2700 = NMEA Empfang\nSTR2823 = Sendezeit\n");
    EXPECT_EQ(main->Window<TFReceiveCAN>().windowTitle(), "CAN Empfang");
    EXPECT_EQ(main->Window<TFTransmitCAN>().Frames().Header(1), "Aktiv");
    EXPECT_EQ(main->Window<TFReceiveJ1939>().windowTitle(), "J1939 Empfang");
    EXPECT_EQ(main->Window<TFTransmitJ1939>().Frames().Header(2), "Datenseite");
    EXPECT_EQ(main->Window<TFReceiveNMEA>().windowTitle(), "NMEA Empfang");
    EXPECT_EQ(main->Window<TFTransmitNMEA>().Frames().Header(9), "Sendezeit");
}

TEST_F(Frame_Windows, DeveloperCommandOpensOneOverAConfiguration)
{
    TFReceiveNMEA *window = &main->Window<TFReceiveNMEA>();
    bool was_open = false;
    // The function runs while the window is open: it fills row 1 of the frame grid and clicks OK.
    // The test expects code 0, no message, and the row written as attributes into the
    // configuration's NMEA receive file.
    const int code = Show({"FReceiveNMEA", "Plant"}, [&] {
        was_open = window->isVisible();
        window->Frames().Set_Row_Texts(1, {"127488", "1", "N", "N", "", "", "N", "engine"});
        window->Btn_OK->click();
    });
    EXPECT_TRUE(was_open);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_TRUE(Read_File(dir.filePath("PROJECTS/Plant/NMEA_Rec_Frames.xml"))
                    .contains("<row PGN=\"127488\" SA=\"1\""));
    // Opening a configuration for the command does not write the settings file.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("Velmora.xml")))
        << "the settings stay as they were";

    // With no configuration named, the Plant configuration activated by the call above still
    // serves, so the window opens; Cancel then gives 1.
    EXPECT_EQ(
        Show({"FTransmitJ1939"}, [&] { main->Window<TFTransmitJ1939>().Btn_Cancel->click(); }), 1)
        << "the configuration made active stays so";
}

TEST_F(Frame_Windows, DeveloperCommandOpensEveryWindowOfTheMainWindow)
{
    // Each of the 26 names is opened over Plant. The window that is active as modal must carry the
    // same object name. It is closed so that Show can return.
    const QStringList names = Show_Window::Window_Names(*main);
    EXPECT_EQ(names.size(), 26);
    for (const QString &name : names) {
        QString opened;
        Show({name, "Plant"}, [&] {
            if (QWidget *window = QApplication::activeModalWidget()) {
                opened = window->objectName();
                window->close();
            }
        });
        EXPECT_EQ(opened, name);
    }
}

TEST_F(Frame_Windows, DeveloperCommandRefusesWhatTheStepsRefuse)
{
    // With no configuration, a missing one, or one that leaves PROJECTS through "..", the code is
    // 1 and each call adds one error, making three.
    EXPECT_EQ(Show({"FReceiveCAN"}), 1);
    EXPECT_EQ(messages.Errors(), QStringList{"Error! Project not Valid"});
    EXPECT_EQ(Show({"FReceiveCAN", "Missing"}), 1);
    EXPECT_EQ(Show({"FReceiveCAN", ".."}), 1);
    EXPECT_EQ(messages.Errors().size(), 3);

    // An unknown window or an empty argument list gives 2 and only the usage text, so the error
    // count stays at three.
    EXPECT_EQ(Show({"FNoSuchWindow", "Plant"}), 2);
    EXPECT_EQ(Show({}), 2);
    for (const char *name : {"FReceiveCAN", "FTransmitCAN", "FReceiveJ1939", "FTransmitJ1939",
                             "FReceiveNMEA", "FTransmitNMEA", "FSNMP_Trap_Access"})
        EXPECT_TRUE(usage.contains(QLatin1String(name))) << name;
    EXPECT_EQ(messages.Errors().size(), 3);
}

} // namespace
