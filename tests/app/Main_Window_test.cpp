/*
 * Tests the main window: its fixed layout, the steps that need an open configuration, opening and
 * creating configurations through step one, writing the settings on close, and language switching.
 * It also tests that the other windows are made only when first needed, that texts are shown
 * literally, and that step six compiles the image banks and opens the update dialog. Each test
 * builds the window in a temporary program folder with a Recording_Messenger that collects its
 * messages. Modal dialogs are driven by a QTimer::singleShot(0) queued before the click that opens
 * them. Window_Making and Update_Step extend the fixture with a configuration named A and helpers
 * for opening windows.
 */
#include "app/UAbout.h"
#include "app/UNew_Project.h"
#include "app/UOpenConf.h"
#include "app/USoftOptions.h"
#include "app/UVelmoraFirmWare.h"
#include "common/Click_Label.h"
#include "common/Grid_Model.h"
#include "image/UBoot.h"
#include "image/USaveBincc.h"
#include "image/Updater_Process.h"
#include "language/Language_File.h"
#include "pargen/UParGen.h"
#include "snmp/USNMP_Trap_Access.h"
#include "support/Files.h"
#include "support/Literal_Label.h"
#include "support/Recording_Messenger.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class Main_Window : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    Recording_Messenger messages;
    std::unique_ptr<TFVelmoraFirmWare> window;

    // The window reads Velmora.xml from dir when it is made; calling Start again replaces the
    // earlier window.
    TFVelmoraFirmWare &Start()
    {
        window = std::make_unique<TFVelmoraFirmWare>(dir.path(), messages);
        return *window;
    }
    // The five step buttons that refuse to run while no configuration is open.
    QList<QPushButton *> Steps_Needing_A_Configuration() const
    {
        return {window->Btn_Prm_Gen, window->Btn_OPC_UA_Client_Access, window->Btn_SNMP_Trap,
                window->Btn_SNMP_MIB, window->Btn_CreateBin};
    }
};

TEST_F(Main_Window, LaysOutTheStepsOfThisDevice)
{
    TFVelmoraFirmWare &main = Start();
    main.show();
    // Size, colours and positions are fixed pixel values, checked exactly.
    EXPECT_EQ(main.size(), QSize(694, 484));
    EXPECT_EQ(main.windowTitle(), "Korvex - Configurator SWT4410 - OCP UA Client / SNMP Agent ");
    EXPECT_EQ(main.L_SW_Code->text(), "SWT4410");
    EXPECT_EQ(main.palette().color(QPalette::Window), QColor(248, 247, 237));
    EXPECT_EQ(main.Btn_New->geometry(), QRect(80, 112, 170, 36));
    EXPECT_EQ(main.Btn_Open->pos(), QPoint(258, 112));
    EXPECT_EQ(main.Btn_CreateBin->pos(), QPoint(80, 332));
    EXPECT_EQ(main.L_Step.at(5)->pos(), QPoint(16, 348));
    EXPECT_EQ(main.L_Korvex->pos(), QPoint(565, 348));
    // The sixth step label shows, while the seventh and eighth stay hidden.
    EXPECT_TRUE(main.L_Step.at(5)->isVisible());
    EXPECT_FALSE(main.L_Step.at(6)->isVisible());
    EXPECT_FALSE(main.L_Step.at(7)->isVisible());
    // The update notice stays hidden until a check finds a newer version.
    EXPECT_FALSE(main.LL_Update->isVisible());
    EXPECT_EQ(main.Btn_SNMP_Trap->text(), "Set SNMP Access");
    EXPECT_EQ(main.Btn_Close->toolTip(), "Close Configurator");
}

