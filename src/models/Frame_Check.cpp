/*
 * Turns a row's first failed check into a message, and reads table cells as integers, blanks and
 * ticked boxes. The two capture functions use those readers to work out how many data-array bytes
 * a received group takes, or to name the check its Start Byte and N Byte fail. Callers turn a
 * Capture's nonzero failure_text into a Failure and pass that to Message with the text table.
 */
#include "Frame_Check.h"

#include "common/Conversions.h"
#include "language/Text_Table.h"

namespace Frame_Check {

QString Message(const Failure &failure, int row_text, const Text_Table &texts)
{
    // A row of 0 or less adds no row prefix, so a check over all rows starts with its own text;
    // row 3 gives the row text followed by "3", then the check's text.
    QString message =
        failure.row > 0 ? texts.Get(row_text) + QString::number(failure.row) : QString();
    message += texts.Get(failure.text);
    if (failure.limit)
        message += QString::number(*failure.limit);
    if (failure.suffix_text)
        message += texts.Get(*failure.suffix_text);
    return message;
}

qint64 Number(const QString &cell)
{
    // The -1 fallback lets any range with a low bound of 0 or more reject text that is not an
    // integer.
    return Conversions::Str_To_Int(cell, -1);
}

bool Outside(const QString &cell, qint64 low, qint64 high)
{
    const qint64 value = Number(cell);
    return value < low || value > high;
}

bool Is_Blank(const QString &cell)
{
    return cell.trimmed().isEmpty();
}

bool Is_Ticked(const QString &cell)
{
    return cell.trimmed().compare(Checked, Qt::CaseInsensitive) == 0;
}

Capture Multi_Frame_Capture(const QString &start, const QString &count, qint64 limit,
                            int start_text, int sum_text)
{
    const qint64 first = Number(start);
    const qint64 bytes = Number(count);
    // A blank or non-integer Start Byte reads -1 and fails here; with limit 1785, start 1785
    // passes only with N Byte 0.
    if (first < 0 || first > limit)
        return {start_text};
    if (bytes < 0 || first + bytes > limit)
        return {sum_text};
    // Only N Byte is returned as the bytes taken; the start just bounds where they may lie.
    return {0, bytes};
}

Capture Single_Frame_Capture(const QString &start, const QString &count,
                             const Single_Frame_Texts &texts)
{
    constexpr qint64 Frame_Bytes = 8;
    const bool no_start = Is_Blank(start);
    const bool no_count = Is_Blank(count);
    // Both blank takes the whole 8-byte frame without reading either as a number.
    if (no_start && no_count)
        return {0, Frame_Bytes};
    // One blank and one filled is refused before either is read.
    if (no_start || no_count)
        return {texts.both_needed};
    const qint64 first = Number(start);
    const qint64 bytes = Number(count);
    if (first < 1 || first > Frame_Bytes)
        return {texts.start};
    if (bytes < 1 || bytes > Frame_Bytes)
        return {texts.count};
    // Start Byte counts from 1: start 5 with 4 bytes fills bytes 5 to 8 exactly.
    if (first + bytes - 1 > Frame_Bytes)
        return {texts.past_end};
    return {0, bytes};
}

} // namespace Frame_Check
