/*
 * Tests how the main window reacts to the software options dialog and to the periodic version
 * check. Each test uses a fresh temporary directory as the program folder and may write a settings
 * file there with Settings. It then builds the window with Start and drives the options dialog
 * through In_Options, which queues the actions before the click that opens the modal dialog.
 * Messages the window would show are collected by a Recording_Messenger, so errors and questions
 * are checked by their text. Version checks ask a Local_Http_Server on this machine, reached by
 * pointing Version_Server at its address.
 */
#include "app/UAbout.h"
#include "app/UNew_Project.h"
#include "app/UOpenConf.h"
#include "app/USoftOptions.h"
#include "app/UVelmoraFirmWare.h"
#include "app/Web_Addresses.h"
#include "common/Click_Label.h"
#include "pargen/UParGen.h"
#include "support/Files.h"
#include "support/Local_Http_Server.h"
#include "support/Recording_Messenger.h"
#include "support/Url_Recorder.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// Builds a minimal settings document holding the language and the internet and update switches as
// "1" or "0"; Settings("English", true, false), for example, gives enable_internet 1 and
// enable_update 0.
QByteArray Settings(const char *language, bool internet, bool update)
{
    return QByteArray("<Conf_Settings><lastlang><language>") + language +
           "</language></lastlang><lastinternet><enable_internet>" + (internet ? "1" : "0") +
           "</enable_internet><enable_update>" + (update ? "1" : "0") +
           "</enable_update></lastinternet></Conf_Settings>";
}

class Main_Window_Options : public ::testing::Test
{
protected:
    // The window reads the settings file in dir when it is made, so a second Start in one test
    // acts like a program restart; the earlier window is destroyed once the new one replaces it.
    TFVelmoraFirmWare &Start()
    {
        window = std::make_unique<TFVelmoraFirmWare>(dir.path(), messages);
        return *window;
    }

    // The main window shown, both update options on, asking `server` for the version.
    TFVelmoraFirmWare &Start_Asking(const Local_Http_Server &server)
    {
        // Both switches are on, so the window arms its update timer.
        Write_File(dir.filePath("Velmora.xml"), Settings("English", true, true));
        TFVelmoraFirmWare &main = Start();
        main.show();
        // Set after construction, so no request has gone out yet; the tests start the first check
        // themselves.
        main.Version_Server.address = server.Address();
        return main;
    }

    // Opens the options with Btn_Opz and lets `act` work in them while they are open.
    void In_Options(const std::function<void(TFSoftOptions &)> &act)
    {
        // The pointer is taken before the click so the queued call can reach the dialog.
        TFSoftOptions *options = &window->Window<TFSoftOptions>();
        // A zero-delay shot runs only once events are processed, which happens inside the modal
        // loop that the click below starts. With options as the context object, the call is
        // dropped if the dialog is destroyed first.
        QTimer::singleShot(0, options, [options, act] {
            act(*options);
            // If act did not close the dialog, rejecting it ends the modal loop so the click
            // returns and the test does not hang.
            if (options->isVisible())
                options->reject();
        });
        window->Btn_Opz->click();
    }

    // The program folder: it holds Velmora.xml, LANGUAGE and PROJECTS for each test.
    QTemporaryDir dir;
    Recording_Messenger messages;
    std::unique_ptr<TFVelmoraFirmWare> window;
};

// With only internet on, the timer stays off. After a restart with both switches on, it runs.
TEST_F(Main_Window_Options, TheTimerRunsOnlyWithInternetAndUpdateBothOn)
{
    Write_File(dir.filePath("Velmora.xml"), Settings("English", true, false));
    TFVelmoraFirmWare &main = Start();
    EXPECT_FALSE(main.Timer_Update->isActive());

    Write_File(dir.filePath("Velmora.xml"), Settings("English", true, true));
    TFVelmoraFirmWare &again = Start();
    EXPECT_TRUE(again.Timer_Update->isActive());
    // 60000 ms, so a check is due one minute after start.
    EXPECT_EQ(again.Timer_Update->interval(), 60000);
}

