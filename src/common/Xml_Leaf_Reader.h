#pragma once

#include <QHash>
#include <QString>

// Reads the leaf texts of a small settings-like XML file and keeps what it could
// read when the document breaks part way. The first element is the root, whatever
// its name; a declaration or comments before it are fine.
namespace Xml_Leaf_Reader {

struct Result
{
    // Text of each leaf by its path below the root, e.g. "lastproj/projectname".
    // Only the first element of each name counts, at every level.
    QHash<QString, QString> texts;
    bool opened = false;
    QString error; // empty when the whole document was read
};

// Leaves are the elements `leaf_depth` levels below the root (1: the root's children).
Result Read(const QString &path, int leaf_depth);

} // namespace Xml_Leaf_Reader
