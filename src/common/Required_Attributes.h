#pragma once

#include "Xml_Element.h"

#include <QString>

#include <cstdint>

// "the element NAME at line L, column C": where a problem of a file lies.
QString Element_Place(const Xml_Element &element);
// "the element ... lacks the element NAME".
QString Lacks_Element(const Xml_Element &parent, const QString &name);

// The attributes an element must carry, for readers that stop at the first problem: a
// missing attribute, or one read as an integer that is no integer text. Only the first
// problem is kept in `problem`.
class Required_Attributes
{
public:
    Required_Attributes(const Xml_Element &element, QString &problem)
        : element_(element), problem_(problem)
    {}

    // The attribute's text; empty when it is missing.
    QString Text(const QString &attribute);
    // The attribute as an integer text; 0 when it is missing or no integer.
    int32_t Integer(const QString &attribute);

private:
    void Note(const QString &what);

    const Xml_Element &element_;
    QString &problem_;
};
