/*
 * Drives the BACnet set-access dialog and its engineering-unit dialog through their widgets and
 * grid models, on top of the Active_Configuration fixture's state, message collector and file
 * helpers. A test writes the files it needs, then shows the editor so that it loads them. It edits
 * Read and Write rows through the models, presses OK, and checks the collected messages, the
 * dialog result and File(). The editor is built with the units member, so a double click on an
 * Eng_Unit cell or a call to Show_Eng_Unit opens that same dialog. When_Units_Open must be called
 * before either, because its answer only runs once the dialog is up. The second fixture tests the
 * units dialog on its own.
 */
#include "common/Grid_Model.h"
#include "common/Grid_View.h"
#include "models/BACnet_Tables.h"
#include "models/UBACnetSlaveSetAccess.h"
#include "models/UBACnet_Eng_Unit.h"
#include "support/Active_Configuration.h"
#include "support/Files.h"
#include "support/Grid_Mouse.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

namespace {

using namespace BACnet_Tables;

// Gives the seven cells in the table's column order, with unit 62, a blank start bit, length 4 and
// Swap "N", so tests vary only the type, the position and the mnemonic.
QStringList Object(const QString &type, const QString &position, const QString &mnemonic)
{
    return {type, "62", position, "", "4", "N", mnemonic};
}

class BACnet_Editor : public Active_Configuration
{
protected:
    // Read and Write index both the grid models and the tabs of PC_Tables, as the first test
    // checks.
    Grid_Model &Read_Rows() { return *editor.Table(Read); }
    Grid_Model &Write_Rows() { return *editor.Table(Write); }
    // The editor reads this objects file when it is shown, and OK writes it once the checks pass;
    // the failing tests expect it not to exist afterwards.
    QString File() const { return state.File_BACnet_Slave_SetAccess; }

    // Answers the unit dialog once it is up.
    void When_Units_Open(std::function<void()> answer)
    {
        // A zero-delay timer fires once events are processed again, which happens inside the
        // dialog's own loop after it opens. If the dialog never showed, the assertion only leaves
        // the lambda, so the answer is skipped and the failure is still reported.
        QTimer::singleShot(0, &units, [this, answer] {
            ASSERT_TRUE(units.isVisible());
            answer();
        });
    }
    // A description limit of 1 in ParGen turns on Desc_Lenght and cuts each table to 1000 rows.
    // The editor reads this on show, so call it before showing, or hide and show again.
    void Long_Names()
    {
        Write_File(state.File_ParGen, "<Par_Gen><BACnet_Desc_Chars_Limit>1"
                                      "</BACnet_Desc_Chars_Limit></Par_Gen>");
    }

