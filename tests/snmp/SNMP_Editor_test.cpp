/*
 * Drives the TFSNMP_Trap_Access dialog through its show call, its row buttons, mouse clicks, key
 * presses and Btn_OKClick. Each test checks the two Grid_Model tables, the messages recorded and
 * the access file read back through SNMP_Trap_File. Table rows are numbered from 1 and column 0
 * shows a running index. File rows hold the texts from column 1 onward, so a column c sits at
 * index c - 1 of a row text list. The copy buffer lives in state and is shared by both tables.
 * Each test's fixture owns its own editor.
 */
#include "common/Grid_Model.h"
#include "common/Grid_View.h"
#include "snmp/SNMP_Tables.h"
#include "snmp/SNMP_Trap_File.h"
#include "snmp/USNMP_Trap_Access.h"
#include "support/Active_Configuration.h"
#include "support/Files.h"
#include "support/Hostile_Files.h"

#include <QApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using namespace SNMP_Tables;

// Fourteen texts of a read row that passes the checks, for columns 1 to 14; only the description
// varies.
QStringList Good_Read(const QString &description)
{
    return {"Y",  "Public",    "Int",           "N",    "N", "N", "", "10", "0",
            "16", description, "192.168.1.125", "None", ""};
}

class SNMP_Editor : public Active_Configuration
{
protected:
    Grid_Model &Read_Table() { return *editor.Table(TFSNMP_Trap_Access::Read); }
    Grid_Model &Write_Table() { return *editor.Table(TFSNMP_Trap_Access::Write); }
    // Collects the index column of rows 1 to rows, where "" marks a disabled row.
    QStringList Column_Zero(Grid_Model &table, int rows)
    {
        QStringList texts;
        for (int row = 1; row <= rows; ++row)
            texts.append(table.Cell(row, 0));
        return texts;
    }

    // A mouse click on the check box of a cell, where a user clicks.
    static void Click_Check_Box(Grid_View *view, int row, int column)
    {
        // Gives the style the cell's rectangle and a check indicator, then clicks the centre of
        // the indicator's box. row - 1 maps the tests' 1-based rows onto the model's 0-based
        // indexes.
        QStyleOptionViewItem option;
        option.initFrom(view);
        option.rect = view->visualRect(view->model()->index(row - 1, column));
        option.features = QStyleOptionViewItem::HasCheckIndicator;
        const QRect box =
            view->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, view);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, box.center());
    }

    // Built with no parent, on the fixture's state and messenger.
    TFSNMP_Trap_Access editor{state, messages, nullptr};
};

TEST_F(SNMP_Editor, OpensWithoutFileOnFullEnabledTables)
{
    editor.FormShow();
    // With no file, every row is enabled, so the index runs up to 256.
    EXPECT_EQ(Read_Table().Row_Count(), 257);
    EXPECT_EQ(Write_Table().Row_Count(), 257);
    EXPECT_EQ(Read_Table().Cell(256, 0), "256");
    EXPECT_EQ(Read_Table().Cell(1, R_Enable), "Y");
    EXPECT_EQ(Read_Table().Cell(1, R_Conversion), "");
    EXPECT_EQ(Read_Table().Header(R_Community_Name), "Community Name");
    EXPECT_EQ(Read_Table().headerData(R_Conversion, Qt::Horizontal, Qt::ToolTipRole).toString(),
              "Select the Data Conversion from Float to Int");
    // Column 0 has no tooltip while data columns do.
    EXPECT_FALSE(Read_Table().headerData(0, Qt::Horizontal, Qt::ToolTipRole).isValid());
    EXPECT_EQ(Write_Table().Header(W_Conversion), "Conversion");
    EXPECT_EQ(editor.PC_Tables->tabText(1), "SNMP Write");
    EXPECT_EQ(editor.windowTitle(), "Set SNMP Trap Access");
}

