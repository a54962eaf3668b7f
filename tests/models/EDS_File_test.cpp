/*
 * Tests drive the EDS builder end to end: the fixture writes the PDO and SDO XML files into a
 * temporary directory, Build turns them into the EDS file at a fixed moment, and Lines splits the
 * result on CR LF for checks. One test compares every line and byte with Expected_EDS; others
 * check the fallbacks for missing or odd values and how data objects and SDO records are named,
 * numbered and ordered. Each refusal, whether a section written twice, an unreadable input or an
 * unwritable place, must carry its kind, path and reason and leave no new EDS file behind.
 */
#include "language/Text_Table.h"
#include "models/EDS_Expected.h"
#include "models/EDS_File.h"
#include "support/Files.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using EDS_File::Failure;

// Fixed stamp for every build so the creation and modification fields can be compared; its seconds
// never show, as the time text keeps hours and minutes only.
const QDateTime Evening(QDate(2024, 3, 7), QTime(18, 45, 12));

class EDS_File_Test : public ::testing::Test
{
protected:
    // PDO_CANopen.xml with these receive and transmit rows.
    void Write_PDOs(const QByteArray &receive, const QByteArray &transmit)
    {
        Write_File(pdo_path, "<PDO_CANopen><Receive_PDO>" + receive +
                                 "</Receive_PDO><Transmit_PDO>" + transmit +
                                 "</Transmit_PDO></PDO_CANopen>");
    }
    // SDO_Server_CANopen.xml with these read and write rows.
    void Write_SDOs(const QByteArray &read, const QByteArray &write)
    {
        Write_File(sdo_path, "<SDO_Server_CANopen><SDO_Read>" + read + "</SDO_Read><SDO_Write>" +
                                 write + "</SDO_Write></SDO_Server_CANopen>");
    }
    // Uses the fixture's three paths and the fixed stamp, so a test may change a path before
    // calling it.
    std::optional<Failure> Build()
    {
        return EDS_File::Build(pdo_path, sdo_path, eds_path, Evening);
    }
    // Splits on CR LF, so after the file's final line ending the list ends with one empty string.
    QStringList Lines() { return QString::fromLatin1(Read_File(eds_path)).split("\r\n"); }

    QTemporaryDir dir;
    QString pdo_path = dir.filePath("PDO_CANopen.xml");
    QString sdo_path = dir.filePath("SDO_Server_CANopen.xml");
    QString eds_path = dir.filePath("out.eds");
};

QByteArray Sdo_Row(const char *index, const char *sub, const char *bytes)
{
    // Only Index, SubIndex and NByte vary; the address and mnemonic attributes are the same in
    // every row.
    return QByteArray("<row Index=\"") + index + "\" SubIndex=\"" + sub + "\" NByte=\"" + bytes +
           "\" Address_B1=\"0\" Address_B2=\"\" Address_B3=\"\" Address_B4=\"\" Mnemonic=\"\"/>";
}

QByteArray Pdo_Row(const char *cobid, const char *dimension)
{
    return QByteArray("<row COB-ID=\"") + cobid + "\" Dimension=\"" + dimension + "\"/>";
}

TEST_F(EDS_File_Test, SmallConfigurationGivesEveryLineOfTheFormat)
{
    // 385 is decimal and 0x201 hexadecimal; the expected file shows both as eight hex digits,
    // 0x00000181 and 0x00000201. 8193 is 0x2001, so that row makes the second manufacturer object.
    Write_PDOs(Pdo_Row("385", "2"), Pdo_Row("0x201", "1"));
    Write_SDOs(Sdo_Row("0x2000", "3", "2") + Sdo_Row("8193", "0", "4"),
               Sdo_Row("0x2000", "1", "1"));
    ASSERT_EQ(Build(), std::nullopt);

    const QByteArray bytes = Read_File(eds_path);
    QString expected = QString::fromLatin1(Expected_EDS);
    // The expected text holds placeholders for the two build constants, filled in before
    // comparing.
    expected.replace("PRODUCT_NUMBER", QString::number(EDS_File::Product_Number));
    expected.replace("ORDER_CODE", EDS_File::Order_Code);
    const QStringList expected_lines = expected.split('\n');
    const QStringList lines = QString::fromLatin1(bytes).split("\r\n");
    // Line by line first, so a difference is reported with its line number before the whole-byte
    // check.
    for (int i = 0; i < std::min(lines.size(), expected_lines.size()); ++i)
        ASSERT_EQ(lines.at(i), expected_lines.at(i)) << "line " << i + 1;
    EXPECT_EQ(lines.size(), expected_lines.size());
    // Expected_EDS uses LF, so turning each into CR LF and comparing bytes proves every line ends
    // in CR LF.
    EXPECT_EQ(bytes, expected.replace('\n', "\r\n").toLatin1()) << "CR LF after every line";
}