    // Members are built in declaration order and the editor is given units, so units must stay
    // declared above editor.
    TFBACnet_Eng_Unit units{state, nullptr};
    TFBACnetSlaveSetAccess editor{state, messages, units, nullptr};
};

TEST_F(BACnet_Editor, OpensOnTheReadPage)
{
    editor.show();
    EXPECT_EQ(editor.windowTitle(), "BACnet Set Access");
    EXPECT_EQ(editor.size(), QSize(764, 337));
    EXPECT_EQ(editor.PC_Tables->tabText(Read), "BACnet in Read");
    EXPECT_EQ(editor.PC_Tables->tabText(Write), "BACnet in Write");
    EXPECT_EQ(editor.PC_Tables->currentIndex(), Read);
    // Without the limit, each table has 2000 rows.
    EXPECT_EQ(Read_Rows().Last_Row(), 2000);
    EXPECT_EQ(Write_Rows().Last_Row(), 2000);
    EXPECT_TRUE(editor.View(Read)->isColumnHidden(Swap));
    EXPECT_TRUE(editor.View(Write)->isColumnHidden(Swap));
    EXPECT_EQ(Write_Rows().Header(Mnemonic), "Mnemonic");
    EXPECT_EQ(Read_Rows().Hint(Data_Type), "") << "header cells have no hints";
    EXPECT_EQ(Read_Rows().Declaration().Column(Data_Type).items, Read_Types());
    EXPECT_FALSE(editor.Desc_Lenght);

    // Hiding and showing again makes the editor read ParGen anew, so the limit written in between
    // takes effect.
    editor.hide();
    Long_Names();
    editor.show();
    EXPECT_TRUE(editor.Desc_Lenght);
    EXPECT_EQ(Read_Rows().Last_Row(), 1000);
    EXPECT_EQ(Write_Rows().Last_Row(), 1000);
}

// The row in the file has no Swap attribute. It loads as "N" in the hidden Swap column, and OK
// writes it back between Length and Mnemonic.
TEST_F(BACnet_Editor, SwapKeptThroughOpenAndSave)
{
    Write_File(File(), "<BACnet_to_Modbus><BACnet_in_Read><row Data_Type=\"Analog Input\" "
                       "Eng_Unit=\"62\" Position=\"0\" Bit=\"\" Length=\"4\" Mnemonic=\"t\"/>"
                       "</BACnet_in_Read><BACnet_in_Write/></BACnet_to_Modbus>");
    editor.show();
    EXPECT_EQ(Read_Rows().Cell(1, Swap), "N");
    editor.Btn_OK->click();
    // value(0) gives an empty message when none was shown, so the failure text can be built either
    // way.
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.value(0).text.toStdString();
    EXPECT_EQ(editor.result(), QDialog::Accepted);
    EXPECT_TRUE(Read_File(File()).contains("Length=\"4\" Swap=\"N\" Mnemonic=\"t\""));
}

TEST_F(BACnet_Editor, PickingAWriteTypeGivesItsLength)
{
    editor.show();
    // index() counts rows from 0, while Cell and Set_Cell count from 1, so model row 0 is row 1.
    // Setting a write type fills Length with that type's default, 8 here.
    Write_Rows().setData(Write_Rows().index(0, Data_Type), "Large Analog Value", Qt::EditRole);
    EXPECT_EQ(Write_Rows().Cell(1, Length), "8");
    Write_Rows().Set_Cell(1, Length, "6");
    Write_Rows().setData(Write_Rows().index(0, Data_Type), "Large Analog Value", Qt::EditRole);
    EXPECT_EQ(Write_Rows().Cell(1, Length), "6") << "the same type picked again changes nothing";
    Write_Rows().setData(Write_Rows().index(0, Data_Type), "Binary Out", Qt::EditRole);
    EXPECT_EQ(Write_Rows().Cell(1, Length), "1");
    // Only a Data Type edit sets Length; the same text in Mnemonic leaves the "1" that Binary Out
    // gave.
    Write_Rows().setData(Write_Rows().index(0, Mnemonic), "Large Analog Value", Qt::EditRole);
    EXPECT_EQ(Write_Rows().Cell(1, Length), "1");

    Read_Rows().setData(Read_Rows().index(0, Data_Type), "Large Analog Value", Qt::EditRole);
    EXPECT_EQ(Read_Rows().Cell(1, Length), "") << "the read table has no default";
}

// Position 1496 with length 4 ends at 1499 and passes, while 1497 ends at 1500 and fails. The
// error therefore names row 2 and its table, and nothing is written.
TEST_F(BACnet_Editor, ChecksNameTheRow)
{
    editor.show();
    Read_Rows().Set_Row_Texts(1, Object("Analog Input", "1496", "a"));
    Read_Rows().Set_Row_Texts(2, Object("Analog Input", "1497", "b"));
    editor.Btn_OK->click();
    EXPECT_EQ(messages.Errors(), QStringList{"Error row 2!! [BACnet in Read] Position plus Length "
                                             "goes beyond the end of the data array"});
    EXPECT_FALSE(QFileInfo::exists(File()));

    // Bytes 1492 to 1495 fit, so the next failure is the Write row whose Mnemonic "a" matches Read
    // row 1.
    Read_Rows().Set_Cell(2, Position, "1492");
    Write_Rows().Set_Row_Texts(1, Object("Analog Out", "0", "a"));
    editor.Btn_OK->click();
    EXPECT_EQ(messages.Errors().last(),
              "Error row 1!! [BACnet in Write] Mnemonic gives the same object name (its first 16 "
              "or 32 characters) as row 1 of BACnet in Read");
    EXPECT_NE(editor.result(), QDialog::Accepted);
}

// With long names, the two tables together may hold 1000 objects. 600 plus 401 is one too many;
// blanking write row 401 leaves exactly 1000, which OK accepts.
TEST_F(BACnet_Editor, TooManyRequestsForLongNames)
{
    Long_Names();
    editor.show();
    for (int row = 1; row <= 600; ++row)
        Read_Rows().Set_Row_Texts(row, Object("Analog Value", "0", "r" + QString::number(row)));
    for (int row = 1; row <= 401; ++row)
        Write_Rows().Set_Row_Texts(row, Object("Analog Value", "0", "w" + QString::number(row)));
    editor.Btn_OK->click();
    EXPECT_EQ(messages.Errors(), QStringList{"Error!! Too many Requests. Max requests 1000"});
    // Seven empty cells blank the row, so the write rows in use end at row 400.
    Write_Rows().Set_Row_Texts(401, QStringList(7));
    editor.Btn_OK->click();
    EXPECT_EQ(editor.result(), QDialog::Accepted);
}

// The rows after a blank Data Type would not be saved: OK refuses instead of losing them.
TEST_F(BACnet_Editor, BlankDataTypeAboveRowsIsRefused)
{
    editor.show();
    Read_Rows().Set_Row_Texts(1, Object("Analog Input", "0", "a"));
    Read_Rows().Set_Row_Texts(2, Object("Analog Input", "4", "b"));
    Read_Rows().Set_Row_Texts(4, Object("Analog Input", "8", "d"));
    editor.Btn_OK->click();
    // The message is text 1108 followed by the number of the blank row.
    EXPECT_EQ(messages.Errors(), QStringList{state.Text(1108) + "3"});
    EXPECT_FALSE(QFileInfo::exists(File()));
}

// A cut-off ParGen cannot be parsed. Showing reports a single error naming the file, and OK is
// then refused with text 1109 instead of saving.
TEST_F(BACnet_Editor, ParametersNotReadKeepTheObjectsFile)
{
    Write_File(File(), "<BACnet_to_Modbus><BACnet_in_Read/><BACnet_in_Write/></BACnet_to_Modbus>");
    Write_File(state.File_ParGen, "<Par_Gen><BACnet_Desc_Chars_Limit>");
    editor.show();
    ASSERT_EQ(messages.Errors().size(), 1);
    EXPECT_TRUE(messages.Errors().at(0).contains("ParGen.xml"));
    editor.Btn_OK->click();
    EXPECT_EQ(messages.shown.last().text, state.Text(1109));
    EXPECT_NE(editor.result(), QDialog::Accepted);
}

// With long names each table holds 1000 rows, so the 1001st row of the file cannot load. The
// editor warns once on show and keeps m0 to m999, which puts m999 in row 1000; OK then refuses
// with text 1109.
TEST_F(BACnet_Editor, MoreObjectsThanTheTableAreReported)
{
    Long_Names();
    QByteArray rows;
    for (int i = 0; i < 1001; ++i)
        rows += "<row Data_Type=\"Analog Value\" Eng_Unit=\"1\" Position=\"0\" Bit=\"\" "
                "Length=\"4\" Mnemonic=\"m" +
                QByteArray::number(i) + "\"/>";
    Write_File(File(), "<BACnet_to_Modbus><BACnet_in_Read/><BACnet_in_Write>" + rows +
                           "</BACnet_in_Write></BACnet_to_Modbus>");
    editor.show();
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown.at(0).text.startsWith("Warning! 1 rows of the file"));
    EXPECT_EQ(Write_Rows().Cell(1000, Mnemonic), "m999");
    editor.Btn_OK->click();
    EXPECT_EQ(messages.shown.last().text, state.Text(1109)) << "saving would drop the last one";
    EXPECT_NE(editor.result(), QDialog::Accepted);
}

