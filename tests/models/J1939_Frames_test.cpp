/*
 * Tests the row checks of J1939 receive and transmit frames, the messages built from their
 * failures, and how older or sparse XML rows read back. Each parameterized case starts from one
 * good row, applies its changes with With, and expects either no failure or the first one. A
 * Failure holds a row number, a message number and, where one is printed, a limit. Row 0 marks a
 * fault in the table as a whole, as the byte totals show, and its message carries no row number.
 */
#include "common/Grid_Model.h"
#include "common/Row_File.h"
#include "language/Text_Table.h"
#include "models/Frame_Cases.h"
#include "models/J1939_Frames.h"
#include "support/Files.h"

#include <QTemporaryDir>

namespace {

using namespace J1939_Frames;
using Frame_Check::Failure;

// Data Page, PGN, Source Address, Transport Protocol, Start Byte, N Byte, Cancel
// Data, On Request, Time(ms), Mnemonic: one whole frame.
QStringList Good_Receive()
{
    // Transport protocol is off and Start Byte and N Byte are empty, so the row counts as a whole
    // frame of 8 bytes.
    return {"0", "0xFEF1", "0", "N", "", "", "N", "N", "1000", "speed"};
}

// Priority, Data Page, PGN, Source Address, N Bytes, Request, Data Change, On Timer,
// Send Timer, Mnemonic.
QStringList Good_Transmit()
{
    // N Bytes of 8 with only Data Change ticked, so the send timer stays unchecked.
    return {"6", "0", "65226", "0", "8", "N", "Y", "N", "", "status"};
}

class J1939_Receive_Check : public ::testing::TestWithParam<Row_Case>
{};

TEST_P(J1939_Receive_Check, FirstFailingCheck)
{
    const Row_Case &c = GetParam();
    // The good row is wrapped as a table of one row, so every expected failure names row 1.
    EXPECT_EQ(Check_Receive({With(Good_Receive(), c.changes)}), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Checks, J1939_Receive_Check,
    ::testing::Values(
        Row_Case{"Valid", {}, std::nullopt},
        Row_Case{"DataPageEmpty", {{R_DP, " "}}, Failure{1, 2536}},
        Row_Case{"LargestPGN", {{R_PGN, "0xFFFF"}}, std::nullopt},
        Row_Case{"PGNTooLarge", {{R_PGN, "65536"}}, Failure{1, 2537}},
        Row_Case{"PGNOfBlanks", {{R_PGN, "   "}}, Failure{1, 2537}},
        Row_Case{"SourceAddress239", {{R_SA, "239"}}, std::nullopt},
        Row_Case{"SourceAddress240", {{R_SA, "240"}}, Failure{1, 2538}},
        Row_Case{"TransportLastStart",
                 {{R_TP, "Y"}, {R_TP_Start, "1785"}, {R_TP_NByte, "0"}},
                 std::nullopt},
        Row_Case{"TransportStartPastTheEnd",
                 {{R_TP, "Y"}, {R_TP_Start, "1786"}, {R_TP_NByte, "0"}},
                 Failure{1, 2539}},
        Row_Case{"TransportStartBlank", {{R_TP, "Y"}, {R_TP_NByte, "8"}}, Failure{1, 2539}},
        Row_Case{"TransportUpToTheEnd",
                 {{R_TP, "Y"}, {R_TP_Start, "285"}, {R_TP_NByte, "1500"}},
                 std::nullopt},
        Row_Case{"TransportPastTheEnd",
                 {{R_TP, "Y"}, {R_TP_Start, "286"}, {R_TP_NByte, "1500"}},
                 Failure{1, 2540}},
        Row_Case{"TransportCountNegative",
                 {{R_TP, "Y"}, {R_TP_Start, "0"}, {R_TP_NByte, "-1"}},
                 Failure{1, 2540}},
        Row_Case{"TransportCountHuge",
                 {{R_TP, "Y"}, {R_TP_Start, "10"}, {R_TP_NByte, "2147483647"}},
                 Failure{1, 2540}},
        Row_Case{"FrameStartOnly", {{R_TP_Start, "1"}}, Failure{1, 2541}},
        Row_Case{"FrameCountOnly", {{R_TP_NByte, "1"}}, Failure{1, 2541}},
        Row_Case{"FrameStartZero", {{R_TP_Start, "0"}, {R_TP_NByte, "4"}}, Failure{1, 2542}},
        Row_Case{"FrameCountNine", {{R_TP_Start, "1"}, {R_TP_NByte, "9"}}, Failure{1, 2543}},
        // Bytes 5 to 8 exactly.
        Row_Case{"FrameLastFourBytes", {{R_TP_Start, "5"}, {R_TP_NByte, "4"}}, std::nullopt},
        Row_Case{"FramePastByteEight", {{R_TP_Start, "5"}, {R_TP_NByte, "5"}}, Failure{1, 2544}},
        Row_Case{"FrameLastByte", {{R_TP_Start, "8"}, {R_TP_NByte, "1"}}, std::nullopt},
        Row_Case{"RequestEvery2ms", {{R_OnRequest, "Y"}, {R_OnReq_Time, "2"}}, std::nullopt},
        Row_Case{"RequestEvery1ms", {{R_OnRequest, "Y"}, {R_OnReq_Time, "1"}}, Failure{1, 2546}},
        Row_Case{
            "RequestTooRare", {{R_OnRequest, "Y"}, {R_OnReq_Time, "10000001"}}, Failure{1, 2546}},
        Row_Case{"TimeUncheckedWithoutRequest", {{R_OnReq_Time, "x"}}, std::nullopt}),
    Case_Name);

class J1939_Transmit_Check : public ::testing::TestWithParam<Row_Case>
{};

TEST_P(J1939_Transmit_Check, FirstFailingCheck)
{
    const Row_Case &c = GetParam();
    EXPECT_EQ(Check_Transmit({With(Good_Transmit(), c.changes)}), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Checks, J1939_Transmit_Check,
    ::testing::Values(
        Row_Case{"Valid", {}, std::nullopt},
        Row_Case{"PriorityEight", {{T_Priority, "8"}}, Failure{1, 2636}},
        Row_Case{"PriorityEmpty", {{T_Priority, ""}}, Failure{1, 2636}},
        Row_Case{"DataPageEmpty", {{T_DP, ""}}, Failure{1, 2637}},
        Row_Case{"LargestPGN", {{T_PGN, "0x1FFFF"}}, std::nullopt},
        Row_Case{"PGNTooLarge", {{T_PGN, "131072"}}, Failure{1, 2638}},
        Row_Case{"SourceAddress255", {{T_SA, "255"}}, std::nullopt},
        Row_Case{"SourceAddress256", {{T_SA, "256"}}, Failure{1, 2639}},
        Row_Case{"NoBytes", {{T_TP_NByte, "0"}}, Failure{1, 2640, 512}},
        Row_Case{"AllBytes", {{T_TP_NByte, "512"}}, std::nullopt},
        Row_Case{"MoreThanAllBytes", {{T_TP_NByte, "513"}}, Failure{1, 2640, 512}},
        Row_Case{"TimerZero", {{T_On_Timer, "Y"}, {T_SendTimer, "0"}}, Failure{1, 2642}},
        Row_Case{"TimerLargest", {{T_On_Timer, "Y"}, {T_SendTimer, "65535"}}, std::nullopt},
        Row_Case{"TimerUncheckedWhenOff", {{T_SendTimer, "0"}}, std::nullopt}),
    Case_Name);

TEST(J1939_Frames, ReceivedBytesFitTheDataArray)
{
    // A row without transport protocol and without Start Byte and N Byte holds 8 bytes.
    EXPECT_EQ(Check_Receive(Repeated(Good_Receive(), 187)), std::nullopt);
    EXPECT_EQ(Check_Receive(Repeated(Good_Receive(), 188)), (Failure{0, 2545, 1500}));

    // With transport on, start 0 and 1496 bytes fit alone; one 4-byte frame brings the total to
    // 1500, and a second to 1504.
    const QStringList big =
        With(Good_Receive(), {{R_TP, "Y"}, {R_TP_Start, "0"}, {R_TP_NByte, "1496"}});
    const QStringList four = With(Good_Receive(), {{R_TP_Start, "1"}, {R_TP_NByte, "4"}});
    EXPECT_EQ(Check_Receive({big, four}), std::nullopt);
    EXPECT_EQ(Check_Receive({big, four, four}), (Failure{0, 2545, 1500}));

    Text_Table texts;
    texts.Build_English();
    EXPECT_EQ(Frame_Check::Message({0, 2545, 1500}, Receive_Row_Text, texts),
              "Error!! Too many bytes of data, the max number is 1500");
    EXPECT_EQ(Frame_Check::Message({4, 2542}, Receive_Row_Text, texts),
              "Error in row 4!! The Start Byte must be between 1 and 8");
}

TEST(J1939_Frames, SentBytesFitTheirRoom)
{
    // Each good transmit row sends 8 bytes against room for 512: 64 rows fill it exactly, and 65
    // need 520.
    EXPECT_EQ(Check_Transmit(Repeated(Good_Transmit(), 64)), std::nullopt);
    EXPECT_EQ(Check_Transmit(Repeated(Good_Transmit(), 65)), (Failure{0, 2641, 512}));
    const QStringList half = With(Good_Transmit(), {{T_TP_NByte, "256"}});
    const QStringList one = With(Good_Transmit(), {{T_TP_NByte, "1"}});
    // 256 + 256 + 1 = 513 bytes, one over the room.
    EXPECT_EQ(Check_Transmit({half, half, one}), (Failure{0, 2641, 512}));

    Text_Table texts;
    texts.Build_English();
    EXPECT_EQ(Frame_Check::Message({2, 2640, 512}, Transmit_Row_Text, texts),
              "Error in row 2!! Num Byte must be between 0 and 512");
}

// Only an empty PGN ends the table: one of blanks is a row, and its check fails.
TEST(J1939_Frames, PGNOfBlanksDoesNotEndTheTable)
{
    // Rows 1 and 2 are in use; empty row 3 ends the table, so row 4 with its bad priority is
    // neither counted nor checked, and row 3 is reported as the blank key above it.
    Grid_Model table(Transmit_Table());
    table.Set_Row_Texts(1, Good_Transmit());
    table.Set_Row_Texts(2, With(Good_Transmit(), {{T_PGN, "  "}}));
    table.Set_Row_Texts(4, With(Good_Transmit(), {{T_Priority, "9"}}));
    EXPECT_EQ(table.Rows_In_Use().size(), 2);
    EXPECT_EQ(Check_Transmit(table.Rows_In_Use()), (Failure{2, 2638}));
    EXPECT_EQ(table.Blank_Key_Row_Before_Filled_Rows(), 3);
}

TEST(J1939_Frames, TransmitRowsOfTheOlderFormTickTheBoxTheirTypeNames)
{
    // The temporary folder and its file are removed when dir goes out of scope.
    const QTemporaryDir dir;
    const QString path = dir.filePath("J1939_Send_Frames.xml");
    Write_File(path, "<Transmit_J1939>"
                     "<row PGN=\"1\" T_Type=\"on timer\"/>"
                     "<row PGN=\"2\" T_Type=\"ON DATA CHANGE\" On_Request=\"Y\" On_Timer=\"Y\"/>"
                     "<row PGN=\"3\" T_Type=\"\" On_Data_Change=\"Y\"/>"
                     "<row PGN=\"4\" On_Request=\"Y\" TP_NByte=\"\"/>"
                     "<row PGN=\"5\" TP_NByte=\"16\" DP=\"1\"/>"
                     "</Transmit_J1939>");
    // Each table pairs a declaration with the rows read into it.
    QList<Row_File::Table> tables{{&Transmit_Table(), {}}};
    QString error;
    ASSERT_TRUE(Row_File::Read(path, tables, &error)) << error.toStdString();
    const Row_Table &rows = tables.at(0).rows;
    ASSERT_EQ(rows.size(), 5);
    auto boxes = [](const QStringList &row) {
        // Row texts leave out the row-number column, so each column number is one more than its
        // list index.
        return QStringList{row[T_On_Request - 1], row[T_On_Data_Change - 1], row[T_On_Timer - 1]};
    };
    // T_Type matches regardless of case, and when present, even empty, it alone sets the three
    // boxes, ignoring On_Request, On_Data_Change and On_Timer.
    EXPECT_EQ(boxes(rows[0]), (QStringList{"N", "N", "Y"}));
    EXPECT_EQ(boxes(rows[1]), (QStringList{"N", "Y", "N"})) << "T_Type decides alone";
    EXPECT_EQ(boxes(rows[2]), (QStringList{"N", "N", "N"})) << "T_Type decides alone";
    // Without T_Type, the box attributes are read as written.
    EXPECT_EQ(boxes(rows[3]), (QStringList{"Y", "N", "N"}));
    EXPECT_EQ(rows[3][T_TP_NByte - 1], "8") << "an empty N Bytes is a whole frame";
    EXPECT_EQ(rows[0][T_TP_NByte - 1], "8");
    EXPECT_EQ(rows[4][T_TP_NByte - 1], "16");
    EXPECT_EQ(rows[4][T_DP - 1], "1");
    // A missing DP stays empty, while a missing or empty TP_NByte becomes 8.
    EXPECT_EQ(rows[0][T_DP - 1], "");
}

TEST(J1939_Frames, ReceiveRowsWithoutAttributesTakeTheirDefaults)
{
    const QTemporaryDir dir;
    const QString path = dir.filePath("J1939_Rec_Frames.xml");
    Write_File(path, "<Receive_J1939><row PGN=\"7\"/></Receive_J1939>");
    QList<Row_File::Table> tables{{&Receive_Table(), {}}};
    QString error;
    ASSERT_TRUE(Row_File::Read(path, tables, &error)) << error.toStdString();
    // Only the PGN is given: the Y/N columns default to N, the request time to 1000, and the rest
    // stay empty.
    EXPECT_EQ(tables.at(0).rows,
              Row_Table{(QStringList{"", "7", "", "N", "", "", "N", "N", "1000", ""})});
}

} // namespace