TEST_F(SNMP_Editor, ClickingEnableRenumbersTheIndex)
{
    editor.show();
    Click_Check_Box(editor.View(TFSNMP_Trap_Access::Read), 2, R_Enable);
    // The click unticks row 2's Enable box.
    EXPECT_EQ(Read_Table().Cell(2, R_Enable), "N");
    // The index skips the disabled row and renumbers those below, while the write table keeps its
    // own count.
    EXPECT_EQ(Column_Zero(Read_Table(), 4), (QStringList{"1", "", "2", "3"}));
    EXPECT_EQ(Column_Zero(Write_Table(), 2), (QStringList{"1", "2"}));
}

TEST_F(SNMP_Editor, LoadsTheFileAndSavesTheRowsInUse)
{
    // A disabled row written with a lower-case "n" and an empty Type.
    QStringList disabled = Good_Read("off");
    disabled[R_Enable - 1] = "n";
    disabled[R_Type - 1] = "";
    QStringList lower_case = Good_Read("temp2");
    lower_case[R_Enable - 1] = "y";
    QString error;
    ASSERT_TRUE(SNMP_Trap_File::Write(state.File_SNMP_Trap,
                                      {{Good_Read("temp1"), disabled, lower_case}, {}}, &error));
    editor.FormShow();
    // The disabled row is loaded exactly as stored, lower-case "n" included.
    EXPECT_EQ(Read_Table().Row_Texts(2), disabled);
    EXPECT_EQ(Column_Zero(Read_Table(), 4), (QStringList{"1", "", "2", "3"}));
    auto check_state = [this](int row) {
        return Read_Table().index(row - 1, R_Enable).data(Qt::CheckStateRole);
    };
    EXPECT_EQ(check_state(2), Qt::Unchecked);
    // A lower-case "y" still shows as ticked and takes index 2.
    EXPECT_EQ(check_state(3), Qt::Checked) << "a file's \"y\" is a ticked box";
    EXPECT_EQ(Read_Table().Cell(4, R_Community_Name), "");

    // Clearing the key column of row 3 leaves rows 1 and 2 in use, so only they are saved.
    Read_Table().Set_Cell(3, R_Community_Name, "");
    editor.Btn_OKClick();
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_EQ(editor.result(), QDialog::Accepted);
    SNMP_Trap_File::Tables saved;
    ASSERT_TRUE(SNMP_Trap_File::Read(state.File_SNMP_Trap, saved, &error));
    EXPECT_EQ(saved.read, (Row_Table{Good_Read("temp1"), disabled}));
}

// Insert Row leaves a row without a Community Name; OK must not drop the rows below.
TEST_F(SNMP_Editor, BlankKeyAboveFilledRowsIsRefused)
{
    const QStringList write_row{"Y", "Private", "Int", "20", "0", "16", "setpoint", "None", ""};
    QString error;
    ASSERT_TRUE(SNMP_Trap_File::Write(
        state.File_SNMP_Trap, {{Good_Read("temp1"), Good_Read("temp2")}, {write_row}}, &error));
    const QByteArray before = Read_File(state.File_SNMP_Trap);
    editor.show();
    editor.PC_Tables->setCurrentIndex(TFSNMP_Trap_Access::Write);
    editor.Btn_InsRow->click();
    editor.PC_Tables->setCurrentIndex(TFSNMP_Trap_Access::Read);
    editor.View(TFSNMP_Trap_Access::Read)->Select_Cell(2, 3);
    // The write table already has a blank row at 1 above "setpoint"; this adds one at read row 2,
    // above temp2.
    editor.Btn_InsRow->click();

    editor.Btn_OKClick();
    const QString message = "Error!!! The filled rows below an empty key field would not be "
                            "saved. Fill in the key field or delete the Row number ";
    // The read table is checked first, so its row 2 is named.
    EXPECT_EQ(messages.Errors(), QStringList{message + "2"});
    EXPECT_NE(editor.result(), QDialog::Accepted);
    EXPECT_EQ(Read_File(state.File_SNMP_Trap), before);

    // The next refusal shows the write table's row, wherever the user is.
    messages.answers = {Messenger::Answer::Yes};
    // Deletes read row 2, the selected row of the visible table, after the Yes answer.
    editor.Btn_DelRow->click();
    editor.Btn_OKClick();
    // Now only the write table's blank row is left; the refusal switches to that tab and selects
    // row 1.
    EXPECT_EQ(messages.Errors().last(), message + "1");
    EXPECT_EQ(editor.Visible_Table(), TFSNMP_Trap_Access::Write);
    EXPECT_EQ(editor.View(TFSNMP_Trap_Access::Write)->Selected_Row(), 1);

    messages.answers = {Messenger::Answer::Yes};
    // Removes the write table's blank row, which brings both tables back to the file's content.
    editor.Btn_DelRow->click();
    messages.shown.clear();
    editor.Btn_OKClick();
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_EQ(editor.result(), QDialog::Accepted);
    // Saving the restored tables writes the same bytes as the original file.
    EXPECT_EQ(Read_File(state.File_SNMP_Trap), before);
}

