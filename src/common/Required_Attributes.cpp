/*
 * Formats where a file's problem lies and reads required attributes, recording only the first
 * problem in the caller's string.
 */
#include "Required_Attributes.h"

#include "Conversions.h"

QString Element_Place(const Xml_Element &element)
{
    return QStringLiteral("the element %1 at line %2, column %3")
        .arg(element.name)
        .arg(element.line)
        .arg(element.column);
}

QString Lacks_Element(const Xml_Element &parent, const QString &name)
{
    return Element_Place(parent) + QStringLiteral(" lacks the element ") + name;
}

QString Required_Attributes::Text(const QString &attribute)
{
    if (const QString *value = element_.Find_Attribute(attribute))
        return *value;
    // A missing attribute is noted here, and the caller gets an empty text.
    Note(QStringLiteral(" lacks the attribute ") + attribute);
    return {};
}

int32_t Required_Attributes::Integer(const QString &attribute)
{
    const QString text = Text(attribute);
    const std::optional<int32_t> value = Conversions::Integer_Text(text);
    // The Has_Attribute test keeps a missing attribute from being noted a second time as "not an
    // integer"; e.g. "12a" notes ": the A '12a' is not an integer".
    if (!value && element_.Has_Attribute(attribute))
        Note(QStringLiteral(": the %1 '%2' is not an integer").arg(attribute, text));
    return value.value_or(0);
}

void Required_Attributes::Note(const QString &what)
{
    // Only the first problem is kept: once the caller's string is not empty, later notes are
    // dropped.
    if (problem_.isEmpty())
        problem_ = Element_Place(element_) + what;
}
