#pragma once

#include <QDomDocument>
#include <QString>

// Loads an XML file; on failure `error` names the system's reason or the line and
// column where the document stops being well-formed.
bool Load_Xml_Document(const QString &path, QDomDocument &document, QString *error);
