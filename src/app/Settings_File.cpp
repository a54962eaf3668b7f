/*
 * Reads and writes the XML settings file that carries the remembered configuration name, device
 * address, language and four on/off options between runs. Read looks up each value by a two-level
 * path, a group element and then a leaf under it, and takes a default when the leaf is absent.
 * Save builds the whole document in memory with the same groups and leaves and passes the bytes to
 * Save_Xml_Atomically. Read and Save must keep the same element names, or a saved value will not
 * be read back.
 */
#include "Settings_File.h"

#include "common/Atomic_File.h"
#include "common/Program_State.h"
#include "common/Xml_Document.h"

#include <QXmlStreamWriter>

namespace Settings_File {

namespace {

const QString Default_Device_IP = QStringLiteral("192.168.2.205");
const QString Default_Language = QStringLiteral("English");

// `missing` defaults to an empty string, which is what the configuration name falls back to; the
// other values pass their own defaults.
QString Leaf(const Xml_Document &document, QStringView group, QStringView key,
             const QString &missing = QString())
{
    return document.Leaf_Text({group, key}).value_or(missing);
}

bool Is_On(const Xml_Document &document, QStringView key)
{
    // Only the exact text "1" counts as on, so "true", " 1" or a missing leaf all read as off;
    // this matches the "1" and "0" that On_Off writes.
    return Leaf(document, u"lastinternet", key) == QLatin1String("1");
}

QString On_Off(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

void Read(const QString &path, Program_State &state)
{
    // A settings file broken part way still gives what came before the fault.
    const Xml_Document document = Xml_Document::Read_File(path);
    state.Active_Conf_Name = Leaf(document, u"lastproj", u"projectname");
    state.Device_IP = Leaf(document, u"lastipadd", u"ipaddress", Default_Device_IP);
    state.Language = Leaf(document, u"lastlang", u"language", Default_Language);
    state.Enable_Internet = Is_On(document, u"enable_internet");
    state.Enable_Update = Is_On(document, u"enable_update");
    state.Jump_Field_Tables = Is_On(document, u"enable_jump_field_tables");
    // This key is capitalised, unlike the other keys; XML element names are case-sensitive, so
    // Save must write exactly the same spelling.
    state.Auto_Size_Columns = Is_On(document, u"Double_Click_Auto_Size");
}

bool Save(const QString &path, const Program_State &state, QString *error)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("Conf_Settings"));
    xml.writeStartElement(QStringLiteral("lastproj"));
    Write_Text_Element(xml, QStringLiteral("projectname"), state.Active_Conf_Name);
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("lastipadd"));
    Write_Text_Element(xml, QStringLiteral("ipaddress"), state.Device_IP);
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("lastlang"));
    Write_Text_Element(xml, QStringLiteral("language"), state.Language);
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("lastinternet"));
    Write_Text_Element(xml, QStringLiteral("enable_internet"), On_Off(state.Enable_Internet));
    Write_Text_Element(xml, QStringLiteral("enable_update"), On_Off(state.Enable_Update));
    Write_Text_Element(xml, QStringLiteral("enable_jump_field_tables"),
                       On_Off(state.Jump_Field_Tables));
    Write_Text_Element(xml, QStringLiteral("Double_Click_Auto_Size"),
                       On_Off(state.Auto_Size_Columns));
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    // Nothing reaches the file before this call, because the whole document is first built in
    // `bytes`.
    return Save_Xml_Atomically(path, bytes, xml, error);
}

} // namespace Settings_File