TEST_F(EDS_File_Test, MissingFilesGiveTheFixedObjectsOnly)
{
    ASSERT_EQ(Build(), std::nullopt);
    const QStringList lines = Lines();
    EXPECT_TRUE(lines.contains("NrOfRXPDO=0"));
    EXPECT_TRUE(lines.contains("NrOfTXPDO=0"));
    const auto manufacturer = lines.indexOf("[ManufacturerObjects]");
    ASSERT_GT(manufacturer, 0);
    // With no SDO rows the section holds only its count, followed by a blank line and the first
    // fixed object.
    EXPECT_EQ(lines.mid(manufacturer, 4),
              (QStringList{"[ManufacturerObjects]", "SupportedObjects=0", "", "[1000]"}));
    // Without PDOs only eight optional objects remain: the small configuration's fourteen less its
    // four PDO parameter objects and two data objects.
    EXPECT_EQ(lines.at(lines.indexOf("[OptionalObjects]") + 1), "SupportedObjects=8");
    EXPECT_EQ(lines.mid(lines.size() - 4), (QStringList{"AccessType=rw", "PDOMapping=0", "", ""}))
        << "one blank line ends the file, after the last section without one";
}

TEST(EDS_File, ClockOfTwelveHours)
{
    const QList<std::pair<QTime, QString>> cases{
        {QTime(12, 30), "12:30PM"}, {QTime(0, 5), "00:05AM"},      {QTime(18, 45), "06:45PM"},
        {QTime(11, 59), "11:59AM"}, {QTime(23, 0, 59), "11:00PM"}, {QTime(13, 1), "01:01PM"}};
    for (const auto &[time, text] : cases)
        EXPECT_EQ(EDS_File::Time_Text(time), text) << time.toString().toStdString();
    EXPECT_EQ(EDS_File::Date_Text(QDate(2024, 12, 1)), "12-01-2024");
    EXPECT_EQ(EDS_File::Date_Text(QDate(987, 1, 9)), "01-09-0987");
}

TEST_F(EDS_File_Test, PdoValuesAndTheirFallbacks)
{
    // A COB-ID of -1 wraps to 0xFFFFFFFF, a Dimension that is no number becomes 8, a row with no
    // attributes gives COB-ID 0 and 8 bytes, and a Dimension of 0 is kept.
    Write_PDOs(Pdo_Row("-1", "x") + "<row/>" + Pdo_Row("0x7FF", "0"), "");
    EDS_File::Objects objects;
    ASSERT_EQ(EDS_File::Read_PDOs(pdo_path, objects), std::nullopt);
    EXPECT_EQ(objects.receive, (QList<EDS_File::PDO>{{0xFFFFFFFF, 8}, {0, 8}, {0x7FF, 0}}));
    EXPECT_TRUE(objects.transmit.isEmpty());

    ASSERT_EQ(Build(), std::nullopt);
    const QStringList lines = Lines();
    EXPECT_TRUE(lines.contains("DefaultValue=0xFFFFFFFF"));
    // The third receive PDO has no bytes, so its mapping record holds only sub-index 0.
    EXPECT_EQ(lines.at(lines.indexOf("[1602]") + 1), "SubNumber=1") << "a PDO without bytes";
    // Eight bytes give eight mapping entries, sub1 to sub8.
    EXPECT_TRUE(lines.contains("[1601sub8]"));
    EXPECT_FALSE(lines.contains("[1601sub9]"));
}

// The data objects' entries are named from a fixed list per direction, PDO by PDO.
TEST_F(EDS_File_Test, DataObjectNamesFollowThePdoNumber)
{
    QByteArray receive, transmit;
    for (int n = 0; n < 30; ++n) {
        receive += Pdo_Row("1", "1");
        transmit += Pdo_Row("2", "1");
    }
    Write_PDOs(receive, transmit);
    ASSERT_EQ(Build(), std::nullopt);
    const QStringList lines = Lines();
    const QList<std::pair<QString, QString>> names{
        {"[7007sub1]", "j1"},  {"[7008sub1]", "k1"},  {"[7009sub1]", "i1"},
        {"[700Asub1]", "aa1"}, {"[701Dsub1]", "av1"}, {"[7050sub1]", "l1"},
        {"[7063sub1]", "cl1"}, {"[7064sub1]", "cm1"}, {"[706Dsub1]", "cv1"}};
    for (const auto &[section, name] : names) {
        const auto at = lines.indexOf(section);
        ASSERT_GT(at, 0) << section.toStdString();
        EXPECT_EQ(lines.at(at + 1), "ParameterName=" + name) << section.toStdString();
    }
    EXPECT_TRUE(lines.contains("NrOfRXPDO=30"));
    // Each PDO adds three optional objects, so 30 × 3 × 2 = 180 plus the eight fixed ones gives
    // 188; the last listed is the thirtieth transmit data object, 0x7050 + 29 = 0x706D.
    EXPECT_TRUE(lines.contains("SupportedObjects=188"));
    EXPECT_TRUE(lines.contains("188=0x706D"));
}

