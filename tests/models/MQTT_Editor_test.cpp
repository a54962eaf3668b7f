/*
 * Drives the MQTT Set Topic dialog and its template dialog through their widgets, with the
 * fixture's configuration state and recorded messages standing in for the user. Each test fills
 * the Publish and Subscribe grids, presses buttons or double-clicks cells, then checks the grids,
 * the page in view, the messages shown and the file on disk. OK validates both tables, turns to
 * the page of the first failure and writes the file only when every row passes. Showing the dialog
 * again reloads it from the file. Answers to the template dialog are queued on a zero-delay timer
 * before the action that opens it.
 */
#include "common/Grid_Model.h"
#include "common/Grid_View.h"
#include "models/MQTT_Topics.h"
#include "models/UMQTT_Set_Topic.h"
#include "models/UTopicTemplate.h"
#include "support/Active_Configuration.h"
#include "support/Files.h"
#include "support/Grid_Mouse.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>

namespace {

using namespace MQTT_Topics;

// Fixture over the active configuration: it gives each test the state and the message recorder,
// plus one editor wired to one template dialog.
class MQTT_Editor : public Active_Configuration
{
protected:
    // The constant that picks the Publish grid is also the tab index the tests compare with
    // currentIndex.
    Grid_Model &Pub() { return *editor.Table(TFMQTT_Set_Topic::Pub); }
    Grid_Model &Sub() { return *editor.Table(TFMQTT_Set_Topic::Sub); }
    // The editor reads this path on show and writes it on OK; tests seed it or inspect it
    // directly.
    QString File() const { return state.File_MQTT_Set_Topic; }

    // Answers the template dialog once it is up.
    void When_Template_Opens(std::function<void()> answer)
    {
        // A zero-delay timer fires only when an event loop runs, which here is the one the
        // template dialog runs while open. So answer acts on the shown dialog before the call that
        // opened it returns. Tying the timer to topic_template drops it if that dialog is
        // destroyed first.
        QTimer::singleShot(0, &topic_template, [this, answer] {
            ASSERT_TRUE(topic_template.isVisible());
            answer();
        });
    }

    // Seventeen cells, one per Publish column in order; column constants are one-based, so column
    // k sits at index k-1. The template "$VALUE$" has an even count of dollars.
    static QStringList Publish_Row(const QString &topic)
    {
        return {topic, "N", "0", "Int", "2", "0", "", "", "$VALUE$",
                "Y",   "",  "N", "",    "",  "",  "", "m"};
    }
    static QStringList Subscribe_Row(const QString &topic)
    {
        // Fourteen Subscribe cells: a Float of dimension 4 at position 2, one of the dimensions
        // the Float rule accepts.
        return {topic, "", "1", "Float", "4", "2", "", "", "", "", "", "", "", "s"};
    }
    // The swap columns are not stored: a row opened again has them clear.
    static QStringList With_Swaps(QStringList row)
    {
        // Setting "N" mirrors what a reopened row shows, as the check on the Publish swap cell
        // after reopening also expects.
        row[S_Swap - 1] = "N";
        row[S_Swap_Word - 1] = "N";
        return row;
    }

