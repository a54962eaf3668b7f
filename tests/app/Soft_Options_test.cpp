/*
 * Tests the software options dialog: its paged language list with flags, its option boxes and its
 * on-demand update check. The fixture builds the English texts into a Program_State rooted in a
 * temporary directory, creates an empty language directory, and creates the dialog on first use.
 * The dialog's callback counts language changes and calls Set_Lang on the dialog. The dialog takes
 * its choices from the state each time it is shown. A pick changes its language and texts at once,
 * but only OK stores the choices back into the state. Language files are listed six to a page, and
 * each gets its own flag, else the default flag, else no picture.
 */
#include "app/USoftOptions.h"
#include "app/Version_Check.h"
#include "app/Web_Addresses.h"
#include "common/Click_Label.h"
#include "common/Program_State.h"
#include "support/Files.h"
#include "support/Local_Http_Server.h"
#include "support/Recording_Messenger.h"
#include "support/Url_Recorder.h"

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// A flag picture: `colour` inside a frame of `key`, the colour of the corner the
// platform makes see-through.
void Write_Flag(const QString &path, QColor colour, QColor key = Qt::magenta)
{
    // The frame keeps the key colour: the rectangle covers x 4 to 43 and y 10 to 37 of the 48 by
    // 48 picture. So (20,20) is always inside the colour and the corners always hold the key. BMP
    // carries no alpha, so any transparency the tests see must come from the dialog.
    QImage flag(48, 48, QImage::Format_RGB32);
    flag.fill(key);
    for (int y = 10; y < 38; ++y)
        for (int x = 4; x < 44; ++x)
            flag.setPixelColor(x, y, colour);
    ASSERT_TRUE(flag.save(path, "BMP"));
}

class Soft_Options : public ::testing::Test
{
protected:
    Soft_Options()
    {
        // English texts are built so that state.Text answers in English before any language file
        // is loaded.
        state.Texts.Build_English();
        QDir().mkpath(state.Language_Dir);
        state.Language = "English";
    }

    void Add_Language(const QString &name, const QByteArray &contents = "STR0 = x\n")
    {
        // A language is a file named after it with the .lng suffix in the language directory. The
        // default contents are a single text line.
        Write_File(QDir(state.Language_Dir).filePath(name + ".lng"), contents);
    }

    TFSoftOptions &Dialog()
    {
        // The dialog is created only when first asked for, so tests can add files and set the
        // state before it reads them. The callback refers to the dialog through the fixture, which
        // holds it by the time the dialog can call back.
        if (!dialog) {
            dialog = std::make_unique<TFSoftOptions>(
                state, messages, server,
                [this] {
                    ++language_changes;
                    dialog->Set_Lang();
                },
                nullptr);
        }
        return *dialog;
    }

    TFSoftOptions &Shown()
    {
        TFSoftOptions &options = Dialog();
        options.show();
        return options;
    }

    // The names in view, slot by slot.
    QStringList Visible_Slots()
    {
        // L_L holds the name labels and I_L the picture labels of the six slots, indexed 0 to 5.
        // Counting only the visible ones gives the names on the current page in slot order.
        QStringList names;
        for (int slot = 0; slot < 6; ++slot) {
            if (dialog->L_L.at(slot)->isVisible())
                names.append(dialog->L_L.at(slot)->text());
        }
        return names;
    }

    // With a default flag, every slot in view shows its picture beside its name.
    void Expect_Pictures_Beside_Names()
    {
        for (int slot = 0; slot < 6; ++slot) {
            // A slot's picture must be shown exactly when its name is; an empty slot hides both.
            EXPECT_EQ(dialog->I_L.at(slot)->isVisible(), dialog->L_L.at(slot)->isVisible())
                << "slot " << slot + 1;
        }
    }

    void Add_Default_Flag()
    {
        Write_Flag(QDir(state.Language_Dir).filePath("DefaultFlag.bmp"), Qt::blue);
    }

    QTemporaryDir dir;
    Program_State state{dir.path()};
    Recording_Messenger messages;
    // The tests point this at a local server and shorten its time limit.
    Version_Check::Server server;
    // Counts calls of the dialog's language callback, which runs once for each confirmed pick.
    int language_changes = 0;
    std::unique_ptr<TFSoftOptions> dialog;
};

