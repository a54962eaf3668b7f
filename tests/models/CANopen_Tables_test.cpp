/*
 * Tests the row checks of the CANopen tables. PDO::Check, SDO_Client::Check and SDO_Server::Check
 * take both tables' rows as lists of texts and return the first failure, or nullopt when every row
 * passes. A failure holds the row number, a text id and, when the message needs one, a number
 * filled into it. Each parameterised suite starts from one valid row, applies a case's column
 * changes through With, and expects exactly that failure. Frame_Check::Message turns a failure
 * into the English error line, and the last test pins each table's attribute order as the files
 * use it.
 */
#include "language/Text_Table.h"
#include "models/CANopen_Tables.h"
#include "models/Frame_Cases.h"

#include <gtest/gtest.h>

namespace {

using namespace CANopen_Tables;
using Frame_Check::Failure;

// COB-ID, Dimension, Add B1 to B8, TimeOut (receive) or Send Time (transmit), then
// On Change and Mnemonic (transmit) or Mnemonic (receive).
QStringList Good_Receive_PDO()
{
    // Dimension 2, so only bytes 1 and 2 are checked; 1499 is the largest position accepted.
    return {"0x181", "2", "0", "1499", "", "", "", "", "", "", "0", "speed"};
}

QStringList Good_Transmit_PDO()
{
    // The COB-ID is decimal, and 100000000 is the largest send time accepted.
    return {"385", "1", "7", "", "", "", "", "", "", "", "100000000", "N", "set"};
}

class PDO_Receive_Check : public ::testing::TestWithParam<Row_Case>
{};

TEST_P(PDO_Receive_Check, FirstFailingCheck)
{
    const Row_Case &c = GetParam();
    // The transmit list is empty, so any failure comes from this receive row.
    EXPECT_EQ(PDO::Check({With(Good_Receive_PDO(), c.changes)}, {}), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Checks, PDO_Receive_Check,
    ::testing::Values(
        Row_Case{"Valid", {}, std::nullopt},
        Row_Case{"CobIDHexadecimal", {{PDO::R_COBID, "0x7FF"}}, std::nullopt},
        Row_Case{"CobIDPast11Bits", {{PDO::R_COBID, "0x800"}}, Failure{1, 2169}},
        Row_Case{"CobIDText", {{PDO::R_COBID, "cob"}}, Failure{1, 2169}},
        Row_Case{"DimensionZero", {{PDO::R_Dimension, "0"}}, Failure{1, 2170}},
        Row_Case{"DimensionNine", {{PDO::R_Dimension, "9"}}, Failure{1, 2170}},
        Row_Case{"BytesPastTheDimensionNotChecked", {{PDO::R_Address_B1 + 2, "x"}}, std::nullopt},
        Row_Case{"ThirdByteOfThreeEmpty", {{PDO::R_Dimension, "3"}}, Failure{1, 2173, 1499}},
        Row_Case{"PositionPastTheArray", {{PDO::R_Address_B1 + 1, "1500"}}, Failure{1, 2172, 1499}},
        Row_Case{"EighthByte",
                 {{PDO::R_Dimension, "8"},
                  {PDO::R_Address_B1 + 2, "2"},
                  {PDO::R_Address_B1 + 3, "3"},
                  {PDO::R_Address_B1 + 4, "4"},
                  {PDO::R_Address_B1 + 5, "5"},
                  {PDO::R_Address_B1 + 6, "6"},
                  {PDO::R_Address_B1 + 7, "-1"}},
                 Failure{1, 2178, 1499}},
        Row_Case{"LargestTimeOut", {{PDO::R_TimeOut, "65535"}}, std::nullopt},
        Row_Case{"TimeOutPast16Bits", {{PDO::R_TimeOut, "65536"}}, Failure{1, 2179}},
        Row_Case{"TimeOutEmpty", {{PDO::R_TimeOut, ""}}, Failure{1, 2179}},
        Row_Case{"MnemonicNotChecked", {{PDO::R_Mnemonic, ""}}, std::nullopt},
        Row_Case{"AddressesBeforeTimeOut",
                 {{PDO::R_Address_B1, ""}, {PDO::R_TimeOut, ""}},
                 Failure{1, 2171, 1499}}),
    Case_Name);

class PDO_Transmit_Check : public ::testing::TestWithParam<Row_Case>
{};

TEST_P(PDO_Transmit_Check, FirstFailingCheck)
{
    const Row_Case &c = GetParam();
    // A valid receive row comes first, so failures come from the transmit row.
    EXPECT_EQ(PDO::Check({Good_Receive_PDO()}, {With(Good_Transmit_PDO(), c.changes)}), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Checks, PDO_Transmit_Check,
    ::testing::Values(
        Row_Case{"Valid", {}, std::nullopt},
        Row_Case{"CobIDPast11Bits", {{PDO::T_COBID, "2048"}}, Failure{1, 2180}},
        Row_Case{"DimensionEmpty", {{PDO::T_Dimension, ""}}, Failure{1, 2181}},
        Row_Case{"SecondByteOfTwo", {{PDO::T_Dimension, "2"}}, Failure{1, 2183, 1499}},
        Row_Case{"SendTimeZero", {{PDO::T_Send_Time, "0"}}, std::nullopt},
        Row_Case{"SendTimeTooLong", {{PDO::T_Send_Time, "100000001"}}, Failure{1, 2190}},
        Row_Case{"OnChangeNotChecked", {{PDO::T_On_Change, "maybe"}}, std::nullopt}),
    Case_Name);

TEST(PDO_Check, ReceiveListFirstAndRowsNumberedInTheirTable)
{
    const QStringList bad_receive = With(Good_Receive_PDO(), {{PDO::R_Dimension, "0"}});
    const QStringList bad_transmit = With(Good_Transmit_PDO(), {{PDO::T_COBID, "-1"}});
    // The receive list is checked first, and each row is numbered within its own table.
    EXPECT_EQ(PDO::Check({Good_Receive_PDO(), bad_receive}, {bad_transmit}), (Failure{2, 2170}));
    EXPECT_EQ(PDO::Check({Good_Receive_PDO()}, {Good_Transmit_PDO(), bad_transmit}),
              (Failure{2, 2180}));

    Text_Table texts;
    texts.Build_English();
    // The message joins the row, the bracketed page name and the text, with the bound filled in.
    EXPECT_EQ(Frame_Check::Message(Failure{3, 2173, 1499}, PDO::Row_Text, texts),
              "Error row 3!! [Receive PDO] Address Byte3 must be between 0 and 1499");
}

// ID Device, Index, SubIndex, N Byte, Poll Time, Add Byte1 to 4, Mnemonic.
QStringList Good_SDO_Read()
{
    // Index 0x1000 is the lowest index accepted, and 0xFF the highest SubIndex.
    return {"1", "0x1000", "0xFF", "2", "1", "0", "1499", "", "", "level"};
}

// ID Device, Index, SubIndex, N Byte, Poll Time, On Change, Add Byte1 to 4, Mnemonic.
QStringList Good_SDO_Write()
{
    // Device 127 and Index 0xFFFF are the highest values accepted; N Byte 4 checks all four
    // address bytes.
    return {"127", "0xFFFF", "0", "4", "0", "Y", "0", "1", "2", "3", "set"};
}

class SDO_Client_Read_Check : public ::testing::TestWithParam<Row_Case>
{};

TEST_P(SDO_Client_Read_Check, FirstFailingCheck)
{
    const Row_Case &c = GetParam();
    EXPECT_EQ(SDO_Client::Check({With(Good_SDO_Read(), c.changes)}, {}), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Checks, SDO_Client_Read_Check,
    ::testing::Values(
        Row_Case{"Valid", {}, std::nullopt},
        Row_Case{"DeviceZero", {{SDO_Client::R_Device_ID, "0"}}, Failure{1, 2261}},
        Row_Case{"Device128", {{SDO_Client::R_Device_ID, "128"}}, Failure{1, 2261}},
        Row_Case{"IndexBelowRange", {{SDO_Client::R_Index, "0xFFF"}}, Failure{1, 2262}},
        Row_Case{"IndexPast16Bits", {{SDO_Client::R_Index, "65536"}}, Failure{1, 2262}},
        Row_Case{"SubIndexPast8Bits", {{SDO_Client::R_SubIndex, "0x100"}}, Failure{1, 2263}},
        Row_Case{"NByteThree", {{SDO_Client::R_NByte, "3"}}, Failure{1, 2264}},
        Row_Case{"NByteOneLeavesByteTwo",
                 {{SDO_Client::R_NByte, "1"}, {SDO_Client::R_Address_B1 + 1, "x"}},
                 std::nullopt},
        Row_Case{"NByteTwoChecksByteTwo",
                 {{SDO_Client::R_Address_B1 + 1, "1500"}},
                 Failure{1, 2267, 1499}},
        Row_Case{"NByteFourChecksByteFour",
                 {{SDO_Client::R_NByte, "4"},
                  {SDO_Client::R_Address_B1 + 2, "5"},
                  {SDO_Client::R_Address_B1 + 3, ""}},
                 Failure{1, 2269, 1499}},
        Row_Case{"PollTimeZero", {{SDO_Client::R_Poll_Time, "0"}}, Failure{1, 2265}},
        Row_Case{"PollTimeLongest", {{SDO_Client::R_Poll_Time, "100000000"}}, std::nullopt}),
    Case_Name);

class SDO_Client_Write_Check : public ::testing::TestWithParam<Row_Case>
{};

TEST_P(SDO_Client_Write_Check, FirstFailingCheck)
{
    const Row_Case &c = GetParam();
    // A valid read row keeps failures on the write row.
    EXPECT_EQ(SDO_Client::Check({Good_SDO_Read()}, {With(Good_SDO_Write(), c.changes)}),
              c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Checks, SDO_Client_Write_Check,
    ::testing::Values(
        Row_Case{"Valid", {}, std::nullopt},
        Row_Case{"DeviceZero", {{SDO_Client::W_Device_ID, "0"}}, Failure{1, 2270}},
        Row_Case{"IndexText", {{SDO_Client::W_Index, "idx"}}, Failure{1, 2271}},
        Row_Case{"SubIndexNegative", {{SDO_Client::W_SubIndex, "-1"}}, Failure{1, 2272}},
        Row_Case{"NByteEmpty", {{SDO_Client::W_NByte, ""}}, Failure{1, 2273}},
        Row_Case{"PollTimeTooLong", {{SDO_Client::W_Poll_Time, "100000001"}}, Failure{1, 2274}},
        Row_Case{"OnChangeNotChecked", {{SDO_Client::W_On_Change, ""}}, std::nullopt},
        Row_Case{"ByteThree", {{SDO_Client::W_Address_B1 + 2, "1500"}}, Failure{1, 2277, 1499}}),
    Case_Name);

// Index, SubIndex, N Byte, Add Byte1 to 4, Mnemonic.
QStringList Server_Row(const QString &index, const QString &sub)
{
    // N Byte 1 with address byte 1 set, so the row passes as built.
    return {index, sub, "1", "10", "", "", "", "x"};
}

class SDO_Server_Check : public ::testing::TestWithParam<Row_Case>
{};

TEST_P(SDO_Server_Check, FirstFailingCheckOfEachTable)
{
    const Row_Case &c = GetParam();
    const QStringList row = With(Server_Row("0x2000", "1"), c.changes);
    EXPECT_EQ(SDO_Server::Check({row}, {}), c.expected);
    // Text ids of the write table are the read table's plus 7: e.g. 2351 becomes 2358.
    std::optional<Failure> in_write = c.expected;
    if (in_write) // the write table's texts come 7 after the read table's
        in_write->text += 7;
    EXPECT_EQ(SDO_Server::Check({}, {row}), in_write);
}

INSTANTIATE_TEST_SUITE_P(
    Checks, SDO_Server_Check,
    ::testing::Values(
        Row_Case{"Valid", {}, std::nullopt},
        Row_Case{"LowestIndex", {{SDO_Server::Index, "8192"}}, std::nullopt},
        Row_Case{"HighestIndex", {{SDO_Server::Index, "0x5FFF"}}, std::nullopt},
        Row_Case{"IndexOfTheCommunicationArea", {{SDO_Server::Index, "0x1000"}}, Failure{1, 2351}},
        Row_Case{"IndexPastTheRange", {{SDO_Server::Index, "24576"}}, Failure{1, 2351}},
        Row_Case{"SubIndexEmpty", {{SDO_Server::SubIndex, " "}}, Failure{1, 2352}},
        Row_Case{"NByteZero", {{SDO_Server::NByte, "0"}}, Failure{1, 2353}},
        Row_Case{"ByteOne", {{SDO_Server::Address_B1, "1500"}}, Failure{1, 2354, 1499}},
        Row_Case{"ByteTwoOfTwo", {{SDO_Server::NByte, "2"}}, Failure{1, 2355, 1499}}),
    Case_Name);

// The same Index and SubIndex twice would be one entry of the object dictionary twice:
// the later row is refused, naming the earlier one.
TEST(SDO_Server_Check, SameEntryTwiceNamesBothRows)
{
    const QStringList a = Server_Row("0x2000", "1");
    const QStringList b = Server_Row("0x2000", "2");
    const QStringList c = Server_Row("0x2001", "1");
    // The same entry as a, written in other notations: keys compare as numbers.
    const QStringList a_again = Server_Row("8192", "0x01");
    EXPECT_EQ(SDO_Server::Check({a, b}, {c}), std::nullopt);
    // Within the read table, row 3 repeats row 2: text 2366, with the earlier row as the number.
    EXPECT_EQ(SDO_Server::Check({b, a, a_again}, {}), (Failure{3, 2366, 2}));
    // A write row that repeats a read row gets text 2367 and names the read row.
    EXPECT_EQ(SDO_Server::Check({b, a}, {c, a_again}), (Failure{2, 2367, 2}));
    // A repeat within the write table gets text 2368.
    EXPECT_EQ(SDO_Server::Check({}, {c, a, a_again}), (Failure{3, 2368, 2}));
    // A row's own fields come first.
    EXPECT_EQ(SDO_Server::Check({a}, {With(a, {{SDO_Server::NByte, "3"}})}), (Failure{1, 2360}));

    Text_Table texts;
    texts.Build_English();
    EXPECT_EQ(Frame_Check::Message(Failure{2, 2367, 5}, SDO_Server::Row_Text, texts),
              "Error row 2!! [SDO in Write] Index and SubIndex are already used in the SDO in "
              "Read row 5");
}

TEST(CANopen_Tables, FilesKeepTheColumnsInTheirAttributeOrder)
{
    // Joins a table's attribute names in column order, separated by spaces.
    auto attributes = [](const Grid_Declaration &table) {
        QStringList names;
        for (const Grid_Column &column : table.columns)
            names.append(column.attribute);
        return names.join(' ');
    };
    EXPECT_EQ(attributes(PDO::Receive_Table()),
              "COB-ID Dimension Address_B1 Address_B2 Address_B3 Address_B4 Address_B5 "
              "Address_B6 Address_B7 Address_B8 TimeOut Mnemonic");
    EXPECT_EQ(attributes(PDO::Transmit_Table()),
              "COB-ID Dimension Address_B1 Address_B2 Address_B3 Address_B4 Address_B5 "
              "Address_B6 Address_B7 Address_B8 Send_Time On_Change Mnemonic");
    EXPECT_EQ(attributes(SDO_Client::Read_Table()),
              "Device_ID Index SubIndex NByte Poll_Time Address_B1 Address_B2 Address_B3 "
              "Address_B4 Mnemonic");
    EXPECT_EQ(attributes(SDO_Client::Write_Table()),
              "Device_ID Index SubIndex NByte Poll_Time On_Change Address_B1 Address_B2 "
              "Address_B3 Address_B4 Mnemonic");
    // Both SDO server tables share one attribute order.
    for (const Grid_Declaration *table : {&SDO_Server::Read_Table(), &SDO_Server::Write_Table()}) {
        EXPECT_EQ(attributes(*table),
                  "Index SubIndex NByte Address_B1 Address_B2 Address_B3 Address_B4 Mnemonic");
    }
}

} // namespace
