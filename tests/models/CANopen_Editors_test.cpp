/*
 * Drives four editor dialogs through their buttons and grid models: the three CANopen access
 * editors and the DMX default-value editor. It checks what each dialog shows, which messages the
 * recording messenger collects, and what each writes to its file. The three access editors share
 * one parameterised suite built from Editor_Case records. Each of those tests builds a fresh
 * editor on the active configuration's state and messenger, fills rows, clicks OK, Insert or
 * Delete, and compares messages and file bytes. Separate fixtures cover the PDO file layout, the
 * SDO server's duplicate check, DMX channel counts read from the parameter file, and the main
 * window's windows, language switch, command line and EDS export. Answers and save names are
 * queued on the messenger before the click that asks for them.
 */
#include "app/Show_Window.h"
#include "app/UVelmoraFirmWare.h"
#include "common/Grid_Model.h"
#include "common/Grid_View.h"
#include "language/Language_File.h"
#include "models/Access_Editor.h"
#include "models/UDMXDefVal.h"
#include "models/USet_PDO_Access.h"
#include "models/USet_SDO_Client_Access.h"
#include "models/USet_SDO_Server_Access.h"
#include "support/Active_Configuration.h"
#include "support/Files.h"
#include "support/Main_Window_Fixture.h"

#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// What each of the three access editors is, and a row of each table its checks let pass.
struct Editor_Case
{
    // Becomes the suffix of each instantiated test name and is all that PrintTo prints.
    const char *name;
    // Builds the editor from the fixture's state and messenger; Maker supplies one per editor
    // type.
    std::function<std::unique_ptr<Access_Editor>(Program_State &, Messenger &)> make;
    QString title;
    // Size the editor must have once shown.
    QSize client_size;
    // Tab labels in table order, page 0 first.
    QStringList pages;
    // Selects which path of Program_State the editor reads and writes; File() dereferences it
    // against the fixture's state.
    QString Program_State::*file;
    // Holds one template per table, with exactly one text per column after the number column. "#"
    // gives rows filled from the same SDO server template different SubIndex values, which that
    // table's duplicate check requires.
    QList<QStringList> good_rows; // "#" stands for the row number
};

// Lets gtest print a failing parameter by its name instead of its raw bytes.
void PrintTo(const Editor_Case &c, std::ostream *os)
{
    *os << c.name;
}

// Turns an editor type into the factory stored in Editor_Case, always constructing with a null
// parent.
template <class Editor>
std::function<std::unique_ptr<Access_Editor>(Program_State &, Messenger &)> Maker()
{
    return [](Program_State &state, Messenger &messages) {
        return std::make_unique<Editor>(state, messages, nullptr);
    };
}

// The function-local static is built once, so ValuesIn and every test refer to the same records.
const QList<Editor_Case> &Editor_Cases()
{
    static const QList<Editor_Case> cases{
        {"PDO",
         Maker<TFSet_PDO_Access>(),
         "CANopen PDO Access",
         {798, 337},
         {"Receive PDO", "Transmit PDO"},
         &Program_State::File_PDO_CANopen,
         {{"0x181", "1", "0", "", "", "", "", "", "", "", "500", "in"},
          {"0x201", "2", "10", "11", "", "", "", "", "", "", "100", "Y", "out"}}},
        {"SDOClient",
         Maker<TFSet_SDO_Client_Access>(),
         "CANopen SDO Client Access",
         {798, 337},
         {"SDO Read", "SDO Write"},
         &Program_State::File_SDO_Client_CANopen,
         {{"5", "0x6000", "1", "1", "1000", "20", "", "", "", "read"},
          {"5", "0x6200", "1", "2", "0", "Y", "30", "31", "", "", "write"}}},
        {"SDOServer",
         Maker<TFSet_SDO_Server_Access>(),
         "CANopen SDO Server Access",
         {749, 337},
         {"SDO in Read", "SDO in Write"},
         &Program_State::File_SDO_Server_CANopen,
         {{"0x2000", "#", "4", "0", "1", "2", "3", "status"},
          {"0x2001", "#", "1", "7", "", "", "", "command"}}},
    };
    return cases;
}

