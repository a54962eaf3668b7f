/*
 * Tests Csv and Table_Csv. Csv writes rows as UTF-8 with a BOM, semicolons and CR LF, and reads
 * them back with the separator it detects and the file line on which each record starts. Table_Csv
 * fits the lines it reads into a grid's columns, returning the rows it can hold and one Refusal
 * for each line it cannot.
 */
#include "common/Csv.h"
#include "common/Table_Csv.h"
#include "language/Text_Table.h"

#include <gtest/gtest.h>

namespace {

TEST(Csv, RoundTripQuotesWhatNeedsIt)
{
    const QList<QStringList> lines{
        {"Name", "Note"}, {"a;b", "say \"hi\""}, {"line\nbreak", ""}, {"€ and ü", "plain"}};
    // Fields that hold the separator, a quote or a line break are quoted, and quotes inside them
    // are doubled.
    const QByteArray bytes = Csv::Write(lines);
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"
                                 "Name;Note\r\n\"a;b\";\"say \"\"hi\"\"\"\r\n"));
    const Csv::Read_Result read = Csv::Read(bytes);
    EXPECT_EQ(read.lines, lines);
    EXPECT_EQ(read.separator, u';');
    EXPECT_EQ(read.line_numbers, (QList<int>{1, 2, 3, 5})) << "a quoted line end is in the line";
    // Zero means every quote was closed.
    EXPECT_EQ(read.unclosed_quote_line, 0);
}

TEST(Csv, ReadsWhatSpreadsheetProgramsWrite)
{
    // The bytes, the lines read, the separator, and the file's line each line starts on.
    const QList<std::tuple<QByteArray, QList<QStringList>, QChar, QList<int>>> cases{
        {"a,b,c\r\n1,\"2,5\",3\r\n", {{"a", "b", "c"}, {"1", "2,5", "3"}}, u',', {1, 2}},
        {"a;b\n1;2", {{"a", "b"}, {"1", "2"}}, u';', {1, 2}},
        {"x;\"a,b\";c\r\n\r\n", {{"x", "a,b", "c"}}, u';', {1}},
        {"\"multi\r\nline\",x\r\n", {{"multi\r\nline", "x"}}, u',', {1}},
        {"caf\xE9;1\r\n", {{"caf\u00E9", "1"}}, u';', {1}}, // Windows-1252 when not UTF-8
        {"a;;\r\n", {{"a", "", ""}}, u';', {1}},
        // Blank lines and line ends inside quotes (CR LF, LF or a lone CR) still count.
        {"h;h\r\n\r\n\"1\r\n2\n3\r4\";x\r\ny;z\r\n",
         {{"h", "h"}, {"1\r\n2\n3\r4", "x"}, {"y", "z"}},
         u';',
         {1, 3, 7}},
    };
    for (const auto &[bytes, lines, separator, line_numbers] : cases) {
        const Csv::Read_Result read = Csv::Read(bytes);
        EXPECT_EQ(read.lines, lines) << bytes.toStdString();
        EXPECT_EQ(read.separator, separator) << bytes.toStdString();
        EXPECT_EQ(read.line_numbers, line_numbers) << bytes.toStdString();
    }
    // The report names the line on which the unclosed quote opens.
    EXPECT_EQ(Csv::Read("a;b\r\nc;d\r\ne;\"open\r\nmore\r\n").unclosed_quote_line, 3);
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
    // The file's lines: a quoted field of line 4 spans two lines.
    const QList<int> line_numbers{1, 2, 3, 4, 6, 7, 8, 9};
    // At most 3 rows are taken. The first line matches the headers in any letter case and is
    // skipped.
    const Table_Csv::Imported imported = Table_Csv::Import(table, headers, lines, line_numbers, 3);
    // Accepted texts take the cell's own spelling (y becomes Y, int becomes Int), a short line is
    // padded with empty cells, and a refused line adds no row.
    EXPECT_EQ(imported.rows,
              (Row_Table{{"Y", "Int", "longer than 3"}, {"N", "String", "x"}, {"Y", "Int", ""}}));
    using Reason = Table_Csv::Refusal::Reason;
    const QList<Table_Csv::Refusal> refused{{Reason::Cannot_Hold, 3, 1, "maybe"},
                                            {Reason::Cannot_Hold, 4, 2, "Float"},
                                            {.reason = Reason::Too_Many_Fields, .line = 6},
                                            {.reason = Reason::Table_Full, .line = 9}};
    EXPECT_EQ(imported.refused, refused);
    Text_Table texts;
    texts.Build_English();
    QStringList words;
    for (const Table_Csv::Refusal &refusal : imported.refused)
        words.append(Table_Csv::Refusal_Text(refusal, texts));
    EXPECT_EQ(words, (QStringList{"line 3, column 1: the cell cannot hold 'maybe'",
                                  "line 4, column 2: the cell cannot hold 'Float'",
                                  "line 6: more fields than the table has columns",
                                  "line 9: the table is full"}));
    // Export puts the headers first, then the rows as they are.
    EXPECT_EQ(Table_Csv::Export(headers, {{"Y", "Int", "a"}}),
              (QList<QStringList>{headers, {"Y", "Int", "a"}}));
}

TEST(Table_Csv, CheckBoxesTakeTheMarksSpreadsheetUsersWrite)
{
    Grid_Declaration table;
    table.columns = {Grid_Column{.editor = Cell_Editor::Check_Box}};
    // What the file holds, and what the cell holds then; nothing when it is refused.
    const QList<QPair<QString, std::optional<QString>>> cases{
        {"Y", "Y"}, {"y", "Y"}, {"yes", "Y"}, {"YES", "Y"},       {" Yes ", "Y"},
        {"N", "N"}, {"n", "N"}, {"no", "N"},  {"NO", "N"},        {"", ""},
        {"ja", {}}, {"1", {}},  {"true", {}}, {"yes please", {}},
    };
    // Each field is imported alone into a one-column table; a refused field leaves no row.
    for (const auto &[field, cell] : cases) {
        const Table_Csv::Imported imported =
            Table_Csv::Import(table, {"Enable"}, {{field}}, {1}, 10);
        if (cell)
            EXPECT_EQ(imported.rows, Row_Table{{*cell}}) << field.toStdString();
        else
            EXPECT_TRUE(imported.rows.isEmpty()) << field.toStdString();
    }
}

} // namespace
