#pragma once

#include <QByteArray>
#include <QString>

// Replaces `path` with `contents` in one step: on any failure the old file stays
// as it was. On failure `error` (when given) receives the system's reason.
bool Save_File_Atomically(const QString &path, const QByteArray &contents,
                          QString *error = nullptr);

class QXmlStreamWriter;

// Saves what `xml` wrote into `contents` as Save_File_Atomically does, unless the
// writer met a character an XML file cannot carry (it leaves such characters out):
// then nothing is written and `error` says so.
bool Save_Xml_Atomically(const QString &path, const QByteArray &contents,
                         const QXmlStreamWriter &xml, QString *error = nullptr);