// Members are initialised in declaration order, so c must stay above editor, whose initialiser
// calls c.make.
class Access_Editors : public Active_Configuration,
                       public ::testing::WithParamInterface<Editor_Case>
{
protected:
    const Editor_Case &c = GetParam();
    // The editor is built before each test body runs, yet tests still write the file afterwards;
    // the file is read when show() is called, not here.
    std::unique_ptr<Access_Editor> editor = c.make(state, messages);
    QString File() const { return state.*c.file; }
    // Assigning from at() copies the template, so replaceInStrings never alters the shared static
    // case. Example: SDOServer table 0, row 3 gives {"0x2000", "3", "4", ...}.
    QStringList Good_Row(int table, int row) const
    {
        QStringList texts = c.good_rows.at(table);
        return texts.replaceInStrings("#", QString::number(row));
    }
    // Rows are numbered from 1; column 0 is the row-number column, which Set_Row_Texts leaves
    // alone.
    void Fill_Both(int rows)
    {
        for (int table = 0; table < 2; ++table) {
            for (int row = 1; row <= rows; ++row)
                editor->Table(table)->Set_Row_Texts(row, Good_Row(table, row));
        }
    }
};

TEST_P(Access_Editors, OpensOnPageOneWithEmptyRows)
{
    // Leaves page 1 selected and stray text in row 2 before show(), to prove that showing resets
    // both.
    editor->PC_Tables->setCurrentIndex(1);
    editor->Table(1)->Set_Cell(2, 1, "left over");
    editor->show();
    EXPECT_EQ(editor->windowTitle(), c.title);
    EXPECT_EQ(editor->size(), c.client_size);
    EXPECT_EQ(editor->Visible_Table(), 0);
    for (int table = 0; table < 2; ++table) {
        Grid_Model &model = *editor->Table(table);
        EXPECT_EQ(editor->PC_Tables->tabText(table), c.pages.at(table));
        EXPECT_EQ(model.Header(0), "N");
        // One more column than the template, for the leading "N" column.
        EXPECT_EQ(model.Column_Count(), c.good_rows.at(table).size() + 1);
        // The last column's hint must hold visible text, not just spaces.
        EXPECT_FALSE(model.Hint(model.Column_Count() - 1).trimmed().isEmpty());
        // The number column runs to the last row, each cell holding its own row number.
        EXPECT_EQ(model.Cell(model.Last_Row(), 0), QString::number(model.Last_Row()));
        EXPECT_TRUE(model.Rows_In_Use().isEmpty());
        // Row 2 held "left over" before show(); it must now be empty.
        EXPECT_FALSE(model.Row_Is_Used(2));
    }
}

TEST_P(Access_Editors, OkSavesBothListsAndTheyOpenAgain)
{
    editor->show();
    Fill_Both(2);
    editor->Btn_OK->click();
    // On failure, prints the first message shown.
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.value(0).text.toStdString();
    EXPECT_EQ(editor->result(), QDialog::Accepted);
    // A saved file always ends with the version comment line.
    EXPECT_TRUE(Read_File(File()).endsWith("<!--SW_VERSION = 1.000-->\n"));

    // Hiding and showing again reloads the file, and the two rows come back in order.
    editor->hide();
    editor->show();
    for (int table = 0; table < 2; ++table) {
        EXPECT_EQ(editor->Table(table)->Rows_In_Use(),
                  (Row_Table{Good_Row(table, 1), Good_Row(table, 2)}));
    }
}

