#include "common/Row_File.h"
#include "common/Xml_Element.h"
#include "support/Files.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A table whose rows stand directly under the root, as in the frame files.
Grid_Declaration Root_Rows_Table()
{
    Grid_Declaration table;
    table.data_rows = 3;
    table.columns = {
        Grid_Column{.attribute = "Key"},
        Grid_Column{.editor = Cell_Editor::Check_Box, .attribute = "On", .missing_value = "N"},
        Grid_Column{.attribute = "Copy"},
    };
    // A default that depends on another attribute of the row.
    table.complete_row = [](const Xml_Element &row, QStringList &texts) {
        if (!row.Has_Attribute(QStringLiteral("Copy")))
            texts[2] = texts[0] + "*";
    };
    return table;
}

TEST(Row_File, RowsUnderTheRootAreWrittenAndReadBack)
{
    const QTemporaryDir dir;
    const QString path = dir.filePath("rows.xml");
    const Grid_Declaration table = Root_Rows_Table();
    const Row_Table rows{{"a", "Y", "1"}, {"b&<\"", "N", ""}};
    QString error;
    ASSERT_TRUE(Row_File::Write(path, "Frames", "1.000", {{&table, rows}}, &error));
    EXPECT_EQ(Read_File(path), "<Frames>\n"
                               "    <row Key=\"a\" On=\"Y\" Copy=\"1\"/>\n"
                               "    <row Key=\"b&amp;&lt;&quot;\" On=\"N\" Copy=\"\"/>\n"
                               "</Frames>\n"
                               "<!--SW_VERSION = 1.000-->\n");

    QList<Row_File::Table> read{{&table, {}}};
    ASSERT_TRUE(Row_File::Read(path, read, &error)) << error.toStdString();
    EXPECT_EQ(read.at(0).rows, rows) << "present attributes are kept, even empty ones";
    EXPECT_EQ(read.at(0).rows_left_out, 0);
}

TEST(Row_File, RowsUnderTheRootTakeDefaultsAndFitTheTable)
{
    const QTemporaryDir dir;
    const QString path = dir.filePath("rows.xml");
    Write_File(path, "<Any><row Key=\"a\"/><other Key=\"b\" On=\"Y\" Copy=\"c\"/>"
                     "<row/><row Key=\"d\"/><row Key=\"e\"/></Any>");
    const Grid_Declaration table = Root_Rows_Table();
    QList<Row_File::Table> read{{&table, {}}};
    QString error;
    ASSERT_TRUE(Row_File::Read(path, read, &error)) << error.toStdString();
    EXPECT_EQ(read.at(0).rows, (Row_Table{{"a", "N", "a*"}, {"b", "Y", "c"}, {"", "N", "*"}}));
    EXPECT_EQ(read.at(0).rows_left_out, 2);
}

// Some files name their row elements otherwise ("Row"); their rows are read back all the same.
TEST(Row_File, RowsTakeTheirTablesElementName)
{
    const QTemporaryDir dir;
    const QString path = dir.filePath("rows.xml");
    Grid_Declaration table = Root_Rows_Table();
    table.row_element = "Row";
    const Row_Table rows{{"a", "Y", "1"}};
    QString error;
    ASSERT_TRUE(Row_File::Write(path, "Values", "1.000", {{&table, rows}}, &error));
    EXPECT_EQ(Read_File(path), "<Values>\n"
                               "    <Row Key=\"a\" On=\"Y\" Copy=\"1\"/>\n"
                               "</Values>\n"
                               "<!--SW_VERSION = 1.000-->\n");
    QList<Row_File::Table> read{{&table, {}}};
    ASSERT_TRUE(Row_File::Read(path, read, &error)) << error.toStdString();
    EXPECT_EQ(read.at(0).rows, rows);
}

} // namespace