TEST_F(Main_Window, StepsWithoutConfigurationShowTextEighteenOnly)
{
    TFVelmoraFirmWare &main = Start();
    EXPECT_EQ(main.L_Name_Conf->text(), "None Configuration Opened ");
    EXPECT_EQ(main.L_Name_Conf_L2->text(), "Use Step1 to open or create new configuration");
    for (QPushButton *step : Steps_Needing_A_Configuration()) {
        // Cleared before each click, so each step's messages are compared on their own: exactly
        // one error and nothing else.
        messages.shown.clear();
        step->click();
        EXPECT_EQ(messages.shown,
                  (QList<Recording_Messenger::Shown>{{"error", "Error! Project not Valid"}}))
            << step->objectName().toStdString();
    }
}

TEST_F(Main_Window, StepsWithAConfigurationAreNotRefused)
{
    // Project A with its bin folder; the settings name it as the last project, so it opens at
    // start.
    QDir(dir.path()).mkpath("PROJECTS/A/bin");
    Write_File(dir.filePath("Velmora.xml"),
               "<Conf_Settings><lastproj><projectname>A</projectname></lastproj></Conf_Settings>");
    TFVelmoraFirmWare &main = Start();
    EXPECT_EQ(main.L_Name_Conf->text(), "Opened Configuration of the Converter : ");
    EXPECT_EQ(main.L_Name_Conf_L2->text(), "A");
    // Each step window opens; closing it at once lets the next step run.
    QStringList opened;
    for (QPushButton *step : Steps_Needing_A_Configuration()) {
        // One shot per step, queued before its click. It acts only if a modal dialog is active,
        // and rejects it so the next step can run.
        QTimer::singleShot(0, &main, [&opened] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                opened.append(dialog->objectName());
                dialog->reject();
            }
        });
        step->click();
    }
    // Only the first three opened dialogs are compared by name.
    EXPECT_EQ(opened.mid(0, 3),
              (QStringList{"FParGen", "FOPC_UA_Client_Access", "FSNMP_Trap_Access"}));
    // Only the MIB step says something: it asks where to save.
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown.at(0).kind, "save");
}

TEST_F(Main_Window, NewConfigurationThroughStepOne)
{
    TFVelmoraFirmWare &main = Start();
    // Queued on the New_Project window, so it fills the name and confirms inside that window's
    // modal loop.
    QTimer::singleShot(0, &main.Window<TFNew_Project>(), [&main] {
        main.Window<TFNew_Project>().E_New_Proj->setText("Plant1");
        main.Window<TFNew_Project>().Btn_OK->click();
    });
    main.Btn_New->click();
    EXPECT_EQ(main.State().Active_Conf_Name, "Plant1");
    EXPECT_EQ(main.L_Name_Conf->text(), "Opened Configuration of the Converter : ");
    EXPECT_EQ(main.L_Name_Conf_L2->text(), "Plant1");
}

TEST_F(Main_Window, OpenConfigurationThroughStepOne)
{
    QDir(dir.path()).mkpath("PROJECTS/Alpha");
    QDir(dir.path()).mkpath("PROJECTS/Beta");
    TFVelmoraFirmWare &main = Start();
    QTimer::singleShot(0, &main.Window<TFOpenConf>(), [&main] {
        // Row 1 selects Beta, as the paths checked below show.
        main.Window<TFOpenConf>().ListBox1->setCurrentRow(1);
        main.Window<TFOpenConf>().Btn_OK->click();
    });
    main.Btn_Open->click();
    EXPECT_EQ(main.State().Active_Conf_Dir, dir.filePath("PROJECTS/Beta"));
    // The ParGen file path is derived from the opened configuration's folder.
    EXPECT_EQ(main.State().File_ParGen, dir.filePath("PROJECTS/Beta/ParGen.xml"));
    EXPECT_EQ(main.L_Name_Conf_L2->text(), "Beta");

    // Cancelling the second opening keeps Beta as the active configuration.
    QTimer::singleShot(0, &main.Window<TFOpenConf>(),
                       [&main] { main.Window<TFOpenConf>().Btn_Cancel->click(); });
    main.Btn_Open->click();
    EXPECT_EQ(main.State().Active_Conf_Name, "Beta");
}

