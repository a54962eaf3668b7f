#pragma once

#include "common/Grid_Declaration.h"

#include <optional>

class Text_Table;

// What the checks of the sister models' table editors share: the first failure as a
// value, and the reading of the cells they look at.
namespace Frame_Check {

struct Failure
{
    int row = 0; // table row; 0 for a check over all rows, shown without the row
    int text = 0;
    std::optional<int> limit{};       // written after the text
    std::optional<int> suffix_text{}; // written after the limit
    bool operator==(const Failure &) const = default;
};

// `row_text` ("Error row "), the row number, the check's text, its limit and its
// suffix; a check over all rows starts with its own text.
QString Message(const Failure &failure, int row_text, const Text_Table &texts);

// The cell read as an integer text; -1 for any other text.
qint64 Number(const QString &cell);
bool Outside(const QString &cell, qint64 low, qint64 high);
bool Is_Blank(const QString &cell);
// A ticked check box: "Y" in either letter case, blanks around it ignored.
bool Is_Ticked(const QString &cell);

// Column `column` (from 1, as the editors number them) of a row of data cells.
inline QString Field(const QStringList &row, int column)
{
    return row.value(column - 1);
}

// The bytes a received group takes in the data array, or the text of the check that
// its Start Byte and N Byte fail.
struct Capture
{
    int failure_text = 0; // 0: passed
    qint64 bytes = 0;
};

// A group through a protocol of several frames: Start Byte from 0 to `limit`, N Byte
// from 0, and Start Byte plus N Byte up to `limit`.
Capture Multi_Frame_Capture(const QString &start, const QString &count, qint64 limit,
                            int start_text, int sum_text);

struct Single_Frame_Texts
{
    int both_needed, start, count, past_end;
};

// A group of one frame: Start Byte and N Byte both blank for all 8 bytes, or both
// from 1 to 8 with the last byte captured (Start Byte + N Byte - 1) within the 8.
Capture Single_Frame_Capture(const QString &start, const QString &count,
                             const Single_Frame_Texts &texts);

} // namespace Frame_Check
