#pragma once

#include "Xml_Element.h"
#include "Xml_Limits.h"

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

    static Outcome Parse(const QByteArray &bytes, const Xml_Limits &limits);

private:
    Xml_Parser(QStringView text, const Xml_Limits &limits);
    bool Count_Node();

    // Each returns false after recording a fault.
    bool Document();
    bool Declaration();
    bool Misc_Item(bool &done);
    bool Document_Type();
    bool Comment();
    bool Processing_Instruction();
    bool Elements();
    bool Start_Tag(bool &empty);
    bool Repeats_Attribute(const QList<Xml_Attribute> &attributes, const QString &name);
    bool End_Tag();
    bool Attribute_Value(size_t slot, QString &value);
    // A value of plain characters up to its closing quote, read at once; false, and
    // nothing read, when it needs a closer look.
    bool Plain_Value(size_t slot, char16_t quote, QString &value);
    QString Shared_Value(size_t slot, QStringView text);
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
    QString Intern_At(size_t slot, QStringView name);

    bool Fail(const QString &reason);
    bool Refuse(const QString &reason);
    void Locate(const char16_t *at, qint64 &line, qint64 &column);

    const char16_t *const begin;
    const char16_t *const end;
    const char16_t *pos;
    const int max_depth;
    const qint64 max_nodes;
    qint64 nodes = 0;
    Outcome outcome;
    std::vector<Xml_Element *> open;
    QHash<QStringView, QString> names; // the views point into the text being parsed
    // The names of the last start tag by place, the element's first: rows repeat their
    // names in the same order, so one comparison there spares most lookups.
    std::vector<QString> recent_names;
    // The values of the last start tag by place, the same way.
    std::vector<QString> recent_values;
    // A tag of more attributes is rare enough to look each one up.
    static constexpr size_t Most_Recent_Slots = 64;
    // How many attributes the last start tag had: the places of recent_names and
    // recent_values that it set.
    size_t last_tag_attributes = 0;
    // The names of the start tag being read, once it has many.
    std::unordered_set<const QChar *> attributes_seen;

    // Lines end at CR, LF or CR LF; a column is one character, a surrogate pair too.
    struct Position_Counter
    {
        qint64 line = 1;
        qint64 column = 1;
        // The position after the characters from `from` to `to`; `end` ends the text.
        void Pass(const char16_t *from, const char16_t *to, const char16_t *end);
    };

    // Counting runs forward only, so placing every element costs one pass in all.
    const char16_t *counted = nullptr;
    Position_Counter counter;
};