TEST_F(Main_Window, ClosingWritesTheSettings)
{
    TFVelmoraFirmWare &main = Start();
    // Set in the state directly; closing is what writes it out.
    main.State().Device_IP = "10.1.1.1";
    main.show();
    main.Btn_Close->click();
    const QByteArray written = Read_File(dir.filePath("Velmora.xml"));
    EXPECT_TRUE(written.contains("<ipaddress>10.1.1.1</ipaddress>"));
    // With no configuration open, an empty project name is written.
    EXPECT_TRUE(written.contains("<projectname></projectname>"));
}

TEST_F(Main_Window, StartsInTheRememberedLanguageAndSwitchesEveryWindow)
{
    Write_File(dir.filePath("Velmora.xml"),
               "<Conf_Settings><lastlang><language>Italian</language></lastlang></Conf_Settings>");
    // The Italian file lacks the step texts, so "Step 1" stays in English; missing texts keep
    // their English value.
    Write_File(dir.filePath("LANGUAGE/Italian.lng"),
               "STR0 = Inizio\nSTR100 = Nuova Configurazione\n");
    // The French file lacks text 100, so the New_Project title falls back to English below.
    Write_File(dir.filePath("LANGUAGE/French.lng"),
               "STR0 = Debut\nSTR200 = Ouvrir\nSTR400 = Communication\nSTR1002 = Mise a jour\n"
               "STR2918 = Communaute\n");
    TFVelmoraFirmWare &main = Start();
    EXPECT_EQ(main.L_Begin->text(), "Inizio");
    EXPECT_EQ(main.L_Step.at(0)->text(), "Step 1");
    EXPECT_EQ(main.Window<TFNew_Project>().windowTitle(), "Nuova Configurazione");

    Program_State &state = main.State();
    state.Language = "French";
    // The texts must be loaded into the state before Change_Language re-texts the windows.
    Language_File::Load_Language(state.Language_Dir, state.Language, state.Texts);
    main.Change_Language();
    EXPECT_EQ(main.L_Begin->text(), "Debut");
    EXPECT_EQ(main.Window<TFNew_Project>().windowTitle(), "Create New Configuration");
    EXPECT_EQ(main.Window<TFOpenConf>().windowTitle(), "Ouvrir");
    EXPECT_EQ(main.Window<TFParGen>().windowTitle(), "Communication");
    // Column 2's header of the first SNMP table comes from text 2918.
    EXPECT_EQ(main.Window<TFSNMP_Trap_Access>().Table(0)->Header(2), "Communaute");
    EXPECT_EQ(main.Window<TFBoot>().windowTitle(), "Mise a jour");
}

// The other windows are made when first asked for, so that the main window shows soon;
// the user must not see the difference.
class Window_Making : public Main_Window
{
protected:
    // Creates project A with its bin folder and names it as the last project, so steps that need a
    // configuration run.
    TFVelmoraFirmWare &Start_With_A()
    {
        QDir(dir.path()).mkpath("PROJECTS/A/bin");
        Write_File(dir.filePath("Velmora.xml"), "<Conf_Settings><lastproj><projectname>A"
                                                "</projectname></lastproj></Conf_Settings>");
        return Start();
    }
    // Clicks `button`, runs `act` on the modal window it opens and closes that; returns
    // the window's object name, empty when nothing opened.
    QString Open(QPushButton *button, std::function<void(QDialog &)> act = {})
    {
        // Stays empty when the click opened no modal dialog.
        QString opened;
        QTimer::singleShot(0, window.get(), [&] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                opened = dialog->objectName();
                if (act)
                    act(*dialog);
                // Always rejects after act, so the click returns and the dialog's changes are
                // cancelled.
                dialog->reject();
            }
        });
        button->click();
        return opened;
    }
};

