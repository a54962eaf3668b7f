/*
 * Tests the MQTT Publish and Subscribe row rules and the XML file that stores both tables.
 * Check_Publish and Check_Subscribe take all rows, the column declarations and the byte count.
 * They return the first Failure, holding a row, a text number and sometimes a limit, or nullopt
 * when every row passes. The parameterized suites change a few cells of one good row with With.
 * Only columns the declarations show are checked, so one test unhides every column.
 * Row_File::Write and Read carry the rows to disk and back, losing the columns the file does not
 * store.
 */
#include "common/Row_File.h"
#include "language/Text_Table.h"
#include "models/Frame_Cases.h"
#include "models/MQTT_Topics.h"
#include "support/Files.h"

#include <QTemporaryDir>

namespace {

using namespace MQTT_Topics;
using Frame_Check::Failure;

// Topic, Retained, QoS, Data Type, Dimension, Position, IP Address, Input Template,
// Template, OnChange, OnCMD, OnTimer, Time, Channel, Swap, Swap Word, Mnemonic.
QStringList Good_Publish()
{
    // A Float of 4 bytes at position 10 with an even-dollar template and OnTimer "N", so Time is
    // not checked; every Publish case starts from this row.
    return {"plant/boiler/temp",
            "N",
            "1",
            "Float",
            "4",
            "10",
            "",
            "",
            "$VALUE$",
            "Y",
            "",
            "N",
            "",
            "",
            "N",
            "N",
            "boiler"};
}

// Topic, Retained, QoS, Data Type, Dimension, Position, IP Address, Port, Type,
// Input Template, Template, Swap, Swap Word, Mnemonic.
QStringList Good_Subscribe()
{
    // An Int of 2 bytes at 1498, which ends exactly at the 1500-byte limit, so one byte later
    // fails.
    return {"plant/+/set", "N", "0", "Int", "2", "1498", "", "", "", "", "", "N", "N", "setpoint"};
}

class MQTT_Publish_Check : public ::testing::TestWithParam<Row_Case>
{};

TEST_P(MQTT_Publish_Check, FirstFailingCheck)
{
    const Row_Case &c = GetParam();
    // A one-row table, so any failure names row 1.
    EXPECT_EQ(Check_Publish({With(Good_Publish(), c.changes)}, Publish_Table(), Data_Bytes),
              c.expected);
}

// Against the good row, Position 1496 ends at 1500 and passes, while 1497 ends at 1501 and fails
// with limit 1500. A String of 1501 fails on its length before its position "x" is read. Type and
// OnTimer are trimmed and matched without case, and "0x8" is read as hex 8. An unknown type is
// accepted with any dimension that fits. Topics may not hold + or #. Time must be 1 to 999999999
// only when OnTimer is on.
INSTANTIATE_TEST_SUITE_P(
    Checks, MQTT_Publish_Check,
    ::testing::Values(
        Row_Case{"Valid", {}, std::nullopt},
        Row_Case{"PlusInTopic", {{P_Topic, "plant/+/temp"}}, Failure{1, 3275}},
        Row_Case{"HashInTopic", {{P_Topic, "plant/#"}}, Failure{1, 3275}},
        Row_Case{"NoDataType", {{P_Data_Type, "  "}}, Failure{1, 3152}},
        Row_Case{"IntDimensions", {{P_Data_Type, " int "}, {P_Dimension, "8"}}, std::nullopt},
        Row_Case{"IntDimensionThree", {{P_Data_Type, "Int"}, {P_Dimension, "3"}}, Failure{1, 3153}},
        Row_Case{"FloatDimensionTwo", {{P_Dimension, "2"}}, Failure{1, 3154}},
        Row_Case{"FloatDimensionEight", {{P_Dimension, "0x8"}}, std::nullopt},
        Row_Case{
            "StringDimensionZero", {{P_Data_Type, "String"}, {P_Dimension, "0"}}, Failure{1, 3155}},
        Row_Case{"Base64DimensionNotANumber",
                 {{P_Data_Type, "Base64"}, {P_Dimension, "ten"}},
                 Failure{1, 3155}},
        Row_Case{"AnyOtherTypeIsText",
                 {{P_Data_Type, "Blob"}, {P_Dimension, "1500"}, {P_Position, "0"}},
                 std::nullopt},
        Row_Case{"StringLongerThanTheArray",
                 {{P_Data_Type, "String"}, {P_Dimension, "1501"}, {P_Position, "x"}},
                 Failure{1, 3277, 1500}},
        Row_Case{"LastPosition", {{P_Position, "1496"}}, std::nullopt},
        Row_Case{"LastByte",
                 {{P_Data_Type, "Int"}, {P_Dimension, "1"}, {P_Position, "1499"}},
                 std::nullopt},
        Row_Case{"PositionPastTheArray", {{P_Position, "1500"}}, Failure{1, 3156, 1499}},
        Row_Case{"NegativePosition", {{P_Position, "-1"}}, Failure{1, 3156, 1499}},
        Row_Case{"FloatRunsPastTheArray", {{P_Position, "1497"}}, Failure{1, 3277, 1500}},
        Row_Case{"StringRunsPastTheArray",
                 {{P_Data_Type, "String"}, {P_Dimension, "20"}, {P_Position, "1481"}},
                 Failure{1, 3277, 1500}},
        Row_Case{"OneDollar", {{P_Template, "$VALUE"}}, Failure{1, 3178}},
        Row_Case{"NoDollar", {{P_Template, "value"}}, std::nullopt},
        Row_Case{"HiddenColumnsNotChecked",
                 {{P_IP_Address, "999.1.1.1"}, {P_Input_Template, "$"}},
                 std::nullopt},
        Row_Case{"TimeZeroOnTimer", {{P_OnTimer, " y "}, {P_Time, "0"}}, Failure{1, 3189}},
        Row_Case{
            "TimeTooLargeOnTimer", {{P_OnTimer, "Y"}, {P_Time, "1000000000"}}, Failure{1, 3189}},
        Row_Case{"LargestTimeOnTimer", {{P_OnTimer, "Y"}, {P_Time, "999999999"}}, std::nullopt},
        Row_Case{"TimeNotCheckedOffTimer", {{P_Time, "0"}}, std::nullopt}),
    Case_Name);

class MQTT_Subscribe_Check : public ::testing::TestWithParam<Row_Case>
{};

TEST_P(MQTT_Subscribe_Check, FirstFailingCheck)
{
    const Row_Case &c = GetParam();
    EXPECT_EQ(Check_Subscribe({With(Good_Subscribe(), c.changes)}, Subscribe_Table(), Data_Bytes),
              c.expected);
}

// '#' passes only as the whole last level, as in "#" or "plant/#", and only once. "FLOAT" is
// matched without case, so the good row's dimension 2 then fails. An Int dimension of 0 and a
// String without one are refused. Position 1499 plus the Int's 2 bytes ends at 1501, past 1500,
// and a Base64 of 2000 fails the same way. The hidden Port is not range checked.
INSTANTIATE_TEST_SUITE_P(
    Checks, MQTT_Subscribe_Check,
    ::testing::Values(
        Row_Case{"Valid", {}, std::nullopt},
        Row_Case{"MultiLevelWildcardLast", {{S_Topic, "plant/#"}}, std::nullopt},
        Row_Case{"MultiLevelWildcardAlone", {{S_Topic, "#"}}, std::nullopt},
        Row_Case{"MultiLevelWildcardInside", {{S_Topic, "plant/#/temp"}}, Failure{1, 3276}},
        Row_Case{"MultiLevelWildcardInLevel", {{S_Topic, "plant#"}}, Failure{1, 3276}},
        Row_Case{"TwoMultiLevelWildcards", {{S_Topic, "#/#"}}, Failure{1, 3276}},
        Row_Case{"NoDataType", {{S_Data_Type, ""}}, Failure{1, 3157}},
        Row_Case{"IntDimensionZero", {{S_Dimension, "0"}}, Failure{1, 3158}},
        Row_Case{"FloatDimensionTwo", {{S_Data_Type, "FLOAT"}}, Failure{1, 3159}},
        Row_Case{"StringWithoutDimension",
                 {{S_Data_Type, "String"}, {S_Dimension, ""}},
                 Failure{1, 3160}},
        Row_Case{"PositionPastTheArray", {{S_Position, "1500"}}, Failure{1, 3161, 1499}},
        Row_Case{"IntRunsPastTheArray", {{S_Position, "1499"}}, Failure{1, 3278, 1500}},
        Row_Case{"StringLongerThanTheArray",
                 {{S_Data_Type, "Base64"}, {S_Dimension, "2000"}},
                 Failure{1, 3278, 1500}},
        Row_Case{"OneDollar", {{S_Template, "x$"}}, Failure{1, 3180}},
        Row_Case{"HiddenPortNotChecked", {{S_Port, "70000"}}, std::nullopt}),
    Case_Name);

// Columns hidden in this configuration are checked by the column sets that show them.
TEST(MQTT_Topics, ShownColumnsAreChecked)
{
    // Copies of the declarations are unhidden, so the checks also reach the IP, port and input
    // template columns.
    Grid_Declaration publish = Publish_Table();
    Grid_Declaration subscribe = Subscribe_Table();
    for (Grid_Declaration *table : {&publish, &subscribe}) {
        for (Grid_Column &column : table->columns)
            column.hidden = false;
    }
    // Row 1 passes and row 2 has three dollars in its input template, so the failure names row 2:
    // rows count from 1 and are checked in order.
    const Row_Table publish_rows{
        With(Good_Publish(), {{P_IP_Address, "192.168.1.10"}}),
        With(Good_Publish(), {{P_IP_Address, "192.168.1.10"}, {P_Input_Template, "a$b$c$"}})};
    EXPECT_EQ(Check_Publish(publish_rows, publish, Data_Bytes), (Failure{2, 3177}));
    // An address of three parts is refused.
    EXPECT_EQ(
        Check_Publish({With(Good_Publish(), {{P_IP_Address, "192.168.1"}})}, publish, Data_Bytes),
        (Failure{1, 3174}));

    const QStringList good = With(Good_Subscribe(), {{S_IP_Address, "10.0.0.1"}, {S_Port, "1883"}});
    EXPECT_EQ(Check_Subscribe({good}, subscribe, Data_Bytes), std::nullopt);
    // A last octet of 256 is refused, as is port 65536, one past the 16-bit range.
    EXPECT_EQ(Check_Subscribe({With(good, {{S_IP_Address, "10.0.0.256"}})}, subscribe, Data_Bytes),
              (Failure{1, 3175}));
    EXPECT_EQ(Check_Subscribe({With(good, {{S_Port, "65536"}})}, subscribe, Data_Bytes),
              (Failure{1, 3176}));
    // A single dollar in the Subscribe input template is refused, like an odd count in the Publish
    // one.
    EXPECT_EQ(Check_Subscribe({With(good, {{S_Input_Template, "$"}})}, subscribe, Data_Bytes),
              (Failure{1, 3179}));
}

TEST(MQTT_Topics, MessagesNameTheRowAndTheLimit)
{
    Text_Table texts;
    texts.Build_English();
    // Row_Text shapes the prefix from the row number and the table name.
    EXPECT_EQ(Frame_Check::Message({1, 3154}, Row_Text, texts),
              "Error row 1!! [MQTT Publish] Dimension must be equal to 4 or 8");
    // Rows 1 and 2 pass and row 3 has position 1500, so the message names row 3 and ends with the
    // limit 1499.
    const std::optional<Failure> failure = Check_Publish(
        {Good_Publish(), Good_Publish(), With(Good_Publish(), {{P_Position, "1500"}})},
        Publish_Table(), Data_Bytes);
    ASSERT_TRUE(failure);
    EXPECT_TRUE(Frame_Check::Message(*failure, Row_Text, texts).startsWith("Error row 3"));
    EXPECT_TRUE(Frame_Check::Message(*failure, Row_Text, texts).endsWith("1499"));
}

TEST(MQTT_Topics, TemplateNeedsAnEvenNumberOfDollars)
{
    // Dollars must pair up: none, two or four pass, while one or three fail ("$A$$" has three),
    // whatever text stands between them.
    EXPECT_FALSE(Error_In_Topic_Template(""));
    EXPECT_FALSE(Error_In_Topic_Template("$VALUE$"));
    EXPECT_FALSE(Error_In_Topic_Template("{\"t\": $VALUE$, \"q\": $QOS$}"));
    EXPECT_TRUE(Error_In_Topic_Template("$VALUE"));
    EXPECT_TRUE(Error_In_Topic_Template("$A$$"));
}

// A file written and read again shows the same cells; the columns it does not carry
// come back as the editor clears them.
TEST(MQTT_Topics, FileKeepsHiddenColumnsItCarries)
{
    // The temporary folder and the file in it are removed when dir goes out of scope.
    const QTemporaryDir dir;
    const QString path = dir.filePath("MQTT_Set_Topic.xml");
    // Every hidden Publish column is filled, so the round trip shows which ones the file keeps.
    const QStringList publish = With(Good_Publish(), {{P_IP_Address, "10.1.1.1"},
                                                      {P_Input_Template, "$IN$"},
                                                      {P_OnCMD, "Y"},
                                                      {P_Channel, "7"},
                                                      {P_Swap, "Y"},
                                                      {P_Swap_Word, "Y"}});
    const QStringList subscribe = With(Good_Subscribe(), {{S_Retained, "Y"},
                                                          {S_Port, "1883"},
                                                          {S_Eth_Type, "UDP"},
                                                          {S_Swap, "Y"},
                                                          {S_Swap_Word, "Y"}});
    QString error;
    ASSERT_TRUE(Row_File::Write(path, Root, Version,
                                {{&Publish_Table(), {publish}}, {&Subscribe_Table(), {subscribe}}},
                                &error));
    const QByteArray file = Read_File(path);
    // The written layout indents four spaces per level and ends with a version comment after the
    // root.
    EXPECT_TRUE(file.startsWith("<MQTT_Set_Topic>\n    <MQTT_Publish>\n        <row Topic="));
    EXPECT_TRUE(file.endsWith("</MQTT_Set_Topic>\n<!--SW_VERSION = 1.001-->\n"));
    // The Publish row keeps the IP address and input template but has no OnCMD, Channel, Swap or
    // Swap Word attribute.
    EXPECT_TRUE(file.contains(
        "<row Topic=\"plant/boiler/temp\" Retained=\"N\" QoS=\"1\" DataType=\"Float\" "
        "Dimension=\"4\" Position=\"10\" IPAddress=\"10.1.1.1\" InputTemplate=\"$IN$\" "
        "Template=\"$VALUE$\" OnChange=\"Y\" OnTimer=\"N\" Time=\"\" Mnemonic=\"boiler\"/>"))
        << file.toStdString();
    // The Subscribe row likewise carries Port and EthType but no swap attributes.
    EXPECT_TRUE(file.contains("IPAddress=\"\" Port=\"1883\" EthType=\"UDP\" InputTemplate=\"\" "
                              "Template=\"\" Mnemonic=\"setpoint\"/>"));

    QList<Row_File::Table> read{{&Publish_Table(), {}}, {&Subscribe_Table(), {}}};
    ASSERT_TRUE(Row_File::Read(path, read, &error)) << error.toStdString();
    // Columns without attributes come back as the editor clears them: OnCMD and Channel empty, the
    // swap flags "N"; Subscribe's Retained "Y" survives.
    EXPECT_EQ(read.at(0).rows,
              Row_Table{With(publish,
                             {{P_OnCMD, ""}, {P_Channel, ""}, {P_Swap, "N"}, {P_Swap_Word, "N"}})});
    EXPECT_EQ(read.at(1).rows, Row_Table{With(subscribe, {{S_Swap, "N"}, {S_Swap_Word, "N"}})});
}

TEST(MQTT_Topics, FileRowsNeedTopicRetainedQoSAndMnemonic)
{
    const QTemporaryDir dir;
    const QString path = dir.filePath("MQTT_Set_Topic.xml");
    // The Subscribe row lacks Retained, so Read fails for the whole file even though the Publish
    // row is complete.
    Write_File(path, "<MQTT_Set_Topic><MQTT_Publish>"
                     "<row Topic=\"t\" Retained=\"N\" QoS=\"0\" Mnemonic=\"m\"/></MQTT_Publish>"
                     "<MQTT_Subscribe><row Topic=\"s\" QoS=\"0\" Mnemonic=\"m\"/>"
                     "</MQTT_Subscribe></MQTT_Set_Topic>");
    QList<Row_File::Table> read{{&Publish_Table(), {}}, {&Subscribe_Table(), {}}};
    QString error;
    EXPECT_FALSE(Row_File::Read(path, read, &error));
    EXPECT_TRUE(error.endsWith("lacks the attribute Retained")) << error.toStdString();

    Write_File(path, "<MQTT_Set_Topic><MQTT_Publish>"
                     "<row Topic=\"t\" Retained=\"N\" QoS=\"0\" Mnemonic=\"m\"/></MQTT_Publish>"
                     "<MQTT_Subscribe/></MQTT_Set_Topic>");
    // The same list is read again and ends with exactly the one Publish row and nothing for the
    // empty Subscribe element.
    ASSERT_TRUE(Row_File::Read(path, read, &error)) << error.toStdString();
    // Of the missing attributes, OnChange, OnTimer and the two swap flags read as "N"; every other
    // cell reads empty.
    QStringList expected(17);
    expected[P_Topic - 1] = "t";
    expected[P_Retained - 1] = "N";
    expected[P_QoS - 1] = "0";
    expected[P_OnChange - 1] = "N";
    expected[P_OnTimer - 1] = "N";
    expected[P_Swap - 1] = "N";
    expected[P_Swap_Word - 1] = "N";
    expected[P_Mnemonic - 1] = "m";
    EXPECT_EQ(read.at(0).rows, Row_Table{expected});
}

} // namespace
