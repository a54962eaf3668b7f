/*
 * Drives the TFBoot update dialog on Unix, with a fake echo transport and clock for the device
 * check, a recording messenger for message boxes and shell scripts in place of the updater
 * program. A click on the update button is expected to read the four address fields and ping the
 * device. Only when the device answered does it keep the address and options, write the update
 * descriptor and start the updater through Updater_Process. The tests cover layout, remembered
 * choices, keyboard handling of the address fields, each way an update is refused or fails,
 * dropped input while the dialog waits, and where an installed program puts the descriptor.
 */
#include "common/Title_Band.h"
#include "common/Xml_Document.h"
#include "image/UBoot.h"
#include "image/Update_Descriptor.h"
#include "image/Updater_Process.h"
#include "support/Active_Configuration.h"
#include "support/Fake_Echo.h"
#include "support/Files.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#ifdef Q_OS_UNIX

namespace {

using Status = Icmp_Echo::Status;
using Shown = Recording_Messenger::Shown;

class Boot_Dialog : public Active_Configuration
{
protected:
    Fake_Clock clock;
    // Every echo answers after 5 ms unless a test replaces plan; the transport calls plan through
    // a lambda, so a new plan applies to the next echo without rebuilding anything, and
    // declaration order makes clock and plan exist before transport is built.
    std::function<Answer(int)> plan = [](int) { return Answer{5}; };
    Fake_Transport transport{clock, [this](int n) { return plan(n); }};
    Updater_Process updater{5000};
    std::unique_ptr<TFBoot> boot;

