/*
 * Runs the same dialog checks over six frame editors, each described by one Editor_Case, and then
 * adds a few checks that only the CAN editors get. The fixture builds the editor for the current
 * case from the state and messenger of Active_Configuration. Each test drives the editor as a user
 * would: show opens the window and loads the case's file, cells are filled through the editor's
 * Grid_Model, and the OK, Insert and Delete buttons are clicked. Results are read back from the
 * model, the dialog result, the file on disk and the messages the Messenger recorded, whose queued
 * answers reply to the dialog's questions.
 */
#include "common/Grid_Model.h"
#include "common/Grid_View.h"
#include "models/CAN_Frames.h"
#include "models/J1939_Frames.h"
#include "models/NMEA_Frames.h"
#include "models/UReceiveCAN.h"
#include "models/UReceiveJ1939.h"
#include "models/UReceiveNMEA.h"
#include "models/UTransmitCAN.h"
#include "models/UTransmitJ1939.h"
#include "models/UTransmitNMEA.h"
#include "support/Active_Configuration.h"
#include "support/Files.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// What each of the six editors is, and a row its checks let pass.
struct Editor_Case
{
    // Shown as the case's name in test names and in failure output.
    const char *name;
    // Builds the editor under test on the fixture's state and messenger; Maker fills it in for
    // each dialog class.
    std::function<std::unique_ptr<Frame_Editor>(Program_State &, Messenger &)> make;
    QString title;
    QSize client_size;
    // Expected width of every grid column, with the row-number column first, so its size is also
    // the expected column count.
    QList<int> widths;
    // True where each row's first data cell reads Y when the window opens and after Insert Row;
    // false where such rows stay empty.
    bool marks_inserted_rows;
    // Points at the Program_State member that holds this editor's file path, read through File()
    // in the fixture.
    QString Program_State::*file;
    // One row of cell texts that passes the editor's checks, without the row-number column; for
    // ReceiveCAN its 14 texts match 15 widths.
    QStringList good_row;
};

// Lets GoogleTest print a parameter by its name instead of by its bytes.
void PrintTo(const Editor_Case &c, std::ostream *os)
{
    *os << c.name;
}

// Gives each case a factory for its dialog class; every editor is made without a parent widget.
template <class Editor>
std::function<std::unique_ptr<Frame_Editor>(Program_State &, Messenger &)> Maker()
{
    return [](Program_State &state, Messenger &messages) {
        return std::make_unique<Editor>(state, messages, nullptr);
    };
}

// Builds a width list with the byte columns in the middle, each 48 wide: for ReceiveCAN, 6 leading
// widths, 8 bytes and 1 trailing width give 15 columns.
QList<int> Widths(QList<int> first, int bytes, QList<int> last)
{
    for (int k = 0; k < bytes; ++k)
        first.append(48);
    return first + last;
}

const QList<Editor_Case> &Editor_Cases()
{
    // Built once on first use and kept for the life of the program, so ValuesIn and every test see
    // the same cases.
    static const QList<Editor_Case> cases{
        {"ReceiveCAN",
         Maker<TFReceiveCAN>(),
         "Receive CAN Frames Set Access",
         {1010, 337},
         Widths({40, 50, 90, 90, 70, 75}, 8, {185}),
         true,
         &Program_State::File_CAN_Rec_Frames,
         {"Y", "0x123", "2.0A (11 bits)", "2", "500", "0", "1", "", "", "", "", "", "", "oil"}},
        {"TransmitCAN",
         Maker<TFTransmitCAN>(),
         "Transmit CAN Frames Set Access",
         {1100, 337},
         Widths({40, 50, 90, 90, 70, 65, 50, 55, 70}, 8, {110}),
         true,
         &Program_State::File_CAN_Send_Frames,
         {"Y", "0x1FFFFFFF", "2.0B (29 bits)", "1", "N", "N", "Y", "100", "7", "", "", "", "", "",
          "", "", "set"}},
        {"ReceiveJ1939",
         Maker<TFReceiveJ1939>(),
         "Receive J1939 Frames",
         {876, 337},
         {40, 65, 85, 95, 113, 65, 55, 75, 75, 65, 120},
         false,
         &Program_State::File_J1939_Rec_Frames,
         {"0", "65265", "0", "N", "2", "2", "N", "Y", "500", "speed"}},
        {"TransmitJ1939",
         Maker<TFTransmitJ1939>(),
         "Transmit J1939 Frames",
         {800, 337},
         {40, 50, 65, 85, 95, 60, 55, 80, 60, 70, 115},
         false,
         &Program_State::File_J1939_Send_Frames,
         {"6", "1", "0x1FEF1", "255", "8", "N", "N", "Y", "100", "status"}},
        {"ReceiveNMEA",
         Maker<TFReceiveNMEA>(),
         "Receive NMEA 2000 Frames",
         {810, 337},
         {40, 80, 95, 113, 73, 65, 50, 74, 195},
         false,
         &Program_State::File_NMEA_Rec_Frames,
         {"127488", "1", "N", "Y", "0", "100", "N", "engine"}},
        {"TransmitNMEA",
         Maker<TFTransmitNMEA>(),
         "Transmit NMEA 2000 Frames",
         {810, 337},
         {40, 50, 75, 95, 75, 60, 55, 80, 64, 75, 116},
         false,
         &Program_State::File_NMEA_Send_Frames,
         {"3", "130306", "0", "Y", "223", "N", "N", "Y", "100", "wind"}},
    };
    return cases;
}

