// What happens to a window's file between opening the window and pressing OK is out
// of the program's hands: replaced by a directory, made unreadable, or the disk
// filled. A window that cannot save then shows one message naming the file, stays
// open, and leaves what is on disk as it was.
#include "app/Show_Window.h"
#include "app/UVelmoraFirmWare.h"
#include "common/Table_Editor.h"
#include "pargen/UParGen.h"
#include "support/Files.h"
#include "support/Hostile_Files.h"
#include "support/Recording_Messenger.h"
#include "support/Small_Disk.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

struct Saving_Window
{
    const char *name;
    QString Program_State::*file;
};

void PrintTo(const Saving_Window &window, std::ostream *os)
{
    *os << window.name;
}

const Saving_Window Windows[] = {
    {"FParGen", &Program_State::File_ParGen},
    {"FOPC_UA_Client_Access", &Program_State::File_OPC_UA_Client},
    {"FSNMP_Trap_Access", &Program_State::File_SNMP_Trap},
    {"FReceiveCAN", &Program_State::File_CAN_Rec_Frames},
    {"FTransmitCAN", &Program_State::File_CAN_Send_Frames},
    {"FReceiveJ1939", &Program_State::File_J1939_Rec_Frames},
    {"FTransmitJ1939", &Program_State::File_J1939_Send_Frames},
    {"FReceiveNMEA", &Program_State::File_NMEA_Rec_Frames},
    {"FTransmitNMEA", &Program_State::File_NMEA_Send_Frames},
    {"FSet_PDO_Access", &Program_State::File_PDO_CANopen},
    {"FSet_SDO_Client_Access", &Program_State::File_SDO_Client_CANopen},
    {"FSet_SDO_Server_Access", &Program_State::File_SDO_Server_CANopen},
    {"FDMXDefVal", &Program_State::File_DMX_Default_Values},
    {"FKNXAccess", &Program_State::File_KNX_SetAccess},
    {"FMQTT_Set_Topic", &Program_State::File_MQTT_Set_Topic},
    {"FBACnetSlaveSetAccess", &Program_State::File_BACnet_Slave_SetAccess},
};

class Files_Under_Windows : public ::testing::TestWithParam<Saving_Window>
{
protected:
    // The program over `program_dir`, with the configuration "Plant".
    void Start(const QString &program_dir)
    {
        QDir(program_dir).mkpath("PROJECTS/Plant/bin");
        main = std::make_unique<TFVelmoraFirmWare>(program_dir, messages);
        main->State().Activate_Configuration("Plant");
    }

    QString File() const { return main->State().*GetParam().file; }

    QDialog *Window() const { return main->findChild<QDialog *>(GetParam().name); }

    QPushButton *Button(bool ok) const
    {
        if (auto *editor = dynamic_cast<Table_Editor *>(Window()))
            return ok ? editor->Btn_OK : editor->Btn_Cancel;
        auto *dialog = dynamic_cast<TFParGen *>(Window());
        return ok ? dialog->Btn_OK : dialog->Btn_Cancel;
    }

    // Opens the window, does `meanwhile`, presses OK and, should the window stay
    // open, Cancel; the window's exit code.
    int Open_And_Press_OK(std::function<void()> meanwhile)
    {
        QTimer::singleShot(0, main.get(), [&] {
            meanwhile();
            Button(true)->click();
            if (Window()->isVisible())
                Button(false)->click();
        });
        QString usage;
        QTextStream err(&usage);
        return Show_Window::Run(*main, {GetParam().name}, messages, err);
    }

    // One error that names the file (and, given one, says why).
    void Expect_One_Message(const QString &reason = {})
    {
        ASSERT_EQ(messages.shown.size(), 1) << messages.shown.value(1).text.toStdString();
        EXPECT_EQ(messages.shown.at(0).kind, "error");
        EXPECT_TRUE(messages.shown.at(0).text.contains(QDir::toNativeSeparators(File())))
            << messages.shown.at(0).text.toStdString();
        EXPECT_TRUE(messages.shown.at(0).text.contains(reason))
            << messages.shown.at(0).text.toStdString();
    }

    Recording_Messenger messages;
    std::unique_ptr<TFVelmoraFirmWare> main;
};

TEST_P(Files_Under_Windows, FileReplacedByADirectoryBeforeOK)
{
    QTemporaryDir dir;
    Start(dir.path());
    ASSERT_EQ(Open_And_Press_OK([] {}), 0);
    ASSERT_TRUE(QFileInfo(File()).isFile());
    messages.shown.clear();
    EXPECT_EQ(Open_And_Press_OK([&] {
                  QFile::remove(File());
                  QDir().mkpath(File());
              }),
              1);
    Expect_One_Message();
    EXPECT_TRUE(QFileInfo(File()).isDir());
}

// The window read the file when it opened; the save writes a new file beside it and
// renames it over the old one, so read rights taken away meanwhile do not stop it.
TEST_P(Files_Under_Windows, FileMadeUnreadableBeforeOKIsReplacedWhole)
{
    QTemporaryDir dir;
    Start(dir.path());
    ASSERT_EQ(Open_And_Press_OK([] {}), 0);
    const QByteArray saved = Read_File(File());
    messages.shown.clear();
    {
        Without_Permission_Override unprivileged;
        EXPECT_EQ(Open_And_Press_OK([&] { QFile::setPermissions(File(), {}); }), 0);
    }
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.value(0).text.toStdString();
    QFile::setPermissions(File(), QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(Read_File(File()), saved);
}

TEST_P(Files_Under_Windows, DiskFilledBeforeOK)
{
    if (Small_Disk().isEmpty()) {
        if (!Run_On_Small_Disk())
            GTEST_SKIP() << "this system allows no file system of the test's own";
        return;
    }
    Start(Small_Disk());
    ASSERT_EQ(Open_And_Press_OK([] {}), 0);
    const QByteArray previous = Read_File(File());
    const QDir file_dir = QFileInfo(File()).absoluteDir();
    QStringList files = file_dir.entryList(QDir::Files | QDir::Hidden);
    messages.shown.clear();
    EXPECT_EQ(Open_And_Press_OK([&] { Fill_Disk(Small_Disk()); }), 1);
    Expect_One_Message(No_Space());
    EXPECT_EQ(Read_File(File()), previous);
    if (file_dir == QDir(Small_Disk()))
        files.append("filler");
    files.sort();
    EXPECT_EQ(file_dir.entryList(QDir::Files | QDir::Hidden), files)
        << "no half-written file is left beside it";
}

INSTANTIATE_TEST_SUITE_P(Windows, Files_Under_Windows, ::testing::ValuesIn(Windows),
                         [](const ::testing::TestParamInfo<Saving_Window> &info) {
                             return std::string(info.param.name);
                         });

} // namespace
