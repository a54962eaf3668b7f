#pragma once

#include <QList>
#include <QString>

#include <initializer_list>
#include <vector>

struct Xml_Attribute
{
    QString name;
    QString value;
};

// One element of a project file as the reading layer found it: name, attributes,
// the text directly inside it and its child elements, in document order.
class Xml_Element
{
public:
    QString name;
    QList<Xml_Attribute> attributes; // in document order
    QString text; // character data directly inside; the children's text is theirs
    std::vector<Xml_Element> children;
    qint64 line = 0;
    qint64 column = 0;
    // False for an element the document broke off inside: its text and children
    // may be cut short.
    bool complete = false;

    // The first child of that name, or null.
    const Xml_Element *Child(QStringView child_name) const;
    // The first element down that path of names (each step the first of its name), or null.
    const Xml_Element *Find(std::initializer_list<QStringView> path) const;

    bool Has_Attribute(QStringView attribute) const;
    // The attribute's value, or null when the element has no such attribute.
    const QString *Find_Attribute(QStringView attribute) const;
    // The attribute's value, or `missing` when the element has no such attribute.
    QString Attribute(QStringView attribute, const QString &missing = QString()) const;
};