class Frame_Editors : public Active_Configuration, public ::testing::WithParamInterface<Editor_Case>
{
protected:
    // Declared before editor because members start in order and make reads c; state and messages
    // belong to the base class, which is built first.
    const Editor_Case &c = GetParam();
    std::unique_ptr<Frame_Editor> editor = c.make(state, messages);
    Grid_Model &Frames() { return editor->Frames(); }
    // Reads the path through the case's member pointer, so each test checks the file of its own
    // editor.
    QString File() const { return state.*c.file; }
};

TEST_P(Frame_Editors, OpensOnItsDeclaration)
{
    editor->show();
    EXPECT_EQ(editor->windowTitle(), c.title);
    EXPECT_EQ(editor->size(), c.client_size);
    EXPECT_TRUE(editor->PC_Tables->tabBar()->isHidden()) << "one table, no page tab";
    EXPECT_EQ(Frames().Column_Count(), c.widths.size());
    for (int column = 0; column < c.widths.size(); ++column)
        EXPECT_EQ(editor->View(0)->columnWidth(column), c.widths.at(column)) << column;
    EXPECT_EQ(Frames().Header(0), "N");
    EXPECT_FALSE(Frames().Hint(1).isEmpty());
    // Column 0 numbers the rows, so the last row shows its own index.
    EXPECT_EQ(Frames().Cell(Frames().Last_Row(), 0), QString::number(Frames().Last_Row()));
    // Checking the first and the last row covers both ends of the table as the window opens.
    const QString first = c.marks_inserted_rows ? "Y" : "";
    EXPECT_EQ(Frames().Cell(1, 1), first) << "a row as the window opens";
    EXPECT_EQ(Frames().Cell(Frames().Last_Row(), 1), first);
    EXPECT_EQ(editor->Btn_OK->toolTip().left(21), "Confirm and save the ");
}

TEST_P(Frame_Editors, OkSavesTheRowsInUseAndTheyOpenAgain)
{
    editor->show();
    QStringList second = c.good_row;
    // The second row differs only in its last text, so the reload can tell the two rows apart.
    second.last() = "second";
    Frames().Set_Row_Texts(1, c.good_row);
    Frames().Set_Row_Texts(2, second);
    editor->Btn_OK->click();
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.value(0).text.toStdString();
    EXPECT_EQ(editor->result(), QDialog::Accepted);
    // A successful save ends the file with the version comment, as the exact CAN output further
    // down shows.
    EXPECT_TRUE(Read_File(File()).contains("<!--SW_VERSION = 1.000-->"));

    editor->hide();
    // Showing the window again reloads the saved file, so this change to the model must not
    // survive into Rows_In_Use.
    Frames().Set_Cell(1, 2, "changed");
    editor->show();
    EXPECT_EQ(Frames().Rows_In_Use(), (Row_Table{c.good_row, second}));
}

TEST_P(Frame_Editors, InsertedRowsAreMarkedOrLeftEmpty)
{
    editor->show();
    Frames().Set_Row_Texts(1, c.good_row);
    editor->View(0)->Select_Cell(1, 2);
    editor->Btn_InsRow->click();
    // A row of empty texts as long as good_row; inserting at the selected row 1 pushes the filled
    // row down to row 2.
    QStringList inserted(c.good_row.size());
    if (c.marks_inserted_rows)
        inserted[0] = "Y";
    EXPECT_EQ(Frames().Row_Texts(1), inserted);
    EXPECT_EQ(Frames().Row_Texts(2), c.good_row);
}

