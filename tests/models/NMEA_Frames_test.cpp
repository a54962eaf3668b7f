/*
 * Tests the NMEA 2000 receive and transmit frame rules and the reading of their row files.
 * Check_Receive and Check_Transmit take the whole table and return the first Failure, holding a
 * row, a text number and sometimes a limit. Row 0 marks a failure of the table as a whole, such as
 * the bytes of all rows exceeding 512. Single-row cases change one good row with With, and the
 * table tests repeat rows to reach the totals. Row_File::Read loads a file of any root element,
 * keeps as many rows as the table has and counts the rest.
 */
#include "common/Row_File.h"
#include "language/Text_Table.h"
#include "models/Frame_Cases.h"
#include "models/NMEA_Frames.h"
#include "support/Files.h"

#include <QTemporaryDir>

namespace {

using namespace NMEA_Frames;
using Frame_Check::Failure;

// PGN, Source Address, Transport Protocol, Fast Packet, Start Byte, N Byte, Cancel
// Data, Mnemonic: one whole frame.
QStringList Good_Receive()
{
    // Empty Start Byte and N Byte make the row take its whole 8-byte frame, as the 62-row total of
    // 496 bytes shows.
    return {"127488", "0", "N", "N", "", "", "N", "engine"};
}

// Priority, PGN, Source Address, Fast Packet, Num Byte, Request, Data Change, On
// Timer, Send Timer, Mnemonic.
QStringList Good_Transmit()
{
    // Eight bytes without fast packet, and On Timer "Y" with Send Timer 100, inside the range the
    // timer cases probe.
    return {"3", "130306", "0", "N", "8", "N", "N", "Y", "100", "wind"};
}

class NMEA_Receive_Check : public ::testing::TestWithParam<Row_Case>
{};

TEST_P(NMEA_Receive_Check, FirstFailingCheck)
{
    const Row_Case &c = GetParam();
    EXPECT_EQ(Check_Receive({With(Good_Receive(), c.changes)}), c.expected);
}

// PGN may reach 131071, and hex text is read as a number; source address 240 is refused. When
// transport is on, its rules apply even with fast packet on: 1000 plus 500 passes, while start
// 1786 alone fails and so does 1000 plus 786. Fast packet alone passes 200 plus 23 but fails 200
// plus 24 and start 224. With neither, a count needs a start, both must be non-zero and the bytes
// must end by byte 8: start 6 with 4 bytes fails.
INSTANTIATE_TEST_SUITE_P(
    Checks, NMEA_Receive_Check,
    ::testing::Values(
        Row_Case{"Valid", {}, std::nullopt},
        Row_Case{"LargestPGN", {{R_PGN, "131071"}}, std::nullopt},
        Row_Case{"PGNTooLarge", {{R_PGN, "0x20000"}}, Failure{1, 2732}},
        Row_Case{"SourceAddress240", {{R_SA, "240"}}, Failure{1, 2733}},
        Row_Case{"BothProtocolsFollowTransport",
                 {{R_TP, "Y"}, {R_FP, "Y"}, {R_TP_Start, "1000"}, {R_TP_NByte, "500"}},
                 std::nullopt},
        Row_Case{"TransportStartPastTheEnd",
                 {{R_TP, "Y"}, {R_TP_Start, "1786"}, {R_TP_NByte, "0"}},
                 Failure{1, 2734}},
        Row_Case{"TransportPastTheEnd",
                 {{R_TP, "Y"}, {R_TP_Start, "1000"}, {R_TP_NByte, "786"}},
                 Failure{1, 2735}},
        Row_Case{"FastPacketUpToTheEnd",
                 {{R_FP, "Y"}, {R_TP_Start, "200"}, {R_TP_NByte, "23"}},
                 std::nullopt},
        Row_Case{"FastPacketPastTheEnd",
                 {{R_FP, "Y"}, {R_TP_Start, "200"}, {R_TP_NByte, "24"}},
                 Failure{1, 2737}},
        Row_Case{"FastPacketStartPastTheEnd",
                 {{R_FP, "Y"}, {R_TP_Start, "224"}, {R_TP_NByte, "0"}},
                 Failure{1, 2736}},
        Row_Case{"FrameCountOnly", {{R_TP_NByte, "2"}}, Failure{1, 2738}},
        Row_Case{"FrameStartZero", {{R_TP_Start, "0"}, {R_TP_NByte, "2"}}, Failure{1, 2739}},
        Row_Case{"FrameCountZero", {{R_TP_Start, "1"}, {R_TP_NByte, "0"}}, Failure{1, 2740}},
        // Bytes 5 to 8 exactly.
        Row_Case{"FrameLastFourBytes", {{R_TP_Start, "5"}, {R_TP_NByte, "4"}}, std::nullopt},
        Row_Case{"FramePastByteEight", {{R_TP_Start, "6"}, {R_TP_NByte, "4"}}, Failure{1, 2741}}),
    Case_Name);

class NMEA_Transmit_Check : public ::testing::TestWithParam<Row_Case>
{};

TEST_P(NMEA_Transmit_Check, FirstFailingCheck)
{
    const Row_Case &c = GetParam();
    EXPECT_EQ(Check_Transmit({With(Good_Transmit(), c.changes)}), c.expected);
}

// Priority below 0, PGN 131072 and source address 240 are refused. Num Byte may be 0, and the
// failure carries 512 as the limit without fast packet and 223 with it, so 224 passes only
// without. Send Timer 0 and 65536 are refused when On Timer is on, and an empty timer passes when
// it is off.
INSTANTIATE_TEST_SUITE_P(
    Checks, NMEA_Transmit_Check,
    ::testing::Values(
        Row_Case{"Valid", {}, std::nullopt},
        Row_Case{"PriorityNegative", {{T_Priority, "-1"}}, Failure{1, 2836}},
        Row_Case{"PGNTooLarge", {{T_PGN, "131072"}}, Failure{1, 2837}},
        Row_Case{"SourceAddress240", {{T_SA, "240"}}, Failure{1, 2838}},
        Row_Case{"NoBytes", {{T_TP_NByte, "0"}}, std::nullopt},
        Row_Case{"MoreThanAllBytes", {{T_TP_NByte, "513"}}, Failure{1, 2839, 512}},
        Row_Case{"BigGroupWithoutFastPacket", {{T_TP_NByte, "224"}}, std::nullopt},
        Row_Case{"FastPacketLargest", {{T_FP, "Y"}, {T_TP_NByte, "223"}}, std::nullopt},
        Row_Case{"FastPacketTooBig", {{T_FP, "Y"}, {T_TP_NByte, "224"}}, Failure{1, 2839, 223}},
        Row_Case{"FastPacketAllBytes", {{T_FP, "Y"}, {T_TP_NByte, "512"}}, Failure{1, 2839, 223}},
        Row_Case{"TimerZero", {{T_SendTimer, "0"}}, Failure{1, 2841}},
        Row_Case{"TimerPast16Bits", {{T_SendTimer, "65536"}}, Failure{1, 2841}},
        Row_Case{"TimerUncheckedWhenOff", {{T_On_Timer, "N"}, {T_SendTimer, ""}}, std::nullopt}),
    Case_Name);

TEST(NMEA_Frames, BytesOfAllRowsFitTheirRoom)
{
    // 62 rows of one frame each take 496 bytes; only longer groups reach 512.
    EXPECT_EQ(Check_Receive(Repeated(Good_Receive(), Rows)), std::nullopt);
    const QStringList big =
        With(Good_Receive(), {{R_TP, "Y"}, {R_TP_Start, "0"}, {R_TP_NByte, "500"}});
    // One transport row of 500 bytes plus one 8-byte frame makes 508 and fits. A second frame
    // makes 516 and fails at row 0 with limit 512.
    EXPECT_EQ(Check_Receive({big, Good_Receive()}), std::nullopt);
    EXPECT_EQ(Check_Receive({big, Good_Receive(), Good_Receive()}), (Failure{0, 2742, 512}));

    const QStringList half = With(Good_Transmit(), {{T_TP_NByte, "256"}});
    // Two 256-byte transmit rows fill 512 exactly; one more byte fails for the whole table.
    EXPECT_EQ(Check_Transmit({half, half}), std::nullopt);
    EXPECT_EQ(Check_Transmit({half, half, With(Good_Transmit(), {{T_TP_NByte, "1"}})}),
              (Failure{0, 2840, 512}));

    Text_Table texts;
    texts.Build_English();
    // Transmit_Row_Text leaves the row out of row-0 messages and names it otherwise.
    EXPECT_EQ(Frame_Check::Message({0, 2840, 512}, Transmit_Row_Text, texts),
              "Error!! Too many bytes of data, the max number is 512");
    EXPECT_EQ(Frame_Check::Message({5, 2839, 223}, Transmit_Row_Text, texts),
              "Error in row 5!! Num Byte must be between 0 and 223");
}

TEST(NMEA_Frames, AFileOfAnyRootLoads)
{
    const QTemporaryDir dir;
    const QString path = dir.filePath("NMEA_Send_Frames.xml");
    // The root element is not one the table names, and an XML declaration and a comment precede
    // it, yet the row loads.
    Write_File(path, "<?xml version=\"1.0\"?>\n<!-- written elsewhere -->\n"
                     "<Something><row PGN=\"130306\" Priority=\"2\" On_Timer=\"Y\"/></Something>");
    QList<Row_File::Table> tables{{&Transmit_Table(), {}}};
    QString error;
    ASSERT_TRUE(Row_File::Read(path, tables, &error)) << error.toStdString();
    // Fast Packet, Request and Data Change come back "N" when absent and the other missing cells
    // come back empty; On_Timer keeps its "Y".
    EXPECT_EQ(tables.at(0).rows,
              Row_Table{(QStringList{"2", "130306", "", "N", "", "N", "N", "Y", "", ""})});
}

TEST(NMEA_Frames, RowsBeyondTheTableAreCounted)
{
    const QTemporaryDir dir;
    const QString path = dir.filePath("NMEA_Rec_Frames.xml");
    QByteArray rows;
    // Seventy rows with PGNs counting from 0, eight more than the table holds.
    for (int i = 0; i < 70; ++i)
        rows += "<row PGN=\"" + QByteArray::number(i) + "\"/>";
    Write_File(path, "<Receive_NMEA_2000>" + rows + "</Receive_NMEA_2000>");
    QList<Row_File::Table> tables{{&Receive_Table(), {}}};
    QString error;
    ASSERT_TRUE(Row_File::Read(path, tables, &error)) << error.toStdString();
    // Read still succeeds and keeps the first 62 rows, so the last has PGN 61; the eight left over
    // are counted in rows_left_out.
    EXPECT_EQ(tables.at(0).rows.size(), 62);
    EXPECT_EQ(tables.at(0).rows.last().first(), "61");
    EXPECT_EQ(tables.at(0).rows_left_out, 8);
}

} // namespace
