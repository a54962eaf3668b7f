/*
 * Tests the KNX Set Access dialog end to end: the window layout, saving disabled rows without
 * checks, priority defaults, Insert Row and an unreadable file. The editor is a fixture member
 * built from the base's state and messenger; each test shows it, which loads File(), then edits
 * the Telegrams grid and clicks OK.
 */
#include "common/Grid_Model.h"
#include "common/Grid_View.h"
#include "models/KNX_Access.h"
#include "models/UKNXAccess.h"
#include "support/Active_Configuration.h"
#include "support/Files.h"

#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

namespace {

using namespace KNX_Access;

class KNX_Editor : public Active_Configuration
{
protected:
    Grid_Model &Telegrams() { return editor.Telegrams(); }
    QString File() const { return state.File_KNX_SetAccess; }

    // Builds a 16-text row in which only Enable and the source address vary; the other texts make
    // a valid one-byte telegram at position 0.
    static QStringList Row(const QString &enable, const QString &source)
    {
        return {enable, source, "1/2/3", "Write", "Low", "None", "N", "N",
                "N",    "Y",    "N",     "",      "0",   "No",   "1", "m"};
    }

    // Built after the Active_Configuration base, whose state and messages it takes.
    TFKNXAccess editor{state, messages, nullptr};
};

TEST_F(KNX_Editor, OpensWithEveryRowEnabled)
{
    editor.show();
    EXPECT_EQ(editor.windowTitle(), "KNX Set Access");
    EXPECT_EQ(editor.size(), QSize(1141, 337));
    EXPECT_TRUE(editor.PC_Tables->tabBar()->isHidden());
    // 1024 rows; 16 data columns plus the row-number column make 17.
    EXPECT_EQ(Telegrams().Last_Row(), 1024);
    EXPECT_EQ(Telegrams().Column_Count(), 17);
    EXPECT_EQ(Telegrams().Header(0), "N");
    EXPECT_EQ(editor.View(0)->columnWidth(Mnemonic), 96);
    for (int column = 1; column <= Mnemonic; ++column)
        EXPECT_FALSE(editor.View(0)->isColumnHidden(column)) << column;
    // The last row already reads Y, so every row opens enabled but without a source.
    EXPECT_EQ(Telegrams().Cell(1024, Enable), "Y");
    EXPECT_EQ(Telegrams().Cell(1, Source_Address), "");
    EXPECT_EQ(editor.Max_Num_Byte, 1500);
}

TEST_F(KNX_Editor, DisabledRowsAreSavedUnchecked)
{
    editor.show();
    Telegrams().Set_Row_Texts(1, Row("Y", "1.1.1"));
    // 16.1.1 is no valid individual address, yet a disabled row is saved as written.
    Telegrams().Set_Row_Texts(2, Row("N", "16.1.1"));
    editor.Btn_OK->click();
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.value(0).text.toStdString();
    EXPECT_EQ(editor.result(), QDialog::Accepted);
    EXPECT_TRUE(Read_File(File()).contains("Enable=\"N\" Source_Address=\"16.1.1\""));

    editor.hide();
    // Resets the result left by the first OK, so a refused second OK shows.
    editor.setResult(QDialog::Rejected);
    editor.show();
    EXPECT_EQ(Telegrams().Rows_In_Use(), (Row_Table{Row("Y", "1.1.1"), Row("N", "16.1.1")}));
    // Enabling the row brings it under the checks, which then name row 2.
    Telegrams().Set_Cell(2, Enable, "Y");
    editor.Btn_OK->click();
    EXPECT_EQ(
        messages.Errors(),
        QStringList{"Error row 2!! Source Add must be a valid Individual Address (Ex. 1.1.10)"});
    EXPECT_NE(editor.result(), QDialog::Accepted);
}

TEST_F(KNX_Editor, PriorityOffTheListOpensAsNormal)
{
    Write_File(File(), "<BACnet_to_KNX><KNX_in_Write><row Source_Address=\"1.1.1\" "
                       "Destination_Address=\"1/1/1\" APCI=\"read\" Priority=\"normal\" "
                       "Extended=\"N\" ReTest=\"N\" On_Change=\"N\" Poll_Time=\"\" Position=\"0\" "
                       "Bit_Mode=\"No\" Length=\"1\" Mnemonic=\"m\"/></KNX_in_Write>"
                       "</BACnet_to_KNX>");
    editor.show();
    EXPECT_EQ(Telegrams().Cell(1, Priority), "Normal");
    EXPECT_EQ(Telegrams().Cell(1, Enable), "Y");
    editor.Btn_OK->click();
    EXPECT_EQ(editor.result(), QDialog::Accepted);
    EXPECT_TRUE(Read_File(File()).contains("Priority=\"Normal\""));
}

TEST_F(KNX_Editor, InsertedRowIsEnabledAndMustGetASource)
{
    editor.show();
    Telegrams().Set_Row_Texts(1, Row("Y", "1.1.1"));
    Telegrams().Set_Row_Texts(2, Row("Y", "1.1.2"));
    editor.View(0)->Select_Cell(2, Source_Address);
    editor.Btn_InsRow->click();
    // The inserted row is empty except for Enable, which reads Y.
    QStringList inserted(16);
    inserted[0] = "Y";
    EXPECT_EQ(Telegrams().Row_Texts(2), inserted);
    editor.Btn_OK->click();
    // The blank source on row 2, above the filled row 3, is refused before anything is written.
    EXPECT_EQ(messages.Errors(), QStringList{state.Text(1108) + "2"});
    EXPECT_FALSE(QFileInfo::exists(File()));
}

TEST_F(KNX_Editor, UnreadableFileIsReplacedOnlyWhenTheUserSaysSo)
{
    // This row lacks Destination_Address, which the reader requires, so loading fails.
    Write_File(File(), "<BACnet_to_KNX><KNX_in_Write><row Source_Address=\"1.1.1\"/>"
                       "</KNX_in_Write></BACnet_to_KNX>");
    editor.show();
    ASSERT_EQ(messages.Errors().size(), 1);
    EXPECT_TRUE(messages.Errors().at(0).startsWith(state.Text(1106)));
    editor.Btn_OK->click();
    // With no answer queued, OK only asks with message 1109 and keeps the file.
    EXPECT_EQ(messages.shown.last().text, state.Text(1109));
    EXPECT_TRUE(Read_File(File()).contains("Source_Address=\"1.1.1\""));
    EXPECT_NE(editor.result(), QDialog::Accepted);
}

} // namespace