TEST_P(Access_Editors, InsertedRowsStayEmpty)
{
    editor->show();
    Fill_Both(1);
    editor->PC_Tables->setCurrentIndex(1);
    // The selection is on row 1 of page 1, so the empty row goes in above it.
    editor->View(1)->Select_Cell(1, 2);
    editor->Btn_InsRow->click();
    // QStringList(n) is n empty strings: the inserted row holds no text at all.
    EXPECT_EQ(editor->Table(1)->Row_Texts(1), QStringList(c.good_rows.at(1).size()));
    EXPECT_EQ(editor->Table(1)->Row_Texts(2), Good_Row(1, 1));
    EXPECT_EQ(editor->Table(0)->Row_Texts(1), Good_Row(0, 1)) << "only the visible page";
}

// Insert Row leaves a row without a key above the filled rows; OK must not drop them.
TEST_P(Access_Editors, BlankKeyAboveFilledRowsIsRefused)
{
    editor->show();
    Fill_Both(2);
    editor->PC_Tables->setCurrentIndex(1);
    // Inserting at row 2 pushes the old row 2 down to 3, leaving an empty key between filled rows
    // 1 and 3.
    editor->View(1)->Select_Cell(2, 1);
    editor->Btn_InsRow->click();
    // Switching away first shows that the refusal brings back the page of the bad row.
    editor->PC_Tables->setCurrentIndex(0);
    editor->Btn_OK->click();
    // The error is text 1108 followed by the row number.
    EXPECT_EQ(messages.Errors(), QStringList{state.Text(1108) + "2"});
    EXPECT_EQ(editor->Visible_Table(), 1) << "the page of the row is shown";
    EXPECT_NE(editor->result(), QDialog::Accepted);
    EXPECT_FALSE(QFileInfo::exists(File()));
}

TEST_P(Access_Editors, UnreadableFileIsReplacedOnlyWhenTheUserSaysSo)
{
    // Truncated XML that cannot be parsed.
    Write_File(File(), "<Root><row ");
    editor->show();
    // Showing reports exactly one error, which begins with text 1106.
    ASSERT_EQ(messages.Errors().size(), 1);
    EXPECT_TRUE(messages.Errors().at(0).startsWith(state.Text(1106)));

    Fill_Both(1);
    // Cleared so that only what OK shows is looked at.
    messages.shown.clear();
    editor->Btn_OK->click();
    // OK asks question 1109; with no queued answer the file stays as it was and the dialog is not
    // accepted.
    EXPECT_EQ(messages.shown.value(0).text, state.Text(1109));
    EXPECT_EQ(Read_File(File()), "<Root><row ");
    EXPECT_NE(editor->result(), QDialog::Accepted);

    // A queued Yes lets the second OK overwrite the unreadable file.
    messages.answers = {Messenger::Answer::Yes};
    editor->Btn_OK->click();
    EXPECT_EQ(editor->result(), QDialog::Accepted);
    EXPECT_TRUE(Read_File(File()).contains("SW_VERSION"));
}

TEST_P(Access_Editors, RowsBeyondTheTableAreReportedAndKeptUnlessTheUserAgrees)
{
    const Grid_Declaration &first = editor->Table(0)->Declaration();
    const Grid_Declaration &second = editor->Table(1)->Declaration();
    QByteArray rows;
    // Writes data_rows + 2 rows, each setting only the first column's attribute, to the values 0
    // through data_rows + 1.
    for (int i = 0; i < first.data_rows + 2; ++i)
        rows += "<row " + first.columns.at(0).attribute.toLatin1() + "=\"" + QByteArray::number(i) +
                "\"/>";
    // The second list element is present but empty, so only table 0 overflows.
    const QByteArray file = "<Root><" + first.list_element.toLatin1() + ">" + rows + "</" +
                            first.list_element.toLatin1() + "><" + second.list_element.toLatin1() +
                            "/></Root>";
    Write_File(File(), file);
    editor->show();
    ASSERT_EQ(messages.shown.size(), 1);
    // The warning counts the rows that did not fit: here 2.
    EXPECT_TRUE(messages.shown.at(0).text.startsWith("Warning! 2 rows of the file do not fit"));
    // File rows count from 0 but table rows from 1. The last row that fits, row data_rows,
    // therefore holds data_rows - 1; with 10 data rows, row 10 would hold "9".
    EXPECT_EQ(editor->Table(0)->Cell(first.data_rows, 1), QString::number(first.data_rows - 1));

    // These rows do not pass the checks, which speak before the question.
    messages.shown.clear();
    editor->Btn_OK->click();
    ASSERT_EQ(messages.shown.size(), 1);
    // The single message is an error from the row checks; the question about dropped rows is never
    // reached.
    EXPECT_EQ(messages.shown.at(0).kind, "error");

    // Blanks every row of table 0, so that Fill_Both leaves only row 1 filled and every check
    // passes.
    for (int row = 1; row <= first.data_rows; ++row)
        editor->Table(0)->Set_Row_Texts(row, QStringList(first.columns.size()));
    Fill_Both(1);
    messages.shown.clear();
    editor->Btn_OK->click();
    // With checks passing, question 1109 is asked; left unanswered, the file keeps every byte.
    EXPECT_EQ(messages.shown.value(0).text, state.Text(1109));
    EXPECT_EQ(Read_File(File()), file);
}