TEST_F(EDS_File_Test, SdoRecordsKeepTheirFirstAppearanceAndSortTheirEntries)
{
    // 8448 is 0x2100, so the write table's row joins the record first seen in the read table.
    Write_SDOs(Sdo_Row("0x2100", "7", "4") + Sdo_Row("0x2000", "3", "2"),
               Sdo_Row("0x2000", "1", "1") + Sdo_Row("8448", "2", "3"));
    EDS_File::Objects objects;
    ASSERT_EQ(EDS_File::Read_SDO_Indexes(sdo_path, objects), std::nullopt);
    using Sub = EDS_File::SDO_Sub_Type;
    // Records follow first appearance, read table before write table, while entries within a
    // record sort by sub-index; the flag is true for entries from SDO_Read.
    EXPECT_EQ(objects.sdo_indexes,
              (QList<EDS_File::SDO_Index>{{0x2100, {Sub{2, 3, false}, Sub{7, 4, true}}},
                                          {0x2000, {Sub{1, 1, false}, Sub{3, 2, true}}}}));
}

// EDS readers read the sub-index of a section name as hexadecimal.
TEST_F(EDS_File_Test, SubIndexesOfSectionNamesAreHexadecimal)
{
    Write_SDOs(Sdo_Row("0x2000", "10", "1") + Sdo_Row("0x2000", "255", "1") +
                   Sdo_Row("0x2000", "9", "1"),
               "");
    ASSERT_EQ(Build(), std::nullopt);
    const QStringList lines = Lines();
    for (const char *section : {"[2000sub0]", "[2000sub9]", "[2000subA]", "[2000subFF]"})
        EXPECT_TRUE(lines.contains(section)) << section;
    // Sub-index 10 appears as subA, never as sub10.
    EXPECT_FALSE(lines.contains("[2000sub10]"));
    // An added sub-index 0 holds the largest sub-index as its default, 255 as 0xFF.
    EXPECT_EQ(lines.at(lines.indexOf("[2000sub0]") + 5), "DefaultValue=0xFF");
    // Three entries plus the added sub-index 0 make four.
    EXPECT_EQ(lines.at(lines.indexOf("[2000]") + 1), "SubNumber=4");
}

