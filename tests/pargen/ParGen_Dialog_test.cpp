/*
 * Drives the communication parameters dialog TFParGen as a user would: it clicks controls and
 * types keys into a shown window. It checks the dialog's defaults, which SNMP Agent rows it shows,
 * how typed text is limited, what OK and Cancel write to the parameters file, and how a broken or
 * unwritable file is reported. Each test gets a fresh dialog built over the fixture's state and
 * messages, and calls Open before anything depends on focus or visibility. Saved values are read
 * back through ParGen_File::Read_For_Dialog, and reported errors are compared through
 * messages.Errors().
 */
#include "common/Collapsible_Panel.h"
#include "pargen/ParGen_File.h"
#include "pargen/ParGen_Keys.h"
#include "pargen/UParGen.h"
#include "support/Active_Configuration.h"
#include "support/Files.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using namespace ParGen_Keys;

// Fixture whose dialog is built from the inherited state and messages with no parent; the
// unique_ptr deletes it when each test ends.
class ParGen_Dialog : public Active_Configuration
{
protected:
    // Shows the dialog and waits until it is the active window, because Type sends keys to
    // QApplication::focusWidget() and the row checks use isVisible; the ASSERT only returns from
    // Open, not from the test.
    void Open()
    {
        dialog->show();
        dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    }
    // Types into whichever control has the focus, as a user would.
    static void Type(const QString &text)
    {
        // Each character goes through toLatin1 before it becomes a key, so only Latin-1 text is
        // typed as given; every text typed in these tests is ASCII.
        for (QChar c : text)
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    }
    // Reads a panel's caption from its child QToolButton named Header.
    static QString Caption(Collapsible_Panel *panel)
    {
        return panel->findChild<QToolButton *>("Header")->text();
    }

    // Made before each test body runs, so before any file a test writes; the tests still see those
    // files, which relies on the dialog reading the parameters file each time it is shown.
    std::unique_ptr<TFParGen> dialog = std::make_unique<TFParGen>(state, messages, nullptr);
};

TEST_F(ParGen_Dialog, NewConfigurationShowsTheDefaults)
{
    Open();
    // With no parameters file yet, opening reports nothing and the fields hold the dialog
    // defaults, such as 5 for the fourth client IP byte where the compiler fallback is 10.
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_EQ(dialog->E_OPC_UA_Client_IP[3]->text(), "5");
    EXPECT_EQ(dialog->E_NTP_Server_URL->text(), "pool.ntp.org");
    EXPECT_EQ(dialog->E_SNMP_Agent_NameStation->text(), "devicename1");
    EXPECT_FALSE(dialog->CB_SNMP_Agent_Version3->isChecked());
    EXPECT_EQ(dialog->CB_SNMP_Agent_PrivacyMode->currentText(), "DES");
    EXPECT_EQ(dialog->windowTitle(), "Set Communication");
    EXPECT_EQ(Caption(dialog->CP_OPC_UA_Client), "1. OPC UA Client");
    EXPECT_EQ(Caption(dialog->CP_SNMP_Agent), "2. SNMP Agent");
    EXPECT_EQ(Caption(dialog->CP_NTP), "3. NTP (Network Time Protocol)");
    EXPECT_EQ(dialog->width(), 460);
    // A resize to 700 wide leaves the width at 460, so the width is held fixed.
    dialog->resize(700, 500);
    EXPECT_EQ(dialog->width(), 460);
}