TEST_P(Access_Editors, FailedCheckShowsItsMessageAndWritesNothing)
{
    editor->show();
    Fill_Both(1);
    // Column 1 is the first data column of page 1; "-5" makes that row fail its first check.
    editor->Table(1)->Set_Cell(1, 1, "-5");
    editor->Btn_OK->click();
    ASSERT_EQ(messages.Errors().size(), 1);
    // The message begins with the row and then the bracketed page name.
    EXPECT_TRUE(messages.Errors().at(0).startsWith("Error row 1!! ["))
        << messages.Errors().at(0).toStdString();
    EXPECT_NE(editor->result(), QDialog::Accepted);
    EXPECT_FALSE(QFileInfo::exists(File()));
}

TEST_P(Access_Editors, DeleteAsksWithTheRowNumber)
{
    editor->show();
    Fill_Both(3);
    editor->View(0)->Select_Cell(3, 1);
    // Yes is queued before the click, because the question comes during it.
    messages.answers = {Messenger::Answer::Yes};
    editor->Btn_DelRow->click();
    // The question names the selected row, 3.
    EXPECT_EQ(messages.shown.value(0).text, "Are you sure to delete the Row number 3");
    EXPECT_EQ(editor->Table(0)->Rows_In_Use().size(), 2);
}

// The lambda names each instance after Editor_Case::name, e.g.
// Editors/Access_Editors.OkSavesBothListsAndTheyOpenAgain/PDO.
INSTANTIATE_TEST_SUITE_P(Editors, Access_Editors, ::testing::ValuesIn(Editor_Cases()),
                         [](const ::testing::TestParamInfo<Editor_Case> &info) {
                             return std::string(info.param.name);
                         });

class CANopen_Editors : public Active_Configuration
{};

TEST_F(CANopen_Editors, PdoFileHoldsEveryAddressAttribute)
{
    TFSet_PDO_Access editor(state, messages, nullptr);
    editor.show();
    // The mnemonic "a&b" must reach the file escaped as "a&amp;b".
    editor.Table(0)->Set_Row_Texts(1,
                                   {"0x181", "2", "0", "1499", "", "", "", "", "", "", "0", "a&b"});
    // The COB-ID is typed in decimal and is written back exactly as typed.
    editor.Table(1)->Set_Row_Texts(1, {"385", "1", "7", "", "", "", "", "", "", "", "10", "", ""});
    // A blank COB-ID ends the list: the rows below it are neither checked nor saved.
    editor.Table(1)->Set_Row_Texts(3, {"", "", "", "", "", "", "", "", "", "", "", "Y", ""});
    editor.Btn_OK->click();
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.value(0).text.toStdString();
    // Four-space indents, attributes in column order, blank texts kept as empty attributes, and
    // the version comment last.
    EXPECT_EQ(Read_File(state.File_PDO_CANopen),
              "<PDO_CANopen>\n"
              "    <Receive_PDO>\n"
              "        <row COB-ID=\"0x181\" Dimension=\"2\" Address_B1=\"0\" Address_B2=\"1499\" "
              "Address_B3=\"\" Address_B4=\"\" Address_B5=\"\" Address_B6=\"\" Address_B7=\"\" "
              "Address_B8=\"\" TimeOut=\"0\" Mnemonic=\"a&amp;b\"/>\n"
              "    </Receive_PDO>\n"
              "    <Transmit_PDO>\n"
              "        <row COB-ID=\"385\" Dimension=\"1\" Address_B1=\"7\" Address_B2=\"\" "
              "Address_B3=\"\" Address_B4=\"\" Address_B5=\"\" Address_B6=\"\" Address_B7=\"\" "
              "Address_B8=\"\" Send_Time=\"10\" On_Change=\"\" Mnemonic=\"\"/>\n"
              "    </Transmit_PDO>\n"
              "</PDO_CANopen>\n"
              "<!--SW_VERSION = 1.000-->\n");
}

