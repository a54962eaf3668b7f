#include "Atomic_File.h"

#include <QSaveFile>
#include <QXmlStreamWriter>

bool Save_File_Atomically(const QString &path, const QByteArray &contents, QString *error)
{
    QSaveFile file(path);
    const bool saved =
        file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size() && file.commit();
    if (!saved && error)
        *error = file.errorString();
    return saved;
}

bool Save_Xml_Atomically(const QString &path, const QByteArray &contents,
                         const QXmlStreamWriter &xml, QString *error)
{
    if (xml.hasError()) {
        if (error)
            *error = QStringLiteral("a text holds a control character, which an XML file cannot "
                                    "carry");
        return false;
    }
    return Save_File_Atomically(path, contents, error);
}