TEST_F(ParGen_Dialog, SnmpAgentRowsFollowVersionThreeAndTheSecurityLevel)
{
    Open();
    // Visibility of the user, authority and privacy-mode rows, in that order.
    auto shown = [this] {
        return std::array<bool, 3>{dialog->E_SNMP_Agent_User->isVisible(),
                                   dialog->E_SNMP_Agent_Authority->isVisible(),
                                   dialog->CB_SNMP_Agent_PrivacyMode->isVisible()};
    };
    // The panel ends 12 pixels below its last shown control.
    auto content_height = [this] { return dialog->CP_SNMP_Agent->Content()->height(); };
    const QWidget *versions = dialog->CB_SNMP_Agent_Version3;
    // With version 3 off, the content ends 12 pixels under the version checkbox, its last shown
    // control.
    EXPECT_EQ(content_height(), versions->y() + versions->height() + 12);
    EXPECT_EQ(shown(), (std::array<bool, 3>{false, false, false}));
    dialog->CB_SNMP_Agent_Version3->click();
    EXPECT_EQ(shown(), (std::array<bool, 3>{true, false, false}));
    // Level index 1 adds the authority row and index 2 also the privacy mode; the saved file below
    // shows index 2 is stored as Authority Privacy.
    dialog->CB_SNMP_Agent_SecurityLevel->setCurrentIndex(1);
    EXPECT_EQ(shown(), (std::array<bool, 3>{true, true, false}));
    dialog->CB_SNMP_Agent_SecurityLevel->setCurrentIndex(2);
    EXPECT_EQ(shown(), (std::array<bool, 3>{true, true, true}));
    EXPECT_EQ(content_height(), 345 + 21 + 12);
    // The panel's own height is its content height plus Collapsible_Panel::Header_Height.
    EXPECT_EQ(dialog->CP_SNMP_Agent->height(), 345 + 21 + Collapsible_Panel::Header_Height + 12);

    // Hidden rows keep their values and are still saved.
    dialog->E_SNMP_Agent_User->setText("operator");
    // A second click turns version 3 off and hides all three rows, while the typed user and the
    // chosen level stay in their controls.
    dialog->CB_SNMP_Agent_Version3->click();
    EXPECT_EQ(shown(), (std::array<bool, 3>{false, false, false}));
    // Called directly instead of through the button; the saved file keeps the hidden user and
    // level and stores VERSION3 as 0.
    dialog->Btn_OKClick();
    QString error;
    const ParGen_File::Values saved = ParGen_File::Read_For_Dialog(state.File_ParGen, &error);
    EXPECT_EQ(saved.at(SNMP_Agent_VER3_USER), "operator");
    EXPECT_EQ(saved.at(SNMP_Agent_VER3_SECURITY_LEVEL), "Authority Privacy");
    EXPECT_EQ(saved.at(SNMP_Agent_VERSION3), "0");
}

TEST_F(ParGen_Dialog, DotsMoveThroughTheByteFields)
{
    Open();
    dialog->E_OPC_UA_Client_IP[0]->setFocus();
    dialog->E_OPC_UA_Client_IP[0]->selectAll();
    // Typed over the selected first byte: each dot moves the focus on to the next byte field of
    // the same address, so the four parts land in fields 0 to 3.
    Type("192.168.0.10");
    EXPECT_EQ(dialog->E_OPC_UA_Client_IP[0]->text(), "192");
    EXPECT_EQ(dialog->E_OPC_UA_Client_IP[1]->text(), "168");
    EXPECT_EQ(dialog->E_OPC_UA_Client_IP[2]->text(), "0");
    EXPECT_EQ(dialog->E_OPC_UA_Client_IP[3]->text(), "10");
    // A dot in the last IP byte goes on to the first subnet-mask field, so separate addresses are
    // chained.
    Type(".");
    EXPECT_EQ(QApplication::focusWidget(), dialog->E_OPC_UA_Client_SM[0]);

    // The last field of a chain drops the dot and keeps the focus.
    dialog->E_OPC_UA_Client_DNS[3]->setFocus();
    // The fourth DNS byte holds its default 8, so the typed 4 is appended to give 84 and the dot
    // is dropped.
    Type("4.");
    EXPECT_EQ(QApplication::focusWidget(), dialog->E_OPC_UA_Client_DNS[3]);
    EXPECT_EQ(dialog->E_OPC_UA_Client_DNS[3]->text(), "84");
}

TEST_F(ParGen_Dialog, FieldLimitsAndLowerCaseHoldWhileTyping)
{
    Open();
    // Each field with what remains of the 31-letter typed text: the station name keeps 15
    // characters in lower case, contact and location 16, user 19, authority and privacy 15, and
    // the URL all 31.
    const QList<QPair<QLineEdit *, QString>> cases{
        {dialog->E_SNMP_Agent_NameStation, "plantabcdefghij"},
        {dialog->E_SNMP_Agent_Contact, "PlantABCDEFGHIJK"},
        {dialog->E_SNMP_Agent_Location, "PlantABCDEFGHIJK"},
        {dialog->E_SNMP_Agent_User, "PlantABCDEFGHIJKLMN"},
        {dialog->E_SNMP_Agent_Authority, "PlantABCDEFGHIJ"},
        {dialog->E_SNMP_Agent_Privacy, "PlantABCDEFGHIJ"},
        {dialog->E_NTP_Server_URL, "PlantABCDEFGHIJKLMNOPQRSTUVWXYZ"},
    };
    // Version 3 on and level index 2 make the user, authority and privacy rows visible so they can
    // take the focus.
    dialog->CB_SNMP_Agent_Version3->click();
    dialog->CB_SNMP_Agent_SecurityLevel->setCurrentIndex(2);
    for (const auto &[field, expected] : cases) {
        // Cleared first so the limit counts typed characters only; the station default devicename1
        // would otherwise use up part of it.
        field->clear();
        field->setFocus();
        Type("PlantABCDEFGHIJKLMNOPQRSTUVWXYZ");
        EXPECT_EQ(field->text(), expected) << field->objectName().toStdString();
    }
}