TEST_F(CANopen_Editors, SdoServerRefusesOneEntryInBothTables)
{
    TFSet_SDO_Server_Access editor(state, messages, nullptr);
    editor.show();
    // Read rows 1 and 2 use Index 0x2000 with SubIndex 1 and 2.
    editor.Table(0)->Set_Row_Texts(1, {"0x2000", "1", "1", "0", "", "", "", "read"});
    editor.Table(0)->Set_Row_Texts(2, {"0x2000", "2", "1", "1", "", "", "", "read"});
    // 8192 is 0x2000 written in decimal, so with SubIndex 2 this write row is the same entry as
    // read row 2: keys compare by value, not by text.
    editor.Table(1)->Set_Row_Texts(1, {"8192", "2", "1", "5", "", "", "", "write"});
    editor.Btn_OK->click();
    // The message names the write table's row first and the earlier read row last.
    EXPECT_EQ(messages.Errors(),
              QStringList{"Error row 1!! [SDO in Write] Index and SubIndex are already used in "
                          "the SDO in Read row 2"});
    EXPECT_FALSE(QFileInfo::exists(state.File_SDO_Server_CANopen));
}

class DMX_Editor : public Active_Configuration
{
protected:
    // Writes the parameter file whose channel count the editor reads each time it is shown.
    void Channels(int count)
    {
        Write_File(state.File_ParGen, "<Par_Gen><DMX_Num_Channels>" + QByteArray::number(count) +
                                          "</DMX_Num_Channels></Par_Gen>");
    }
    // Constructed after the Active_Configuration base, so state and messages already exist.
    TFDMXDefVal editor{state, messages, nullptr};
    Grid_Model &Values() { return *editor.Table(0); }
};

TEST_F(DMX_Editor, OneRowPerChannelWithOnlyOkAndCancel)
{
    editor.show();
    EXPECT_EQ(editor.windowTitle(), "DMX Default Value");
    EXPECT_EQ(editor.size(), QSize(475, 337));
    // Without a parameter file the editor falls back to 512 rows.
    EXPECT_EQ(Values().Last_Row(), 512) << "no channel count in the parameters";
    EXPECT_EQ(Values().Header(0), "Channel");
    EXPECT_EQ(Values().Hint(1), "Insert the Default Value of the DMX Channel (from 0 to 255)");
    EXPECT_EQ(editor.View(0)->columnWidth(2), 250);
    EXPECT_TRUE(editor.Btn_OK->isVisible());
    EXPECT_TRUE(editor.Btn_Cancel->isVisible());
    // Only OK and Cancel are shown; the four row buttons stay hidden.
    for (QPushButton *button :
         {editor.Btn_DelRow, editor.Btn_InsRow, editor.Btn_CopyRow, editor.Btn_PasteRow})
        EXPECT_FALSE(button->isVisible()) << button->objectName().toStdString();
    EXPECT_EQ(editor.Btn_OK->toolTip(), "Confirm and save the DMX Default Values");

    editor.hide();
    // Written while hidden; the next show() rebuilds the grid with three rows.
    Channels(3);
    editor.show();
    // Each row without a file entry gets value "0" and an empty mnemonic.
    EXPECT_EQ(Values().All_Rows(), (Row_Table{{"0", ""}, {"0", ""}, {"0", ""}}));
    EXPECT_EQ(Values().Cell(3, 0), "3");
}

