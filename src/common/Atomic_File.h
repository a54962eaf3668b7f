#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Replaces `path` with `contents` in one step: on any failure the old file stays
// as it was. On failure `error` (when given) receives the system's reason.
bool Save_File_Atomically(const QString &path, const QByteArray &contents,
                          QString *error = nullptr);

class QXmlStreamWriter;

// An element holding `text`, with every carriage return written as a character
// reference: read back, a raw one would become a line feed.
void Write_Text_Element(QXmlStreamWriter &xml, const QString &name, const QString &text);

// Saves what `xml` wrote into `contents` as Save_File_Atomically does, unless the
// writer met a character an XML file cannot carry (it leaves such characters out):
// then nothing is written and `error` says so.
bool Save_Xml_Atomically(const QString &path, const QByteArray &contents,
                         const QXmlStreamWriter &xml, QString *error = nullptr);
struct File_Contents
{
    QString path;
    QByteArray contents;
};

// Replaces all the files or none: each is written in full beside its place first,
// and only then are they put in place, one after the other; should one of those last
// steps fail, the files already replaced get their old contents back. Meant for a few
// small files that only make sense together. On failure `failed_path` names the file
// and `error` gives the system's reason.
bool Save_Files_Together(const QList<File_Contents> &files, QString *failed_path, QString *error);
