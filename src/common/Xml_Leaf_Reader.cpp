/*
 * Reads leaf texts with QXmlStreamReader, keeping two stacks in step: the path below the root of
 * each open element, and whether that element is the first of its path. An element at leaf_depth
 * that is first, with every ancestor first too, has its whole text read at once with
 * readElementText, which also skips anything nested inside it. Texts stored before a fault stay in
 * the result, and the error gives where reading stopped.
 */
#include "Xml_Leaf_Reader.h"

#include <QFile>
#include <QSet>
#include <QStringList>
#include <QXmlStreamReader>

namespace Xml_Leaf_Reader {

Result Read(const QString &path, int leaf_depth)
{
    Result result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = file.errorString();
        return result;
    }
    // Lets callers tell a file that could not be opened from one that broke while parsing.
    result.opened = true;

    QXmlStreamReader xml(&file);
    QSet<QString> seen;
    // Path below the root of each open element, and whether it is the first of its path.
    QStringList paths;
    QList<bool> firsts;
    while (!xml.atEnd() && !xml.hasError()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement) {
            paths.removeLast();
            firsts.removeLast();
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (paths.isEmpty()) { // the root
            // The root gets an empty path and counts as first, so its children's paths are just
            // their names.
            paths.append(QString());
            firsts.append(true);
            continue;
        }
        const QString name = xml.name().toString();
        const QString element_path = paths.size() == 1 ? name : paths.last() + u'/' + name;
        // In <r><a><x/></a><a><x/></a></r> the second a is not first because "a" was seen, so its
        // x is not first either.
        const bool first = firsts.last() && !seen.contains(element_path);
        seen.insert(element_path);
        // paths.size() is the depth of the new element below the root: 1 while only the root is
        // open.
        if (int(paths.size()) == leaf_depth && first) {
            const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            // A text cut short by an error is not stored.
            if (!xml.hasError())
                result.texts.insert(element_path, text);
            continue; // readElementText consumed the end tag
        }
        paths.append(element_path);
        firsts.append(first);
    }
    if (xml.hasError()) {
        result.error = QStringLiteral("line %1, column %2: %3")
                           .arg(xml.lineNumber())
                           .arg(xml.columnNumber())
                           .arg(xml.errorString());
    }
    return result;
}

} // namespace Xml_Leaf_Reader
