/*
 * Declares the J1939 receive and transmit tables, each built once on first call as a
 * function-local static, and checks their rows for OK. Receive rows are sized through the shared
 * capture functions, as a transport group when TP is ticked and as one frame otherwise, and their
 * bytes are summed against NUM_BYTE_IN. Transmit rows sum their N Bytes against NUM_BYTE_OUT.
 * Complete_Transmit_Row, set on the transmit table, fills in a row read from a file.
 */
#include "J1939_Frames.h"

#include "common/Xml_Element.h"

namespace J1939_Frames {

namespace {

using namespace Frame_Check;

const QStringList &Data_Pages()
{
    // Built once on first use and shared by the DP column of both tables.
    static const QStringList pages = Number_Items(2);
    return pages;
}

// The largest group the transport protocol carries.
constexpr qint64 Transport_Bytes = 1785;

} // namespace

const Grid_Declaration &Receive_Table()
{
    static const Grid_Declaration table = [] {
        Grid_Declaration d;
        d.object_name = QStringLiteral("sga");
        d.data_rows = Rows;
        d.index_column = {.header_text = 2514, .editor = Cell_Editor::Fixed, .width = 40};
        d.key_column = R_PGN;
        d.key_ends_when_blank = false;
        // Entries follow Receive_Column order: entry n is column n, which Field reads at index n -
        // 1. Check boxes default to unticked, and OnReq_Time defaults to 1000, which lies inside
        // the 2 to 10000000 range Check_Receive enforces.
        d.columns = {
            {.header_text = 2515,
             .hint_text = 2525,
             .editor = Cell_Editor::Fixed_List,
             .items = Data_Pages(),
             .width = 65,
             .attribute = "DP"},
            {.header_text = 2516, .hint_text = 2526, .width = 85, .attribute = "PGN"},
            {.header_text = 2517, .hint_text = 2527, .width = 95, .attribute = "SA"},
            {.header_text = 2518,
             .hint_text = 2528,
             .editor = Cell_Editor::Check_Box,
             .width = 113,
             .attribute = "TP",
             .missing_value = Unchecked},
            {.header_text = 2519, .hint_text = 2529, .width = 65, .attribute = "TP_Start"},
            {.header_text = 2520, .hint_text = 2530, .width = 55, .attribute = "TP_NByte"},
            {.header_text = 2521,
             .hint_text = 2531,
             .editor = Cell_Editor::Check_Box,
             .width = 75,
             .attribute = "Delete",
             .missing_value = Unchecked},
            {.header_text = 2522,
             .hint_text = 2532,
             .editor = Cell_Editor::Check_Box,
             .width = 75,
             .attribute = "OnRequest",
             .missing_value = Unchecked},
            {.header_text = 2523,
             .hint_text = 2533,
             .width = 65,
             .attribute = "OnReq_Time",
             .missing_value = "1000"},
            {.header_text = 2524, .hint_text = 2534, .width = 120, .attribute = "Mnemonic"},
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
        d.index_column = {.header_text = 2614, .editor = Cell_Editor::Fixed, .width = 40};
        d.key_column = T_PGN;
        d.key_ends_when_blank = false;
        d.columns = {
            {.header_text = 2615, .hint_text = 2625, .width = 50, .attribute = "Priority"},
            {.header_text = 2616,
             .hint_text = 2626,
             .editor = Cell_Editor::Fixed_List,
             .items = Data_Pages(),
             .width = 65,
             .attribute = "DP"},
            {.header_text = 2617, .hint_text = 2627, .width = 85, .attribute = "PGN"},
            {.header_text = 2618, .hint_text = 2628, .width = 95, .attribute = "SA"},
            {.header_text = 2619, .hint_text = 2629, .width = 60, .attribute = "TP_NByte"},
            {.header_text = 2620,
             .hint_text = 2630,
             .editor = Cell_Editor::Check_Box,
             .width = 55,
             .attribute = "On_Request",
             .missing_value = Unchecked},
            {.header_text = 2621,
             .hint_text = 2631,
             .editor = Cell_Editor::Check_Box,
             .width = 80,
             .attribute = "On_Data_Change",
             .missing_value = Unchecked},
            {.header_text = 2622,
             .hint_text = 2632,
             .editor = Cell_Editor::Check_Box,
             .width = 60,
             .attribute = "On_Timer",
             .missing_value = Unchecked},
            {.header_text = 2623, .hint_text = 2633, .width = 70, .attribute = "SendTimer"},
            {.header_text = 2624, .hint_text = 2634, .width = 115, .attribute = "Mnemonic"},
        };
        // Only the transmit table gets a completion step; it fills N Bytes and converts the older
        // T_Type form.
        d.complete_row = Complete_Transmit_Row;
        return d;
    }();
    return table;
}

void Complete_Transmit_Row(const Xml_Element &row, QStringList &texts)
{
    // Columns count from 1 and the list from 0, hence the -1; `texts` must already hold an entry
    // for each column. An empty N Bytes becomes a full 8-byte frame.
    if (texts.at(T_TP_NByte - 1).isEmpty())
        texts[T_TP_NByte - 1] = QStringLiteral("8");
    const QString older_form = QStringLiteral("T_Type");
    // A row without T_Type keeps the boxes it was read with; only the older form overwrites them.
    if (!row.Has_Attribute(older_form))
        return;
    const QString type = row.Attribute(older_form);
    // Compares the whole type, ignoring letter case: "on timer" ticks On_Timer, and any other text
    // leaves it unticked.
    auto names = [&type](const char *words) {
        return type.compare(QLatin1String(words), Qt::CaseInsensitive) == 0 ? Checked : Unchecked;
    };
    // The older form always clears On_Request, because no T_Type value ticks it.
    texts[T_On_Request - 1] = Unchecked;
    texts[T_On_Data_Change - 1] = names("ON DATA CHANGE");
    texts[T_On_Timer - 1] = names("ON TIMER");
}

std::optional<Failure> Check_Receive(const Row_Table &rows)
{
    // Text ids in Single_Frame_Texts order: both_needed, start, count, past_end.
    constexpr Single_Frame_Texts single{2541, 2542, 2543, 2544};
    qint64 total = 0;
    for (int i = 0; i < rows.size(); ++i) {
        const QStringList &row = rows.at(i);
        // Failures report rows from 1.
        const int n = i + 1;
        if (Is_Blank(Field(row, R_DP)))
            return Failure{n, 2536};
        if (Outside(Field(row, R_PGN), 0, 0xFFFF))
            return Failure{n, 2537};
        if (Outside(Field(row, R_SA), 0, 239))
            return Failure{n, 2538};
        const QString start = Field(row, R_TP_Start);
        const QString count = Field(row, R_TP_NByte);
        // TP ticked: a transport group of up to 1785 bytes with Start Byte from 0. Unticked: one
        // 8-byte frame with Start Byte from 1, or the whole frame when both cells are blank.
        const Capture capture = Is_Ticked(Field(row, R_TP))
                                    ? Multi_Frame_Capture(start, count, Transport_Bytes, 2539, 2540)
                                    : Single_Frame_Capture(start, count, single);
        if (capture.failure_text != 0)
            return Failure{n, capture.failure_text};
        total += capture.bytes;
        // The sum is tested after each row, so the first row that pushes it past 1500 ends the
        // scan. The failure has row 0, so it shows no row number, and 1500 is its limit. Three
        // transport rows of 600 bytes fail on the third, at a total of 1800.
        if (total > NUM_BYTE_IN)
            return Failure{0, 2545, NUM_BYTE_IN};
        // The message says 0, but a request every 0 or 1 ms is refused.
        if (Is_Ticked(Field(row, R_OnRequest)) && Outside(Field(row, R_OnReq_Time), 2, 10000000))
            return Failure{n, 2546};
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
            return Failure{n, 2636};
        if (Is_Blank(Field(row, T_DP)))
            return Failure{n, 2637};
        // The transmit PGN allows up to 0x1FFFF, while receive allows 0xFFFF.
        if (Outside(Field(row, T_PGN), 0, 0x1FFFF))
            return Failure{n, 2638};
        if (Outside(Field(row, T_SA), 0, 255))
            return Failure{n, 2639};
        // Each N Bytes must lie from 1 to 512 on its own, and the running sum must stay within 512
        // too. Two rows of 300 fail at the second as a row-0 failure.
        if (Outside(Field(row, T_TP_NByte), 1, NUM_BYTE_OUT))
            return Failure{n, 2640, NUM_BYTE_OUT};
        total += Number(Field(row, T_TP_NByte));
        if (total > NUM_BYTE_OUT)
            return Failure{0, 2641, NUM_BYTE_OUT};
        // SendTimer is tested only when On_Timer is ticked; otherwise any text passes.
        if (Is_Ticked(Field(row, T_On_Timer)) && Outside(Field(row, T_SendTimer), 1, 65535))
            return Failure{n, 2642};
    }
    return std::nullopt;
}

} // namespace J1939_Frames