    // Declared before editor because members are built in declaration order and editor is
    // constructed with this dialog. With nullptr parents, both live and die with the fixture.
    TFTopicTemplate topic_template{state, nullptr};
    TFMQTT_Set_Topic editor{state, messages, topic_template, nullptr};
};

TEST_F(MQTT_Editor, OpensOnThePublishPage)
{
    editor.show();
    EXPECT_EQ(editor.windowTitle(), "MQTT Set Topic");
    EXPECT_EQ(editor.size(), QSize(1100, 337));
    EXPECT_EQ(editor.PC_Tables->tabText(0), "MQTT Publish");
    EXPECT_EQ(editor.PC_Tables->tabText(1), "MQTT Subscribe");
    EXPECT_EQ(editor.PC_Tables->currentIndex(), TFMQTT_Set_Topic::Pub);
    // Both grids offer 1024 rows, the limit the overflow test relies on.
    EXPECT_EQ(Pub().Last_Row(), 1024);
    EXPECT_EQ(Sub().Last_Row(), 1024);
    EXPECT_EQ(Pub().Header(P_Template), "Template");
    // These Publish columns are hidden in this configuration; the next loop lists the ones that
    // stay visible.
    for (int column : {P_IP_Address, P_Input_Template, P_OnCMD, P_Channel, P_Swap, P_Swap_Word})
        EXPECT_TRUE(editor.View(0)->isColumnHidden(column)) << column;
    for (int column : {P_Topic, P_Retained, P_Template, P_OnTimer, P_Time, P_Mnemonic})
        EXPECT_FALSE(editor.View(0)->isColumnHidden(column)) << column;
    for (int column : {S_Retained, S_IP_Address, S_Port, S_Eth_Type, S_Input_Template, S_Swap})
        EXPECT_TRUE(editor.View(1)->isColumnHidden(column)) << column;
    // QStringList(17) is seventeen empty strings, so a fresh row has every Publish cell empty,
    // flags included.
    EXPECT_EQ(Pub().Row_Texts(1), QStringList(17)) << "every cell of a row empty";
    EXPECT_EQ(editor.Byte_IN, 1500);
    EXPECT_EQ(editor.Working_Mode, 1);
}

TEST_F(MQTT_Editor, OkSavesBothTablesAndTheyOpenAgain)
{
    // The row has no OnTimer attribute and an IP address in a column the grid hides.
    Write_File(File(), "<MQTT_Set_Topic><MQTT_Publish>"
                       "<row Topic=\"a\" Retained=\"Y\" QoS=\"2\" DataType=\"String\" "
                       "Dimension=\"10\" Position=\"0\" IPAddress=\"10.0.0.9\" Template=\"x\" "
                       "Mnemonic=\"m\"/></MQTT_Publish><MQTT_Subscribe/></MQTT_Set_Topic>");
    editor.show();
    EXPECT_EQ(Pub().Cell(1, P_IP_Address), "10.0.0.9")
        << "a hidden column shows what the file holds";
    // A missing flag attribute comes in as "N".
    EXPECT_EQ(Pub().Cell(1, P_OnTimer), "N");
    // OK is pressed from the Subscribe page, yet both tables are validated and saved.
    editor.PC_Tables->setCurrentIndex(TFMQTT_Set_Topic::Sub);
    Sub().Set_Row_Texts(1, Subscribe_Row("plant/#"));
    editor.Btn_OK->click();
    // value(0) yields a default entry when nothing was shown, so the diagnostic can always be
    // built.
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.value(0).text.toStdString();
    EXPECT_EQ(editor.result(), QDialog::Accepted);
    // The hidden IP address is written back as read, not dropped.
    EXPECT_TRUE(Read_File(File()).contains("IPAddress=\"10.0.0.9\""));

    editor.hide();
    // An edit made while hidden is discarded: show reloads the file, so the topic returns to "a"
    // and the page to Publish.
    Pub().Set_Cell(1, P_Topic, "changed");
    editor.show();
    EXPECT_EQ(editor.PC_Tables->currentIndex(), TFMQTT_Set_Topic::Pub);
    EXPECT_EQ(Pub().Cell(1, P_Topic), "a");
    EXPECT_EQ(Pub().Cell(1, P_Swap), "N");
    // Rows_In_Use gives only the filled rows; the Subscribe row comes back with its swap cells
    // "N".
    EXPECT_EQ(Sub().Rows_In_Use(), Row_Table{With_Swaps(Subscribe_Row("plant/#"))});
}

TEST_F(MQTT_Editor, FirstFailureShownOnItsPage)
{
    editor.show();
    Pub().Set_Row_Texts(1, Publish_Row("a"));
    Sub().Set_Row_Texts(1, Subscribe_Row("b"));
    QStringList bad = Subscribe_Row("c");
    // Only the second Subscribe row fails, because a Float dimension of 2 is refused; both first
    // rows pass.
    bad[S_Dimension - 1] = "2";
    Sub().Set_Row_Texts(2, bad);
    editor.Btn_OK->click();
    EXPECT_EQ(messages.Errors(),
              QStringList{"Error row 2!! [MQTT Subscribe] Dimension must be equal to 4 or 8"});
    // OK turns to the failing page and selects the failing row; with nothing saved, the file never
    // appears.
    EXPECT_EQ(editor.PC_Tables->currentIndex(), TFMQTT_Set_Topic::Sub);
    EXPECT_EQ(editor.View(1)->Selected_Row(), 2);
    EXPECT_NE(editor.result(), QDialog::Accepted);
    EXPECT_FALSE(QFileInfo::exists(File()));
}

// Insert Row acts on the page in view, and the row it leaves must not lose the rows
// below it at OK.
TEST_F(MQTT_Editor, InsertedBlankTopicAboveRowsIsRefused)
{
    editor.show();
    Pub().Set_Row_Texts(1, Publish_Row("a"));
    Sub().Set_Row_Texts(1, Subscribe_Row("b"));
    editor.PC_Tables->setCurrentIndex(TFMQTT_Set_Topic::Sub);
    editor.View(1)->Select_Cell(1, S_Topic);
    // Insert Row adds a blank row at the selected Subscribe row 1, pushing "b" to row 2 and
    // leaving Publish untouched.
    editor.Btn_InsRow->click();
    EXPECT_EQ(Sub().Row_Texts(1), QStringList(14));
    EXPECT_EQ(Sub().Cell(2, S_Topic), "b");
    EXPECT_EQ(Pub().Cell(1, P_Topic), "a");
    editor.PC_Tables->setCurrentIndex(TFMQTT_Set_Topic::Pub);
    // OK is pressed from the Publish page. The blank Subscribe topic above a filled row is refused
    // with text 1108 plus the row number, and the dialog turns back to Subscribe.
    editor.Btn_OK->click();
    EXPECT_EQ(messages.Errors(), QStringList{state.Text(1108) + "1"});
    EXPECT_EQ(editor.PC_Tables->currentIndex(), TFMQTT_Set_Topic::Sub);
    EXPECT_FALSE(QFileInfo::exists(File()));
}

TEST_F(MQTT_Editor, FileNotReadIsReplacedOnlyWhenTheUserSaysSo)
{
    // The Publish row lacks Retained, which a read requires, so the whole file is refused and the
    // grids stay empty.
    Write_File(File(), "<MQTT_Set_Topic><MQTT_Publish><row Topic=\"a\" QoS=\"0\" Mnemonic=\"m\"/>"
                       "</MQTT_Publish><MQTT_Subscribe/></MQTT_Set_Topic>");
    editor.show();
    ASSERT_EQ(messages.Errors().size(), 1);
    EXPECT_TRUE(messages.Errors().at(0).endsWith("lacks the attribute Retained"));
    EXPECT_EQ(Pub().Cell(1, P_Topic), "") << "nothing of a refused file is shown";
    // With the scripted answer No to OK's question, the unread file is left as it was and text
    // 1109 is the last message shown.
    messages.answers = {Messenger::Answer::No};
    editor.Btn_OK->click();
    EXPECT_EQ(messages.shown.last().text, state.Text(1109));
    EXPECT_TRUE(Read_File(File()).contains("QoS=\"0\""));
    // With Yes, OK accepts and writes the empty grids over the refused file, so its row is gone.
    messages.answers = {Messenger::Answer::Yes};
    editor.Btn_OK->click();
    EXPECT_EQ(editor.result(), QDialog::Accepted);
    EXPECT_FALSE(Read_File(File()).contains("QoS=\"0\""));
}

TEST_F(MQTT_Editor, FileNotWrittenKeepsTheWindowOpen)
{
    editor.show();
    Pub().Set_Row_Texts(1, Publish_Row("a"));
    // Deleting the configuration folder makes the write fail: the error starts with text 1107 and
    // the dialog is not accepted.
    QDir(state.Active_Conf_Dir).removeRecursively();
    editor.Btn_OK->click();
    ASSERT_EQ(messages.Errors().size(), 1);
    EXPECT_TRUE(messages.Errors().at(0).startsWith(state.Text(1107)));
    EXPECT_NE(editor.result(), QDialog::Accepted);
}

TEST_F(MQTT_Editor, MoreRowsThanTheTableAreReported)
{
    QByteArray rows;
    // 1026 Subscribe rows, two more than the 1024-row grid, each carrying only the attributes a
    // read requires.
    for (int i = 0; i < 1026; ++i)
        rows += "<row Topic=\"t" + QByteArray::number(i) +
                "\" Retained=\"N\" QoS=\"0\" Mnemonic=\"m\"/>";
    Write_File(File(), "<MQTT_Set_Topic><MQTT_Publish/><MQTT_Subscribe>" + rows +
                           "</MQTT_Subscribe></MQTT_Set_Topic>");
    editor.show();
    // The overflow is reported once, as a warning rather than an error. The grid keeps the first
    // 1024 rows, so row 1024 holds t1023 because the numbering starts at t0.
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown.at(0).kind, "warning");
    EXPECT_TRUE(messages.shown.at(0).text.startsWith("Warning! 2 rows of the file"));
    EXPECT_EQ(Sub().Cell(1024, S_Topic), "t1023");
}

