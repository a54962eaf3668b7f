/*
 * Tests the three steps Mib_Writer offers. Collect_MIB_Entries reads the access file into read and
 * write entry lists, MIB_Text renders entries into Latin-1 bytes with CRLF line ends, and
 * With_Default_Suffix completes a chosen file name. The text is a fixed frame of 56 lines. Read
 * entries go in after the bufferinval line, write entries after the bufferoutval line, and one
 * notification per read entry goes before END, so line positions shift by the entry counts.
 */
#include "common/Maker.h"
#include "snmp/Mib_Writer.h"
#include "support/Files.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Splits the text into lines and checks that every line, the last included, ends in CRLF with no
// stray CR or LF inside.
QStringList Lines_Of(const QByteArray &text)
{
    EXPECT_TRUE(text.endsWith("\r\n"));
    QStringList lines = QString::fromLatin1(text).split(QStringLiteral("\r\n"));
    // Splitting leaves an empty piece after the final "\r\n"; dropping it makes the size the real
    // line count.
    lines.removeLast();
    for (const QString &line : lines)
        EXPECT_FALSE(line.contains(u'\n') || line.contains(u'\r')) << line.toStdString();
    return lines;
}

// Rows that test the collecting rules. "Y" and "y" enable a row, while "N", an empty Enable or
// none at all do not. Type is matched without case, and a row may lack a description. Read gives
// level, an unnamed String row and pressure (3 entries). Write gives the unnamed row and "two
// words" (2 entries), since w0 has an empty Enable.
const char *const Access_File = "<SNMP_Trap><SNMP_Trap_Read>"
                                "<row Enable=\"Y\" Type=\"Int\" Description=\"level\"/>"
                                "<row Enable=\"N\" Type=\"Int\" Description=\"off\"/>"
                                "<row Enable=\"y\" Type=\"String\"/>"
                                "<row Type=\"Int\" Description=\"noenable\"/>"
                                "<row Enable=\"Y\" Type=\"int\" Description=\"pressure\"/>"
                                "</SNMP_Trap_Read><SNMP_Trap_Write>"
                                "<row Enable=\"\" Description=\"w0\"/>"
                                "<row Enable=\"Y\" Description=\"\"/>"
                                "<row Enable=\"Y\" Type=\"INT\" Description=\"two words\"/>"
                                "</SNMP_Trap_Write></SNMP_Trap>\n<!--SW_VERSION = 1.001-->";

TEST(Mib_Writer, WithoutEntriesTheFrameHasFiftySixLines)
{
    const QStringList lines = Lines_Of(Mib_Writer::MIB_Text({}));
    // The frame alone, with no entries and no notifications.
    ASSERT_EQ(lines.size(), 56);
    EXPECT_EQ(lines.at(0), "GATEWAY DEFINITIONS ::= BEGIN");
    EXPECT_EQ(lines.at(2), "       MODULE-IDENTITY,OBJECT-TYPE,NOTIFICATION-TYPE");
    EXPECT_EQ(lines.at(8), "");
    EXPECT_EQ(lines.at(10), "    LAST-UPDATED \"201701310000Z\"");
    EXPECT_EQ(lines.at(13), "\t \"" + Maker::Street);
    EXPECT_EQ(lines.at(16), "    email:    " + Maker::Email + "\"");
    EXPECT_EQ(lines.at(18), "\t\"MIB objects for agent module \"");
    EXPECT_EQ(lines.at(26), QString("korvex          OBJECT IDENTIFIER ::= { enterprises %1 }")
                                .arg(Maker::Enterprise_Number));
    EXPECT_EQ(lines.at(31), "countin  OBJECT-TYPE SYNTAX INTEGER       MAX-ACCESS read-only  "
                            "STATUS current  DESCRIPTION \"\" ::= { data 2}");
    EXPECT_EQ(lines.at(34), "bufferinblk1 OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS read-only "
                            "STATUS current DESCRIPTION \"data block n.1\" ::= { bufferin 1 }");
    EXPECT_EQ(lines.at(42), " bufferinval OBJECT IDENTIFIER::= { bufferin 9 }");
    EXPECT_EQ(lines.at(51), "bufferoutblk8 OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS read-write "
                            "STATUS current DESCRIPTION \"data block n.8\" ::= { bufferout 8 }");
    EXPECT_EQ(lines.at(53), "traps OBJECT IDENTIFIER::= { application 2 }");
    EXPECT_EQ(lines.at(54), " trapsval OBJECT IDENTIFIER::= { traps 1 }");
    EXPECT_EQ(lines.at(55), "END");
}

