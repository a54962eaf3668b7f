#include "Row_File.h"

#include "Atomic_File.h"
#include "Xml_Document.h"

#include <QXmlStreamWriter>

namespace Row_File {

namespace {

QStringList Row_From(const QDomElement &element, const Grid_Declaration &declaration)
{
    QStringList texts;
    texts.reserve(declaration.columns.size());
    for (const Grid_Column &column : declaration.columns)
        texts.append(element.attribute(column.attribute, column.missing_value));
    return texts;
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
        const Grid_Declaration &declaration = *table.declaration;
        xml.writeStartElement(declaration.list_element);
        for (const QStringList &row : table.rows) {
            xml.writeStartElement(QStringLiteral("row"));
            for (int i = 0; i < declaration.columns.size(); ++i)
                xml.writeAttribute(declaration.columns.at(i).attribute, row.value(i));
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeComment(QStringLiteral("SW_VERSION = ") + version);
    bytes.append('\n');
    // The root must be the very first thing in the file: readers take the first node as it.
    if (bytes.startsWith('\n'))
        bytes.remove(0, 1);
    return Save_File_Atomically(path, bytes, error);
}

bool Read(const QString &path, QList<Table> &tables, QString *error)
{
    QDomDocument document;
    if (!Load_Xml_Document(path, document, error))
        return false;
    const QDomElement root = document.documentElement();
    QList<Row_Table> read;
    for (const Table &table : tables) {
        const Grid_Declaration &declaration = *table.declaration;
        const QDomElement list = root.firstChildElement(declaration.list_element);
        if (list.isNull()) {
            *error = QStringLiteral("the element %1 is missing").arg(declaration.list_element);
            return false;
        }
        Row_Table rows;
        for (QDomElement row = list.firstChildElement();
             !row.isNull() && rows.size() < declaration.data_rows; row = row.nextSiblingElement())
            rows.append(Row_From(row, declaration));
        read.append(rows);
    }
    for (int i = 0; i < tables.size(); ++i)
        tables[i].rows = read.at(i);
    return true;
}

} // namespace Row_File
