#pragma once

#include "Xml_Element.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>
#include <unordered_set>
#include <vector>

// The XML parser under Xml_Document: one pass over the input, checking that it is
// well-formed XML 1.0 and building the element tree. It expands the five predefined
// entities and character references only: a document type is skipped, never
// fetched, and one that carries declarations of its own is refused.
class Xml_Parser
{
public:
    struct Outcome
    {
        // What came before a fault in the markup; null when the input was refused.
        std::optional<Xml_Element> root;
        QString error; // empty when the whole document was read
        qint64 line = 0;
        qint64 column = 0;
    };

    static Outcome Parse(const QByteArray &bytes, int max_depth);

private:
    Xml_Parser(QStringView text, int max_depth);

    // Each returns false after recording a fault.
    bool Document();
    bool Declaration();
    bool Misc_Item(bool &done);
    bool Document_Type();
    bool Comment();
    bool Processing_Instruction();
    bool Elements();
    bool Start_Tag(bool &empty);
    bool Repeats_Attribute(const QString &name);
    bool End_Tag();
    bool Attribute_Value(QString &value);
    bool Reference(QString &into);
    bool Character_Data();
    bool CDATA_Section();
    bool Name(QStringView &name);
    bool Quoted(QStringView &value);
    bool Expect(QStringView literal);
    bool Skip_To(QStringView terminator, QStringView what, QStringView &skipped);
    bool Check_Chars(QStringView text);

    bool At(QStringView literal) const;
    bool At_End() const { return pos == end; }
    bool Skip_Space();
    void Append_Normalised(QString &into, QStringView raw) const;
    QString Intern(QStringView name);

    bool Fail(const QString &reason);
    bool Refuse(const QString &reason);
    void Locate(const char16_t *at, qint64 &line, qint64 &column);

    const char16_t *const begin;
    const char16_t *const end;
    const char16_t *pos;
    const int max_depth;
    Outcome outcome;
    std::vector<Xml_Element *> open;
    QHash<QStringView, QString> names; // the views point into the text being parsed
    // The attributes of the start tag being read.
    std::vector<Xml_Attribute> attributes;
    std::unordered_set<const QChar *> attributes_seen;

    // Line counting runs forward only, so placing every element costs one pass in all.
    const char16_t *counted = nullptr;
    qint64 counted_line = 1;
    const char16_t *line_start = nullptr;
};