// Insert Row leaves a row without a key above the filled rows; OK must not drop them.
TEST_P(Frame_Editors, BlankKeyAboveFilledRowsIsRefused)
{
    editor->show();
    Frames().Set_Row_Texts(1, c.good_row);
    Frames().Set_Row_Texts(2, c.good_row);
    editor->Btn_OK->click();
    ASSERT_EQ(editor->result(), QDialog::Accepted);
    const QByteArray saved = Read_File(File());

    editor->hide();
    // Clears the Accepted result of the first OK, so the check below tells whether the second OK
    // was refused.
    editor->setResult(QDialog::Rejected);
    editor->show();
    editor->View(0)->Select_Cell(2, 1);
    // Inserting at the selected row 2 leaves an empty key on row 2, with the former row 2 now on
    // row 3.
    editor->Btn_InsRow->click();
    editor->Btn_OK->click();
    // The refusal names the blank row by its number appended to message 1108, and nothing is
    // written.
    EXPECT_EQ(messages.Errors(), QStringList{state.Text(1108) + "2"});
    EXPECT_NE(editor->result(), QDialog::Accepted);
    EXPECT_EQ(Read_File(File()), saved);
}

TEST_P(Frame_Editors, UnreadableFileIsReplacedOnlyWhenTheUserSaysSo)
{
    // A cut-off XML element that cannot be parsed, so loading fails when the window shows.
    Write_File(File(), "<Frames><row ");
    editor->show();
    ASSERT_EQ(messages.Errors().size(), 1);
    EXPECT_TRUE(messages.Errors().at(0).startsWith(state.Text(1106)));

    messages.shown.clear();
    // OK first asks with message 1109; with no answer queued the question is declined, so the
    // broken file stays and the dialog stays open.
    editor->Btn_OK->click();
    EXPECT_EQ(messages.shown.value(0).text, state.Text(1109));
    EXPECT_EQ(Read_File(File()), "<Frames><row ");
    EXPECT_NE(editor->result(), QDialog::Accepted);

    // A queued Yes agrees to replace the file, so this OK saves over it.
    messages.answers = {Messenger::Answer::Yes};
    editor->Btn_OK->click();
    EXPECT_EQ(editor->result(), QDialog::Accepted);
    EXPECT_TRUE(Read_File(File()).contains("SW_VERSION"));
}

TEST_P(Frame_Editors, RowsBeyondTheTableAreReportedAndKeptUnlessTheUserAgrees)
{
    QByteArray rows;
    // Three rows more than the table holds; each row carries only a Mnemonic, numbered from m0.
    const int rows_in_file = Frames().Last_Row() + 3;
    for (int i = 0; i < rows_in_file; ++i)
        rows += "<row Mnemonic=\"m" + QByteArray::number(i) + "\"/>";
    const QByteArray file = "<Frames>" + rows + "</Frames>";
    Write_File(File(), file);
    editor->show();
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown.at(0).kind, "warning");
    EXPECT_TRUE(messages.shown.at(0).text.startsWith("Warning! 3 rows of the file do not fit"));
    // File row i goes to table row i + 1, so the last table row holds m followed by Last_Row() -
    // 1, and the three rows after it are left out of the grid.
    EXPECT_EQ(Frames().Cell(Frames().Last_Row(), Frames().Column_Count() - 1),
              "m" + QString::number(Frames().Last_Row() - 1));

    // These rows do not pass the checks, which speak first; the file stays either way.
    messages.shown.clear();
    // Rows that hold only a Mnemonic fail the checks, so OK reports an error first, and the file
    // keeps all of its rows.
    editor->Btn_OK->click();
    EXPECT_EQ(messages.shown.value(0).kind, "error");
    EXPECT_EQ(Read_File(File()), file);
}

TEST_P(Frame_Editors, DeleteAsksWithTheRowNumber)
{
    editor->show();
    Frames().Set_Row_Texts(1, c.good_row);
    Frames().Set_Row_Texts(3, c.good_row);
    // The question must quote the selected row number, here 3.
    editor->View(0)->Select_Cell(3, 1);
    editor->Btn_DelRow->click();
    EXPECT_EQ(messages.shown.value(0).text, "Are you sure to delete the Row number 3");
    EXPECT_EQ(Frames().Row_Texts(3), c.good_row) << "No keeps the row";
    messages.answers = {Messenger::Answer::Yes};
    editor->Btn_DelRow->click();
    // After Yes the row is cleared, so its second data cell is empty again.
    EXPECT_EQ(Frames().Cell(3, 2), "");
}