TEST_F(DMX_Editor, OkWritesEveryChannelEvenUntouched)
{
    Channels(4);
    // The file holds one row, which fills channel 1 only.
    Write_File(
        state.File_DMX_Default_Values,
        "<DMX_Default_Values><Row Default_Value=\"12\" Mnemonic=\"red\"/></DMX_Default_Values>");
    editor.show();
    EXPECT_EQ(Values().Row_Texts(1), (QStringList{"12", "red"}));
    Values().Set_Cell(3, 1, "255");
    editor.Btn_OK->click();
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.value(0).text.toStdString();
    EXPECT_EQ(editor.result(), QDialog::Accepted);
    // All four channels are written, including the two never touched, which keep "0".
    EXPECT_EQ(Read_File(state.File_DMX_Default_Values),
              "<DMX_Default_Values>\n"
              "    <Row Default_Value=\"12\" Mnemonic=\"red\"/>\n"
              "    <Row Default_Value=\"0\" Mnemonic=\"\"/>\n"
              "    <Row Default_Value=\"255\" Mnemonic=\"\"/>\n"
              "    <Row Default_Value=\"0\" Mnemonic=\"\"/>\n"
              "</DMX_Default_Values>\n"
              "<!--SW_VERSION = 1.000-->\n");
}

TEST_F(DMX_Editor, EmptyDefaultValueIsRefusedWithItsRow)
{
    Channels(5);
    editor.show();
    // An empty value is outside 0 to 255 and is refused.
    Values().Set_Cell(4, 1, "");
    editor.Btn_OK->click();
    EXPECT_EQ(messages.Errors(),
              QStringList{"Error row 4!! Default Value must be between 0 and 255"});
    // The refused row is selected so the user sees it.
    EXPECT_EQ(editor.View(0)->Selected_Row(), 4);
    EXPECT_FALSE(QFileInfo::exists(state.File_DMX_Default_Values));
}

// Fewer channels than the file holds: OK would drop the rows past the last channel.
TEST_F(DMX_Editor, RowsPastTheLastChannelAreKeptUnlessTheUserAgrees)
{
    // Two channels while the file holds three rows.
    Channels(2);
    const QByteArray file = "<DMX_Default_Values><Row Default_Value=\"1\" Mnemonic=\"a\"/>"
                            "<Row Default_Value=\"2\" Mnemonic=\"b\"/>"
                            "<Row Default_Value=\"3\" Mnemonic=\"c\"/></DMX_Default_Values>";
    Write_File(state.File_DMX_Default_Values, file);
    editor.show();
    // Only the first two file rows are loaded; the warning counts the one left out.
    EXPECT_EQ(Values().All_Rows(), (Row_Table{{"1", "a"}, {"2", "b"}}));
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown.at(0).text.startsWith("Warning! 1 rows of the file do not fit"));

    messages.shown.clear();
    editor.Btn_OK->click();
    // OK asks question 1109; left unanswered, the file is unchanged.
    EXPECT_EQ(messages.shown.value(0).text, state.Text(1109));
    EXPECT_EQ(Read_File(state.File_DMX_Default_Values), file);

    messages.answers = {Messenger::Answer::Yes};
    editor.Btn_OK->click();
    EXPECT_EQ(editor.result(), QDialog::Accepted);
    // After Yes, only the two channels are written.
    EXPECT_EQ(Read_File(state.File_DMX_Default_Values).count("<Row "), 2);
}