// Texts from the file are shown and saved as stored, longer than the limits and in
// capitals; only what the user types follows the rules.
TEST_F(ParGen_Dialog, LoadedTextsKeepTheirLengthAndLetters)
{
    const QString station = "Plant1";
    const QString contact = "Maintenance North Hall 7";
    const QString user = "Operator-Of-The-North-Hall";
    const QString authority = "PassPhrase-Of-22-Chars";
    const QString url = "ntp.example.com/" + QString(40000, u'x'); // past Qt's own limit too
    // The file holds only these five elements; all other fields open with their defaults.
    Write_File(state.File_ParGen,
               QString("<Par_Gen><SNMP_Agent_Name_of_Station>%1</SNMP_Agent_Name_of_Station>"
                       "<SNMP_Agent_Contact>%2</SNMP_Agent_Contact>"
                       "<SNMP_Agent_VER3_USER>%3</SNMP_Agent_VER3_USER>"
                       "<SNMP_Agent_VER3_AUTHORITY>%4</SNMP_Agent_VER3_AUTHORITY>"
                       "<NTP_Server_URL>%5</NTP_Server_URL></Par_Gen>")
                   .arg(station, contact, user, authority, url)
                   .toUtf8());
    Open();
    EXPECT_EQ(dialog->E_SNMP_Agent_NameStation->text(), station);
    EXPECT_EQ(dialog->E_SNMP_Agent_Contact->text(), contact);
    EXPECT_EQ(dialog->E_SNMP_Agent_User->text(), user);
    EXPECT_EQ(dialog->E_SNMP_Agent_Authority->text(), authority);
    // Saving writes each loaded text as it stands, the 40016-character URL included.
    dialog->Btn_OKClick();
    ASSERT_EQ(dialog->result(), QDialog::Accepted);
    QString error;
    const ParGen_File::Values saved = ParGen_File::Read_For_Dialog(state.File_ParGen, &error);
    EXPECT_EQ(saved.at(SNMP_Agent_Name_of_Station), station);
    EXPECT_EQ(saved.at(SNMP_Agent_Contact), contact);
    EXPECT_EQ(saved.at(SNMP_Agent_VER3_USER), user);
    EXPECT_EQ(saved.at(SNMP_Agent_VER3_AUTHORITY), authority);
    EXPECT_EQ(saved.at(NTP_Server_URL), url);

    // Nothing may be added to a text over the limit, but it may be shortened.
    Open();
    QLineEdit *field = dialog->E_SNMP_Agent_Contact;
    field->setFocus();
    // Moves the cursor to the end without selecting.
    field->end(false);
    // The contact has 24 characters, over the limit of 16, so the typed x is refused; after
    // Backspace 23 remain and y is refused as well.
    Type("x");
    EXPECT_EQ(field->text(), contact);
    QTest::keyClick(field, Qt::Key_Backspace);
    Type("y");
    EXPECT_EQ(field->text(), contact.chopped(1));
    // The text is now 23 characters ending in a space; typing S over the five letters of North
    // gives 19, allowed because the text only got shorter, though it is still above 16.
    field->setSelection(12, 5); // "North"
    Type("S");
    EXPECT_EQ(field->text(), "Maintenance S Hall ") << "typed over, it may get no longer";
    // With the whole text selected the new text starts empty, so Hall is typed in full.
    field->selectAll();
    Type("Hall");
    EXPECT_EQ(field->text(), "Hall");

    // Typed letters become lower case; the stored ones keep theirs.
    field = dialog->E_SNMP_Agent_NameStation;
    field->setFocus();
    field->end(false);
    // Plant1 stays as loaded, while typed A and B arrive as ab.
    Type("AB");
    EXPECT_EQ(field->text(), "Plant1ab");
}

