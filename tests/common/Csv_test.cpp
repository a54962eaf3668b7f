#include "common/Csv.h"
#include "common/Table_Csv.h"

#include <gtest/gtest.h>

namespace {

TEST(Csv, RoundTripQuotesWhatNeedsIt)
{
    const QList<QStringList> lines{
        {"Name", "Note"}, {"a;b", "say \"hi\""}, {"line\nbreak", ""}, {"€ and ü", "plain"}};
    const QByteArray bytes = Csv::Write(lines);
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"
                                 "Name;Note\r\n\"a;b\";\"say \"\"hi\"\"\"\r\n"));
    const Csv::Read_Result read = Csv::Read(bytes);
    EXPECT_EQ(read.lines, lines);
    EXPECT_EQ(read.separator, u';');
    EXPECT_TRUE(read.error.isEmpty());
}

TEST(Csv, ReadsWhatSpreadsheetProgramsWrite)
{
    const QList<std::tuple<QByteArray, QList<QStringList>, QChar>> cases{
        {"a,b,c\r\n1,\"2,5\",3\r\n", {{"a", "b", "c"}, {"1", "2,5", "3"}}, u','},
        {"a;b\n1;2", {{"a", "b"}, {"1", "2"}}, u';'},
        {"x;\"a,b\";c\r\n\r\n", {{"x", "a,b", "c"}}, u';'},
        {"\"multi\r\nline\",x\r\n", {{"multi\r\nline", "x"}}, u','},
        {"caf\xE9;1\r\n", {{"caf\u00E9", "1"}}, u';'}, // Windows-1252 when not UTF-8
        {"a;;\r\n", {{"a", "", ""}}, u';'},
    };
    for (const auto &[bytes, lines, separator] : cases) {
        const Csv::Read_Result read = Csv::Read(bytes);
        EXPECT_EQ(read.lines, lines) << bytes.toStdString();
        EXPECT_EQ(read.separator, separator) << bytes.toStdString();
    }
    EXPECT_FALSE(Csv::Read("a;\"open\r\n").error.isEmpty());
}

TEST(Table_Csv, ImportTakesWhatTheCellsCanHoldAndSaysWhatNot)
{
    Grid_Declaration table;
    table.columns = {
        Grid_Column{.editor = Cell_Editor::Check_Box},
        Grid_Column{.editor = Cell_Editor::Fixed_List, .items = {"Int", "String"}},
        Grid_Column{.editor = Cell_Editor::Text, .max_length = 3},
    };
    const QStringList headers{"Enable", "Type", "Name"};
    const QList<QStringList> lines{
        {"enable", "TYPE", "name"},    // the header line, in any letter case
        {"y", "int", "longer than 3"}, // limits hold while typing only
        {"maybe", "Int", "x"},
        {"N", "Float", "x"},
        {"N", "String", "x", "extra"},
        {"N", "String", "x", "", ""}, // empty extra fields are a spreadsheet's habit
        {"Y", "Int"},
        {"Y", "Int", "full"},
    };
    const Table_Csv::Imported imported = Table_Csv::Import(table, headers, lines, 3);
    EXPECT_EQ(imported.rows,
              (Row_Table{{"y", "Int", "longer than 3"}, {"N", "String", "x"}, {"Y", "Int", ""}}));
    EXPECT_EQ(imported.refused, (QStringList{"line 3: the column Enable cannot hold 'maybe'",
                                             "line 4: the column Type cannot hold 'Float'",
                                             "line 5: more fields than the table has columns",
                                             "line 8: the table is full"}));
    EXPECT_EQ(Table_Csv::Export(headers, {{"Y", "Int", "a"}}),
              (QList<QStringList>{headers, {"Y", "Int", "a"}}));
}

} // namespace