// Two sections of one name make EDS readers refuse the whole file.
TEST_F(EDS_File_Test, SectionWrittenTwiceIsRefusedAndNothingWritten)
{
    struct Case
    {
        const char *name;
        QByteArray read, write, receive;
        QString section;
    };
    // Clashes are found after numbers are parsed: 8192 and 0x1 equal 0x2000 and 1. A clash with a
    // fixed object or a PDO data object names that object's section, not the sub-entry.
    const QList<Case> cases{
        {"SameEntryInBothTables", Sdo_Row("0x2000", "1", "1"), Sdo_Row("8192", "0x1", "2"), "",
         "[2000sub1]"},
        {"SameEntryTwiceInOneTable", Sdo_Row("0x2000", "5", "1") + Sdo_Row("0x2000", "5", "1"), "",
         "", "[2000sub5]"},
        {"FixedObject", Sdo_Row("0x1000", "1", "4"), "", "", "[1000]"},
        {"FixedSubEntry", "", Sdo_Row("0x1018", "1", "4"), "", "[1018]"},
        {"PdoDataObject", Sdo_Row("0x7000", "1", "1"), "", Pdo_Row("1", "1"), "[7000]"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Write_SDOs(c.read, c.write);
        Write_PDOs(c.receive, "");
        // A file placed beforehand must be left as it was when the build is refused.
        Write_File(eds_path, "old");
        EXPECT_EQ(Build(), (Failure{Failure::Kind::Section_Twice, {}, c.section}));
        EXPECT_EQ(Read_File(eds_path), "old");
    }
}

TEST_F(EDS_File_Test, FilesThatCannotBeReadAreRefused)
{
    QByteArray many;
    // 31 rows, one more than the thirty a table may hold.
    for (int n = 0; n < 31; ++n)
        many += Pdo_Row("1", "1");
    struct Case
    {
        const char *name;
        QByteArray pdo, sdo;
        bool pdo_fails;
        const char *reason;
    };
    const QList<Case> cases{
        {"BrokenPdoFile", "<PDO_CANopen><Receive_PDO>", "", true, "line 1"},
        {"NoTransmitList", "<PDO_CANopen><Receive_PDO/></PDO_CANopen>", "", true, "Transmit_PDO"},
        {"MorePdosThanNames",
         "<PDO_CANopen><Receive_PDO/><Transmit_PDO>" + many + "</Transmit_PDO></PDO_CANopen>", "",
         true, "Transmit_PDO holds more than 30 rows"},
        {"PdoOfNineBytes",
         "<PDO_CANopen><Receive_PDO>" + Pdo_Row("1", "9") +
             "</Receive_PDO><Transmit_PDO/>"
             "</PDO_CANopen>",
         "", true, "row 1 of Receive_PDO: the Dimension 9"},
        {"IndexNoInteger", "",
         "<SDO_Server_CANopen><SDO_Read/><SDO_Write>" + Sdo_Row("0x2000", "1", "1") +
             Sdo_Row("idx", "1", "1") + "</SDO_Write></SDO_Server_CANopen>",
         false, "row 2 of SDO_Write: the Index \"idx\" is not an integer from 0 to 0xFFFF"},
        {"IndexPast16Bits", "",
         "<SDO_Server_CANopen><SDO_Read>" + Sdo_Row("0x12000", "1", "1") +
             "</SDO_Read><SDO_Write/></SDO_Server_CANopen>",
         false, "the Index \"0x12000\""},
        {"SubIndexPast8Bits", "",
         "<SDO_Server_CANopen><SDO_Read>" + Sdo_Row("0x2000", "256", "1") +
             "</SDO_Read><SDO_Write/></SDO_Server_CANopen>",
         false, "the SubIndex \"256\" is not an integer from 0 to 0xFF"},
        {"NByteMissing", "",
         "<SDO_Server_CANopen><SDO_Read><row Index=\"0x2000\" SubIndex=\"1\"/>"
         "</SDO_Read><SDO_Write/></SDO_Server_CANopen>",
         false, "the NByte \"\" is not an integer"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Both inputs are removed first so each case gives only the file it sets; a missing file
        // on its own is no failure, as the missing-files test shows.
        QFile::remove(pdo_path);
        QFile::remove(sdo_path);
        if (!c.pdo.isEmpty())
            Write_File(pdo_path, c.pdo);
        if (!c.sdo.isEmpty())
            Write_File(sdo_path, c.sdo);
        const std::optional<Failure> failure = Build();
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->kind, Failure::Kind::Cannot_Read);
        // The failure names whichever input was refused.
        EXPECT_EQ(failure->path, c.pdo_fails ? pdo_path : sdo_path);
        EXPECT_TRUE(failure->reason.contains(QLatin1String(c.reason)))
            << failure->reason.toStdString();
        EXPECT_FALSE(QFileInfo::exists(eds_path));
    }
}

TEST_F(EDS_File_Test, FailureIsToldInTheUsersLanguage)
{
    Text_Table texts;
    texts.Build_English();
    EXPECT_EQ(EDS_File::Message({Failure::Kind::Section_Twice, {}, "[2000sub1]"}, texts),
              "Error! The EDS file is not written because it would hold this section twice: "
              "[2000sub1]");
    // Read and write failures are built from the table's texts 1106 and 1107, the path with native
    // separators, a newline and the reason.
    EXPECT_EQ(EDS_File::Message({Failure::Kind::Cannot_Read, "/a/b.xml", "why"}, texts),
              texts.Get(1106) + QDir::toNativeSeparators("/a/b.xml") + "\nwhy");
    EXPECT_EQ(EDS_File::Message({Failure::Kind::Cannot_Write, "/a/c.eds", "full"}, texts),
              texts.Get(1107) + QDir::toNativeSeparators("/a/c.eds") + "\nfull");

    // The .eds suffix is added only when the name has no suffix.
    EXPECT_EQ(EDS_File::With_Default_Suffix("/a/plant"), "/a/plant.eds");
    EXPECT_EQ(EDS_File::With_Default_Suffix("/a/plant.txt"), "/a/plant.txt");
}

TEST_F(EDS_File_Test, UnwritablePlaceIsReportedAsSuch)
{
    // A directory that does not exist makes the file impossible to open, and the failure names the
    // path asked for.
    eds_path = dir.filePath("no/such/dir/out.eds");
    const std::optional<Failure> failure = Build();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind, Failure::Kind::Cannot_Write);
    EXPECT_EQ(failure->path, eds_path);
}

} // namespace
