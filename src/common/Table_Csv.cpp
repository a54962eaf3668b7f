/*
 * Turns a grid's rows into CSV lines with a header line, and CSV lines back into rows that a grid
 * declaration accepts. Import skips a leading header line, then refuses each line the table cannot
 * take: the table is full, a non-empty field lies past the columns, or an editor cannot hold a
 * cell. Each refusal records its reason and source line. Accepted lines become rows, and
 * Refusal_Text turns each refusal into a message from the text table.
 */
#include "Table_Csv.h"

#include "language/Text_Table.h"

namespace Table_Csv {

namespace {

// Numbers of language texts read with Text_Table::Get; Fill_Numbers puts the line, and for
// Cannot_Hold also the column, into them.
constexpr int Table_Full_Text = 1116;
constexpr int Too_Many_Fields_Text = 1117;
constexpr int Cannot_Hold_Text = 1118;

bool Is_Header_Line(const QStringList &headers, const QStringList &line)
{
    // A line with extra fields beyond the headers can still be the header line; a shorter one
    // never is.
    if (line.size() < headers.size())
        return false;
    for (int i = 0; i < headers.size(); ++i) {
        // Case and surrounding spaces are ignored, so " name " matches "Name".
        if (line.at(i).trimmed().compare(headers.at(i).trimmed(), Qt::CaseInsensitive) != 0)
            return false;
    }
    return true;
}

// The cell's text for `field`, or nothing when the cell cannot hold it.
std::optional<QString> Cell_Text(const Grid_Column &column, const QString &field)
{
    switch (column.editor) {
    case Cell_Editor::Check_Box: {
        // Spreadsheet users write the marks in their own way; the cell holds them as
        // the editor sets them, which is what the rest of the program compares with.
        const QString mark = field.trimmed();
        if (mark.isEmpty())
            return QString();
        // E.g. "YES" becomes the Checked mark.
        for (const QString &yes : {Checked, QStringLiteral("yes")}) {
            if (mark.compare(yes, Qt::CaseInsensitive) == 0)
                return Checked;
        }
        for (const QString &no : {Unchecked, QStringLiteral("no")}) {
            if (mark.compare(no, Qt::CaseInsensitive) == 0)
                return Unchecked;
        }
        return std::nullopt;
    }
    case Cell_Editor::Fixed_List:
        if (field.isEmpty() || column.items.contains(field))
            return field;
        // A case-insensitive match is stored in the list's own spelling.
        for (const QString &item : column.items) {
            if (item.compare(field, Qt::CaseInsensitive) == 0)
                return item;
        }
        return std::nullopt;
    default:
        // Other editors take the field exactly as read, spaces included.
        return field;
    }
}

} // namespace

QList<QStringList> Export(const QStringList &headers, const Row_Table &rows)
{
    QList<QStringList> lines{headers};
    lines += rows;
    return lines;
}

Imported Import(const Grid_Declaration &table, const QStringList &headers,
                const QList<QStringList> &lines, const QList<int> &line_numbers, int max_rows)
{
    Imported imported;
    const int columns = int(table.columns.size());
    // Only the first line is tested as a header.
    const int first = !lines.isEmpty() && Is_Header_Line(headers, lines.first()) ? 1 : 0;
    for (int l = first; l < lines.size(); ++l) {
        const QStringList &line = lines.at(l);
        // Without a source line number, the one-based position in `lines` stands in.
        const int number = line_numbers.value(l, l + 1);
        // Once full, each later line is refused without being parsed. A negative max_rows never
        // equals the size, so it sets no limit.
        if (imported.rows.size() == max_rows) {
            imported.refused.append({.reason = Refusal::Reason::Table_Full, .line = number});
            continue;
        }
        bool extra = false;
        // Blank fields past the columns, such as trailing commas, are tolerated.
        for (int f = columns; f < line.size(); ++f)
            extra = extra || !line.at(f).trimmed().isEmpty();
        if (extra) {
            imported.refused.append({.reason = Refusal::Reason::Too_Many_Fields, .line = number});
            continue;
        }
        QStringList row;
        std::optional<Refusal> refusal;
        // Stops at the first cell that cannot be held; the reported column is one-based.
        for (int c = 0; c < columns && !refusal; ++c) {
            // A short line reads missing fields as empty, which check boxes and fixed lists keep
            // as empty cells.
            const QString field = line.value(c);
            const std::optional<QString> text = Cell_Text(table.columns.at(c), field);
            if (text)
                row.append(*text);
            else
                refusal = Refusal{Refusal::Reason::Cannot_Hold, number, c + 1, field};
        }
        if (refusal)
            imported.refused.append(*refusal);
        else
            imported.rows.append(row);
    }
    return imported;
}

QString Refusal_Text(const Refusal &refusal, const Text_Table &texts)
{
    switch (refusal.reason) {
    case Refusal::Reason::Table_Full:
        return Fill_Numbers(texts.Get(Table_Full_Text), {refusal.line});
    case Refusal::Reason::Too_Many_Fields:
        return Fill_Numbers(texts.Get(Too_Many_Fields_Text), {refusal.line});
    case Refusal::Reason::Cannot_Hold:
        break;
    }
    // The refused field is appended in single quotes after the filled text.
    return Fill_Numbers(texts.Get(Cannot_Hold_Text), {refusal.line, refusal.column}) + u'\'' +
           refusal.field + u'\'';
}

} // namespace Table_Csv
