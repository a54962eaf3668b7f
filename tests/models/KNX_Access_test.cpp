/*
 * Tests KNX access telegram rows: the address parser on its own, the row checks case by case, the
 * message built from a failure, and reading and writing the XML file with its defaults. Row checks
 * follow one pattern: a good row is changed by With, and Check returns the first Failure, made of
 * a row, a message number and a limit, or nothing.
 */
#include "common/Row_File.h"
#include "language/Text_Table.h"
#include "models/Frame_Cases.h"
#include "models/KNX_Access.h"
#include "support/Files.h"

#include <QTemporaryDir>

namespace {

using namespace KNX_Access;
using Frame_Check::Failure;

// Enable, Source Add, Dest/Group, APCI, Priority, Format, Extended, ReTest, OnCMD,
// OnChange, OnTimer, Poll Time, Position, Bit Mode, Length, Mnemonic.
QStringList Good_Row()
{
    // Byte mode (Bit_Mode No) with 14 bytes at position 100, not extended and not on a timer, so
    // Poll_Time may stay empty.
    return {"Y", "1.1.10", "1/2/3", "Write", "Low", "None", "N",  "N",
            "N", "Y",      "N",     "",      "100", "No",   "14", "valve"};
}

struct Address_Case
{
    const char *text;
    // True to read the text as a group address with slashes; false for an individual address with
    // dots.
    bool group;
    // Lets an individual address of all zeros pass; a group address of zeros fails either way.
    bool all_zero;
    int expected; // 0 valid, 1 not
};

TEST(KNX_Access, AddressForms)
{
    // Three-part group addresses take a main part up to 31, a middle up to 7 and a sub up to 255;
    // two-part ones take main up to 31 and sub up to 2047; a bare number runs from 1 to 65535.
    // Individual addresses take area and line up to 15 and device up to 255, or two parts of one
    // byte each.
    const QList<Address_Case> cases{
        // Group addresses.
        {"1/2/3", true, true, 0},
        {"31/7/255", true, true, 0},
        {"1/8/3", true, true, 1}, // the middle part of three ends at 7
        {"32/0/1", true, true, 1},
        {"1/2/256", true, true, 1},
        {"0/0/0", true, true, 1},
        {"0/0", true, true, 1},
        {"0/1", true, true, 0},
        {"31/2047", true, true, 0},
        {"1/2048", true, true, 1},
        {" 1 / 2 / 3 ", true, true, 0},
        {"1/2/3/4", true, true, 1},
        {"4096", true, true, 0},
        {"65535", true, true, 0},
        {"65536", true, true, 1},
        {"0", true, true, 1},
        {"1.2", true, true, 1},
        {"a/b", true, true, 1},
        {"", true, true, 1},
        // Individual addresses.
        {"1.1.10", false, false, 0},
        {"15.15.255", false, false, 0},
        {"16.1.1", false, false, 1},
        {"1.16.1", false, false, 1},
        {"1.1.256", false, false, 1},
        {"1.1.1.1", false, false, 1},
        {"0.0.0", false, true, 0},
        {"0.0.0", false, false, 1},
        {"4096", false, false, 0},
        {"0", false, true, 1},
        {"1/2", false, false, 1},
        {"230.240", false, false, 0},
        {"0.255", false, false, 0},
        // Two parts are two bytes of the address.
        {"x.y", false, false, 1},
        {"300.999", false, false, 1},
        {".", false, false, 1},
        {"1.", false, false, 1},
        {"1.256", false, false, 1},
    };
    // Every case is checked even after one fails, and a failure names the text and the kind of
    // address.
    for (const Address_Case &c : cases) {
        EXPECT_EQ(Check_KNX_Address(c.text, c.group, c.all_zero), c.expected)
            << c.text << (c.group ? " group" : " individual");
    }
}

class KNX_Check : public ::testing::TestWithParam<Row_Case>
{};

// Enable must be exactly Y for a row to be checked. The cases also show APCI as Read or Write in
// any case or a number up to 1023, priorities matched case by case, and lengths limited by mode:
// 14 bytes, 255 when extended, 112 bits.
TEST_P(KNX_Check, FirstFailingCheck)
{
    const Row_Case &c = GetParam();
    // The good row is wrapped as a table of one row, so each failure names row 1.
    EXPECT_EQ(Check({With(Good_Row(), c.changes)}), c.expected);
}

// The data ends at 1500 bytes: 14 bytes from position 1486 fit and from 1487 do not. Extended bit
// mode 7 with 2040 bits spans bits 7 to 2046, that is 256 bytes, so it fits from position 1244 but
// not from 1245.
INSTANTIATE_TEST_SUITE_P(
    Checks, KNX_Check,
    ::testing::Values(
        Row_Case{"Valid", {}, std::nullopt},
        Row_Case{"DisabledRowNotChecked", {{Enable, "N"}, {Source_Address, "bad"}}, std::nullopt},
        Row_Case{"EnabledIsExactlyY", {{Enable, "y"}, {Source_Address, "bad"}}, std::nullopt},
        Row_Case{"BadSource", {{Source_Address, "16.1.1"}}, Failure{1, 3049}},
        Row_Case{"SourceAllZero", {{Source_Address, "0.0.0"}}, std::nullopt},
        Row_Case{"BadGroupDestination", {{Destination_Address, "1/8/3"}}, Failure{1, 3051}},
        Row_Case{"BadIndividualDestination", {{Destination_Address, "16.1.1"}}, Failure{1, 3050}},
        Row_Case{"TwoPartDestination", {{Destination_Address, "230.240"}}, std::nullopt},
        Row_Case{
            "TwoPartDestinationPastAByte", {{Destination_Address, "300.999"}}, Failure{1, 3050}},
        Row_Case{"ApciReadAnyCase", {{APCI, "rEaD"}}, std::nullopt},
        Row_Case{"ApciNumber", {{APCI, "1023"}}, std::nullopt},
        Row_Case{"ApciTooLarge", {{APCI, "1024"}}, Failure{1, 3052}},
        // The words of APCI, OnTimer, Bit Mode and Extended count only without blanks.
        Row_Case{"ApciReadWithBlank", {{APCI, " read"}}, Failure{1, 3052}},
        Row_Case{"ApciWriteWithBlank", {{APCI, "Write "}}, Failure{1, 3052}},
        Row_Case{"OnTimerWithBlankIsOff", {{On_Timer, " Y"}, {Poll_Time, "0"}}, std::nullopt},
        Row_Case{"BitModeNoWithBlank", {{Bit_Mode, " no"}}, Failure{1, 3057}},
        Row_Case{
            "ExtendedWithBlankIsNot", {{Extended, "Y "}, {Length, "15"}}, Failure{1, 3058, 14}},
        Row_Case{"PriorityInLowerCase", {{Priority, "normal"}}, Failure{1, 3053}},
        Row_Case{"NoFormat", {{Format, " "}}, Failure{1, 3054}},
        Row_Case{"PollTimeOnTimer", {{On_Timer, "y"}, {Poll_Time, "0"}}, Failure{1, 3055}},
        Row_Case{"PollTimeLargest", {{On_Timer, "Y"}, {Poll_Time, "100000000"}}, std::nullopt},
        Row_Case{"PositionPastTheArray", {{Position, "1500"}}, Failure{1, 3056, 1499}},
        Row_Case{"BitModeEight", {{Bit_Mode, "8"}}, Failure{1, 3057}},
        Row_Case{"ByteModeLength14", {{Length, "14"}}, std::nullopt},
        Row_Case{"ByteModeLength15", {{Length, "15"}}, Failure{1, 3058, 14}},
        Row_Case{"ExtendedByteModeLength255",
                 {{Extended, "Y"}, {Length, "255"}, {Position, "1245"}},
                 std::nullopt},
        Row_Case{
            "ExtendedByteModeLength256", {{Extended, "Y"}, {Length, "256"}}, Failure{1, 3058, 255}},
        Row_Case{"BitModeLength112", {{Bit_Mode, "0"}, {Length, "112"}}, std::nullopt},
        Row_Case{"BitModeLength113", {{Bit_Mode, "0"}, {Length, "113"}}, Failure{1, 3058, 112}},
        Row_Case{"LengthZero", {{Length, "0"}}, Failure{1, 3058, 14}},
        Row_Case{"ExtendedBitsUpToTheEnd",
                 {{Extended, "Y"}, {Bit_Mode, "7"}, {Length, "2040"}, {Position, "1244"}},
                 std::nullopt},
        Row_Case{"ExtendedBitsPastTheEnd",
                 {{Extended, "Y"}, {Bit_Mode, "7"}, {Length, "2040"}, {Position, "1245"}},
                 Failure{1, 3059, 1500}},
        Row_Case{"BytesPastTheEnd", {{Position, "1487"}}, Failure{1, 3059, 1500}},
        Row_Case{"BytesUpToTheEnd", {{Position, "1486"}}, std::nullopt}),
    Case_Name);

TEST(KNX_Access, MessagesNameTheRowAndTheLimit)
{
    Text_Table texts;
    texts.Build_English();
    // Row 2 is disabled, so its bad Length is skipped and the first failure is in row 3.
    const QStringList disabled = With(Good_Row(), {{Enable, "N"}, {Length, "x"}});
    const std::optional<Failure> failure =
        Check({Good_Row(), disabled, With(Good_Row(), {{Length, "15"}})});
    ASSERT_EQ(failure, (Failure{3, 3058, 14}));
    EXPECT_EQ(Frame_Check::Message(*failure, Row_Text, texts),
              "Error row 3!! Length must be between 1 and 14");
}

TEST(KNX_Access, FileDefaultsAndPriorities)
{
    const QTemporaryDir dir;
    const QString path = dir.filePath("KNX_SetAccess.xml");
    // Attributes given on every row; Enable, Format, On_Command and On_Timer are left out of the
    // first row so that their defaults show.
    const QByteArray required = "Source_Address=\"1.1.1\" Destination_Address=\"1/1/1\" "
                                "APCI=\"Write\" Extended=\"N\" ReTest=\"N\" On_Change=\"Y\" "
                                "Poll_Time=\"\" Position=\"0\" Bit_Mode=\"No\" Length=\"1\" "
                                "Mnemonic=\"m\"";
    Write_File(path, "<BACnet_to_KNX><KNX_in_Write><row " + required +
                         " Priority=\"normal\"/>"
                         "<row " +
                         required +
                         " Enable=\"N\" Priority=\"System\" Format=\"Swap16\" "
                         "On_Command=\"Y\" On_Timer=\"Y\"/></KNX_in_Write></BACnet_to_KNX>");
    QList<Row_File::Table> read{{&Write_Table(), {}}};
    QString error;
    ASSERT_TRUE(Row_File::Read(path, read, &error)) << error.toStdString();
    ASSERT_EQ(read.at(0).rows.size(), 2);
    const QStringList &first = read.at(0).rows.at(0);
    const QStringList &second = read.at(0).rows.at(1);
    // A missing Enable reads as Y.
    EXPECT_EQ(first.at(Enable - 1), "Y");
    EXPECT_EQ(first.at(Priority - 1), "Normal") << "a priority off the list opens as Normal";
    EXPECT_EQ(first.at(Format - 1), "None");
    EXPECT_EQ(first.at(On_Command - 1), "N");
    EXPECT_EQ(first.at(On_Timer - 1), "N");
    // The rows read back pass the checks.
    EXPECT_EQ(Check(read.at(0).rows), std::nullopt);
    EXPECT_EQ(second.mid(Enable - 1, 1), QStringList{"N"});
    EXPECT_EQ(second.at(Priority - 1), "System");
    EXPECT_EQ(second.at(Format - 1), "Swap16");

    Write_File(path, "<BACnet_to_KNX><KNX_in_Write><row Source_Address=\"1.1.1\"/>"
                     "</KNX_in_Write></BACnet_to_KNX>");
    // The same list of tables is read again; a row without Destination_Address makes the whole
    // read fail with an error naming that attribute.
    EXPECT_FALSE(Row_File::Read(path, read, &error));
    EXPECT_TRUE(error.endsWith("lacks the attribute Destination_Address")) << error.toStdString();

    // Writing nests the table element inside the root with four-space indents and ends with the
    // version comment.
    ASSERT_TRUE(Row_File::Write(path, Root, Version, {{&Write_Table(), {Good_Row()}}}, &error));
    EXPECT_EQ(Read_File(path),
              "<BACnet_to_KNX>\n    <KNX_in_Write>\n        <row Enable=\"Y\" "
              "Source_Address=\"1.1.10\" Destination_Address=\"1/2/3\" APCI=\"Write\" "
              "Priority=\"Low\" Format=\"None\" Extended=\"N\" ReTest=\"N\" On_Command=\"N\" "
              "On_Change=\"Y\" On_Timer=\"N\" Poll_Time=\"\" Position=\"100\" Bit_Mode=\"No\" "
              "Length=\"14\" Mnemonic=\"valve\"/>\n    </KNX_in_Write>\n</BACnet_to_KNX>\n"
              "<!--SW_VERSION = 1.000-->\n");
}

} // namespace