    TFBoot &Dialog()
    {
        // Built on first use, so a test can set state before the dialog reads it.
        if (!boot)
            boot = std::make_unique<TFBoot>(state, messages, updater, nullptr, &transport, &clock);
        return *boot;
    }
    TFBoot &Shown_Dialog()
    {
        TFBoot &dialog = Dialog();
        dialog.show();
        return dialog;
    }
    void Type_Address(const QStringList &parts)
    {
        // Reaches the fields through boot, so Dialog or Shown_Dialog must have built the dialog
        // first.
        const QList<QLineEdit *> fields{boot->E_IP1, boot->E_IP2, boot->E_IP3, boot->E_IP4};
        for (int i = 0; i < 4; ++i)
            fields.at(i)->setText(parts.at(i));
    }
    QString Marker() const { return dir.filePath("updater-ran"); }
    // The updater: notes that it ran, then sleeps `seconds`.
    void Install_Updater(int seconds = 0)
    {
        const QString program = Updater_Process::Program(state.Program_Dir);
        // Each run appends one line to the marker and then execs sleep, so the process stays alive
        // for the given seconds and Updater_Runs counts runs by lines.
        Write_File(program, QStringLiteral("#!/bin/sh\necho ran >> '%1'\nexec sleep %2\n")
                                .arg(Marker())
                                .arg(seconds)
                                .toUtf8());
        // Owner execute permission lets Updater_Process start the script directly.
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    int Updater_Runs() const { return int(Read_File(Marker()).count('\n')); }
    QString Descriptor() const { return Update_Descriptor::Path(state.Program_Dir); }
};

TEST_F(Boot_Dialog, LaysOutItsPanelsAndTexts)
{
    TFBoot &boot = Shown_Dialog();
    EXPECT_EQ(boot.size(), QSize(449, 230));
    EXPECT_EQ(boot.windowTitle(), "Update Device by Ethernet (UDP)");
    EXPECT_EQ(boot.palette().color(QPalette::Window), QColor(248, 247, 237));
    EXPECT_EQ(boot.P_IP_Address->geometry(), QRect(0, 69, 449, 49));
    EXPECT_EQ(boot.P_Options->geometry(), QRect(0, 118, 449, 72));
    EXPECT_EQ(boot.P_Button->geometry(), QRect(0, 190, 449, 40));
    EXPECT_EQ(boot.E_IP1->width(), 41);
    EXPECT_EQ(boot.P_Title->L_SW_Code->text(), "SWT4410");
    EXPECT_EQ(boot.P_Title->L_SW_Desc->text(), "Update Device Using the Ethernet Port");
    EXPECT_EQ(boot.E_IP3->toolTip(), "Insert third byte of IP Address");
    EXPECT_EQ(boot.CB_Update_Options->count(), 3);
    EXPECT_EQ(boot.CB_Update_Options->itemText(2), "Configuration");
    EXPECT_EQ(boot.Btn_Update->text(), "Execute Update Firmware");
    EXPECT_EQ(boot.findChildren<QLabel *>("L_Dot").size(), 3);
}

TEST_F(Boot_Dialog, ShowsTheRememberedChoices)
{
    TFBoot &boot = Dialog();
    boot.show();
    // The first showing fills the dialog from the fixture's state: 0 in the first field, the first
    // option, read back on and the focus in the first field.
    EXPECT_EQ(boot.E_IP1->text(), "0") << "the first showing";
    EXPECT_EQ(boot.CB_Update_Options->currentIndex(), 0);
    EXPECT_TRUE(boot.CB_Update_Option_Read_Back->isChecked());
    EXPECT_EQ(boot.focusWidget(), boot.E_IP1);
    boot.hide();

    // Each showing reads the stored address and options anew, so changes made while hidden appear
    // on the next show.
    state.Device_IP = "192.168.2.205";
    state.Update_Option = 2;
    state.Update_Read_Back = false;
    boot.show();
    EXPECT_EQ((QStringList{boot.E_IP1->text(), boot.E_IP2->text(), boot.E_IP3->text(),
                           boot.E_IP4->text()}),
              (QStringList{"192", "168", "2", "205"}));
    EXPECT_EQ(boot.CB_Update_Options->currentIndex(), 2);
    EXPECT_FALSE(boot.CB_Update_Option_Read_Back->isChecked());
    boot.hide();

    // Three parts are no dotted quad, so the fields keep the previous address.
    state.Device_IP = "10.0.0";
    boot.show();
    EXPECT_EQ(boot.E_IP4->text(), "205") << "an unusable address leaves the fields";
}

TEST_F(Boot_Dialog, DotMovesToTheNextFieldAndIsNeverEntered)
{
    TFBoot &boot = Shown_Dialog();
    boot.activateWindow();
    // Key clicks go to the focus widget, which only receives keys once the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&boot));
    // Typed where the focus is, as a user types.
    auto type = [](const char *text) {
        for (const char *c = text; *c; ++c)
            QTest::keyClick(QApplication::focusWidget(), *c);
    };
    EXPECT_EQ(QApplication::focusWidget(), boot.E_IP1);
    // Each dot moves the focus on and is never inserted; the trailing dot in the fourth field has
    // nowhere to go.
    type("10.1.2.3.");
    EXPECT_EQ((QStringList{boot.E_IP1->text(), boot.E_IP2->text(), boot.E_IP3->text(),
                           boot.E_IP4->text()}),
              (QStringList{"10", "1", "2", "3"}))
        << "typing replaces what each field held";
    EXPECT_EQ(QApplication::focusWidget(), boot.E_IP4) << "the last field keeps the focus";
}

TEST_F(Boot_Dialog, AnAnsweringDeviceGetsItsUpdate)
{
    Install_Updater();
    TFBoot &boot = Shown_Dialog();
    // The stored address expected below shows how each part is read: a leading blank is dropped,
    // 002 becomes 2 and 0x10 is read as hexadecimal 16.
    Type_Address({"192", " 168", "002", "0x10"});
    boot.CB_Update_Options->setCurrentIndex(1);
    boot.CB_Update_Option_Read_Back->setChecked(false);
    boot.Btn_Update->click();

    EXPECT_EQ(messages.shown, QList<Shown>());
    // Two echoes, both to the normalized address, as the check needs from a device answering every
    // echo.
    EXPECT_EQ(transport.addresses, (QStringList{"192.168.2.16", "192.168.2.16"}));
    EXPECT_EQ(boot.ping_res, 1);
    EXPECT_EQ(state.Device_IP, "192.168.2.16") << "kept in the form a device reads";
    EXPECT_EQ(state.Update_Option, 1);
    EXPECT_FALSE(state.Update_Read_Back);
    // The descriptor holds the normalized address, option 1, read back off and the master and
    // active configuration directories from state.
    EXPECT_EQ(Read_File(Descriptor()),
              Update_Descriptor::Contents(
                  {"192.168.2.16", 1, false, state.Master_Dir, state.Active_Conf_Dir}));
    EXPECT_EQ(Updater_Runs(), 1);
    EXPECT_TRUE(boot.isVisible()) << "the dialog stays open";
}

// Nothing is written or started, and the remembered choices stay, unless the device answered.
TEST_F(Boot_Dialog, UpdateIsRefusedWithoutAnAnswer)
{
    Install_Updater();
    const QString reason = "refused";
    struct Case
    {
        const char *what;
        QStringList address;
        std::function<Answer(int)> plan;
        Shown message;
        int echoes;
    };
    // A silent device gets the warning after the 13 echoes of the full check; an address part
    // above 255 or an empty field is refused before any echo; a send failure ends after one echo
    // and appends the transport's reason, here "refused", to the error.
    const Case cases[] = {
        {"silent device",
         {"10", "0", "0", "7"},
         [](int) { return Answer{std::nullopt}; },
         {"warning", "Device Not Found!"},
         13},
        {"no dotted quad",
         {"10", "0", "0", "300"},
         [](int) { return Answer{5}; },
         {"error", "Error!!! Check the Ip Address"},
         0},
        {"empty field",
         {"10", "", "0", "7"},
         [](int) { return Answer{5}; },
         {"error", "Error!!! Check the Ip Address"},
         0},
        {"network down",
         {"10", "0", "0", "7"},
         [](int) {
             return Answer{5, 1032, Status::Network_Error};
         },
         {"error", "Error!!! Check the Ip Address\n" + reason},
         1},
        {"neither ping nor raw socket",
         {"10", "0", "0", "7"},
         [](int) {
             return Answer{5, 1032, Status::Not_Permitted};
         },
         {"error", "Error!!! This computer does not let the program send a ping (ICMP echo), so "
                   "it cannot check that the device answers:\n" +
                       reason},
         1},
    };
    // Stored values that differ from every case's input, so a case that saved its address or
    // option would show.
    state.Device_IP = "1.1.1.1";
    state.Update_Option = 2;
    TFBoot &boot = Shown_Dialog();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The dialog and transport are shared by all cases, so messages and echo count start
        // afresh each time.
        messages.shown.clear();
        transport.echoes = 0;
        plan = c.plan;
        Type_Address(c.address);
        boot.CB_Update_Options->setCurrentIndex(0);
        boot.Btn_Update->click();
        EXPECT_EQ(messages.shown, QList<Shown>{c.message});
        EXPECT_EQ(transport.echoes, c.echoes);
        EXPECT_EQ(state.Device_IP, "1.1.1.1");
        EXPECT_EQ(state.Update_Option, 2);
        EXPECT_FALSE(QFileInfo::exists(Descriptor()));
        EXPECT_EQ(Updater_Runs(), 0);
    }
}

TEST_F(Boot_Dialog, AnUpdaterThatDoesNotStartIsReported)
{
    // No updater is installed, so starting it fails only after the device check passed and the
    // descriptor was written.
    TFBoot &boot = Shown_Dialog();
    Type_Address({"10", "0", "0", "7"});
    boot.Btn_Update->click();
    const QString program = Updater_Process::Program(state.Program_Dir);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown.at(0).kind, "error");
    EXPECT_TRUE(messages.shown.at(0).text.startsWith(
        "Error!!! The update program cannot be started: " + QDir::toNativeSeparators(program) +
        "\n"))
        << messages.shown.at(0).text.toStdString();
    EXPECT_TRUE(QFileInfo::exists(Descriptor())) << "the check passed, so the descriptor is there";
}