TEST_F(Soft_Options, ShowingStartsFromTheProgramState)
{
    state.Enable_Internet = true;
    state.Auto_Size_Columns = true;
    Add_Language("English");
    TFSoftOptions &options = Shown();
    // Only the Enable_Internet and Auto_Size_Columns ticks come from the state. Check Update stays
    // disabled because the update box is unticked, and no check result is shown.
    EXPECT_EQ(options.size(), QSize(509, 373));
    EXPECT_EQ(options.windowTitle(), "Software Options");
    EXPECT_EQ(options.PC_Options->currentWidget(), options.TS_Language);
    EXPECT_EQ(options.L_Sel_Lang->text(), "Selected Language : English");
    EXPECT_EQ(options.L_Page_Lang->text(), "Page 1 / 1");
    EXPECT_TRUE(options.CB_En_Con->isChecked());
    EXPECT_FALSE(options.CB_Update->isChecked());
    EXPECT_FALSE(options.CB_Soft_Set_Jump_Table->isChecked());
    EXPECT_TRUE(options.CB_DoubleClick_Auto_Size->isChecked());
    EXPECT_TRUE(options.CB_Update->isEnabled());
    EXPECT_FALSE(options.Btn_Check_Update->isEnabled());
    EXPECT_TRUE(options.LL_Check_Update->isHidden());
}

TEST_F(Soft_Options, SevenLanguagesMakeTwoPages)
{
    // The names are sorted without regard to case, so alpha comes before Beta. Seven files over
    // six slots make two pages: the first six names in that order fill page 1, and Greek, the
    // seventh, is alone on page 2.
    for (const char *name : {"Greek", "alpha", "Czech", "Beta", "Dutch", "Finnish", "English"})
        Add_Language(name);
    Add_Default_Flag();
    TFSoftOptions &options = Shown();
    EXPECT_EQ(Visible_Slots(),
              (QStringList{"alpha", "Beta", "Czech", "Dutch", "English", "Finnish"}));
    Expect_Pictures_Beside_Names();
    EXPECT_EQ(options.L_Page_Lang->text(), "Page 1 / 2");
    EXPECT_FALSE(options.Btn_Prev->isVisible());
    EXPECT_TRUE(options.Btn_Next->isVisible());
    // Slots 1 to 3 run down the left column, 4 to 6 down the right one.
    EXPECT_EQ(options.I_L.at(1)->x(), options.I_L.at(0)->x());
    EXPECT_GT(options.I_L.at(1)->y(), options.I_L.at(0)->y());
    EXPECT_GT(options.I_L.at(3)->x(), options.I_L.at(0)->x());
    EXPECT_EQ(options.I_L.at(3)->y(), options.I_L.at(0)->y());

    options.Btn_Next->click();
    EXPECT_EQ(options.Show_Page, 2);
    EXPECT_EQ(Visible_Slots(), QStringList{"Greek"});
    Expect_Pictures_Beside_Names();
    EXPECT_EQ(options.L_Page_Lang->text(), "Page 2 / 2");
    EXPECT_TRUE(options.Btn_Prev->isVisible());
    EXPECT_FALSE(options.Btn_Next->isVisible());

    // The handler takes the button as its sender. Calling it with the hidden Next button on the
    // last page checks the upper bound, and calling it with Prev on page 1 checks the lower one.
    options.Btn_NextClick(options.Btn_Next); // past the last page: stays
    EXPECT_EQ(options.Show_Page, 2);
    options.Btn_Prev->click();
    EXPECT_EQ(options.Show_Page, 1);
    EXPECT_EQ(Visible_Slots().size(), 6);
    options.Btn_NextClick(options.Btn_Prev); // before the first page: stays
    EXPECT_EQ(options.Show_Page, 1);
}

TEST_F(Soft_Options, SixLanguagesFitOnOnePage)
{
    for (const char *name : {"A", "B", "C", "D", "E", "F"})
        Add_Language(name);
    Add_Default_Flag();
    TFSoftOptions &options = Shown();
    EXPECT_EQ(Visible_Slots(), (QStringList{"A", "B", "C", "D", "E", "F"}));
    Expect_Pictures_Beside_Names();
    EXPECT_EQ(options.L_Page_Lang->text(), "Page 1 / 1");
    EXPECT_FALSE(options.Btn_Prev->isVisible());
    EXPECT_FALSE(options.Btn_Next->isVisible());
}