INSTANTIATE_TEST_SUITE_P(Editors, Frame_Editors, ::testing::ValuesIn(Editor_Cases()),
                         [](const ::testing::TestParamInfo<Editor_Case> &info) {
                             return std::string(info.param.name);
                         });

class CAN_Editors : public Active_Configuration
{};

TEST_F(CAN_Editors, OkWritesTheFileAsTheDeviceToolsReadIt)
{
    TFReceiveCAN editor(state, messages, nullptr);
    editor.show();
    Grid_Model &frames = editor.Frames();
    // The Mnemonic a & b checks that the ampersand is written escaped as &amp; in the XML.
    frames.Set_Row_Texts(1, {"Y", "0x7FF", "2.0A (11 bits)", "2", "0", "None", "1499", "1600", "",
                             "", "", "", "", "a & b"});
    // A disabled row is saved as it is, however wrong.
    frames.Set_Row_Texts(2, {"N", "0x800", "", "0", "", "", "", "", "", "", "", "", "", ""});
    // An empty key on row 4 adds no row; only rows 1 and 2 reach the file.
    frames.Set_Cell(4, CAN_Frames::R_COBID, "");
    editor.Btn_OK->click();
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.value(0).text.toStdString();
    // The exact text: one row element per row in use, attributes in column order, four-space
    // indent, and the version comment after the root element.
    EXPECT_EQ(Read_File(state.File_CAN_Rec_Frames),
              "<Receive_Frames>\n"
              "    <row Enable=\"Y\" COBID=\"0x7FF\" CAN_Type=\"2.0A (11 bits)\" Dim=\"2\" "
              "TimeOut=\"0\" Byte1=\"None\" Byte2=\"1499\" Byte3=\"1600\" Byte4=\"\" Byte5=\"\" "
              "Byte6=\"\" Byte7=\"\" Byte8=\"\" Mnemonic=\"a &amp; b\"/>\n"
              "    <row Enable=\"N\" COBID=\"0x800\" CAN_Type=\"\" Dim=\"0\" TimeOut=\"\" "
              "Byte1=\"\" Byte2=\"\" Byte3=\"\" Byte4=\"\" Byte5=\"\" Byte6=\"\" Byte7=\"\" "
              "Byte8=\"\" Mnemonic=\"\"/>\n"
              "</Receive_Frames>\n"
              "<!--SW_VERSION = 1.000-->\n");
}

TEST_F(CAN_Editors, FailedCheckShowsItsMessageAndKeepsTheWindow)
{
    TFTransmitCAN editor(state, messages, nullptr);
    editor.show();
    // Byte cells start at the ninth text, so 1500 lands in Byte3, one past its allowed 1499.
    editor.Frames().Set_Row_Texts(1, {"Y", "1", "2.0A (11 bits)", "3", "N", "N", "N", "", "0", "1",
                                      "1500", "", "", "", "", "", ""});
    editor.Btn_OK->click();
    EXPECT_EQ(messages.Errors(),
              QStringList{"Error row 1!! Byte3 must be between 0 and 1499 or None"});
    EXPECT_NE(editor.result(), QDialog::Accepted);
    // The failed check keeps the file from being created at all.
    EXPECT_FALSE(QFileInfo::exists(state.File_CAN_Send_Frames));
}

TEST_F(CAN_Editors, ByteCellsListNoneAndEveryPosition)
{
    TFReceiveCAN editor(state, messages, nullptr);
    const Grid_Column &byte8 = editor.Frames().Declaration().Column(CAN_Frames::R_Byte1 + 7);
    // None followed by the positions 0 to 1499 makes 1501 choices.
    EXPECT_EQ(byte8.items.size(), 1501);
    EXPECT_EQ(byte8.items.first(), "None");
    EXPECT_EQ(byte8.items.last(), "1499");
    EXPECT_EQ(editor.Frames().Hint(CAN_Frames::R_Byte1 + 7),
              "Insert the position of array where put the byte 8 of CAN frame");
    EXPECT_EQ(editor.Frames().Hint(CAN_Frames::R_TimeOut),
              "Insert the TimeOut in milliseconds of data for each CAN frames, insert 0 do "
              "disable the function");
}

} // namespace
