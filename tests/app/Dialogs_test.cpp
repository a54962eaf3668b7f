/*
 * Drives the New Project and Open Configuration dialogs against a Program_State over a temporary
 * directory. The state uses English texts, and a Recording_Messenger keeps each message shown. It
 * also checks that message boxes show their text literally. The fixture creates the projects
 * directory before each test. New Project's OK either shows the text for a refused name and stays
 * rejected, or makes the new configuration active; Open lists directories only and selects the
 * active one.
 */
#include "app/UNew_Project.h"
#include "app/UOpenConf.h"
#include "common/Program_State.h"
#include "common/Qt_Messenger.h"
#include "support/Files.h"
#include "support/Literal_Label.h"
#include "support/Recording_Messenger.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class Dialogs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        state.Texts.Build_English();
        QDir().mkpath(state.Projects_Dir);
    }
    void Make_Configuration(const QString &name) { QDir(state.Projects_Dir).mkpath(name); }

    QTemporaryDir dir;
    // state is declared after dir, so it is built over the temporary path.
    Program_State state{dir.path()};
    Recording_Messenger messages;
};

TEST_F(Dialogs, NewProjectRefusesBadNamesWithTheirTexts)
{
    Make_Configuration("Existing");
    TFNew_Project dialog(state, messages, nullptr);
    // Text 107 is for the empty name, 106 for an existing one, and 105 for a name that leaves the
    // projects directory or nests.
    const QList<QPair<QString, int>> cases{
        {"", 107}, {"Existing", 106}, {"../Outside", 105}, {"a\\b", 105}, {"..", 105}};
    for (const auto &[name, text] : cases) {
        messages.shown.clear();
        dialog.E_New_Proj->setText(name);
        dialog.Btn_OKClick();
        EXPECT_EQ(messages.Errors(), QStringList{state.Text(text)}) << name.toStdString();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
    // No refused name may activate a configuration.
    EXPECT_FALSE(state.Has_Active_Configuration());
}

TEST_F(Dialogs, NewProjectBecomesTheActiveConfiguration)
{
    TFNew_Project dialog(state, messages, nullptr);
    dialog.E_New_Proj->setText("Plant1");
    dialog.Btn_OKClick();
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(state.Active_Conf_Name, "Plant1");
    // The active configuration's file paths now point inside Plant1.
    EXPECT_EQ(state.File_ParGen, QDir(state.Projects_Dir).filePath("Plant1/ParGen.xml"));
    EXPECT_TRUE(QFileInfo(QDir(state.Projects_Dir).filePath("Plant1/bin")).isDir());
}

TEST_F(Dialogs, EnterInTheNameFieldCreatesOnce)
{
    TFNew_Project dialog(state, messages, nullptr);
    dialog.show();
    EXPECT_TRUE(dialog.E_New_Proj->text().isEmpty());
    // Return in the empty field presses OK exactly once, giving a single message with text 107.
    QTest::keyClick(dialog.E_New_Proj, Qt::Key_Return);
    EXPECT_EQ(messages.Errors(), QStringList{state.Text(107)});
}

TEST_F(Dialogs, OpenSelectsTheActiveConfigurationIgnoringCase)
{
    Make_Configuration("alpha");
    Make_Configuration("plant1");
    Write_File(QDir(state.Projects_Dir).filePath("readme.txt"), "x");
    // The configuration is activated in upper case, yet the dialog must still pick plant1.
    state.Activate_Configuration("PLANT1");
    TFOpenConf dialog(state, nullptr);
    dialog.FormShow();
    // readme.txt is not listed, which leaves two entries.
    ASSERT_EQ(dialog.ListBox1->count(), 2);
    EXPECT_EQ(dialog.ListBox1->currentItem()->text(), "plant1");
    EXPECT_EQ(dialog.Name_Conf, "plant1");
}

TEST_F(Dialogs, OpenSelectsTheFirstEntryWithoutActiveConfiguration)
{
    Make_Configuration("beta");
    Make_Configuration("alpha");
    TFOpenConf dialog(state, nullptr);
    dialog.FormShow();
    // With no active configuration, the first entry in sorted order, alpha, is chosen, and moving
    // the row updates Name_Conf.
    EXPECT_EQ(dialog.Name_Conf, "alpha");
    dialog.ListBox1->setCurrentRow(1);
    EXPECT_EQ(dialog.Name_Conf, "beta");
}

TEST_F(Dialogs, OpenWithAnEmptyListKeepsTheName)
{
    TFOpenConf dialog(state, nullptr);
    dialog.FormShow();
    EXPECT_EQ(dialog.ListBox1->count(), 0);
    EXPECT_TRUE(dialog.Name_Conf.isEmpty());
}

// A message holds language texts and names the user chose: shown as they are.
TEST(Message_Boxes, ShowTheirTextLiterally)
{
    Qt_Messenger messenger("SWT4410");
    const QString text = "Error! The file cannot be read: <i>Plant</i>/ParGen.xml";
    QString shown;
    QSize size, literal_size;
    // Error blocks in the modal box, so the zero timer runs inside the box's event loop, reads the
    // label and then accepts it.
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        if (auto *label = box->findChild<QLabel *>("qt_msgbox_label")) {
            shown = label->text();
            size = label->sizeHint();
            literal_size = Literal_Size_Hint(*label);
        }
        box->accept();
    });
    messenger.Error(text);
    EXPECT_EQ(shown, text);
    // A size hint equal to Literal_Size_Hint shows the label lays the text out as plain text, so
    // <i> is not read as markup.
    EXPECT_EQ(size, literal_size);
}

} // namespace
