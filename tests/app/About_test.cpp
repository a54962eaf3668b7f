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
    EXPECT_EQ(about.size(), QSize(425, 148));
    EXPECT_EQ(about.windowTitle(), "About...");
    EXPECT_EQ(about.Label1->text(), "Software Velmora ");
    EXPECT_EQ(about.Label2->text(), "OCP UA Client / SNMP Agent - Converter");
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
    EXPECT_GT(about.Label9->x(), about.Label6->x() + about.Label6->width());

    Url_Recorder browser;
    QTest::mouseClick(about.Label4, Qt::LeftButton);
    QTest::mouseClick(about.Image2, Qt::LeftButton);
    const QUrl home = Web_Addresses::Home_Page("SWT4410");
    EXPECT_EQ(browser.opened, (QList<QUrl>{home, home}));

    about.LbButton1->click();
    EXPECT_EQ(about.result(), QDialog::Accepted);
}

} // namespace
