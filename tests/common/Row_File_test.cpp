/*
 * Tests Row_File, which writes tables of rows as XML elements under a root, followed by a version
 * comment, and reads them back into the tables that Grid_Declaration describes. Each test pairs a
 * declaration with a Row_Table through Row_File::Table. Reading fills those rows in place, applies
 * column defaults and the table's complete_row hook, and counts the rows beyond the table's
 * capacity in rows_left_out.
 */
#include "common/Row_File.h"
#include "common/Xml_Element.h"
#include "support/Files.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A table whose rows stand directly under the root, as in the frame files.
Grid_Declaration Root_Rows_Table()
{
    // Three data rows is the capacity that the reading tests overflow.
    Grid_Declaration table;
    table.data_rows = 3;
    // An absent Key or Copy reads as empty text, and an absent On reads as N.
    table.columns = {
        Grid_Column{.attribute = "Key"},
        Grid_Column{.editor = Cell_Editor::Check_Box, .attribute = "On", .missing_value = "N"},
        Grid_Column{.attribute = "Copy"},
    };
    // A default that depends on another attribute of the row.
    table.complete_row = [](const Xml_Element &row, QStringList &texts) {
        // Only an absent Copy is derived; a present but empty Copy is kept, as row "b" of the
        // first test shows. Index 2 is Copy and index 0 is Key, so Key "a" gives Copy "a*".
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
    // Write takes the root name, the version placed in the comment after the root, and the tables.
    // The key's special characters are written as entities.
    ASSERT_TRUE(Row_File::Write(path, "Frames", "1.000", {{&table, rows}}, &error));
    EXPECT_EQ(Read_File(path), "<Frames>\n"
                               "    <row Key=\"a\" On=\"Y\" Copy=\"1\"/>\n"
                               "    <row Key=\"b&amp;&lt;&quot;\" On=\"N\" Copy=\"\"/>\n"
                               "</Frames>\n"
                               "<!--SW_VERSION = 1.000-->\n");

    // Read fills the rows of each listed table, so the list starts with empty rows.
    QList<Row_File::Table> read{{&table, {}}};
    ASSERT_TRUE(Row_File::Read(path, read, &error)) << error.toStdString();
    EXPECT_EQ(read.at(0).rows, rows) << "present attributes are kept, even empty ones";
    EXPECT_EQ(read.at(0).rows_left_out, 0);
}

TEST(Row_File, RowsUnderTheRootTakeDefaultsAndFitTheTable)
{
    const QTemporaryDir dir;
    const QString path = dir.filePath("rows.xml");
    // Here the element named other counts as a row too, so five rows meet a capacity of three. Row
    // a takes On N and Copy a*, the bare row takes an empty Key and Copy *, and rows d and e are
    // left out.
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
    // row_element sets the element name used for each written row.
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

// Files of other device models carry attributes a row cannot do without, and the
// tables keep columns (of other column sets) that their files never hold.
TEST(Row_File, RequiredAttributesAndUnstoredColumns)
{
    const QTemporaryDir dir;
    const QString path = dir.filePath("rows.xml");
    Grid_Declaration table;
    table.data_rows = 5;
    // list_element puts the rows in a List element under the root instead of directly under it, as
    // the file written further down shows.
    table.list_element = "List";
    table.columns = {
        Grid_Column{.attribute = "Key", .required = true},
        Grid_Column{.missing_value = "N"}, // kept in the table only
        Grid_Column{.attribute = "Value"},
    };
    QString error;
    ASSERT_TRUE(Row_File::Write(path, "Root", "1.000", {{&table, {{"a", "Y", "1"}}}}, &error));
    EXPECT_TRUE(Read_File(path).contains("<row Key=\"a\" Value=\"1\"/>"))
        << Read_File(path).toStdString();

    QList<Row_File::Table> read{{&table, {}}};
    ASSERT_TRUE(Row_File::Read(path, read, &error)) << error.toStdString();
    EXPECT_EQ(read.at(0).rows, (Row_Table{{"a", "N", "1"}})) << "unstored columns start anew";

    Write_File(path, "<Root><List><row Key=\"a\"/>\n<row Value=\"2\"/></List></Root>");
    // Rows set before the read show that a failed read leaves the table as it was.
    read = {{&table, {{"untouched"}}}};
    EXPECT_FALSE(Row_File::Read(path, read, &error));
    EXPECT_EQ(error, "the element row at line 2, column 1 lacks the attribute Key");
    EXPECT_EQ(read.at(0).rows, Row_Table{{"untouched"}});
}

// A table whose number of rows its editor sets when it opens reads up to that number.
TEST(Row_File, RowLimitOverridesTheDeclaredRows)
{
    const QTemporaryDir dir;
    const QString path = dir.filePath("rows.xml");
    Write_File(path, "<Any><row Key=\"a\"/><row Key=\"b\"/><row/></Any>");
    const Grid_Declaration table = Root_Rows_Table();
    // A row_limit of 1 lets one row in, below the three declared, so the other two of the file's
    // three rows are left out.
    QList<Row_File::Table> read{{.declaration = &table, .row_limit = 1}};
    QString error;
    ASSERT_TRUE(Row_File::Read(path, read, &error)) << error.toStdString();
    EXPECT_EQ(read.at(0).rows.size(), 1);
    EXPECT_EQ(read.at(0).rows_left_out, 2);
}

} // namespace