TEST_F(SNMP_Editor, FailedValidationKeepsTheWindowAndTheFile)
{
    editor.FormShow();
    QStringList row = Good_Read("temp1");
    row[R_Type - 1] = "String";
    // A String type with a non-zero start bit fails validation.
    row[R_Bit - 1] = "3";
    Read_Table().Set_Row_Texts(1, row);
    editor.Btn_OKClick();
    EXPECT_EQ(messages.Errors(),
              QStringList{"Error row 1!! [SNMP Read] Start Bit must be 0 if Type is String"});
    EXPECT_NE(editor.result(), QDialog::Accepted);
    // Validation failed before any write, so no file was created.
    EXPECT_FALSE(QFileInfo::exists(state.File_SNMP_Trap));
}

TEST_F(SNMP_Editor, UnreadableFileIsReplacedOnlyWhenTheUserSaysSo)
{
    // A truncated access file that cannot be parsed.
    Write_File(state.File_SNMP_Trap, "<SNMP_Trap><SNMP_Trap_Read><row Enable=\"Y\"");
    editor.FormShow();
    ASSERT_EQ(messages.Errors().size(), 1);
    EXPECT_TRUE(messages.Errors().at(0).startsWith("Error! The file cannot be read: "));
    EXPECT_TRUE(messages.Errors().at(0).contains(QDir::toNativeSeparators(state.File_SNMP_Trap)));

    messages.shown.clear();
    // OK must ask before overwriting the unreadable file; No leaves its bytes alone.
    messages.answers = {Messenger::Answer::No};
    editor.Btn_OKClick();
    EXPECT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown.at(0).kind, "question");
    EXPECT_EQ(Read_File(state.File_SNMP_Trap), "<SNMP_Trap><SNMP_Trap_Read><row Enable=\"Y\"");

    messages.answers = {Messenger::Answer::Yes};
    // Yes replaces it with the tables as shown.
    editor.Btn_OKClick();
    EXPECT_EQ(editor.result(), QDialog::Accepted);
    EXPECT_TRUE(Read_File(state.File_SNMP_Trap).startsWith("<SNMP_Trap>"));

    // Opened again on a readable file, OK saves without asking.
    messages.shown.clear();
    // Resets the result, so Accepted below can only come from this second OK.
    editor.setResult(QDialog::Rejected);
    editor.FormShow();
    editor.Btn_OKClick();
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_EQ(editor.result(), QDialog::Accepted);
}

TEST_F(SNMP_Editor, HostileFileGivesOneMessageAndEmptyTables)
{
    // Each hostile case replaces whatever is at the path, a file or a directory, before showing
    // the editor again.
    for (const Hostile_File &hostile : Hostile_Files()) {
        SCOPED_TRACE(hostile.name);
        QFile::remove(state.File_SNMP_Trap);
        QDir(state.File_SNMP_Trap).removeRecursively();
        hostile.make(state.File_SNMP_Trap, "SNMP_Trap");
        messages.shown.clear();
        Without_Permission_Override unprivileged;
        editor.FormShow();
        // Exactly one message, the fixed text followed by the native path, that names the case's
        // reason, and no row in use.
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_TRUE(messages.Errors().value(0).startsWith(
            state.Text(1106) + QDir::toNativeSeparators(state.File_SNMP_Trap)));
        EXPECT_TRUE(messages.Errors().value(0).contains(QLatin1String(hostile.reason)));
        EXPECT_EQ(Read_Table().Rows_In_Use().size(), 0);
    }
}

