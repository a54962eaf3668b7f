/*
 * Tests the CAN_Frames row checks, the settings that change the transmit checks, the rule for
 * which rows are in use, and the defaults for attributes that a frames file leaves out. Each
 * parameterised case starts from a valid row, applies its changes with With, and expects the first
 * Failure returned by Check_Receive or Check_Transmit. Column constants count from 1, as With
 * does, so a list index is the constant minus one. The CAN_File fixture writes XML to a temporary
 * file and reads it back through Row_File.
 */
#include "common/Grid_Model.h"
#include "common/Row_File.h"
#include "common/Xml_Element.h"
#include "language/Text_Table.h"
#include "models/CAN_Frames.h"
#include "models/Frame_Cases.h"
#include "support/Files.h"

#include <QTemporaryDir>

namespace {

using namespace CAN_Frames;
using Frame_Check::Failure;

// Enable, CobID, Type, Dimension, TimeOut, Byte1 to Byte8, Mnemonic.
QStringList Good_Receive()
{
    // Dimension 2 maps only Byte1 and Byte2, so the later bytes are left blank and unchecked.
    return {"Y", "0x7FF", Type_11_Bits, "2", "0", "10", "11", "", "", "", "", "", "", "speed"};
}

// Enable, CobID, Type, Dimension, OnChange, OnCMD, OnTimer, Time, Byte1 to Byte8, Mnemonic.
QStringList Good_Transmit()
{
    // Dimension 1 with Byte1 at 20, sent on change only, so Time stays blank.
    return {"Y", "0x100", Type_11_Bits, "1", "Y", "N", "N", "",      "20",
            "",  "",      "",           "",  "",  "",  "",  "torque"};
}

class CAN_Receive_Check : public ::testing::TestWithParam<Row_Case>
{};

TEST_P(CAN_Receive_Check, FirstFailingCheck)
{
    const Row_Case &c = GetParam();
    // The changed row is the whole table, so any failure is on row 1.
    EXPECT_EQ(Check_Receive({With(Good_Receive(), c.changes)}), c.expected);
}

// Bounds traced from the cases: 0x7FF is 2047, the largest 11-bit CobID, and 2048 fails;
// 0x1FFFFFFF is 536870911, and one more fails. The type is trimmed and must match the 11-bit text
// in case too, and any other text allows 29 bits. Dimension runs 1 to 8, and TimeOut runs 0 to
// 100000000 and may not be empty. A byte is 0 to 1499, trimmed "None" in exact case, or blank.
// Rows whose trimmed Enable is not Y in either case are skipped, and CobID is checked before
// Dimension.
INSTANTIATE_TEST_SUITE_P(
    Checks, CAN_Receive_Check,
    ::testing::Values(
        Row_Case{"Valid", {}, std::nullopt},
        Row_Case{"Largest11BitCobID", {{R_COBID, "2047"}}, std::nullopt},
        Row_Case{"CobIDPast11Bits", {{R_COBID, "2048"}}, Failure{1, 1945}},
        Row_Case{"NegativeCobID", {{R_COBID, "-1"}}, Failure{1, 1945}},
        Row_Case{"CobIDNoNumber", {{R_COBID, "0x7FG"}}, Failure{1, 1945}},
        Row_Case{
            "Largest29BitCobID", {{R_Type, Type_29_Bits}, {R_COBID, "0x1FFFFFFF"}}, std::nullopt},
        Row_Case{
            "CobIDPast29Bits", {{R_Type, Type_29_Bits}, {R_COBID, "536870912"}}, Failure{1, 1946}},
        Row_Case{
            "AnyOtherTypeIs29Bits", {{R_Type, "2.0a (11 bits)"}, {R_COBID, "4096"}}, std::nullopt},
        Row_Case{
            "TypeIsTrimmed", {{R_Type, " 2.0A (11 bits) "}, {R_COBID, "4096"}}, Failure{1, 1945}},
        Row_Case{"DimensionZero", {{R_Dim, "0"}}, Failure{1, 1947}},
        Row_Case{"DimensionNine", {{R_Dim, "9"}}, Failure{1, 1947}},
        Row_Case{"LargestTimeOut", {{R_TimeOut, "100000000"}}, std::nullopt},
        Row_Case{"TimeOutTooLarge", {{R_TimeOut, "100000001"}}, Failure{1, 1948}},
        Row_Case{"TimeOutEmpty", {{R_TimeOut, ""}}, Failure{1, 1948}},
        Row_Case{"ByteBeyondDimensionNotChecked", {{R_Byte1 + 2, "1600"}}, std::nullopt},
        Row_Case{"LastPosition", {{R_Byte1 + 1, "1499"}}, std::nullopt},
        Row_Case{"PositionPastTheArray", {{R_Byte1 + 1, "1500"}}, Failure{1, 1951, 1499, 1950}},
        Row_Case{"ByteOneText", {{R_Byte1, "x"}}, Failure{1, 1949, 1499, 1950}},
        Row_Case{
            "ByteEightOfEight", {{R_Dim, "8"}, {R_Byte1 + 7, "-1"}}, Failure{1, 1957, 1499, 1950}},
        Row_Case{
            "NoneAndBlankAreUnmapped", {{R_Byte1, " None "}, {R_Byte1 + 1, "  "}}, std::nullopt},
        Row_Case{"NoneIsCaseSensitive", {{R_Byte1, "none"}}, Failure{1, 1949, 1499, 1950}},
        Row_Case{"DisabledRowNotChecked", {{R_Enable, "N"}, {R_COBID, "junk"}}, std::nullopt},
        Row_Case{"EnableTrimmedAnyCase", {{R_Enable, " y "}, {R_COBID, "junk"}}, Failure{1, 1945}},
        Row_Case{"CobIDBeforeDimension", {{R_COBID, "9999"}, {R_Dim, "0"}}, Failure{1, 1945}}),
    Case_Name);

class CAN_Transmit_Check : public ::testing::TestWithParam<Row_Case>
{};

TEST_P(CAN_Transmit_Check, FirstFailingCheck)
{
    const Row_Case &c = GetParam();
    // With This_Configuration, each row's own Type and OnTimer decide the checks in these cases.
    EXPECT_EQ(Check_Transmit({With(Good_Transmit(), c.changes)}, This_Configuration), c.expected);
}

// Time is checked only when OnTimer is Y in either case, and then 0 up to 100000000 passes.
// Dimension may not be empty. Bytes past the Dimension are skipped, so Byte2 at 1500 fails only
// once Dimension is 2.
INSTANTIATE_TEST_SUITE_P(
    Checks, CAN_Transmit_Check,
    ::testing::Values(
        Row_Case{"Valid", {}, std::nullopt},
        Row_Case{"CobIDPast11Bits", {{T_COBID, "0x800"}}, Failure{1, 2048}},
        Row_Case{
            "CobIDPast29Bits", {{T_Type, Type_29_Bits}, {T_COBID, "0x20000000"}}, Failure{1, 2049}},
        Row_Case{"DimensionEmpty", {{T_Dim, ""}}, Failure{1, 2050}},
        Row_Case{"TimeNotNumberWithoutTimer", {{T_OnTimer, "N"}, {T_Time, "soon"}}, std::nullopt},
        Row_Case{"TimeNotNumberOnTimer", {{T_OnTimer, "Y"}, {T_Time, "soon"}}, Failure{1, 2051}},
        Row_Case{"TimeZeroOnTimer", {{T_OnTimer, "Y"}, {T_Time, "0"}}, std::nullopt},
        Row_Case{
            "TimeTooLargeOnTimer", {{T_OnTimer, "y"}, {T_Time, "100000001"}}, Failure{1, 2051}},
        Row_Case{"PositionPastTheArray",
                 {{T_Dim, "2"}, {T_Byte1 + 1, "1500"}},
                 Failure{1, 2054, 1499, 2053}},
        Row_Case{"ByteBeyondDimensionNotChecked", {{T_Byte1 + 1, "1500"}}, std::nullopt},
        Row_Case{"DisabledRowNotChecked", {{T_Enable, ""}, {T_Dim, "0"}}, std::nullopt}),
    Case_Name);

TEST(CAN_Frames, TransmitTypeAndTimeFollowTheEditorsFields)
{
    // CobID 4096 fits only in 29 bits, and OnTimer is on, so Time would be checked.
    const QStringList row = With(Good_Transmit(), {{T_COBID, "4096"}, {T_OnTimer, "Y"}});
    Transmit_Settings settings;
    settings.Hard_Type = 0; // every frame's length from CAN_Type, and no check of Time
    settings.CAN_Type = 1;
    // CAN_Type 1 allows 29 bits even though the row says 11, and Time "x" passes.
    EXPECT_EQ(Check_Transmit({With(row, {{T_Time, "x"}})}, settings), std::nullopt);
    settings.CAN_Type = 0;
    // CAN_Type 0 holds even a 29-bit row to 11 bits, so 4096 gives the same failure as
    // CobIDPast11Bits.
    EXPECT_EQ(Check_Transmit({With(row, {{T_Type, Type_29_Bits}})}, settings), (Failure{1, 2048}));
}

TEST(CAN_Frames, FailureNamesTheRowOfTheTable)
{
    QStringList bad = With(Good_Receive(), {{R_Dim, "12"}});
    QStringList disabled = With(Good_Receive(), {{R_Enable, "N"}, {R_COBID, ""}});
    // The disabled row 2 is skipped but still counted, so the failing row is reported as row 3.
    EXPECT_EQ(Check_Receive({Good_Receive(), disabled, bad}), (Failure{3, 1947}));

    Text_Table texts;
    texts.Build_English();
    EXPECT_EQ(Frame_Check::Message({3, 1947}, Receive_Row_Text, texts),
              "Error row 3!! Dimension must be between 1 and 8");
    // The arguments after the text number fill the message; here 1499 becomes the upper bound.
    EXPECT_EQ(Frame_Check::Message({2, 1951, 1499, 1950}, Receive_Row_Text, texts),
              "Error row 2!! Byte2 must be between 0 and 1499 or None");
    EXPECT_EQ(Frame_Check::Message({1, 2060, 1499, 2053}, Transmit_Row_Text, texts),
              "Error row 1!! Byte8 must be between 0 and 1499 or None");
}

// Rows after the first blank CobID are no part of the table: not checked, not saved.
TEST(CAN_Frames, RowsInUseEndAtTheFirstBlankCobID)
{
    Grid_Model table(Receive_Table());
    table.Reset_Rows({"Y"});
    table.Set_Row_Texts(1, Good_Receive());
    // A CobID that is blank after trimming ends the rows in use, so row 2's bad Dimension and row
    // 3's bad CobID are neither returned nor checked.
    table.Set_Row_Texts(2, With(Good_Receive(), {{R_COBID, "  "}, {R_Dim, "0"}}));
    table.Set_Row_Texts(3, With(Good_Receive(), {{R_COBID, "99999"}}));
    EXPECT_EQ(table.Rows_In_Use(), Row_Table{Good_Receive()});
    EXPECT_EQ(Check_Receive(table.Rows_In_Use()), std::nullopt);
    // Row 2 is the blank key with a filled row after it.
    EXPECT_EQ(table.Blank_Key_Row_Before_Filled_Rows(), 2);
}

class CAN_File : public ::testing::Test
{
protected:
    // Writes xml to frames.xml in the fixture's temporary folder and reads it as the single given
    // table; a failed read is reported with its error text.
    Row_Table Read(const Grid_Declaration &table, const QByteArray &xml)
    {
        const QString path = dir.filePath("frames.xml");
        Write_File(path, xml);
        QList<Row_File::Table> tables{{&table, {}}};
        QString error;
        EXPECT_TRUE(Row_File::Read(path, tables, &error)) << error.toStdString();
        return tables.at(0).rows;
    }
    QTemporaryDir dir;
};

TEST_F(CAN_File, MissingAttributesTakeTheirDefaults)
{
    const Row_Table receive = Read(Receive_Table(), "<Receive_Frames><row COBID=\"5\"/>"
                                                    "<row Enable=\"N\" TimeOut=\"\"/>"
                                                    "</Receive_Frames>");
    // An absent Enable reads as "Y" and an absent TimeOut as "0". The TimeOut that is present but
    // empty in row 2 stays empty, and every other cell is blank.
    QStringList first(14);
    first[R_Enable - 1] = "Y";
    first[R_COBID - 1] = "5";
    first[R_TimeOut - 1] = "0";
    QStringList second(14);
    second[R_Enable - 1] = "N";
    EXPECT_EQ(receive, (Row_Table{first, second}));

    const Row_Table transmit =
        Read(Transmit_Table(), "<Transmit_Frames><row COBID=\"1\"/><row OnTimer=\"Y\"/>"
                               "<row OnTimer=\"Y\" Time=\"\" CAN_Type=\"x\" OnChange=\"N\"/>"
                               "</Transmit_Frames>");
    ASSERT_EQ(transmit.size(), 3);
    auto columns = [](const QStringList &row) {
        return QStringList{row[T_Enable - 1], row[T_Type - 1],    row[T_OnChange - 1],
                           row[T_OnCMD - 1],  row[T_OnTimer - 1], row[T_Time - 1]};
    };
    // Without attributes, a transmit row is enabled, 11 bits, and sent on change only, with Time
    // blank.
    EXPECT_EQ(columns(transmit[0]), (QStringList{"Y", Type_11_Bits, "Y", "N", "N", ""}));
    EXPECT_EQ(columns(transmit[1]), (QStringList{"Y", Type_11_Bits, "Y", "N", "Y", "0"}))
        << "a row on timer without a Time gets the editor's Send_Time";
    EXPECT_EQ(columns(transmit[2]), (QStringList{"Y", "x", "N", "N", "Y", ""}))
        << "attributes present stay as they are";
}

TEST_F(CAN_File, TransmitDefaultsFollowTheEditorsFields)
{
    // Only COBID is present, so the other cells come from the settings: CAN_Type 1 picks the
    // 29-bit type, Send_Type 1 turns OnChange off and OnTimer on, and Send_Time fills Time.
    Xml_Element row;
    row.attributes = {{"COBID", "1"}};
    QStringList texts(17);
    Transmit_Settings settings;
    settings.CAN_Type = 1;
    settings.Send_Type = 1;
    settings.Send_Time = 250;
    Complete_Transmit_Row(row, texts, settings);
    EXPECT_EQ(texts[T_Type - 1], Type_29_Bits);
    EXPECT_EQ(texts[T_OnChange - 1], "N");
    EXPECT_EQ(texts[T_OnTimer - 1], "Y");
    EXPECT_EQ(texts[T_Time - 1], "250");
}

} // namespace
