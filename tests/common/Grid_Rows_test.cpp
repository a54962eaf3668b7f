/*
 * Tests the grid helpers on a table of four data rows. Its columns are a check box, a text, a
 * check box and a hidden text, numbered from 1, because column 0 holds the row numbers. The row
 * helpers change a Grid_Model in place, and a paste reports its errors and questions through a
 * Recording_Messenger whose answers the test sets. Grid_Model's own cases cover the key column,
 * the data row count and the Cell_Edited signal, and the last case covers moving with Enter.
 */
#include "common/Grid_Model.h"
#include "common/Grid_Navigation.h"
#include "common/Grid_Rows.h"
#include "language/Text_Table.h"
#include "support/Recording_Messenger.h"

#include <gtest/gtest.h>

namespace {

Grid_Declaration Small_Table()
{
    Grid_Declaration table;
    table.data_rows = 4;
    Grid_Column check;
    check.editor = Cell_Editor::Check_Box;
    Grid_Column text;
    Grid_Column hidden;
    hidden.hidden = true;
    table.columns = {check, text, check, hidden};
    return table;
}

class Grid_Rows : public ::testing::Test
{
protected:
    void SetUp() override
    {
        texts.Build_English();
        for (int row = 1; row <= 4; ++row)
            model.Set_Row_Texts(row, Row(row));
    }
    // Rows differ only in their texts; the two check boxes always hold Y and N.
    static QStringList Row(int n)
    {
        const QString s = QString::number(n);
        return {"Y", "text" + s, "N", "hidden" + s};
    }
    Row_Table All() const
    {
        Row_Table rows;
        for (int row = 1; row <= model.Last_Row(); ++row)
            rows.append(model.Row_Texts(row));
        return rows;
    }