// No language file: nothing to pick, so no slot and no paging.
TEST_F(Soft_Options, NoLanguageFileShowsNoSlot)
{
    TFSoftOptions &options = Shown();
    EXPECT_TRUE(Visible_Slots().isEmpty());
    for (QLabel *picture : options.I_L)
        EXPECT_FALSE(picture->isVisible());
    EXPECT_FALSE(options.Btn_Next->isVisible());
    // Slot 1 is empty, so picking it must ask nothing.
    options.LangClick(1);
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(Soft_Options, FlagsFallBackToTheDefaultFlagThenToNone)
{
    Add_Language("Italian");
    Add_Language("Klingon");
    Add_Language("Broken");
    Write_Flag(QDir(state.Language_Dir).filePath("Italian.bmp"), Qt::green);
    // Broken.bmp exists but is not a picture, and it is treated like a missing flag.
    Write_File(QDir(state.Language_Dir).filePath("Broken.bmp"), "no picture");
    TFSoftOptions &options = Shown();
    ASSERT_EQ(Visible_Slots(), (QStringList{"Broken", "Italian", "Klingon"}));
    // Without a default flag, a language without its own shows its name only.
    EXPECT_TRUE(options.I_L.at(0)->isHidden());
    EXPECT_TRUE(options.I_L.at(2)->isHidden());
    const QImage italian = options.I_L.at(1)->pixmap().toImage();
    ASSERT_EQ(italian.size(), QSize(48, 48));
    EXPECT_EQ(italian.pixelColor(20, 20), QColor(Qt::green));
    // Both corners lie in the magenta frame, so the dialog must make every pixel of the key colour
    // see-through, not just the one it samples.
    EXPECT_EQ(italian.pixelColor(0, 47).alpha(), 0); // the corner's colour is see-through
    EXPECT_EQ(italian.pixelColor(0, 0).alpha(), 0);

    Add_Default_Flag();
    // Create_Lang_List reads the directory again, so the new default flag reaches Broken and
    // Klingon while Italian keeps its own.
    options.Create_Lang_List();
    ASSERT_FALSE(options.I_L.at(2)->isHidden());
    EXPECT_EQ(options.I_L.at(2)->pixmap().toImage().pixelColor(20, 20), QColor(Qt::blue));
    EXPECT_EQ(options.I_L.at(0)->pixmap().toImage().pixelColor(20, 20), QColor(Qt::blue));
    EXPECT_EQ(options.I_L.at(1)->pixmap().toImage().pixelColor(20, 20), QColor(Qt::green));
}

// An installed program lists the languages it ships under the user's own: the user's
// file and flag stand in for shipped ones of the same name.
TEST(Soft_Options_Installed, ShippedLanguagesAreListedUnderTheUsersOwn)
{
    QTemporaryDir dir;
    const QString shipped = dir.filePath("share/LANGUAGE");
    const QString data = dir.filePath("data");
    Write_File(shipped + "/Italian.lng", "STR300 = Opzioni spedite\n");
    Write_File(shipped + "/German.lng", "STR300 = Optionen\n");
    Write_Flag(shipped + "/Italian.bmp", Qt::green);
    Write_Flag(shipped + "/DefaultFlag.bmp", Qt::blue);
    Write_File(data + "/LANGUAGE/Italian.lng", "STR300 = Opzioni mie\n");
    Write_Flag(data + "/LANGUAGE/Italian.bmp", Qt::red);
    Program_State state(Program_Dirs{Program_Dirs::Layout::Per_User, dir.filePath("bin"), data,
                                     shipped, dir.filePath("bin")});
    state.Texts.Build_English();
    state.Language = "English";
    Recording_Messenger messages;
    const Version_Check::Server server;
    TFSoftOptions options(
        state, messages, server, [] {}, nullptr);
    options.show();
    // Italian sits in both the shipped and the user's directory but is listed once; German exists
    // only where it was shipped.
    ASSERT_EQ(options.SL_Languages, (QStringList{"German.lng", "Italian.lng"}));
    // German has no flag of its own anywhere and takes the shipped default flag.
    EXPECT_EQ(options.I_L.at(0)->pixmap().toImage().pixelColor(20, 20), QColor(Qt::blue));
    EXPECT_EQ(options.I_L.at(1)->pixmap().toImage().pixelColor(20, 20), QColor(Qt::red));

    messages.answers = {Messenger::Answer::Yes};
    // Slot 2 is Italian; text 300 must come from the user's file, not the shipped one.
    options.LangClick(2);
    EXPECT_EQ(state.Text(300), "Opzioni mie");
}

TEST_F(Soft_Options, AnsweringNoChangesNothing)
{
    Add_Language("Italian", "STR300 = Opzioni\n");
    TFSoftOptions &options = Shown();
    // The one queued answer refuses the change: the dialog's language, the callback count and the
    // texts must all stay as they were.
    messages.answers = {Messenger::Answer::No};
    QTest::mouseClick(options.L_L.at(0), Qt::LeftButton);
    EXPECT_EQ(messages.shown,
              (QList<Recording_Messenger::Shown>{
                  {"question", "Do you want to change the Language from English to Italian?"}}));
    EXPECT_EQ(options.Language_In_Use, "English");
    EXPECT_EQ(language_changes, 0);
    EXPECT_EQ(state.Text(300), "Software Options");
}

TEST_F(Soft_Options, AnsweringYesChangesTheTextsAtOnceButNotTheSetting)
{
    for (const char *name : {"A", "B", "C", "D", "E", "F"})
        Add_Language(name);
    // Texts 300, 304 to 306, 316 and 317 are given, so the title, both labels and the question all
    // come out in Italian.
    Add_Language("Italian", QByteArray("STR300 = Opzioni\nSTR304 = \xC2\xB6Lingua: \xC2\xB6\n"
                                       "STR305 = \xC2\xB6Pagina \xC2\xB6\nSTR306 = \xC2\xB6 di "
                                       "\xC2\xB6\nSTR316 = \xC2\xB6"
                                       "Cambiare la lingua da \xC2\xB6\n"
                                       "STR317 = \xC2\xB6 a \xC2\xB6\n"));
    TFSoftOptions &options = Shown();
    // A to F fill page 1, so Italian is alone in slot 1 of page 2. Two Yes answers are queued: one
    // for this pick and one for the repeated pick further down.
    options.Btn_Next->click();
    messages.answers = {Messenger::Answer::Yes, Messenger::Answer::Yes};
    QTest::mouseClick(options.I_L.at(0), Qt::LeftButton); // the picture picks too
    EXPECT_EQ(options.Language_In_Use, "Italian");
    EXPECT_EQ(language_changes, 1);
    EXPECT_EQ(options.windowTitle(), "Opzioni");
    EXPECT_EQ(state.Language, "English");
    // The page in view stays, told in the new language.
    EXPECT_EQ(options.L_Sel_Lang->text(), "Lingua: Italian");
    EXPECT_EQ(options.L_Page_Lang->text(), "Pagina 2 di 2");

    // The language in use is asked about again, in its own words, and loaded again.
    options.LangClick(1);
    EXPECT_EQ(messages.shown.last().text, "Cambiare la lingua da Italian a Italian?");
    EXPECT_EQ(language_changes, 2);
}

// Italian stays listed after its file is removed, because the list was read when the dialog was
// shown. Text 300 is overwritten first, so the expected English title shows that a load begins
// again from the English texts rather than keeping what was there.
TEST_F(Soft_Options, ALanguageWhoseFileWentShowsEnglishUnderItsName)
{
    Add_Language("Italian", "STR300 = Opzioni\n");
    TFSoftOptions &options = Shown();
    state.Texts.Replace(300, "left over");
    QFile::remove(QDir(state.Language_Dir).filePath("Italian.lng"));
    messages.answers = {Messenger::Answer::Yes};
    options.LangClick(1);
    EXPECT_EQ(options.Language_In_Use, "Italian");
    EXPECT_EQ(options.windowTitle(), "Software Options");
    EXPECT_EQ(options.L_Sel_Lang->text(), "Selected Language : Italian");
}

TEST_F(Soft_Options, UpdateControlsFollowTheirBoxesAndKeepTheirTicks)
{
    state.Enable_Internet = true;
    state.Enable_Update = true;
    TFSoftOptions &options = Shown();
    EXPECT_TRUE(options.CB_Update->isEnabled());
    EXPECT_TRUE(options.Btn_Check_Update->isEnabled());

    // Unticking Enable_Internet disables the update box but keeps its tick. Check Update needs
    // both boxes ticked. The clicks that follow end with internet off and update on.
    options.CB_En_Con->click();
    EXPECT_FALSE(options.CB_Update->isEnabled());
    EXPECT_TRUE(options.CB_Update->isChecked());
    EXPECT_FALSE(options.Btn_Check_Update->isEnabled());
    options.CB_En_Con->click();
    options.CB_Update->click();
    EXPECT_TRUE(options.CB_Update->isEnabled());
    EXPECT_FALSE(options.Btn_Check_Update->isEnabled());
    options.CB_Update->click();
    options.CB_En_Con->click();

    // OK stores both boxes as they stand, including the tick of the disabled update box.
    options.Btn_OK->click();
    EXPECT_EQ(options.result(), QDialog::Accepted);
    EXPECT_FALSE(state.Enable_Internet);
    EXPECT_TRUE(state.Enable_Update);
}

TEST_F(Soft_Options, OkStoresEveryChoiceAndCancelNone)
{
    Add_Language("Italian", "STR300 = Opzioni\n");
    TFSoftOptions &options = Shown();
    messages.answers = {Messenger::Answer::Yes};
    options.LangClick(1);
    // All four boxes start unticked, so one click ticks each one. Cancel must then leave the
    // language and every flag in the state untouched.
    for (QCheckBox *box : {options.CB_En_Con, options.CB_Update, options.CB_Soft_Set_Jump_Table,
                           options.CB_DoubleClick_Auto_Size})
        box->click();
    options.Btn_Cancel->click();
    EXPECT_EQ(options.result(), QDialog::Rejected);
    EXPECT_EQ(state.Language, "English");
    EXPECT_FALSE(state.Enable_Internet || state.Enable_Update || state.Jump_Field_Tables ||
                 state.Auto_Size_Columns);

    // The next showing drops the earlier choices and ticks. The same choices then reach the state
    // through OK.
    options.show(); // starts again from the state
    EXPECT_EQ(options.Language_In_Use, "English");
    EXPECT_FALSE(options.CB_En_Con->isChecked());
    messages.answers = {Messenger::Answer::Yes};
    options.LangClick(1);
    for (QCheckBox *box : {options.CB_En_Con, options.CB_Update, options.CB_Soft_Set_Jump_Table,
                           options.CB_DoubleClick_Auto_Size})
        box->click();
    options.Btn_OK->click();
    EXPECT_EQ(state.Language, "Italian");
    EXPECT_TRUE(state.Enable_Internet && state.Enable_Update && state.Jump_Field_Tables &&
                state.Auto_Size_Columns);
}

TEST_F(Soft_Options, CheckOnDemandShowsItsResultWithoutBlocking)
{
    // The two answers differ only in the version they carry: this one must be reported as a newer
    // version, and the one further down as no update.
    Local_Http_Server newer(Local_Http_Server::Answer(200, "VER. 1.002\r\n"));
    server.address = newer.Address();
    state.Enable_Internet = true;
    state.Enable_Update = true;
    TFSoftOptions &options = Shown();
    options.PC_Options->setCurrentWidget(options.TS_Con_Options);

    // The click only starts the request. Right after it, the server has no request, the button is
    // disabled and the result is hidden. qWaitFor runs the event loop for up to 5000 ms until the
    // label appears, and by then the button is enabled again.
    options.Btn_Check_Update->click();
    // The click returned before the server answered; the window keeps working.
    EXPECT_TRUE(newer.requests.isEmpty());
    EXPECT_FALSE(options.Btn_Check_Update->isEnabled());
    EXPECT_TRUE(options.LL_Check_Update->isHidden());
    ASSERT_TRUE(QTest::qWaitFor([&] { return options.LL_Check_Update->isVisible(); }, 5000));
    EXPECT_EQ(options.LL_Check_Update->text(),
              "New Version Available. Click Here for more Details");
    EXPECT_TRUE(options.LL_Check_Update->Is_Link());
    EXPECT_TRUE(options.Btn_Check_Update->isEnabled());

    Url_Recorder browser;
    QTest::mouseClick(options.LL_Check_Update, Qt::LeftButton);
    // Clicking the result when it is a link opens the download page once, as browser.opened shows.
    EXPECT_EQ(browser.opened, QList<QUrl>{Web_Addresses::Download_Page()});

    Local_Http_Server same(Local_Http_Server::Answer(200, "VER. 1.001"));
    server.address = same.Address();
    options.Btn_Check_Update->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return options.LL_Check_Update->isVisible(); }, 5000));
    EXPECT_EQ(options.LL_Check_Update->text(), "No Update Available");
    EXPECT_FALSE(options.LL_Check_Update->Is_Link());
    QTest::mouseClick(options.LL_Check_Update, Qt::LeftButton);
    EXPECT_EQ(browser.opened.size(), 1); // no link, nothing opens

    // A new showing hides the result of the last one.
    options.reject();
    options.show();
    EXPECT_TRUE(options.LL_Check_Update->isHidden());
}

TEST_F(Soft_Options, ACheckStillRunningWhenTheDialogClosesShowsNothing)
{
    // The server is given an empty answer and the limit is cut to 200 ms. The check is started and
    // the dialog is closed and shown again. The button must be enabled at once. After 400 ms,
    // twice the limit, the end of the abandoned check must still show nothing.
    Local_Http_Server silent{QByteArray()};
    server.address = silent.Address();
    server.time_limit = 200ms;
    state.Enable_Internet = true;
    state.Enable_Update = true;
    TFSoftOptions &options = Shown();
    options.Btn_Check_Update->click();
    options.reject();
    options.show();
    EXPECT_TRUE(options.Btn_Check_Update->isEnabled());
    QTest::qWait(400);
    EXPECT_TRUE(options.LL_Check_Update->isHidden());
}

} // namespace
