/*
 * Looks up children and attributes of a parsed element by name, comparing with Same_Text. Find
 * chains Child along a path, and the three attribute methods all go through Find_Attribute, so
 * each returns the first match in document order.
 */
#include "Xml_Element.h"

#include "Same_Text.h"

const Xml_Element *Xml_Element::Child(QStringView child_name) const
{
    for (const Xml_Element &child : children) {
        if (Same_Text(child.name, child_name))
            return &child;
    }
    return nullptr;
}

const Xml_Element *Xml_Element::Find(std::initializer_list<QStringView> path) const
{
    // An empty path returns this element itself.
    const Xml_Element *element = this;
    for (QStringView step : path) {
        element = element->Child(step);
        if (!element)
            return nullptr;
    }
    return element;
}

const QString *Xml_Element::Find_Attribute(QStringView attribute) const
{
    for (const Xml_Attribute &each : attributes) {
        if (Same_Text(each.name, attribute))
            return &each.value;
    }
    return nullptr;
}

bool Xml_Element::Has_Attribute(QStringView attribute) const
{
    return Find_Attribute(attribute) != nullptr;
}

QString Xml_Element::Attribute(QStringView attribute, const QString &missing) const
{
    const QString *value = Find_Attribute(attribute);
    // `missing` is returned as given, also when it is empty.
    return value ? *value : missing;
}