TEST_F(DMX_Editor, UnreadableFileIsReplacedOnlyWhenTheUserSaysSo)
{
    Channels(2);
    Write_File(state.File_DMX_Default_Values, "<DMX_Default_Values><Row");
    editor.show();
    ASSERT_EQ(messages.Errors().size(), 1);
    EXPECT_TRUE(messages.Errors().at(0).startsWith(state.Text(1106)));
    // When the file cannot be read, every channel still gets its default row.
    EXPECT_EQ(Values().All_Rows(), (Row_Table{{"0", ""}, {"0", ""}}));

    messages.shown.clear();
    editor.Btn_OK->click();
    EXPECT_EQ(messages.shown.value(0).text, state.Text(1109));
    // The unreadable file survives an unanswered question.
    EXPECT_EQ(Read_File(state.File_DMX_Default_Values), "<DMX_Default_Values><Row");
}

class CANopen_Main_Window : public Main_Window_Fixture
{};

TEST_F(CANopen_Main_Window, WindowsMadeOnRequestFollowTheLanguage)
{
    // Window<T> makes each window on first request and returns a reference to it; none is shown
    // yet.
    const QList<QDialog *> windows{
        &main->Window<TFSet_PDO_Access>(), &main->Window<TFSet_SDO_Client_Access>(),
        &main->Window<TFSet_SDO_Server_Access>(), &main->Window<TFDMXDefVal>()};
    for (QDialog *window : windows) {
        EXPECT_FALSE(window->isVisible());
    }
    EXPECT_EQ(main->Window<TFSet_SDO_Server_Access>().objectName(), "FSet_SDO_Server_Access");

    // Switches to a language file holding only these four strings; every window already made must
    // take up its string.
    Change_Language_To("Deutsch",
                       "STR2100 = PDO Zugriff\nSTR2215 = SDO Schreiben\nSTR2317 = Index (Server)\n"
                       "STR2400 = DMX Vorgabe\n");
    EXPECT_EQ(main->Window<TFSet_PDO_Access>().windowTitle(), "PDO Zugriff");
    EXPECT_EQ(main->Window<TFSet_SDO_Client_Access>().PC_Tables->tabText(1), "SDO Schreiben");
    EXPECT_EQ(main->Window<TFSet_SDO_Server_Access>().Table(0)->Header(1), "Index (Server)");
    EXPECT_EQ(main->Window<TFDMXDefVal>().windowTitle(), "DMX Vorgabe");
}

TEST_F(CANopen_Main_Window, DeveloperCommandOpensTheEditors)
{
    // With no arguments, Show fills usage, which must list every window name the command accepts.
    Show({});
    for (const char *name :
         {"FSet_PDO_Access", "FSet_SDO_Client_Access", "FSet_SDO_Server_Access", "FDMXDefVal"})
        EXPECT_TRUE(usage.contains(QLatin1String(name))) << name;

    // Opens the DMX editor for configuration "Plant" and presses OK from the callback; the call
    // returns 0.
    EXPECT_EQ(Show({"FDMXDefVal", "Plant"}, [&] { main->Window<TFDMXDefVal>().Btn_OK->click(); }),
              0);
    // No channel count was given, so all 512 default rows are saved.
    EXPECT_EQ(Read_File(dir.filePath("PROJECTS/Plant/DMX_Default_Values.xml")).count("<Row "), 512);
}