TEST_F(ParGen_Dialog, OkChecksThenWritesCancelWritesNothing)
{
    Open();
    // Both the mask byte 300 and the SNMP IP byte x fail, but only the first failing check is
    // reported, and no file is written.
    dialog->E_OPC_UA_Client_SM[1]->setText("300");
    dialog->E_SNMP_Agent_IP[0]->setText("x");
    dialog->Btn_OKClick();
    EXPECT_EQ(messages.Errors(),
              QStringList{"Error OPC UA Client!! SubNet Mask 2 must be between 0 and 255"});
    EXPECT_FALSE(QFileInfo::exists(state.File_ParGen));

    dialog->E_OPC_UA_Client_SM[1]->setText("255");
    // With the mask set right, the next check in order reports the SNMP Agent IP.
    dialog->Btn_OKClick();
    EXPECT_EQ(messages.Errors().last(),
              "Error SNMP Agent!! IP Address 1 must be between 0 and 255");

    // Cancel drops the edit and still writes no file.
    dialog->E_SNMP_Agent_IP[0]->setText("007");
    dialog->Btn_Cancel->click();
    EXPECT_FALSE(QFileInfo::exists(state.File_ParGen));

    Open();
    EXPECT_EQ(dialog->E_SNMP_Agent_IP[0]->text(), "192") << "cancelled edits are gone";
    // 007 passes the range check and is written with its leading zeros.
    dialog->E_SNMP_Agent_IP[0]->setText("007");
    dialog->Btn_OKClick();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(Read_File(state.File_ParGen).contains("<SNMP_Agent_IP1>007</SNMP_Agent_IP1>"));
}

TEST_F(ParGen_Dialog, UnreadableFileIsSaidOnceAndReplacedOnOk)
{
    // The file breaks inside an unfinished element that follows a complete NTP_Poll_Time.
    Write_File(state.File_ParGen, "<Par_Gen><NTP_Poll_Time>77</NTP_Poll_Time><SNMP_Agent");
    Open();
    // Opening reports exactly one error, naming the file by its native path, and keeps the 77 read
    // before the fault.
    ASSERT_EQ(messages.Errors().size(), 1);
    EXPECT_TRUE(messages.Errors().at(0).contains(QDir::toNativeSeparators(state.File_ParGen)));
    EXPECT_EQ(dialog->E_NTP_Poll_Time->text(), "77");
    // OK writes a complete file over the broken one, and that file then reads without error.
    dialog->Btn_OKClick();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    QString error;
    ParGen_File::Read_For_Dialog(state.File_ParGen, &error);
    EXPECT_TRUE(error.isEmpty());
}

TEST_F(ParGen_Dialog, FailedSaveNamesTheFileAndKeepsTheDialogOpen)
{
    Open();
    // Removing the active configuration folder makes the write fail, so OK reports it and the
    // dialog stays shown.
    QDir(state.Active_Conf_Dir).removeRecursively();
    dialog->Btn_OKClick();
    ASSERT_EQ(messages.Errors().size(), 1);
    EXPECT_TRUE(messages.Errors().at(0).startsWith("Error! The file cannot be written: "));
    EXPECT_TRUE(messages.Errors().at(0).contains("ParGen.xml"));
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(ParGen_Dialog, WheelScrollsTheGroupEvenOverALists)
{
    // A 300-pixel height with every SNMP row shown makes the group taller than its view, which
    // gives CPG's scroll bar a range.
    dialog->resize(460, 300);
    Open();
    dialog->CB_SNMP_Agent_Version3->click();
    dialog->CB_SNMP_Agent_SecurityLevel->setCurrentIndex(2);
    // Lets the layout settle so the scroll bar's maximum counts the rows just shown.
    QApplication::processEvents();
    QScrollBar *bar = dialog->CPG->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    const int before = bar->value();
    QComboBox *list = dialog->CB_SNMP_Agent_AuthorityMode;
    // One wheel notch down, sent straight to a combo box, must scroll CPG and leave the box at
    // index 0.
    QWheelEvent down(QPointF(5, 5), list->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(list, &down);
    EXPECT_GT(bar->value(), before);
    EXPECT_EQ(list->currentIndex(), 0);
}

TEST_F(ParGen_Dialog, LanguageChangeKeepsThePanelCaptions)
{
    // Text entries 407 and 406 are replaced; Set_Lang shows the new 407 in the IP label, while the
    // panel caption keeps its fixed numbered text despite the new 406.
    state.Texts.Replace(407, "Indirizzo IP");
    state.Texts.Replace(406, "Client OPC UA");
    dialog->Set_Lang();
    EXPECT_EQ(dialog->findChild<QLabel *>("L_OPC_UA_Client_IP")->text(), "Indirizzo IP");
    EXPECT_EQ(Caption(dialog->CP_OPC_UA_Client), "1. OPC UA Client");
}

} // namespace
