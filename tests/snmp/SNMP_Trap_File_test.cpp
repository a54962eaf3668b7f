/*
 * Tests SNMP_Trap_File, which saves the read and write trap tables as XML and loads them back, and
 * SNMP_Tables::Row_Indexes. The round trip checks the exact text written: no declaration before
 * the root, attributes in column order, and a version comment after the root. Reading fills
 * columns an element leaves out with defaults, keeps at most 256 rows of a table, and on any
 * failure leaves the caller's tables as they were and gives a reason.
 */
#include "snmp/SNMP_Tables.h"
#include "snmp/SNMP_Trap_File.h"
#include "support/Files.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A read row has 14 columns; the last one holds XML special characters, so they must be escaped
// when written and restored when read.
const QStringList Read_Row{"Y",  "Public", "Int", "Y",    "N",        "y",     "1000",
                           "12", "3",      "8",   "temp", "10.0.0.1", "Float", "a <&> \""};
// A write row has 9 columns, in the order of the attribute names checked below.
const QStringList Write_Row{"n", "Private", "String", "20", "0", "4", "label", "None", "m"};

TEST(SNMP_Trap_File, WritesRowsInColumnOrderAndReadsThemBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("SNMP_Trap.xml");
    QString error;
    // The read table comes first and the write table second; here the read table holds the same
    // row twice.
    ASSERT_TRUE(SNMP_Trap_File::Write(path, {{Read_Row, Read_Row}, {Write_Row}}, &error));

    const QString text = QString::fromUtf8(Read_File(path));
    EXPECT_TRUE(text.startsWith("<SNMP_Trap>")) << "no declaration may precede the root";
    EXPECT_TRUE(text.trimmed().endsWith("</SNMP_Trap>\n<!--SW_VERSION = 1.001-->"));
    EXPECT_TRUE(text.contains(
        "<row Enable=\"n\" Community_Name=\"Private\" Type=\"String\" Position=\"20\" Bit=\"0\" "
        "NumBits=\"4\" Description=\"label\" Conversion=\"None\" Mnemonic=\"m\"/>"));

    SNMP_Trap_File::Tables tables;
    ASSERT_TRUE(SNMP_Trap_File::Read(path, tables, &error)) << error.toStdString();
    EXPECT_EQ(tables.read, (Row_Table{Read_Row, Read_Row}));
    EXPECT_EQ(tables.write, Row_Table{Write_Row});
}

TEST(SNMP_Trap_File, MissingAttributesTakeTheirDefaults)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("SNMP_Trap.xml");
    // The second child is named "anything" but is still loaded as a row, so the element name is
    // not checked. The write row has no attributes at all.
    Write_File(path, "<?xml version=\"1.0\"?><SNMP_Trap><SNMP_Trap_Read>"
                     "<row Community_Name=\"Public\"/><anything Type=\"Int\"/></SNMP_Trap_Read>"
                     "<SNMP_Trap_Write><row/></SNMP_Trap_Write></SNMP_Trap>");
    SNMP_Trap_File::Tables tables;
    QString error;
    ASSERT_TRUE(SNMP_Trap_File::Read(path, tables, &error)) << error.toStdString();
    ASSERT_EQ(tables.read.size(), 2);
    // Defaults for an absent attribute: Enable is "Y", columns 4 to 6 are "N", Conversion is
    // "None", and every other column is empty.
    EXPECT_EQ(tables.read.at(0),
              (QStringList{"Y", "Public", "", "N", "N", "N", "", "", "", "", "", "", "None", ""}));
    // The column constants count from 1, so one is taken off to index the list.
    EXPECT_EQ(tables.read.at(1).at(SNMP_Tables::R_Type - 1), "Int");
    EXPECT_EQ(tables.write.at(0), (QStringList{"Y", "", "", "", "", "", "", "None", ""}));
}

TEST(SNMP_Trap_File, RowsBeyondTheTableAreNotLoaded)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("SNMP_Trap.xml");
    QByteArray rows;
    // There are 300 rows, 44 more than the table holds.
    for (int i = 0; i < 300; ++i)
        rows += "<row Community_Name=\"c" + QByteArray::number(i) + "\"/>";
    Write_File(path, "<SNMP_Trap><SNMP_Trap_Read>" + rows +
                         "</SNMP_Trap_Read><SNMP_Trap_Write/></SNMP_Trap>");
    SNMP_Trap_File::Tables tables;
    QString error;
    ASSERT_TRUE(SNMP_Trap_File::Read(path, tables, &error));
    EXPECT_EQ(tables.read.size(), 256);
    // The row kept last is the 256th one in the file, so the rows past the limit are the ones
    // dropped.
    EXPECT_EQ(tables.read.last().at(1), "c255");
}

TEST(SNMP_Trap_File, BadFilesFailWithAReasonAndLeaveTheTables)
{
    // Each case pairs the contents with text the error must contain. The unclosed element, the
    // empty file and the non-XML bytes give a line number, and a missing section is named.
    const QList<QPair<QByteArray, QString>> cases{
        {"<SNMP_Trap><SNMP_Trap_Read></SNMP_Trap>", "line 1"},
        {"<SNMP_Trap><SNMP_Trap_Read/></SNMP_Trap>", "SNMP_Trap_Write"},
        {"<SNMP_Trap><SNMP_Trap_Write/></SNMP_Trap>", "SNMP_Trap_Read"},
        {"", "line"},
        {QByteArray("\x00\x01\x02", 3), "line"},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath("SNMP_Trap.xml");
    for (const auto &[contents, reason] : cases) {
        Write_File(path, contents);
        // The tables start with content so the test can see that a failed read does not touch
        // them.
        SNMP_Trap_File::Tables tables{{Read_Row}, {}};
        QString error;
        EXPECT_FALSE(SNMP_Trap_File::Read(path, tables, &error)) << contents.toStdString();
        EXPECT_TRUE(error.contains(reason)) << error.toStdString();
        EXPECT_EQ(tables.read, Row_Table{Read_Row});
    }
}

TEST(SNMP_Tables, RowIndexCountsEnabledRowsOnly)
{
    // Only an exact "Y" or "y" counts as enabled and gets the next number from 1; any other value,
    // "yes" included, gets an empty index.
    EXPECT_EQ(SNMP_Tables::Row_Indexes({"Y", "y", "N", "Y", "", "yes"}),
              (QStringList{"1", "2", "", "3", "", ""}));
}

} // namespace
