/*
 * Writes and reads project files of rows described by Grid_Declarations. Write builds the whole
 * document in a byte buffer with QXmlStreamWriter and passes it to Save_Xml_Atomically. Read
 * parses the file and fills copies of the tables. It copies them back only when every table was
 * read, so a failure leaves the caller's tables unchanged.
 */
#include "Row_File.h"

#include "Atomic_File.h"
#include "Xml_Document.h"

#include <QXmlStreamWriter>

#include <optional>

namespace Row_File {

namespace {

// The row's texts, or nothing (and why in `error`) when it lacks a required attribute.
std::optional<QStringList> Row_From(const Xml_Element &element, const Grid_Declaration &declaration,
                                    QString *error)
{
    QStringList texts;
    texts.reserve(declaration.columns.size());
    for (const Grid_Column &column : declaration.columns) {
        // The first required attribute that is missing stops the whole read.
        if (column.required && !element.Has_Attribute(column.attribute)) {
            *error = QStringLiteral("the element %1 at line %2, column %3 lacks the attribute %4")
                         .arg(element.name)
                         .arg(element.line)
                         .arg(element.column)
                         .arg(column.attribute);
            return std::nullopt;
        }
        // A column without an attribute always takes its missing value; an attribute absent from
        // the element takes the same default.
        texts.append(column.attribute.isEmpty()
                         ? column.missing_value
                         : element.Attribute(column.attribute, column.missing_value));
    }
    // complete_row sees the element and the finished texts and may change them before the row is
    // kept.
    if (declaration.complete_row)
        declaration.complete_row(element, texts);
    return texts;
}

void Write_Rows(QXmlStreamWriter &xml, const Table &table)
{
    const Grid_Declaration &declaration = *table.declaration;
    for (const QStringList &row : table.rows) {
        xml.writeStartElement(declaration.row_element);
        for (int i = 0; i < declaration.columns.size(); ++i) {
            const QString &attribute = declaration.columns.at(i).attribute;
            // row.value gives an empty text past the row's end, so a short row writes empty
            // attributes.
            if (!attribute.isEmpty())
                xml.writeAttribute(attribute, row.value(i));
        }
        xml.writeEndElement();
    }
}

} // namespace

bool Write(const QString &path, const QString &root, const QString &version,
           const QList<Table> &tables, QString *error)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.writeStartElement(root);
    for (const Table &table : tables) {
        // A table without a list element writes its rows directly under the root.
        const bool in_list = !table.declaration->list_element.isEmpty();
        if (in_list)
            xml.writeStartElement(table.declaration->list_element);
        Write_Rows(xml, table);
        if (in_list)
            xml.writeEndElement();
    }
    xml.writeEndElement();
    // The version comment comes after the root's end element, outside the root.
    xml.writeComment(QStringLiteral("SW_VERSION = ") + version);
    bytes.append('\n');
    // The root must be the very first thing in the file: readers take the first node as it.
    if (bytes.startsWith('\n'))
        bytes.remove(0, 1);
    return Save_Xml_Atomically(path, bytes, xml, error);
}

bool Read(const QString &path, QList<Table> &tables, QString *error)
{
    const Xml_Document document = Xml_Document::Read_File(path);
    if (!document.Is_Read()) {
        *error = document.Error();
        return false;
    }
    // Works on a copy so that an error partway through leaves `tables` unchanged.
    QList<Table> read = tables;
    for (Table &table : read) {
        const Grid_Declaration &declaration = *table.declaration;
        const Xml_Element *list = declaration.list_element.isEmpty()
                                      ? document.Root()
                                      : document.Root()->Child(declaration.list_element);
        if (!list) {
            *error = QStringLiteral("the element %1 is missing").arg(declaration.list_element);
            return false;
        }
        const int row_count = int(list->children.size());
        // E.g. row_limit -1, data_rows 50 and a file of 60 rows reads 50 rows and sets
        // rows_left_out to 10.
        const int limit = table.row_limit >= 0 ? table.row_limit : declaration.data_rows;
        table.rows.clear();
        table.rows.reserve(qMin(row_count, limit));
        for (const Xml_Element &row : list->children) {
            // Rows past the limit are only counted, never checked for required attributes.
            if (table.rows.size() == limit)
                break;
            std::optional<QStringList> texts = Row_From(row, declaration, error);
            if (!texts)
                return false;
            table.rows.append(*texts);
        }
        table.rows_left_out = row_count - int(table.rows.size());
    }
    tables = read;
    return true;
}

} // namespace Row_File