TEST(Mib_Writer, EntriesAreNumberedOverEnabledRowsOnly)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("SNMP_Trap.xml");
    Write_File(path, Access_File);
    Mib_Writer::Entries entries;
    QString error;
    ASSERT_TRUE(Mib_Writer::Collect_MIB_Entries(path, entries, &error)) << error.toStdString();
    ASSERT_EQ(entries.read.size(), 3);
    ASSERT_EQ(entries.write.size(), 2);

    const QStringList lines = Lines_Of(Mib_Writer::MIB_Text(entries));
    // 56 frame lines, 3 read entries, 2 write entries and 3 notifications, one per read entry,
    // give 64 lines.
    ASSERT_EQ(lines.size(), 56 + 3 + 2 + 3);
    EXPECT_EQ(lines.at(43), "level OBJECT-TYPE SYNTAX INTEGER MAX-ACCESS read-only STATUS current "
                            "DESCRIPTION \"level\" ::= { bufferinval 1 }");
    // An entry without a description is named from its table and index, here bufferinval2, and a
    // non-Int type becomes OCTET STRING.
    EXPECT_EQ(lines.at(44), "bufferinval2 OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS read-only "
                            "STATUS current DESCRIPTION \"\" ::= { bufferinval 2 }");
    EXPECT_EQ(lines.at(45), "pressure OBJECT-TYPE SYNTAX INTEGER MAX-ACCESS read-only STATUS "
                            "current DESCRIPTION \"pressure\" ::= { bufferinval 3 }");
    EXPECT_EQ(lines.at(56), "bufferoutval1 OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS read-write "
                            "STATUS current DESCRIPTION \"\" ::= { bufferoutval 1 }");
    EXPECT_EQ(lines.at(57), "two words OBJECT-TYPE SYNTAX INTEGER MAX-ACCESS read-write STATUS "
                            "current DESCRIPTION \"two words\" ::= { bufferoutval 2 }");
    // Notifications take the read entries' descriptions in order, so trapval2 carries the unnamed
    // entry's empty description.
    EXPECT_EQ(lines.at(60), "trapval1 NOTIFICATION-TYPE STATUS current DESCRIPTION \"level\" "
                            "::= { trapsval 1 }");
    EXPECT_EQ(lines.at(61), "trapval2 NOTIFICATION-TYPE STATUS current DESCRIPTION \"\" "
                            "::= { trapsval 2 }");
    EXPECT_EQ(lines.last(), "END");
}

// The device holds at most 256 entries a table; the MIB names no object beyond them.
TEST(Mib_Writer, EachTableGivesAtMost256Entries)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("SNMP_Trap.xml");
    // A disabled row leads, so the cap is shown to count enabled rows only: entry 256 is "e256".
    QByteArray rows = "<row Enable=\"N\" Description=\"off\"/>";
    for (int n = 1; n <= 300; ++n)
        rows += "<row Enable=\"Y\" Description=\"e" + QByteArray::number(n) + "\"/>";
    Write_File(path, "<SNMP_Trap><SNMP_Trap_Read>" + rows + "</SNMP_Trap_Read><SNMP_Trap_Write>" +
                         rows + "</SNMP_Trap_Write></SNMP_Trap>");
    Mib_Writer::Entries entries;
    QString error;
    ASSERT_TRUE(Mib_Writer::Collect_MIB_Entries(path, entries, &error)) << error.toStdString();
    for (const QList<Mib_Writer::Entry> &table : {entries.read, entries.write}) {
        ASSERT_EQ(table.size(), 256);
        EXPECT_EQ(table.last().description, "e256");
    }
}

TEST(Mib_Writer, MissingAccessFileGivesNoEntries)
{
    // The entries start filled, so the test shows that a missing file clears them and still
    // succeeds.
    Mib_Writer::Entries entries{{{"x", true}}, {}};
    QString error;
    EXPECT_TRUE(Mib_Writer::Collect_MIB_Entries("/nonexistent/SNMP_Trap.xml", entries, &error));
    EXPECT_TRUE(entries.read.isEmpty());
}

TEST(Mib_Writer, BrokenAccessFileStopsTheCommand)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("SNMP_Trap.xml");
    QString error;
    Mib_Writer::Entries entries;
    // The root is never closed; the error quotes a line position.
    Write_File(path, "<SNMP_Trap><SNMP_Trap_Read/>");
    EXPECT_FALSE(Mib_Writer::Collect_MIB_Entries(path, entries, &error));
    EXPECT_TRUE(error.contains("line")) << error.toStdString();
    // Well formed but without the write table; the error names the missing element.
    Write_File(path, "<SNMP_Trap><SNMP_Trap_Read/></SNMP_Trap>");
    EXPECT_FALSE(Mib_Writer::Collect_MIB_Entries(path, entries, &error));
    EXPECT_TRUE(error.contains("SNMP_Trap_Write")) << error.toStdString();
}

TEST(Mib_Writer, TextIsLatinOne)
{
    // "é" must come out as the single Latin-1 byte 0xE9.
    const QByteArray text = Mib_Writer::MIB_Text({{{QString::fromUtf8("caf\u00e9"), false}}, {}});
    EXPECT_TRUE(text.contains("caf\xE9 OBJECT-TYPE"));
}

TEST(Mib_Writer, DefaultSuffix)
{
    // A suffix is appended only when the name has none.
    EXPECT_EQ(Mib_Writer::With_Default_Suffix("/tmp/gateway"), "/tmp/gateway.mib");
    EXPECT_EQ(Mib_Writer::With_Default_Suffix("/tmp/gateway.txt"), "/tmp/gateway.txt");
}

} // namespace