TEST_F(BACnet_Editor, DoubleClickOnAUnitOpensTheUnitDialog)
{
    editor.show();
    // Row 2 gets a unit that is not a number; the dialog shows it as typed, with "unknown" as its
    // description.
    Read_Rows().Set_Row_Texts(2, Object("Analog Input", "0", "a"));
    Read_Rows().Set_Cell(2, Eng_Unit, "abc");
    Grid_View *view = editor.View(Read);
    When_Units_Open([this] {
        EXPECT_EQ(units.E_Selected_EU->text(), "abc");
        EXPECT_EQ(units.Label5->text(), "-> unknown");
        units.Btn_Cancel->click();
    });
    // Model row 1 is row 2. The double click opens the units dialog rather than a cell editor, and
    // Cancel leaves the cell as it was.
    Double_Click(*view, Read_Rows().index(1, Eng_Unit));
    EXPECT_EQ(Read_Rows().Cell(2, Eng_Unit), "abc");
    EXPECT_FALSE(Cell_Editor_Open(*view));

    When_Units_Open([this] { units.Btn_OK->click(); });
    // Show_Eng_Unit opens the same dialog for a table and a 1-based row without any click.
    editor.Show_Eng_Unit(Read, 2);
    EXPECT_EQ(Read_Rows().Cell(2, Eng_Unit), "abc") << "OK writes the field back unchanged";

    Write_Rows().Set_Cell(2, Eng_Unit, "62");
    When_Units_Open([this] {
        EXPECT_EQ(units.Label5->text(), "-> degrees-Celsius");
        // Index 22 is the last type, Other, whose list holds per-mille. The slot is called
        // directly after setCurrentIndex so that the unit list is refilled for that type.
        units.CB_Select_Type->setCurrentIndex(22);
        units.CB_Select_TypeSelect();
        units.CB_Select_Unit->setCurrentIndex(units.CB_Select_Unit->findText("per-mille"));
        // Select copies the chosen unit's code into E_Selected_EU, and OK writes that field to the
        // cell, giving 207.
        units.Btn_Select_Eng_Unit->click();
        units.Btn_OK->click();
    });
    editor.Show_Eng_Unit(Write, 2);
    EXPECT_EQ(Write_Rows().Cell(2, Eng_Unit), "207");
}

