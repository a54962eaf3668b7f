#include "Table_Csv.h"

namespace Table_Csv {

namespace {

bool Is_Header_Line(const QStringList &headers, const QStringList &line)
{
    if (line.size() < headers.size())
        return false;
    for (int i = 0; i < headers.size(); ++i) {
        if (line.at(i).trimmed().compare(headers.at(i).trimmed(), Qt::CaseInsensitive) != 0)
            return false;
    }
    return true;
}

// The cell's text for `field`, or nothing when the cell cannot hold it.
std::optional<QString> Cell_Text(const Grid_Column &column, const QString &field)
{
    switch (column.editor) {
    case Cell_Editor::Check_Box:
        if (field.compare(Checked, Qt::CaseInsensitive) == 0 ||
            field.compare(Unchecked, Qt::CaseInsensitive) == 0 || field.isEmpty())
            return field;
        return std::nullopt;
    case Cell_Editor::Fixed_List:
        if (field.isEmpty() || column.items.contains(field))
            return field;
        for (const QString &item : column.items) {
            if (item.compare(field, Qt::CaseInsensitive) == 0)
                return item;
        }
        return std::nullopt;
    default:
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
                const QList<QStringList> &lines, int max_rows)
{
    Imported imported;
    const int columns = int(table.columns.size());
    const int first = !lines.isEmpty() && Is_Header_Line(headers, lines.first()) ? 1 : 0;
    for (int l = first; l < lines.size(); ++l) {
        const QStringList &line = lines.at(l);
        const QString where = QStringLiteral("line %1: ").arg(l + 1);
        if (imported.rows.size() == max_rows) {
            imported.refused.append(where + QStringLiteral("the table is full"));
            continue;
        }
        bool extra = false;
        for (int f = columns; f < line.size(); ++f)
            extra = extra || !line.at(f).trimmed().isEmpty();
        if (extra) {
            imported.refused.append(where +
                                    QStringLiteral("more fields than the table has columns"));
            continue;
        }
        QStringList row;
        QString problem;
        for (int c = 0; c < columns && problem.isEmpty(); ++c) {
            const QString field = line.value(c);
            const std::optional<QString> text = Cell_Text(table.columns.at(c), field);
            if (text)
                row.append(*text);
            else
                problem =
                    QStringLiteral("the column %1 cannot hold '%2'").arg(headers.value(c), field);
        }
        if (!problem.isEmpty())
            imported.refused.append(where + problem);
        else
            imported.rows.append(row);
    }
    return imported;
}

} // namespace Table_Csv