TEST_F(SNMP_Editor, RowsBeyondTheTableAreReportedAndNotDroppedSilently)
{
    Row_Table rows;
    // 300 rows with distinct community names, more than the 256 a table holds.
    for (int i = 0; i < 300; ++i) {
        rows.append(Good_Read("d" + QString::number(i)));
        rows.last()[R_Community_Name - 1] = "c" + QString::number(i);
    }
    QString error;
    ASSERT_TRUE(SNMP_Trap_File::Write(state.File_SNMP_Trap, {rows, {}}, &error));
    const QByteArray file = Read_File(state.File_SNMP_Trap);
    editor.FormShow();
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown.at(0).kind, "warning");
    // 300 - 256 = 44 rows are counted in the warning.
    EXPECT_TRUE(messages.shown.at(0).text.startsWith("Warning! 44 rows of the file do not fit"));
    EXPECT_TRUE(messages.shown.at(0).text.endsWith(QDir::toNativeSeparators(state.File_SNMP_Trap)));
    // Row 256 holds the file's row with i = 255, since i starts at 0.
    EXPECT_EQ(Read_Table().Cell(256, R_Community_Name), "c255");

    messages.shown.clear();
    messages.answers = {Messenger::Answer::No};
    editor.Btn_OKClick();
    // Even with all shown rows valid, OK asks before overwriting a partly read file; No keeps it.
    EXPECT_EQ(messages.shown.value(0).text, state.Text(1109))
        << "the file was read, only not in full; the rows shown pass the checks";
    EXPECT_EQ(Read_File(state.File_SNMP_Trap), file);

    // A failed check speaks first, and the question waits until the checks pass.
    Read_Table().Set_Cell(1, R_Type, "String");
    Read_Table().Set_Cell(1, R_Bit, "3");
    messages.shown.clear();
    editor.Btn_OKClick();
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown.at(0).kind, "error");
}

TEST_F(SNMP_Editor, RowButtonsActOnTheVisibleTable)
{
    editor.FormShow();
    Read_Table().Set_Row_Texts(1, Good_Read("temp1"));
    editor.View(TFSNMP_Trap_Access::Read)->Select_Cell(1, 2);
    // Copies read row 1 into the shared buffer.
    editor.Btn_CopyRow->click();
    EXPECT_TRUE(editor.Copied(TFSNMP_Trap_Access::Read));

    editor.PC_Tables->setCurrentIndex(TFSNMP_Trap_Access::Write);
    editor.View(TFSNMP_Trap_Access::Write)->Select_Cell(1, 2);
    editor.Btn_PasteRow->click();
    // Pasting into the other table is refused.
    EXPECT_EQ(messages.Errors(), QStringList{state.Text(1102)});

    editor.PC_Tables->setCurrentIndex(TFSNMP_Trap_Access::Read);
    editor.View(TFSNMP_Trap_Access::Read)->Select_Cell(2, 3);
    editor.Btn_PasteRow->click();
    // Paste into the same table fills the selected row 2.
    EXPECT_EQ(Read_Table().Row_Texts(2), Good_Read("temp1"));

    messages.answers = {Messenger::Answer::Yes};
    editor.Btn_DelRow->click();
    // Delete asks first; with Yes, row 2 goes and the empty row below moves up.
    EXPECT_EQ(messages.shown.last().text, "Are you sure to delete the Row number 2");
    EXPECT_EQ(Read_Table().Cell(2, R_Community_Name), "");

    editor.View(TFSNMP_Trap_Access::Read)->Select_Cell(1, 1);
    editor.Btn_InsRow->click();
    // An inserted row is enabled, with the other 13 texts empty.
    EXPECT_EQ(Read_Table().Row_Texts(1), (QStringList{"Y"} + QStringList(13)));
    EXPECT_EQ(Read_Table().Row_Texts(2), Good_Read("temp1"));

    // A copy in the write table takes the read table's copied row away.
    editor.PC_Tables->setCurrentIndex(TFSNMP_Trap_Access::Write);
    // Copying write row 1 replaces the read table's copy in the shared buffer.
    editor.Btn_CopyRow->click();
    editor.PC_Tables->setCurrentIndex(TFSNMP_Trap_Access::Read);
    editor.View(TFSNMP_Trap_Access::Read)->Select_Cell(3, 2);
    messages.shown.clear();
    editor.Btn_PasteRow->click();
    EXPECT_EQ(messages.Errors(), QStringList{state.Text(1102)});
    // The refused paste leaves read row 3 empty.
    EXPECT_EQ(Read_Table().Cell(3, R_Community_Name), "");
}

