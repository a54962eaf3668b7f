#include "Settings_File.h"

#include "common/Atomic_File.h"
#include "common/Program_State.h"
#include "common/Xml_Leaf_Reader.h"

#include <QXmlStreamWriter>

namespace Settings_File {

namespace {

const QString Default_Device_IP = QStringLiteral("192.168.2.205");
const QString Default_Language = QStringLiteral("English");

bool Is_On(const QHash<QString, QString> &values, const QString &key)
{
    return values.value(key) == QLatin1String("1");
}

QString On_Off(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

void Read(const QString &path, Program_State &state)
{
    state.Active_Conf_Name.clear();
    state.Device_IP = Default_Device_IP;
    state.Language = Default_Language;
    state.Enable_Internet = false;
    state.Enable_Update = false;
    state.Jump_Field_Tables = false;
    state.Auto_Size_Columns = false;

    const QHash<QString, QString> values = Xml_Leaf_Reader::Read(path, 2).texts;
    state.Active_Conf_Name = values.value(QStringLiteral("lastproj/projectname"));
    state.Device_IP = values.value(QStringLiteral("lastipadd/ipaddress"), Default_Device_IP);
    state.Language = values.value(QStringLiteral("lastlang/language"), Default_Language);
    state.Enable_Internet = Is_On(values, QStringLiteral("lastinternet/enable_internet"));
    state.Enable_Update = Is_On(values, QStringLiteral("lastinternet/enable_update"));
    state.Jump_Field_Tables =
        Is_On(values, QStringLiteral("lastinternet/enable_jump_field_tables"));
    state.Auto_Size_Columns = Is_On(values, QStringLiteral("lastinternet/Double_Click_Auto_Size"));
}

bool Save(const QString &path, const Program_State &state)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("Conf_Settings"));
    xml.writeStartElement(QStringLiteral("lastproj"));
    xml.writeTextElement(QStringLiteral("projectname"), state.Active_Conf_Name);
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("lastipadd"));
    xml.writeTextElement(QStringLiteral("ipaddress"), state.Device_IP);
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("lastlang"));
    xml.writeTextElement(QStringLiteral("language"), state.Language);
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("lastinternet"));
    xml.writeTextElement(QStringLiteral("enable_internet"), On_Off(state.Enable_Internet));
    xml.writeTextElement(QStringLiteral("enable_update"), On_Off(state.Enable_Update));
    xml.writeTextElement(QStringLiteral("enable_jump_field_tables"),
                         On_Off(state.Jump_Field_Tables));
    xml.writeTextElement(QStringLiteral("Double_Click_Auto_Size"), On_Off(state.Auto_Size_Columns));
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return Save_File_Atomically(path, bytes);
}

} // namespace Settings_File