TEST_F(Boot_Dialog, ADescriptorThatCannotBeWrittenStartsNothing)
{
    Install_Updater();
    // A directory at the descriptor's path makes writing the file fail; the message must name that
    // path and the updater must not run.
    QDir(state.Program_Dir).mkpath("Ethernet_Update.xml"); // a directory in its place
    TFBoot &boot = Shown_Dialog();
    Type_Address({"10", "0", "0", "7"});
    boot.Btn_Update->click();
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown.at(0).text.startsWith("Error! The file cannot be written: " +
                                                     QDir::toNativeSeparators(Descriptor())));
    EXPECT_EQ(Updater_Runs(), 0);
}

// While the updater writes the device, no second one may start.
TEST_F(Boot_Dialog, ARunningUpdaterRefusesAnotherUpdate)
{
    Install_Updater(1);
    // The script sleeps 1 s while the dialog waits at most 100 ms, so the click returns with the
    // updater still running.
    updater.Set_Wait_Limit(100);
    TFBoot &boot = Shown_Dialog();
    Type_Address({"10", "0", "0", "7"});
    boot.Btn_Update->click();
    ASSERT_TRUE(updater.Is_Running());
    const int echoes = transport.echoes;
    boot.Btn_Update->click();
    const QList<Shown> refused{{"error", "Error!!! The update program is still running. Wait "
                                         "until it ends before you start another update."}};
    EXPECT_EQ(messages.shown, refused);
    EXPECT_EQ(transport.echoes, echoes) << "not even the device is checked";
    EXPECT_EQ(Updater_Runs(), 1);

    ASSERT_TRUE(QTest::qWaitFor([this] { return !updater.Is_Running(); }, 5000));
    messages.shown.clear();
    // Once the first run has ended, a fresh script without sleep lets a new update through, so the
    // refusal lasts only while the updater runs.
    Install_Updater(0);
    boot.Btn_Update->click();
    EXPECT_EQ(messages.shown, QList<Shown>());
    EXPECT_EQ(Updater_Runs(), 2);
}

