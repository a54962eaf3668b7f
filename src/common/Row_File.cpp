#include "Row_File.h"

#include "Atomic_File.h"
#include "Xml_Document.h"

#include <QXmlStreamWriter>

namespace Row_File {

namespace {

QStringList Row_From(const Xml_Element &element, const Grid_Declaration &declaration)
{
    QStringList texts;
    texts.reserve(declaration.columns.size());
    for (const Grid_Column &column : declaration.columns)
        texts.append(element.Attribute(column.attribute, column.missing_value));
    if (declaration.complete_row)
        declaration.complete_row(element, texts);
    return texts;
}

void Write_Rows(QXmlStreamWriter &xml, const Table &table)
{
    const Grid_Declaration &declaration = *table.declaration;
    for (const QStringList &row : table.rows) {
        xml.writeStartElement(declaration.row_element);
        for (int i = 0; i < declaration.columns.size(); ++i)
            xml.writeAttribute(declaration.columns.at(i).attribute, row.value(i));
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
        const bool in_list = !table.declaration->list_element.isEmpty();
        if (in_list)
            xml.writeStartElement(table.declaration->list_element);
        Write_Rows(xml, table);
        if (in_list)
            xml.writeEndElement();
    }
    xml.writeEndElement();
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
        table.rows.clear();
        table.rows.reserve(qMin(row_count, declaration.data_rows));
        for (const Xml_Element &row : list->children) {
            if (table.rows.size() == declaration.data_rows)
                break;
            table.rows.append(Row_From(row, declaration));
        }
        table.rows_left_out = row_count - int(table.rows.size());
    }
    tables = read;
    return true;
}

} // namespace Row_File