    Grid_Model model{Small_Table()};
    Text_Table texts;
    Recording_Messenger messages;
    // Copy target and paste source for the paste tests.
    QStringList buffer;
};

TEST_F(Grid_Rows, DeleteShiftsRowsUpAndBlanksTheLast)
{
    // Deleting row 2 moves rows 3 and 4 up and leaves row 4 empty.
    Grid_Delete_Row(model, 2);
    EXPECT_EQ(All(), (Row_Table{Row(1), Row(3), Row(4), QStringList(4)}));
    model.Set_Row_Texts(4, Row(5));
    Grid_Delete_Row(model, 4);
    EXPECT_EQ(All(), (Row_Table{Row(1), Row(3), Row(4), QStringList(4)})) << "the last row blanks";
    // Row_Count is unchanged by the deletes.
    EXPECT_EQ(model.Row_Count(), 5);
    EXPECT_EQ(model.Cell(4, 0), "4") << "column 0 keeps the row numbers";
}

TEST_F(Grid_Rows, InsertShiftsRowsDownAndLosesTheLast)
{
    // The true flag puts Y in the new row's first column, and Row(4) falls off the end.
    Grid_Insert_Row(model, 2, true);
    EXPECT_EQ(All(), (Row_Table{Row(1), QStringList{"Y", "", "", ""}, Row(2), Row(3)}));
    // With false, the new row is empty throughout.
    Grid_Insert_Row(model, 4, false);
    EXPECT_EQ(model.Row_Texts(4), QStringList(4));
    EXPECT_EQ(model.Row_Count(), 5);
}

TEST_F(Grid_Rows, CopyTakesEveryDataColumnIncludingHiddenOnes)
{
    Grid_Copy_Row(model, 3, buffer);
    EXPECT_EQ(buffer, Row(3));
}

TEST_F(Grid_Rows, PasteNeedsThisTablesCopiedFlag)
{
    buffer = Row(1);
    // Paste is refused when the flag says the buffer was not copied from this table; the message
    // is text 1102, and the row stays as it was.
    EXPECT_FALSE(Grid_Paste_Row(model, 2, false, buffer, messages, texts));
    EXPECT_EQ(messages.Errors(), QStringList{texts.Get(1102)});
    EXPECT_EQ(model.Row_Texts(2), Row(2));
}

TEST_F(Grid_Rows, PasteRefusesABufferOfAnotherShape)
{
    buffer = {"Y", "x"};
    // Two texts do not fit four columns, so text 1101 is shown.
    EXPECT_FALSE(Grid_Paste_Row(model, 2, true, buffer, messages, texts));
    EXPECT_EQ(messages.Errors(), QStringList{texts.Get(1101)});
}

TEST_F(Grid_Rows, PasteIntoAUsedRowAsksFirst)
{
    Grid_Copy_Row(model, 1, buffer);
    // The recorded answers are given to the questions in order.
    messages.answers = {Messenger::Answer::No};
    EXPECT_FALSE(Grid_Paste_Row(model, 2, true, buffer, messages, texts));
    EXPECT_EQ(model.Row_Texts(2), Row(2));
    messages.answers = {Messenger::Answer::Yes};
    EXPECT_TRUE(Grid_Paste_Row(model, 2, true, buffer, messages, texts));
    EXPECT_EQ(model.Row_Texts(2), Row(1));
    EXPECT_EQ(messages.shown.size(), 2);
    EXPECT_EQ(messages.shown.last().text, texts.Get(1100));
}

TEST_F(Grid_Rows, PasteOverCheckBoxesOnlyDoesNotAsk)
{
    // A row holding only check marks and blanks counts as unused, so the paste goes ahead without
    // asking.
    model.Set_Row_Texts(3, {"Y", "  ", "Y", ""});
    Grid_Copy_Row(model, 1, buffer);
    EXPECT_TRUE(Grid_Paste_Row(model, 3, true, buffer, messages, texts));
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_EQ(model.Row_Texts(3), Row(1));
}

TEST_F(Grid_Rows, RowsInUseEndAtTheFirstBlankKey)
{
    // Row 3's key is only blanks, so row 4 is not in use even though it has text.
    model.Set_Cell(3, 2, "  ");
    model.Set_Cell(4, 2, "after the gap");
    Grid_Declaration keyed = Small_Table();
    keyed.key_column = 2;
    Grid_Model keyed_model(keyed);
    for (int row = 1; row <= 4; ++row)
        keyed_model.Set_Row_Texts(row, model.Row_Texts(row));
    EXPECT_EQ(keyed_model.Rows_In_Use(), (Row_Table{Row(1), Row(2)}));
}

// Saving stops at the first blank key; a blank key with filled rows below it would
// lose them. Filled: text in a column that is not a check box.
TEST(Grid_Model, BlankKeyBeforeFilledRows)
{
    Grid_Declaration declaration = Small_Table();
    declaration.key_column = 2;
    struct Case
    {
        const char *name;
        Row_Table rows;
        int expected;
    };
    // The result is the number of the blank-key row that has filled rows after it, or 0. The
    // hidden x in row 4 makes row 2 count, a lone check mark in row 3 does not, and a blank-key
    // row filled only in itself is no problem.
    const QList<Case> cases{
        {"AllKeysFilled", {{"Y", "a"}, {"Y", "b"}, {"Y", "c"}, {"Y", "d"}}, 0},
        {"BlankTail", {{"Y", "a"}, {"Y", ""}, {"Y", ""}, {"", ""}}, 0},
        {"InsertedRow", {{"Y", "a"}, {"Y", ""}, {"Y", "c"}, {}}, 2},
        {"BlanksAreNoKey", {{"Y", " "}, {"N", "b"}, {}, {}}, 1},
        {"HiddenColumnCounts", {{"Y", "a"}, {"Y", ""}, {}, {"", "", "", "x"}}, 2},
        {"CheckBoxesDoNotCount", {{"Y", "a"}, {"Y", ""}, {"N", "", "Y"}, {"Y"}}, 0},
        {"FilledBlankKeyRowAlone", {{"Y", "a"}, {"Y", "", "", "x"}, {}, {}}, 0},
    };
    for (const Case &c : cases) {
        Grid_Model model(declaration);
        model.Load_Rows(c.rows);
        EXPECT_EQ(model.Blank_Key_Row_Before_Filled_Rows(), c.expected) << c.name;
    }
}

TEST(Grid_Model, DataRowsSetWhenTheEditorOpens)
{
    Grid_Model model(Small_Table());
    model.Set_Row_Texts(1, {"Y", "a"});
    // Setting the data row count clears every row and renumbers column 0.
    model.Set_Data_Rows(6);
    EXPECT_EQ(model.Last_Row(), 6);
    EXPECT_EQ(model.Row_Texts(1), QStringList(4));
    EXPECT_EQ(model.Cell(6, 0), "6");
    model.Set_Data_Rows(2);
    EXPECT_EQ(model.Last_Row(), 2);
    // Shrinking to 2 shrinks the Qt row count as well.
    EXPECT_EQ(model.rowCount(), 2);
}

// Editors act on what the user changed in a cell, not on every commit of its editor.
TEST(Grid_Model, CellEditedOnlyWhenTheTextChanges)
{
    Grid_Model model(Small_Table());
    QList<QPair<int, int>> edited;
    QObject::connect(&model, &Grid_Model::Cell_Edited, [&edited](int row, int column) {
        edited.append({row, column});
    });
    // Qt rows count from 0, while columns keep the same numbers.
    const QModelIndex cell = model.index(2, 2); // row 3, column 2
    EXPECT_TRUE(model.setData(cell, "new", Qt::EditRole));
    // A second commit of the same text emits nothing.
    EXPECT_TRUE(model.setData(cell, "new", Qt::EditRole));
    // Changes made by the program and check-state changes emit nothing either.
    model.Set_Cell(3, 2, "set by the program");
    model.setData(model.index(0, 1), Qt::Checked, Qt::CheckStateRole);
    EXPECT_EQ(edited, (QList<QPair<int, int>>{{3, 2}}));
    EXPECT_EQ(model.Cell(3, 2), "set by the program");
}

TEST(Grid_Navigation, EnterMovesAlongTheRowThenWraps)
{
    // The arguments are the current cell, the last row 5 and the last column 4.
    EXPECT_EQ(Next_Cell_On_Enter({2, 1}, 5, 4), (Grid_Cell{2, 2}));
    EXPECT_EQ(Next_Cell_On_Enter({2, 4}, 5, 4), (Grid_Cell{3, 1}));
    EXPECT_EQ(Next_Cell_On_Enter({5, 4}, 5, 4), (Grid_Cell{1, 1}));
    // Row 0 and column 0 are not cells to move from.
    EXPECT_EQ(Next_Cell_On_Enter({0, 2}, 5, 4), std::nullopt);
    EXPECT_EQ(Next_Cell_On_Enter({3, 0}, 5, 4), std::nullopt);
    auto hidden = [](int column) { return column == 3 || column == 4; };
    // Columns the predicate calls hidden are skipped, so Enter wraps from column 2 to the next
    // row.
    EXPECT_EQ(Next_Cell_On_Enter({2, 2}, 5, 4, hidden), (Grid_Cell{3, 1}));
}

} // namespace