TEST_F(MQTT_Editor, DoubleClickOnATemplateEditsItInTheDialog)
{
    editor.show();
    // Filled at grid row 2; the model index (1, P_Template) used below addresses the same row, as
    // the later check on Cell(2, P_Template) shows.
    Pub().Set_Row_Texts(2, Publish_Row("a"));
    Grid_View *view = editor.View(0);
    // The dialog opens prefilled with the cell's template, in template mode, with Pub_Sub 0 for
    // Publish.
    When_Template_Opens([this] {
        EXPECT_EQ(topic_template.RE_TopicTemplate->toPlainText(), "$VALUE$");
        EXPECT_EQ(topic_template.windowTitle(), "Set Template");
        EXPECT_TRUE(topic_template.TopicTemplate);
        EXPECT_EQ(topic_template.Pub_Sub, 0);
        topic_template.RE_TopicTemplate->setPlainText("{\"v\": $VALUE$}");
        topic_template.Btn_OK->click();
    });
    Double_Click(*view, Pub().index(1, P_Template));
    EXPECT_EQ(Pub().Cell(2, P_Template), "{\"v\": $VALUE$}");
    // A double click on the template column opens only the dialog. A cell editor left open could
    // commit its older text when it closes; flushing pending events afterwards shows that nothing
    // overwrites the dialog's text.
    EXPECT_FALSE(Cell_Editor_Open(*view))
        << "no cell editor to write its older text over the dialog's";
    QApplication::processEvents();
    EXPECT_EQ(Pub().Cell(2, P_Template), "{\"v\": $VALUE$}");

    editor.PC_Tables->setCurrentIndex(TFMQTT_Set_Topic::Sub);
    When_Template_Opens([this] {
        EXPECT_EQ(topic_template.Pub_Sub, 1);
        topic_template.RE_TopicTemplate->setPlainText("lost");
        topic_template.Btn_Cancel->click();
    });
    // Show_Form_Topic opens the dialog directly for Subscribe row 3; Cancel leaves the cell empty
    // despite the text typed into the dialog.
    editor.Show_Form_Topic(TFMQTT_Set_Topic::Sub, 3);
    EXPECT_EQ(Sub().Cell(3, S_Template), "");

    // Elsewhere a double click edits the cell in place.
    editor.PC_Tables->setCurrentIndex(TFMQTT_Set_Topic::Pub);
    // view is still the Publish grid; on a topic cell the double click opens the in-place editor
    // instead.
    Double_Click(*view, Pub().index(2, P_Topic));
    EXPECT_TRUE(Cell_Editor_Open(*view));
}

TEST_F(MQTT_Editor, TemplateDialogForATopicOrATemplate)
{
    // The TopicTemplate flag set before show picks the title. The keyword table keeps one row
    // either way, with only its keyword column editable.
    topic_template.TopicTemplate = false;
    topic_template.show();
    EXPECT_EQ(topic_template.windowTitle(), "Set Topic");
    EXPECT_EQ(topic_template.size(), QSize(635, 396));
    QTableWidget *keywords = topic_template.ASG_Keywords;
    ASSERT_EQ(keywords->rowCount(), 1);
    EXPECT_EQ(keywords->horizontalHeaderItem(0)->text(), "Keyword");
    EXPECT_EQ(keywords->horizontalHeaderItem(1)->text(), "Description of Keyword");
    EXPECT_TRUE(keywords->item(0, 0)->flags() & Qt::ItemIsEditable);
    EXPECT_FALSE(keywords->item(0, 1)->flags() & Qt::ItemIsEditable);
    topic_template.hide();
    topic_template.TopicTemplate = true;
    topic_template.show();
    EXPECT_EQ(topic_template.windowTitle(), "Set Template");
    EXPECT_EQ(keywords->rowCount(), 1);
}

} // namespace