// Clicks during the check and during the wait for the updater are dropped, not kept for later.
TEST_F(Boot_Dialog, WaitingTakesNoInput)
{
    Install_Updater(1);
    updater.Set_Wait_Limit(400);
    TFBoot &boot = Shown_Dialog();
    Type_Address({"10", "0", "0", "7"});
    // A 30 ms answer delay makes the fake clock pause during the check; on_pause clicks Cancel and
    // types 9 at each pause.
    plan = [](int) { return Answer{30}; };
    int clicks = 0;
    clock.on_pause = [&] {
        ++clicks;
        QTest::mouseClick(boot.Btn_Cancel, Qt::LeftButton);
        QTest::keyClick(boot.E_IP4, Qt::Key_9);
    };
    // Fires while the dialog waits up to 400 ms for the 1-second updater, after the check is done.
    QTimer::singleShot(100, &boot, [&] { QTest::mouseClick(boot.Btn_Cancel, Qt::LeftButton); });
    boot.Btn_Update->click();
    EXPECT_GT(clicks, 0);
    EXPECT_EQ(Updater_Runs(), 1);
    // Lets queued events run, so a click or key kept for later would hide the dialog or change the
    // field before the checks below.
    QTest::qWait(50);
    EXPECT_TRUE(boot.isVisible());
    EXPECT_EQ(boot.E_IP4->text(), "7");
    // Lets the script end so it does not outlive the test.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !updater.Is_Running(); }, 5000));
}

// An installed program writes nothing beside itself: the descriptor, and the paths it
// carries, lie in the user's data directory, and the updater beside the program is
// handed the descriptor's path, as one parameter even with a blank in it.
TEST(Boot_Dialog_Installed, TheDescriptorLiesInTheUsersDataDirectory)
{
    QTemporaryDir dir;
    const QString program = dir.filePath("usr/bin");
    const QString data = dir.filePath("home/my data/swt4410");
    QDir().mkpath(program);
    QDir().mkpath(data + "/PROJECTS/A/bin");
    // Per-user layout: the program lies in usr/bin and the data in a folder whose path holds a
    // blank.
    Program_State state(Program_Dirs{Program_Dirs::Layout::Per_User, program, data, {}, program});
    state.Texts.Build_English();
    state.Activate_Configuration("A");
    const QString updater_program = Updater_Process::Program(program);
    const QString parameters = dir.filePath("parameters");
    // The script writes each parameter followed by a bar, so a descriptor path split at its blank
    // would show two bars instead of one.
    Write_File(updater_program,
               QStringLiteral("#!/bin/sh\nprintf '%s|' \"$@\" > '%1'\n").arg(parameters).toUtf8());
    // Read and execute only, without write permission for the owner.
    QFile::setPermissions(updater_program, QFile::ReadOwner | QFile::ExeOwner);

    Fake_Clock clock;
    Fake_Transport transport{clock, [](int) { return Answer{5}; }};
    Updater_Process updater{5000};
    Recording_Messenger messages;
    TFBoot boot(state, messages, updater, nullptr, &transport, &clock);
    boot.show();
    for (QLineEdit *field : {boot.E_IP1, boot.E_IP2, boot.E_IP3})
        field->setText("10");
    boot.E_IP4->setText("7");
    boot.Btn_Update->click();

    EXPECT_EQ(messages.shown, QList<Recording_Messenger::Shown>());
    const QString descriptor = data + "/Ethernet_Update.xml";
    EXPECT_EQ(Read_File(descriptor),
              Update_Descriptor::Contents(
                  {"10.10.10.7", 0, true, data + "/MASTER", data + "/PROJECTS/A"}));
    EXPECT_EQ(Read_File(parameters), (descriptor + "|").toUtf8());
    // The only file beside the program is the updater itself, so neither the descriptor nor
    // anything else was written there.
    EXPECT_EQ(QDir(program).entryList(QDir::Files), QStringList{"Ethernet_Update"});
}

} // namespace

#endif