TEST_F(Window_Making, NoOtherWindowIsMadeAtStart)
{
    TFVelmoraFirmWare &main = Start_With_A();
    main.show();
    // At start the main window has no dialog children, and Existing returns nullptr for a window
    // not yet made.
    EXPECT_TRUE(main.findChildren<QDialog *>(Qt::FindDirectChildrenOnly).isEmpty());
    EXPECT_EQ(main.Windows().Existing<TFParGen>(), nullptr);
}

TEST_F(Window_Making, EveryWindowOfTheMainWindowOpens)
{
    TFVelmoraFirmWare &main = Start_With_A();
    const std::vector<std::pair<QPushButton *, QString>> cases{
        {main.Btn_New, "FNew_Project"},
        {main.Btn_Open, "FOpenConf"},
        {main.Btn_Opz, "FSoftOptions"},
        {main.Btn_Info, "FAbout"},
        {main.Btn_Map, "FData_Array_Map"},
        {main.Btn_Prm_Gen, "FParGen"},
        {main.Btn_OPC_UA_Client_Access, "FOPC_UA_Client_Access"},
        {main.Btn_SNMP_Trap, "FSNMP_Trap_Access"},
    };
    for (const auto &[button, name] : cases) {
        EXPECT_EQ(Open(button), name);
        // A second opening of each window must work as well.
        EXPECT_EQ(Open(button), name) << "again";
    }
    // With A open, no window complains.
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(Window_Making, AWindowFirstOpenedAfterALanguageChangeShowsTheNewLanguage)
{
    Write_File(dir.filePath("LANGUAGE/French.lng"),
               "STR0 = Debut\nSTR100 = Nouvelle\nSTR400 = Communication\nSTR2918 = Communaute\n");
    TFVelmoraFirmWare &main = Start_With_A();
    // This window is made before the switch, while the language is still English.
    ASSERT_EQ(Open(main.Btn_New), "FNew_Project"); // made in English

    Program_State &state = main.State();
    state.Language = "French";
    Language_File::Load_Language(state.Language_Dir, state.Language, state.Texts);
    main.Change_Language();
    // The language change does not make windows that do not exist yet.
    EXPECT_EQ(main.Windows().Existing<TFParGen>(), nullptr);

    QString title, header;
    // ParGen is made now and must take French from the start.
    Open(main.Btn_Prm_Gen, [&](QDialog &dialog) { title = dialog.windowTitle(); });
    EXPECT_EQ(title, "Communication");
    Open(main.Btn_SNMP_Trap, [&](QDialog &dialog) {
        header = static_cast<TFSNMP_Trap_Access &>(dialog).Table(0)->Header(2);
    });
    EXPECT_EQ(header, "Communaute");
    // New_Project, made in English before the switch, shows French too.
    Open(main.Btn_New, [&](QDialog &dialog) { title = dialog.windowTitle(); });
    EXPECT_EQ(title, "Nouvelle");
}

TEST_F(Window_Making, AWindowOpenedTwiceKeepsOnlyWhatItShould)
{
    TFVelmoraFirmWare &main = Start_With_A();
    // The SNMP editor shows the page the user left; its rows come from the file.
    Open(main.Btn_SNMP_Trap, [](QDialog &dialog) {
        auto &editor = static_cast<TFSNMP_Trap_Access &>(dialog);
        // Moves to the second page and edits a cell; the dialog is then rejected.
        editor.PC_Tables->setCurrentIndex(1);
        editor.Table(1)->Set_Cell(1, 3, "lost");
    });
    int page = -1;
    QString row;
    Open(main.Btn_SNMP_Trap, [&](QDialog &dialog) {
        auto &editor = static_cast<TFSNMP_Trap_Access &>(dialog);
        page = editor.PC_Tables->currentIndex();
        row = editor.Table(1)->Cell(1, 3);
    });
    // The page is kept, but the edited cell is read from the file again and comes back empty.
    EXPECT_EQ(page, 1);
    EXPECT_EQ(row, "");

    // The parameters dialog keeps nothing: a cancelled edit is gone at the next opening.
    QString station;
    Open(main.Btn_Prm_Gen, [](QDialog &dialog) {
        // A typed value that the reject discards must not survive to the next opening.
        static_cast<TFParGen &>(dialog).E_SNMP_Agent_NameStation->setText("cancelled");
    });
    Open(main.Btn_Prm_Gen, [&](QDialog &dialog) {
        station = static_cast<TFParGen &>(dialog).E_SNMP_Agent_NameStation->text();
    });
    EXPECT_NE(station, "cancelled");
}

// Names and language texts are shown as they are, even when they look like markup.
TEST_F(Main_Window, LabelsShowTextsAndNamesLiterally)
{
    // The folder name contains characters that look like markup; in the settings file it is
    // XML-escaped.
    QDir(dir.path()).mkpath("PROJECTS/<i>Plant");
    Write_File(dir.filePath("Velmora.xml"), "<Conf_Settings><lastproj><projectname>"
                                            "&lt;i&gt;Plant</projectname></lastproj>"
                                            "</Conf_Settings>");
    TFVelmoraFirmWare &main = Start();
    // Makes every other window, so the label search below covers them all.
    for (const QString &name : main.Windows().Names())
        main.Windows().Get(name);
    Program_State &state = main.State();
    for (int n = 0; n < state.Texts.Count(); ++n)
        state.Texts.Replace(n, "<b>" + state.Text(n) + "</b> & go");
    main.Change_Language();
    EXPECT_EQ(main.L_Name_Conf_L2->text(), "<i>Plant");
    EXPECT_EQ(main.L_Begin->text(), "<b>Begin</b> & go");
    // Hints too: one that looks like markup reads as written.
    QTextDocument hint;
    // The tooltip is read as HTML here. Its plain text equals the literal text, so the tooltip
    // holds that text escaped.
    hint.setHtml(main.Btn_Close->toolTip());
    EXPECT_EQ(hint.toPlainText(), "<b>Close Configurator</b> & go");

    // The main window's children include every other window, made above.
    const QList<QLabel *> labels = main.findChildren<QLabel *>();
    // More than 20 labels means the other windows were found among the children.
    ASSERT_GT(labels.size(), 20);
    for (QLabel *label : labels) {
        // The link to the maker's home page, and pictures, which have no text.
        if (label == main.L_Korvex || !label->pixmap().isNull())
            continue;
        // Each label with text must size itself as Literal_Size_Hint gives for it.
        EXPECT_EQ(label->sizeHint(), Literal_Size_Hint(*label))
            << label->objectName().toStdString();
    }
}

class Update_Step : public Main_Window
{
protected:
    QString Conf(const char *name) const
    {
        return dir.filePath(QStringLiteral("PROJECTS/A/") + name);
    }
    // with_bin false leaves out the bin folder, so writing the banks fails.
    TFVelmoraFirmWare &Start_With_A(bool with_bin = true)
    {
        QDir(dir.path()).mkpath(with_bin ? "PROJECTS/A/bin" : "PROJECTS/A");
        Write_File(dir.filePath("Velmora.xml"), "<Conf_Settings><lastproj><projectname>A"
                                                "</projectname></lastproj></Conf_Settings>");
        return Start();
    }
    // Presses step 6 and tells whether the update dialog opened (it is closed at once).
    bool Press_Update(TFVelmoraFirmWare &main)
    {
        bool opened = false;
        QTimer::singleShot(0, &main, [&] {
            // Counts as opened only when the modal is the Boot window with Form_Type 1.
            if (QApplication::activeModalWidget() == &main.Window<TFBoot>()) {
                opened = main.Window<TFBoot>().Form_Type == 1;
                main.Window<TFBoot>().reject();
            }
        });
        main.Btn_CreateBin->click();
        // Lets the queued shot run even when no dialog opened, so it does not fire later in
        // another test.
        QApplication::processEvents();
        return opened;
    }
};

TEST_F(Update_Step, CompilesWritesTheBanksAndOpensTheDialog)
{
    TFVelmoraFirmWare &main = Start_With_A();
    // Sets SNMP_Agent_IP4 to 77 in A's parameter file.
    Write_File(Conf("ParGen.xml"), "<Par_Gen><SNMP_Agent_IP4>77</SNMP_Agent_IP4></Par_Gen>");
    EXPECT_TRUE(Press_Update(main));
    EXPECT_EQ(messages.shown, QList<Recording_Messenger::Shown>());
    // Compiling again from the same state gives the image the banks are compared with.
    const USaveBincc::Compile_Result compiled = USaveBincc::Compile_Image(main.State());
    ASSERT_TRUE(compiled.image);
    EXPECT_EQ(Read_File(Conf("bin/bank1.bin")), compiled.image->bank1);
    // The byte at offset 0x2B of bank 1 carries the 77 from ParGen.xml.
    EXPECT_EQ(uint8_t(Read_File(Conf("bin/bank1.bin")).at(0x2B)), 77);
    EXPECT_EQ(Read_File(Conf("bin/bank2.bin")), compiled.image->bank2);
}

TEST_F(Update_Step, AFileThatStopsTheCompileIsReportedAndNothingOpens)
{
    TFVelmoraFirmWare &main = Start_With_A();
    // The trap file lacks SNMP_Trap_Write, which stops the compile.
    Write_File(Conf("SNMP_Trap.xml"), "<SNMP_Trap><SNMP_Trap_Read/></SNMP_Trap>");
    EXPECT_FALSE(Press_Update(main));
    EXPECT_EQ(messages.Errors(),
              QStringList{"Error! The file cannot be read: " +
                          QDir::toNativeSeparators(Conf("SNMP_Trap.xml")) +
                          "\nthe element SNMP_Trap at line 1, column 1 lacks the element "
                          "SNMP_Trap_Write"});
    // A failed compile writes neither bank.
    EXPECT_FALSE(QFileInfo::exists(Conf("bin/bank1.bin")));
    EXPECT_FALSE(QFileInfo::exists(Conf("bin/bank2.bin")));
}

TEST_F(Update_Step, BanksThatCannotBeWrittenAreReportedAndNothingOpens)
{
    // Without a bin folder, writing bank 1 fails first.
    TFVelmoraFirmWare &main = Start_With_A(false);
    EXPECT_FALSE(Press_Update(main));
    ASSERT_EQ(messages.Errors().size(), 1);
    EXPECT_TRUE(messages.Errors().at(0).startsWith("Error! The file cannot be written: " +
                                                   QDir::toNativeSeparators(Conf("bin/bank1.bin"))))
        << messages.Errors().at(0).toStdString();
}

// The updater may still be reading the bank files: they stay as they are.
TEST_F(Update_Step, RefusedWhileTheUpdaterRuns)
{
#ifdef Q_OS_UNIX
    TFVelmoraFirmWare &main = Start_With_A();
    main.Updater().Set_Wait_Limit(50);
    // Runs sleep for one second as the updater, so it is still running when step six is pressed.
    ASSERT_TRUE(main.Start_Program("/bin/sleep", "1", 0));
    ASSERT_TRUE(main.Updater().Is_Running());
    EXPECT_FALSE(Press_Update(main));
    EXPECT_EQ(messages.Errors(),
              QStringList{"Error!!! The update program is still running. Wait until it ends "
                          "before you start another update."});
    EXPECT_FALSE(QFileInfo::exists(Conf("bin/bank1.bin")));
    // Waits for the process to end so the test does not leave it behind.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !main.Updater().Is_Running(); }, 5000));
#endif
}

} // namespace
