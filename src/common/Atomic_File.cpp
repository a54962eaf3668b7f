#include "Atomic_File.h"

#include <QSaveFile>

bool Save_File_Atomically(const QString &path, const QByteArray &contents, QString *error)
{
    QSaveFile file(path);
    const bool saved =
        file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size() && file.commit();
    if (!saved && error)
        *error = file.errorString();
    return saved;
}
