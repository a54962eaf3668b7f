/*
 * Declares the NMEA 2000 receive and transmit grids and checks their rows in use. Each grid
 * declaration is built by a lambda into a function-local static on first call, and the returned
 * reference lasts for the rest of the program. Check_Receive works out how many bytes each
 * received row occupies with the Frame_Check capture helpers, and Check_Transmit takes the count
 * typed in TP_NByte. Both add these bytes to a running total that must fit the data array. Both
 * stop at the first failure: a row error carries the 1-based row number, and an overflowing total
 * carries row 0 and the limit.
 */
#include "NMEA_Frames.h"

namespace NMEA_Frames {

namespace {

using namespace Frame_Check;

// The largest group the transport protocol carries.
constexpr qint64 Transport_Bytes = 1785;

} // namespace

const Grid_Declaration &Receive_Table()
{
    // Built once, on the first call, from the immediately invoked lambda.
    static const Grid_Declaration table = [] {
        Grid_Declaration d;
        d.object_name = QStringLiteral("sga");
        d.data_rows = Rows;
        d.index_column = {.header_text = 2714, .editor = Cell_Editor::Fixed, .width = 40};
        d.key_column = R_PGN;
        d.key_ends_when_blank = false;
        // The order of these entries must follow Receive_Column, which starts at R_PGN = 1.
        // Reordering one without the other shifts every Field lookup in Check_Receive. Check-box
        // columns missing from a file take the value Unchecked.
        d.columns = {
            {.header_text = 2715, .hint_text = 2723, .width = 80, .attribute = "PGN"},
            {.header_text = 2716, .hint_text = 2724, .width = 95, .attribute = "SA"},
            {.header_text = 2717,
             .hint_text = 2725,
             .editor = Cell_Editor::Check_Box,
             .width = 113,
             .attribute = "TP",
             .missing_value = Unchecked},
            {.header_text = 2718,
             .hint_text = 2726,
             .editor = Cell_Editor::Check_Box,
             .width = 73,
             .attribute = "FP",
             .missing_value = Unchecked},
            {.header_text = 2719, .hint_text = 2727, .width = 65, .attribute = "TP_Start"},
            {.header_text = 2720, .hint_text = 2728, .width = 50, .attribute = "TP_NByte"},
            {.header_text = 2721,
             .hint_text = 2729,
             .editor = Cell_Editor::Check_Box,
             .width = 74,
             .attribute = "Delete",
             .missing_value = Unchecked},
            {.header_text = 2722, .hint_text = 2730, .width = 195, .attribute = "Mnemonic"},
        };
        return d;
    }();
    return table;
}

const Grid_Declaration &Transmit_Table()
{
    static const Grid_Declaration table = [] {
        Grid_Declaration d;
        d.object_name = QStringLiteral("sga");
        d.data_rows = Rows;
        d.index_column = {.header_text = 2814, .editor = Cell_Editor::Fixed, .width = 40};
        d.key_column = T_PGN;
        d.key_ends_when_blank = false;
        // The order must follow Transmit_Column, from T_Priority = 1 to T_Mnemonic.
        d.columns = {
            {.header_text = 2815, .hint_text = 2825, .width = 50, .attribute = "Priority"},
            {.header_text = 2816, .hint_text = 2826, .width = 75, .attribute = "PGN"},
            {.header_text = 2817, .hint_text = 2827, .width = 95, .attribute = "SA"},
            {.header_text = 2818,
             .hint_text = 2828,
             .editor = Cell_Editor::Check_Box,
             .width = 75,
             .attribute = "FP",
             .missing_value = Unchecked},
            {.header_text = 2819, .hint_text = 2829, .width = 60, .attribute = "TP_NByte"},
            {.header_text = 2820,
             .hint_text = 2830,
             .editor = Cell_Editor::Check_Box,
             .width = 55,
             .attribute = "On_Request",
             .missing_value = Unchecked},
            {.header_text = 2821,
             .hint_text = 2831,
             .editor = Cell_Editor::Check_Box,
             .width = 80,
             .attribute = "On_Data_Change",
             .missing_value = Unchecked},
            {.header_text = 2822,
             .hint_text = 2832,
             .editor = Cell_Editor::Check_Box,
             .width = 64,
             .attribute = "On_Timer",
             .missing_value = Unchecked},
            {.header_text = 2823, .hint_text = 2833, .width = 75, .attribute = "SendTimer"},
            {.header_text = 2824, .hint_text = 2834, .width = 116, .attribute = "Mnemonic"},
        };
        return d;
    }();
    return table;
}

std::optional<Failure> Check_Receive(const Row_Table &rows)
{
    constexpr Single_Frame_Texts single{2738, 2739, 2740, 2741};
    qint64 total = 0;
    for (int i = 0; i < rows.size(); ++i) {
        const QStringList &row = rows.at(i);
        // Rows are indexed from 0 here, but failures report rows from 1.
        const int n = i + 1;
        // 0x1FFFF is the largest value a 17-bit PGN can hold.
        if (Outside(Field(row, R_PGN), 0, 0x1FFFF))
            return Failure{n, 2732};
        if (Outside(Field(row, R_SA), 0, 239))
            return Failure{n, 2733};
        const QString start = Field(row, R_TP_Start);
        const QString count = Field(row, R_TP_NByte);
        Capture capture;
        // TP is tested first, so a row with both TP and FP ticked is checked against the transport
        // limit of 1785 bytes and not the fast-packet limit of 223.
        if (Is_Ticked(Field(row, R_TP)))
            capture = Multi_Frame_Capture(start, count, Transport_Bytes, 2734, 2735);
        else if (Is_Ticked(Field(row, R_FP)))
            capture = Multi_Frame_Capture(start, count, Fast_Packet_Bytes, 2736, 2737);
        else
            capture = Single_Frame_Capture(start, count, single);
        if (capture.failure_text != 0)
            return Failure{n, capture.failure_text};
        // The total is checked after each row, so the first row that overflows stops the check.
        // For example, rows of 200, 200 and 200 bytes give totals of 200, 400 and then 600; 600 is
        // above 512, so the failure is reported with row 0 and the value 512.
        total += capture.bytes;
        if (total > NUM_BYTE_IN)
            return Failure{0, 2742, NUM_BYTE_IN};
    }
    return std::nullopt;
}

std::optional<Failure> Check_Transmit(const Row_Table &rows)
{
    qint64 total = 0;
    for (int i = 0; i < rows.size(); ++i) {
        const QStringList &row = rows.at(i);
        const int n = i + 1;
        if (Outside(Field(row, T_Priority), 0, 7))
            return Failure{n, 2836};
        if (Outside(Field(row, T_PGN), 0, 0x1FFFF))
            return Failure{n, 2837};
        if (Outside(Field(row, T_SA), 0, 239))
            return Failure{n, 2838};
        // This general limit is tested before the fast-packet limit. A count of 600 with FP ticked
        // is therefore reported against 512, and a count of 300 with FP ticked against 223.
        if (Outside(Field(row, T_TP_NByte), 0, NUM_BYTE_OUT))
            return Failure{n, 2839, NUM_BYTE_OUT};
        // A fast-packet group carries no more than a received one may.
        if (Is_Ticked(Field(row, T_FP)) && Outside(Field(row, T_TP_NByte), 0, Fast_Packet_Bytes))
            return Failure{n, 2839, Fast_Packet_Bytes};
        // Both range checks above have passed by this point, so the count added here lies between
        // 0 and 512.
        total += Number(Field(row, T_TP_NByte));
        if (total > NUM_BYTE_OUT)
            return Failure{0, 2840, NUM_BYTE_OUT};
        // SendTimer is checked only when On_Timer is ticked, so an empty or out-of-range timer is
        // accepted in rows without it. This test comes after the total, so an overflow is reported
        // first.
        if (Is_Ticked(Field(row, T_On_Timer)) && Outside(Field(row, T_SendTimer), 1, 65535))
            return Failure{n, 2841};
    }
    return std::nullopt;
}

} // namespace NMEA_Frames