TEST_F(SNMP_Editor, RowButtonsActOnRowOneRightAfterOpening)
{
    const QStringList write_row{"Y", "Private", "Int", "20", "0", "16", "setpoint", "None", ""};
    QString error;
    ASSERT_TRUE(
        SNMP_Trap_File::Write(state.File_SNMP_Trap, {{Good_Read("temp1")}, {write_row}}, &error));
    editor.show();
    // Just after opening, the selection is row 1, so Insert acts there.
    editor.Btn_InsRow->click();
    EXPECT_EQ(Read_Table().Row_Texts(1), (QStringList{"Y"} + QStringList(13)));
    EXPECT_EQ(Read_Table().Row_Texts(2), Good_Read("temp1"));
    EXPECT_EQ(editor.View(TFSNMP_Trap_Access::Read)->Selected_Row(), 1);
    messages.answers = {Messenger::Answer::Yes};
    editor.Btn_DelRow->click();
    EXPECT_EQ(Read_Table().Row_Texts(1), Good_Read("temp1"));
    EXPECT_EQ(editor.View(TFSNMP_Trap_Access::Read)->Selected_Row(), 1);

    editor.PC_Tables->setCurrentIndex(TFSNMP_Trap_Access::Write);
    editor.Btn_CopyRow->click();
    EXPECT_TRUE(editor.Copied(TFSNMP_Trap_Access::Write));
    // The copy stores the write row's texts in state.Row_Copy_Buffer.
    EXPECT_EQ(state.Row_Copy_Buffer, write_row);

    // Opening again starts at row 1, wherever the user left the selection.
    editor.View(TFSNMP_Trap_Access::Write)->Select_Cell(5, 3);
    editor.hide();
    editor.show();
    // Hiding and showing again moves the selection back to row 1.
    EXPECT_EQ(editor.View(TFSNMP_Trap_Access::Write)->Selected_Row(), 1);
}

TEST_F(SNMP_Editor, EnterMovesToTheNextCellWhenAsked)
{
    state.Jump_Field_Tables = true;
    editor.show();
    Grid_View *view = editor.View(TFSNMP_Trap_Access::Write);
    editor.PC_Tables->setCurrentIndex(TFSNMP_Trap_Access::Write);
    view->Select_Cell(1, 8);
    QTest::keyClick(view, Qt::Key_Return);
    // With Jump_Field_Tables set, Return moves from column 8 to column 9.
    EXPECT_EQ(view->currentIndex().column(), 9);
    QTest::keyClick(view, Qt::Key_Return);
    // From the write table's last column, 9, Return goes to column 1 of the next row.
    EXPECT_EQ(view->Selected_Row(), 2);
    EXPECT_EQ(view->currentIndex().column(), 1);
    view->Select_Cell(256, 9);
    QTest::keyClick(view, Qt::Key_Return);
    // From the last row, 256, it wraps to row 1.
    EXPECT_EQ(view->Selected_Row(), 1);
    EXPECT_EQ(view->currentIndex().column(), 1);
    editor.hide();

    state.Jump_Field_Tables = false;
    editor.show();
    view->Select_Cell(3, 2);
    QTest::keyClick(view, Qt::Key_Return);
    // Without the option, Return leaves the selection where it was.
    EXPECT_EQ(view->Selected_Row(), 3);
    EXPECT_EQ(view->currentIndex().column(), 2);
}