// The CANopen steps exist for the device models that show them; here they stay hidden,
// but pressing them still needs a configuration and reaches their command.
TEST_F(CANopen_Main_Window, HiddenStepButtons)
{
    main->show();
    QPushButton *eds = main->Btn_CANopen_EDS;
    QPushButton *pdo = main->Btn_PDO_CANopen;
    for (QPushButton *button : {eds, pdo})
        EXPECT_FALSE(button->isVisible()) << button->objectName().toStdString();
    EXPECT_EQ(eds->text(), "EDS File");
    EXPECT_EQ(pdo->text(), "Set PDO Access");

    // Without an active configuration, each button reports "Project not Valid" and opens nothing.
    for (QPushButton *button : {eds, pdo})
        button->click();
    EXPECT_EQ(messages.Errors(),
              (QStringList{"Error! Project not Valid", "Error! Project not Valid"}));
    EXPECT_EQ(messages.shown.size(), 2) << "no dialog without a configuration";

    Program_State &state = main->State();
    state.Activate_Configuration("Plant");
    messages.shown.clear();
    // Queued as the answer to the save dialog the EDS button opens.
    messages.save_names = {dir.filePath("plant")};
    eds->click();
    // The save request records the configuration directory and the filter, joined by "|".
    EXPECT_EQ(messages.shown.value(0).text,
              state.Active_Conf_Dir + "|Electronic Data Sheet (*.eds)");
    // ".eds" is appended to the chosen name, and lines end in CR LF.
    EXPECT_TRUE(Read_File(dir.filePath("plant.eds")).startsWith("[FileInfo]\r\n"));

    bool opened = false;
    // The timer fires from the event loop once the click has begun opening the PDO editor. It
    // records whether the editor is visible, then cancels it so that the click returns.
    QTimer::singleShot(0, main.get(), [&] {
        opened = main->Window<TFSet_PDO_Access>().isVisible();
        main->Window<TFSet_PDO_Access>().Btn_Cancel->click();
    });
    pdo->click();
    EXPECT_TRUE(opened) << "the PDO editor";
}

TEST_F(CANopen_Main_Window, EdsFileWhereTheUserChoosesStampedByTheClock)
{
    main->Build_EDS_File();
    EXPECT_EQ(messages.Errors(), QStringList{"Error! Project not Valid"});

    Program_State &state = main->State();
    state.Activate_Configuration("Plant");
    // A fixed clock makes the creation stamp in the file predictable.
    main->Clock = [] { return QDateTime(QDate(2023, 1, 2), QTime(0, 5)); };
    messages.shown.clear();
    // An empty save name is a cancelled dialog: only the dialog is recorded, and no file is
    // written.
    messages.save_names = {QString()};
    main->Build_EDS_File();
    EXPECT_EQ(messages.shown,
              (QList<Recording_Messenger::Shown>{
                  {"save", state.Active_Conf_Dir + "|Electronic Data Sheet (*.eds)"}}));
    EXPECT_TRUE(QDir(state.Active_Conf_Dir).entryList({"*.eds"}).isEmpty()) << "cancelled";

    const QString chosen = dir.filePath("plant");
    // An existing file at the chosen name is replaced without a question.
    Write_File(chosen + ".eds", "old");
    messages.shown.clear();
    messages.save_names = {chosen};
    main->Build_EDS_File();
    EXPECT_EQ(messages.shown.size(), 1) << "the dialog only, nothing on success";
    const QByteArray eds = Read_File(chosen + ".eds");
    EXPECT_TRUE(eds.startsWith("[FileInfo]\r\n")) << eds.left(20).toStdString();
    // Time and date come from the clock, in the formats shown.
    EXPECT_TRUE(eds.contains("\r\nCreationTime=00:05AM\r\nCreationDate=01-02-2023\r\n"));

    // The server's read row uses Index 0x1001, a section the EDS already holds.
    Write_File(state.File_SDO_Server_CANopen,
               "<SDO_Server_CANopen><SDO_Read><row Index=\"0x1001\" SubIndex=\"0\" NByte=\"1\"/>"
               "</SDO_Read><SDO_Write/></SDO_Server_CANopen>");
    messages.shown.clear();
    messages.save_names = {chosen + ".eds"};
    main->Build_EDS_File();
    // The export is refused, naming the repeated section.
    EXPECT_EQ(messages.Errors(),
              QStringList{"Error! The EDS file is not written because it would hold this section "
                          "twice: [1001]"});
    // The refused export leaves the earlier file byte for byte.
    EXPECT_EQ(Read_File(chosen + ".eds"), eds);
}

} // namespace
