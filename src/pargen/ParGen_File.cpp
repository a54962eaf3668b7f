/*
 * Reads ParGen.xml into the dialog's 45 values, writes them back, and reads single keys of other
 * device models from the same file. Reading starts from the dialog defaults and overwrites each
 * key whose element the document yields, converting flags and options into the dialog's form.
 * Writing emits every key in table order under a Par_Gen root.
 */
#include "ParGen_File.h"

#include "ParGen_Keys.h"
#include "common/Atomic_File.h"
#include "common/Xml_Document.h"

#include <QFileInfo>
#include <QXmlStreamWriter>

namespace ParGen_File {

namespace {

using ParGen_Keys::Form;

// Flags become "1" or "0". An option text is turned into its index by its table's conversion and
// then back into that item's display text, so the dialog receives the list's own wording.
QString Dialog_Value(int index, const QString &stored)
{
    switch (ParGen_Keys::Keys()[index].form) {
    case Form::Flag:
        return stored == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0");
    case Form::Option:
        return ParGen_Keys::Options_Of(index).at(ParGen_Keys::Option_Index(index, stored));
    default:
        return stored;
    }
}

// Keys of other device models, each present child of the root found by name, also when
// the file breaks after it; the reason when the file is not well-formed. A missing file
// gives no keys and no reason.
QString Read_Keys_Before_Any_Break(const QString &path, const QStringList &elements,
                                   QHash<QString, QString> &texts)
{
    // Cleared first, so a missing file leaves no stale texts from an earlier call.
    texts.clear();
    if (!QFileInfo::exists(path))
        return {};
    const Xml_Document document = Xml_Document::Read_File(path);
    for (const QString &element : elements) {
        if (const std::optional<QString> text = document.Leaf_Text({element}))
            texts.insert(element, *text);
    }
    // An empty result means the document read completely; any other text is the reason it did not.
    return document.Is_Read() ? QString() : document.Error();
}

} // namespace

Values Dialog_Defaults()
{
    Values values;
    for (const ParGen_Keys::Key &key : ParGen_Keys::Keys())
        values.append(QString::fromLatin1(key.dialog_default));
    return values;
}

Values Read_For_Dialog(const QString &path, QString *error)
{
    Values values = Dialog_Defaults();
    if (!QFileInfo::exists(path))
        return values;
    const Xml_Document document = Xml_Document::Read_File(path);
    *error = document.Error();
    // Every key is asked of the document even after a read error, so keys before the fault keep
    // their file values.
    for (int index = 0; index < ParGen_Keys::Count; ++index) {
        if (const std::optional<QString> text = document.Leaf_Text({ParGen_Keys::Element(index)}))
            values[index] = Dialog_Value(index, *text);
    }
    return values;
}

bool Write(const QString &path, const Values &values, QString *error)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.writeStartElement(QStringLiteral("Par_Gen"));
    for (int index = 0; index < ParGen_Keys::Count; ++index)
        Write_Text_Element(xml, ParGen_Keys::Element(index), values.value(index));
    xml.writeEndElement();
    bytes.append("\r\n<!--SW_VERSION = 1.001-->\r\n");
    return Save_Xml_Atomically(path, bytes, xml, error);
}

bool Read_Model_Keys(const QString &path, const QStringList &elements,
                     QHash<QString, QString> &texts, QString *error)
{
    const QString reason = Read_Keys_Before_Any_Break(path, elements, texts);
    if (reason.isEmpty())
        return true;
    // Keys found before the break are dropped on failure, so a caller gets either every readable
    // key or none.
    texts.clear();
    *error = reason;
    return false;
}

std::optional<QString> Read_Other_Key(const QString &path, const char *element)
{
    const QString name = QString::fromLatin1(element);
    QHash<QString, QString> texts;
    // The reason is ignored here, so a key read before a break still counts.
    Read_Keys_Before_Any_Break(path, {name}, texts);
    if (!texts.contains(name))
        return std::nullopt;
    return texts.value(name);
}

} // namespace ParGen_File