TEST_F(SNMP_Editor, EnterInACellEditorCommitsAndMovesOn)
{
    state.Jump_Field_Tables = true;
    editor.show();
    editor.activateWindow();
    // The window must be active, so that the focus widget is the opened cell editor.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
    Grid_View *view = editor.View(TFSNMP_Trap_Access::Read);
    view->Select_Cell(1, R_Time);
    view->edit(view->currentIndex());
    QWidget *cell_editor = QApplication::focusWidget();
    ASSERT_NE(cell_editor, nullptr);
    QTest::keyClicks(cell_editor, "250");
    QTest::keyClick(cell_editor, Qt::Key_Return);
    // Return in the cell editor commits "250" and then moves to the next column.
    EXPECT_EQ(Read_Table().Cell(1, R_Time), "250");
    EXPECT_EQ(view->currentIndex().column(), R_Position);
}

// The limit of a cell holds for typing: a longer text from the file survives its
// cell editor being opened and closed.
TEST_F(SNMP_Editor, CellEditorKeepsALongerStoredText)
{
    QStringList row = Good_Read("abcdefghijklmnopqrst");
    row[R_Community_Name - 1] = "CommunityOfTheNorthHall";
    QString error;
    ASSERT_TRUE(SNMP_Trap_File::Write(state.File_SNMP_Trap, {{row}, {}}, &error));
    editor.show();
    editor.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
    Grid_View *view = editor.View(TFSNMP_Trap_Access::Read);
    auto type_in_cell = [view](int row, int column, const char *text) {
        view->Select_Cell(row, column);
        view->edit(view->currentIndex());
        QWidget *cell_editor = QApplication::focusWidget();
        ASSERT_NE(cell_editor, nullptr);
        QTest::keyClicks(cell_editor, text);
        QTest::keyClick(cell_editor, Qt::Key_Return);
    };
    // Opening the editor and confirming without typing keeps the 20-character description and the
    // 23-character community name.
    type_in_cell(1, R_Description, "");
    type_in_cell(1, R_Community_Name, "");
    EXPECT_EQ(Read_Table().Row_Texts(1), row);

    type_in_cell(2, R_Description, "abcdefghijklmnopqrst");
    type_in_cell(2, R_Community_Name, "CommunityOfTheNorthHall");
    // Typed text is cut to 15 characters, as in "abcdefghijklmno" and "CommunityOfTheN".
    EXPECT_EQ(Read_Table().Cell(2, R_Description), "abcdefghijklmno");
    EXPECT_EQ(Read_Table().Cell(2, R_Community_Name), "CommunityOfTheN");
}

// A double click on a header cell or on its right edge; only the option sizes the
// column, to its widest cell.
TEST_F(SNMP_Editor, HeaderDoubleClickSizesTheColumnWhenAsked)
{
    Grid_View *view = editor.View(TFSNMP_Trap_Access::Read);
    QHeaderView *header = view->horizontalHeader();
    const QString widest(80, u'W');
    auto double_click = [header](int column, bool on_edge) {
        const int left = header->sectionViewportPosition(column);
        // Clicks either the middle of the section or its last pixel, at the right edge.
        const int x = on_edge ? left + header->sectionSize(column) - 1
                              : left + header->sectionSize(column) / 2;
        QTest::mouseDClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                           QPoint(x, header->height() / 2));
    };
    for (bool on_edge : {false, true}) {
        state.Auto_Size_Columns = false;
        editor.show();
        Read_Table().Set_Cell(1, R_Mnemonic, widest);
        view->setColumnWidth(R_Mnemonic, 50);
        double_click(R_Mnemonic, on_edge);
        // With Auto_Size_Columns off, the 50-pixel width stays.
        EXPECT_EQ(view->columnWidth(R_Mnemonic), 50) << "edge " << on_edge;
        editor.hide();

        state.Auto_Size_Columns = true;
        editor.show();
        Read_Table().Set_Cell(1, R_Mnemonic, widest);
        view->setColumnWidth(R_Mnemonic, 50);
        double_click(R_Mnemonic, on_edge);
        const int text_width = view->fontMetrics().horizontalAdvance(widest);
        // With it on, the column grows to fit the 80-character cell, within 10 pixels of the text
        // width.
        EXPECT_GE(view->columnWidth(R_Mnemonic), text_width) << "edge " << on_edge;
        EXPECT_LT(view->columnWidth(R_Mnemonic), text_width + 10) << "edge " << on_edge;
        editor.hide();
    }
}

} // namespace
