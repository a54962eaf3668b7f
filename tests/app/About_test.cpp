/*
 * Checks the About dialog. It shows fixed English identity texts whatever the loaded texts are,
 * keeps its own size and label layout, and opens the home page from both the server label and the
 * image. It lists the directories in use and widens for a long path, and its button accepts.
 */
#include "app/UAbout.h"
#include "app/Web_Addresses.h"
#include "common/Click_Label.h"
#include "common/Maker.h"
#include "common/Program_State.h"
#include "support/Url_Recorder.h"

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(About, ShowsTheIdentityOfTheSoftwareInFixedEnglish)
{
    QTemporaryDir dir;
    Program_State state(dir.path());
    state.Texts.Build_English();
    state.Texts.Replace(300, "Opzioni"); // no text of the table appears here
    TFAbout about(state, nullptr);
    about.resize(600, 400);
    about.show();
    // The 600 by 400 asked for before show() is not kept; the dialog sets its own size.
    EXPECT_EQ(about.size(), QSize(425, 236)) << "grown by the four directories of a portable copy";
    EXPECT_EQ(about.windowTitle(), "About...");
    EXPECT_EQ(about.Label1->text(), "Software Velmora ");
    EXPECT_EQ(about.Label2->text(), "OCP UA Client / SNMP Agent - Converter");
    // Caption and value are separate labels, so joining them checks the pair, for example
    // "Software Code : " followed by "SWT4410".
    EXPECT_EQ(about.Label6->text() + about.Label9->text(), "Software Code : SWT4410");
    EXPECT_EQ(about.Label3->text() + about.Label10->text(), "Version :1.001");
    EXPECT_EQ(about.Label8->text() + about.Label12->text(), "Document Code :MNT4410");
    EXPECT_EQ(about.Label4->text(), Maker::Web_Server);
    EXPECT_EQ(about.Image2->size(), QSize(81, 81));
    EXPECT_FALSE(about.Image2->pixmap().isNull());
    // Each value sits beside its caption, inside the window.
    for (QLabel *label :
         {about.Label9, about.Label10, about.Label12, static_cast<QLabel *>(about.Label4)})
        EXPECT_TRUE(about.rect().contains(label->geometry())) << label->objectName().toStdString();
    // The value starts to the right of the caption's right edge, so the two cannot overlap.
    EXPECT_GT(about.Label9->x(), about.Label6->x() + about.Label6->width());

    // Url_Recorder keeps the URLs the dialog opens in `opened`, so the clicks below are recorded.
    Url_Recorder browser;
    QTest::mouseClick(about.Label4, Qt::LeftButton);
    QTest::mouseClick(about.Image2, Qt::LeftButton);
    const QUrl home = Web_Addresses::Home_Page("SWT4410");
    // Each click adds one entry, and both clicks lead to the same page.
    EXPECT_EQ(browser.opened, (QList<QUrl>{home, home}));

    about.LbButton1->click();
    EXPECT_EQ(about.result(), QDialog::Accepted);
}

// Which directories this run uses, each with what it holds; a long one widens the box.
TEST(About, ShowsTheDirectoriesInUse)
{
    // An 80-letter user name makes the data path long enough to push the width past 425.
    const QString data = "/home/" + QString(80, u'u') + "/.local/share/swt4410";
    // In this per-user layout, user languages sit under the data directory and shipped languages
    // under /usr/share, as the expected rows show.
    Program_State state(Program_Dirs{Program_Dirs::Layout::Per_User, "/usr/bin", data,
                                     "/usr/share/swt4410/LANGUAGE", "/usr/lib/swt4410"});
    TFAbout about(state, nullptr);
    about.show();
    QStringList rows;
    for (int row = 0; row < about.L_Dir_What.size(); ++row)
        rows << about.L_Dir_What.at(row)->text() + about.L_Dir_Path.at(row)->text();
    EXPECT_EQ(rows,
              (QStringList{"Program :/usr/bin", "Data :" + data, "Languages :" + data + "/LANGUAGE",
                           "Shipped languages :/usr/share/swt4410/LANGUAGE",
                           "Discovery library :/usr/lib/swt4410"}));
    // 425 is the width of a portable copy from the first test, so a wider box shows the long path
    // widened it.
    EXPECT_GT(about.width(), 425);
    for (QWidget *widget :
         {static_cast<QWidget *>(about.L_Dir_Path.at(2)), static_cast<QWidget *>(about.LbButton1),
          static_cast<QWidget *>(about.Label4)})
        EXPECT_TRUE(about.rect().contains(widget->geometry()))
            << widget->objectName().toStdString();
    // Below the identity, above the button.
    EXPECT_GT(about.L_Dir_What.first()->y(), about.Label12->geometry().bottom());
    // The directory rows lie between the identity labels and the button.
    EXPECT_GT(about.LbButton1->y(), about.L_Dir_Path.last()->geometry().bottom());
}

} // namespace
