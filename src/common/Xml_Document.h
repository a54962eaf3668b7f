#pragma once

#include "Xml_Element.h"
#include "Xml_Limits.h"

#include <QByteArray>
#include <QString>

#include <optional>

// A project file read through the one reading layer every reader uses: a one-pass
// parser whose cost is linear in the input, bounded by Xml_Limits, that never
// fetches a DTD or an external entity and refuses files that declare entities. The first element is
// the root, whatever its name; a declaration, comments or a document type may come before it.
class Xml_Document
{
public:
    static Xml_Document Read_File(const QString &path, const Xml_Limits &limits = {});
    static Xml_Document Read_Bytes(const QByteArray &bytes, const Xml_Limits &limits = {});

    // True when the whole document was read without a fault.
    bool Is_Read() const { return error_reason.isEmpty(); }
    // The root element. After a fault in the markup it holds what came before the
    // fault (elements cut short are marked incomplete); after a refused or unreadable
    // file it is null.
    const Xml_Element *Root() const { return root ? &*root : nullptr; }

    // The text of the element down that path from the root, read to its end tag,
    // also when the document breaks after it; empty when there is none.
    std::optional<QString> Leaf_Text(std::initializer_list<QStringView> path) const;

    // Why reading failed: the system's reason, or where the document breaks and why
    // ("line 3, column 7: ..."). Empty when it was read.
    QString Error() const;
    qint64 Error_Line() const { return error_line; }
    qint64 Error_Column() const { return error_column; }

private:
    void Fail(const QString &reason, qint64 line = 0, qint64 column = 0);
    void Parse(const QByteArray &bytes, const Xml_Limits &limits);

    std::optional<Xml_Element> root;
    QString error_reason;
    qint64 error_line = 0;
    qint64 error_column = 0;
};