TEST_F(Main_Window_Options, OkWritesTheSettingsAtOnceAndSetsTheTimer)
{
    // No settings file exists, so the window starts from its defaults. The clicks below toggle
    // those defaults, and the expectations show that internet and jump tables end up at 1.
    TFVelmoraFirmWare &main = Start();
    In_Options([](TFSoftOptions &options) {
        options.CB_En_Con->click();
        options.CB_Update->click();
        options.CB_Soft_Set_Jump_Table->click();
        options.Btn_OK->click();
    });
    // The timer starts at once on OK, with no restart.
    EXPECT_TRUE(main.Timer_Update->isActive());
    QByteArray written = Read_File(dir.filePath("Velmora.xml"));
    EXPECT_TRUE(written.contains("<enable_internet>1</enable_internet>"));
    EXPECT_TRUE(written.contains("<enable_jump_field_tables>1</enable_jump_field_tables>"));

    // Internet off with the update box still ticked: the timer stops.
    In_Options([](TFSoftOptions &options) {
        // Only internet is toggled back off, so the update box stays ticked.
        options.CB_En_Con->click();
        options.Btn_OK->click();
    });
    EXPECT_FALSE(main.Timer_Update->isActive());
    written = Read_File(dir.filePath("Velmora.xml"));
    EXPECT_TRUE(written.contains("<enable_internet>0</enable_internet>"));
    EXPECT_TRUE(written.contains("<enable_update>1</enable_update>"));
    // Neither run of the dialog showed an error or a question.
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(Main_Window_Options, CancelWritesNothingAndLeavesTheTimer)
{
    Write_File(dir.filePath("Velmora.xml"), Settings("English", true, true));
    const QByteArray before = Read_File(dir.filePath("Velmora.xml"));
    TFVelmoraFirmWare &main = Start();
    In_Options([](TFSoftOptions &options) {
        // Unticks internet, then cancels.
        options.CB_En_Con->click();
        options.Btn_Cancel->click();
    });
    EXPECT_TRUE(main.Timer_Update->isActive());
    // The state keeps internet on as well, not just the timer.
    EXPECT_TRUE(main.State().Enable_Internet);
    // The file is unchanged byte for byte.
    EXPECT_EQ(Read_File(dir.filePath("Velmora.xml")), before);
}

TEST_F(Main_Window_Options, ASettingsFileThatCannotBeWrittenIsReported)
{
    TFVelmoraFirmWare &main = Start();
    // Writing fails because the path is a directory.
    QDir(dir.path()).mkdir("Velmora.xml"); // a directory in the file's place
    // OK with no changes still writes the settings, so the failure shows.
    In_Options([](TFSoftOptions &options) { options.Btn_OK->click(); });
    ASSERT_EQ(messages.Errors().size(), 1);
    // Only the prefix and the native-form path are fixed; the rest of the message is not checked.
    EXPECT_TRUE(
        messages.Errors().at(0).startsWith("Error! The file cannot be written: " +
                                           QDir::toNativeSeparators(main.State().Settings_File())));
}

// The shipped Italian translation, picked and then cancelled: every window keeps the
// Italian texts for this run, the settings keep English for the next.
TEST_F(Main_Window_Options, ALanguagePickedThenCancelledLastsForThisRunOnly)
{
    // Copies the real language files from the source tree's LANGUAGE folder into the program
    // folder.
    QDir().mkpath(dir.filePath("LANGUAGE"));
    for (const char *file : {"English.lng", "Italian.lng"})
        QFile::copy(QDir(SWT4410_LANGUAGE_SOURCE_DIR).filePath(file),
                    QDir(dir.filePath("LANGUAGE")).filePath(file));
    TFVelmoraFirmWare &main = Start();
    // The queued Yes answers the question about changing the language.
    messages.answers = {Messenger::Answer::Yes};
    In_Options([](TFSoftOptions &options) {
        // LangClick(2) picks Italian, the language whose label is at index 1 of L_L.
        ASSERT_EQ(options.L_L.at(1)->text(), "Italian");
        options.LangClick(2);
        // The options dialog itself switches to Italian as soon as the language is picked.
        EXPECT_EQ(options.windowTitle(), "Opzioni del software");
        EXPECT_EQ(options.L_Sel_Lang->text(), "Lingua selezionata: Italian");
        options.Btn_Cancel->click();
    });
    EXPECT_EQ(messages.shown.at(0).text,
              "Do you want to change the Language from English to Italian?");
    EXPECT_EQ(main.L_Begin->text(), "Inizio");
    EXPECT_EQ(main.Btn_New->text(), "Nuova configurazione");
    EXPECT_EQ(main.L_Name_Conf->text(), "Nessuna configurazione aperta ");
    EXPECT_EQ(main.Window<TFNew_Project>().windowTitle(), "Crea nuova configurazione");
    EXPECT_EQ(main.Window<TFOpenConf>().windowTitle(), "Apri configurazione");
    EXPECT_EQ(main.Window<TFSoftOptions>().windowTitle(), "Opzioni del software");
    // This title stays in English even though Italian is loaded.
    EXPECT_EQ(main.Window<TFParGen>().windowTitle(), "Set Communication"); // not translated
    // Cancel keeps English as the setting while the texts stay Italian.
    EXPECT_EQ(main.State().Language, "English");
    // Nothing has been written yet; the settings file appears only when the window closes.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("Velmora.xml")));

    // Closing writes the settings with the English language.
    main.close();
    EXPECT_TRUE(Read_File(dir.filePath("Velmora.xml")).contains("<language>English</language>"));
    // The restarted window reads English back from the file.
    TFVelmoraFirmWare &restarted = Start();
    EXPECT_EQ(restarted.L_Begin->text(), "Begin");

    // Confirmed with OK, the language is the setting, written at once.
    messages.answers = {Messenger::Answer::Yes};
    In_Options([](TFSoftOptions &options) {
        options.LangClick(2);
        options.Btn_OK->click();
    });
    EXPECT_EQ(restarted.State().Language, "Italian");
    EXPECT_TRUE(Read_File(dir.filePath("Velmora.xml")).contains("<language>Italian</language>"));
}

TEST_F(Main_Window_Options, PeriodicCheckShowsTheNoticeAndWaitsTwoHours)
{
    // Answers with a version the window treats as newer, as the notice below shows.
    Local_Http_Server newer(Local_Http_Server::Answer(200, "VER. 1.002"));
    TFVelmoraFirmWare &main = Start_Asking(newer);

    // Calls the timer's slot directly rather than waiting a minute for it.
    main.Timer_UpdateTimer();
    EXPECT_FALSE(main.Timer_Update->isActive()); // off while the server is asked
    // qWaitFor keeps processing events for up to 5 s until the answer has been handled.
    ASSERT_TRUE(QTest::qWaitFor([&] { return main.Timer_Update->isActive(); }, 5000));
    // 7200000 ms is two hours; after a newer version is found, the next check waits that long.
    EXPECT_EQ(main.Timer_Update->interval(), 7200000);
    EXPECT_TRUE(main.LL_Update->isVisible());
    EXPECT_EQ(main.LL_Update->text(), "New Version Available. Click Here for more Details");
    // browser records the URLs the click asks to open.
    Url_Recorder browser;
    QTest::mouseClick(main.LL_Update, Qt::LeftButton);
    EXPECT_EQ(browser.opened, QList<QUrl>{Web_Addresses::Download_Page()});

    // 0.000 is not newer, so the same check hides the notice again.
    Local_Http_Server none(Local_Http_Server::Answer(200, "VER. 0.000"));
    main.Version_Server.address = none.Address();
    main.Timer_UpdateTimer();
    ASSERT_TRUE(QTest::qWaitFor([&] { return main.Timer_Update->isActive(); }, 5000));
    EXPECT_FALSE(main.LL_Update->isVisible());
}

TEST_F(Main_Window_Options, TheUpdateNoticeKeepsClearOfTheTitleButtons)
{
    Local_Http_Server newer(Local_Http_Server::Answer(200, "VER. 1.002"));
    TFVelmoraFirmWare &main = Start_Asking(newer);
    main.Timer_UpdateTimer();
    // The notice must be visible before its geometry means anything.
    ASSERT_TRUE(QTest::qWaitFor([&] { return main.LL_Update->isVisible(); }, 5000));
    // The English text, and one as long as a translation may make it.
    const QStringList texts{
        main.State().Text(19),
        "Una nuova versione del programma è disponibile. Fare clic qui per maggiori dettagli"};
    for (const QString &text : texts) {
        SCOPED_TRACE(text.toStdString());
        // Text 19 is the notice text; Set_Lang lays the window out again with the replaced text.
        main.State().Texts.Replace(19, text);
        main.Set_Lang();
        EXPECT_EQ(main.LL_Update->text(), text);
        const QRect notice = main.LL_Update->geometry();
        // None of the title-band controls may overlap the notice.
        for (const QWidget *other :
             std::initializer_list<const QWidget *>{main.Btn_Map, main.Btn_Info, main.Btn_Opz,
                                                    main.Btn_Close, main.L_SW_Code, main.L_SW_Desc})
            EXPECT_FALSE(notice.intersects(other->geometry())) << other->objectName().toStdString();
        // The height is at least what the wrapped text needs at this width, so nothing is clipped.
        EXPECT_GE(notice.height(), main.LL_Update->heightForWidth(notice.width()))
            << "the whole text shows";
        EXPECT_LE(notice.bottom(), main.Btn_Map->geometry().bottom()) << "within the title band";
    }
}

// Switching the check off while the server is being asked drops that question.
TEST_F(Main_Window_Options, ACheckRunningWhenTheOptionsTurnItOffIsDropped)
{
    Write_File(dir.filePath("Velmora.xml"), Settings("English", true, true));
    Local_Http_Server silent{QByteArray()};
    TFVelmoraFirmWare &main = Start();
    // The request is bounded by time_limit, 200 ms; the test waits 400 ms below, past that limit.
    main.Version_Server = {.address = silent.Address(), .time_limit = 200ms};
    main.Timer_UpdateTimer();
    In_Options([](TFSoftOptions &options) {
        // The update box is unticked and confirmed while the request is still pending.
        options.CB_Update->click();
        options.Btn_OK->click();
    });
    QTest::qWait(400);
    // The end of the dropped request does not restart the timer. The interval stays at one minute
    // rather than the two hours set after a successful check.
    EXPECT_FALSE(main.Timer_Update->isActive());
    EXPECT_EQ(main.Timer_Update->interval(), 60000);
}

TEST_F(Main_Window_Options, InformationOpensTheAboutBox)
{
    TFVelmoraFirmWare &main = Start();
    bool shown = false;
    // Queued on the About window, so it runs inside the modal loop that Btn_Info starts.
    QTimer::singleShot(0, &main.Window<TFAbout>(), [&] {
        shown = main.Window<TFAbout>().isVisible();
        EXPECT_EQ(main.Window<TFAbout>().Label9->text(), "SWT4410");
        // Closes the About box so the click below returns.
        main.Window<TFAbout>().LbButton1->click();
    });
    main.Btn_Info->click();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(messages.shown.isEmpty());
}

} // namespace