// Fixture for the units dialog alone, built on the same state.
class Eng_Unit_Dialog : public Active_Configuration
{
protected:
    void Choose_Type(int type)
    {
        units.CB_Select_Type->setCurrentIndex(type);
        units.CB_Select_TypeSelect();
    }

    TFBACnet_Eng_Unit units{state, nullptr};
};

TEST_F(Eng_Unit_Dialog, PicksAUnitByItsType)
{
    units.show();
    EXPECT_EQ(units.windowTitle(), "Select the BACnet Engineering Unit");
    EXPECT_EQ(units.size(), QSize(548, 306));
    EXPECT_EQ(units.CB_Select_Type->count(), 23);
    EXPECT_EQ(units.CB_Select_Type->currentText(), "Acceleration");
    EXPECT_FALSE(units.CB_Select_Type->isEditable());
    EXPECT_FALSE(units.CB_Select_Unit->isEditable());
    EXPECT_EQ(units.CB_Select_Unit->count(), 1);
    EXPECT_EQ(units.CB_Select_Unit->currentText(), "meters-per-second-per-second");

    // Choose_Type runs the type slot, and the new list starts at its first unit; for type 1 that
    // is code 0, shown by its description.
    Choose_Type(1);
    EXPECT_EQ(units.CB_Select_Unit->currentIndex(), 0);
    units.Btn_Select_Eng_Unit->click();
    EXPECT_EQ(units.E_Selected_EU->text(), "0");
    EXPECT_EQ(units.Label5->text(), "-> square-meters");

    Choose_Type(3); // Electrical
    // For code 172 the list text differs from the description: the list says "ohms-meters", while
    // the label shows "ohm-meters".
    const int ohm_meters = units.CB_Select_Unit->findText("ohms-meters");
    ASSERT_GE(ohm_meters, 0) << "the list's name of unit 172";
    units.CB_Select_Unit->setCurrentIndex(ohm_meters);
    units.Btn_Select_Eng_Unit->click();
    EXPECT_EQ(units.E_Selected_EU->text(), "172");
    EXPECT_EQ(units.Label5->text(), "-> ohm-meters");

    // A unit other than the first is chosen so that the reshow below can show the unit list being
    // reset while the type is kept.
    units.CB_Select_Unit->setCurrentIndex(4);
    units.hide();
    units.show();
    EXPECT_EQ(units.CB_Select_Type->currentIndex(), 3) << "the type stays chosen";
    EXPECT_EQ(units.CB_Select_Unit->currentIndex(), 0) << "the units start again at the first";
}

} // namespace
