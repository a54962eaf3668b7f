#include "OPC_UA_Client_File.h"

#include "common/Atomic_File.h"
#include "common/Conversions.h"
#include "common/Xml_Document.h"

#include <QXmlStreamWriter>

namespace OPC_UA_Client_File {

namespace {

const QString Root = QStringLiteral("OPC_UA_Client");
const QString Server_List = QStringLiteral("OPC_UA_Server_List");
const QString Server = QStringLiteral("OPC_UA_Server");
const QString Variables = QStringLiteral("OPC_UA_Variables");
const QString Read_Var = QStringLiteral("OPC_UA_Read_Var");
const QString Write_Var = QStringLiteral("OPC_UA_Write_Var");
const QString Variable = QStringLiteral("Variable");

QString Flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

QString Yes_No(const QString &stored)
{
    return stored == QLatin1String("1") ? QStringLiteral("Y") : QStringLiteral("N");
}

QString Where(const Xml_Element &element)
{
    return QStringLiteral("the element %1 at line %2, column %3")
        .arg(element.name)
        .arg(element.line)
        .arg(element.column);
}

// Reads the attributes an element must have; the first one missing stops it.
class Required
{
public:
    Required(const Xml_Element &element, QString *error) : element_(element), error_(error) {}

    QString operator()(const QString &attribute)
    {
        if (const QString *value = element_.Find_Attribute(attribute))
            return *value;
        if (error_->isEmpty())
            *error_ = Where(element_) + QStringLiteral(" lacks the attribute ") + attribute;
        return {};
    }

private:
    const Xml_Element &element_;
    QString *error_;
};

const Xml_Element *Child(const Xml_Element &parent, const QString &name, QString *error)
{
    const Xml_Element *child = parent.Child(name);
    if (!child)
        *error = Where(parent) + QStringLiteral(" lacks the element ") + name;
    return child;
}

bool Load_Variable(const Xml_Element &element, TOPC_UA_Variable &variable, QString *error)
{
    Required required(element, error);
    variable.Enable = element.Attribute(u"Enable") == QLatin1String("1");
    variable.DispalyName = required(QStringLiteral("DisplayName"));
    variable.Set_NodeType(required(QStringLiteral("NodeType")));
    variable.Set_NodeID(required(QStringLiteral("NodeID")));
    variable.Set_VarType(required(QStringLiteral("VarType")));
    const QString name_space = required(QStringLiteral("NameSpaceIndex"));
    variable.OnChange = Yes_No(element.Attribute(u"OnChange"));
    variable.OnCMD = Yes_No(element.Attribute(u"OnCMD"));
    variable.OnTimer = Yes_No(element.Attribute(u"OnTimer"));
    variable.Time = required(QStringLiteral("Time"));
    variable.Position = required(QStringLiteral("Position"));
    variable.Mnemonic = required(QStringLiteral("Mnemonic"));
    if (!error->isEmpty())
        return false;
    if (!Conversions::Integer_Text(name_space)) {
        *error = Where(element) +
                 QStringLiteral(": the NameSpaceIndex '%1' is not an integer").arg(name_space);
        return false;
    }
    variable.Set_NameSpaceIndex(name_space);
    return true;
}

bool Load_Variables(const Xml_Element &list, QList<TOPC_UA_Variable> &variables, QString *error)
{
    variables.reserve(qsizetype(list.children.size()));
    for (const Xml_Element &element : list.children) {
        TOPC_UA_Variable variable;
        if (!Load_Variable(element, variable, error))
            return false;
        variables.append(variable);
    }
    return true;
}

bool Load_Server(const Xml_Element &element, TOPC_UA_Server &server, QString *error)
{
    Required required(element, error);
    server.Enable = element.Attribute(u"Enable") == QLatin1String("1");
    server.ServerAddress = required(QStringLiteral("ServerAddress"));
    server.Authorization = required(QStringLiteral("Authorization"));
    server.UserName = required(QStringLiteral("UserName"));
    server.Password = required(QStringLiteral("Password"));
    server.Certificate = required(QStringLiteral("Certificate"));
    server.PrivateKey = required(QStringLiteral("PrivateKey"));
    server.SecurityType = required(QStringLiteral("SecurityType"));
    server.SecurityPolicy = required(QStringLiteral("SecurityPolicy"));
    server.Mnemonic = required(QStringLiteral("Mnemonic"));
    if (!error->isEmpty())
        return false;
    const Xml_Element *variables = Child(element, Variables, error);
    const Xml_Element *read = variables ? Child(*variables, Read_Var, error) : nullptr;
    const Xml_Element *write = read ? Child(*variables, Write_Var, error) : nullptr;
    return write && Load_Variables(*read, server.Var_List_R, error) &&
           Load_Variables(*write, server.Var_List_W, error);
}

// An index outside 0 to 65535 is written as it was typed, so that it comes back
// refused rather than cut to 16 bits; only a text that is no integer at all, which
// would stop the next load, is written as the number it stands for.
QString Name_Space_Text(const TOPC_UA_Variable &variable)
{
    const std::optional<QString> &rejected = variable.Rejected_NameSpaceIndex();
    return rejected && Conversions::Integer_Text(*rejected)
               ? *rejected
               : QString::number(variable.nameSpaceIndex);
}

void Write_Variable(QXmlStreamWriter &xml, const TOPC_UA_Variable &variable)
{
    xml.writeStartElement(Variable);
    xml.writeAttribute(QStringLiteral("Enable"), Flag(variable.Enable));
    xml.writeAttribute(QStringLiteral("DisplayName"), variable.DispalyName);
    xml.writeAttribute(QStringLiteral("NodeType"), variable.NodeType());
    xml.writeAttribute(QStringLiteral("NodeID"), variable.NodeID());
    xml.writeAttribute(QStringLiteral("VarType"), variable.VarType());
    xml.writeAttribute(QStringLiteral("NameSpaceIndex"), Name_Space_Text(variable));
    xml.writeAttribute(QStringLiteral("OnChange"), Flag(variable.OnChange == QLatin1String("Y")));
    xml.writeAttribute(QStringLiteral("OnCMD"), Flag(variable.OnCMD == QLatin1String("Y")));
    xml.writeAttribute(QStringLiteral("OnTimer"), Flag(variable.OnTimer == QLatin1String("Y")));
    xml.writeAttribute(QStringLiteral("Time"), variable.Time);
    xml.writeAttribute(QStringLiteral("Position"), variable.Position);
    xml.writeAttribute(QStringLiteral("Mnemonic"), variable.Mnemonic);
    xml.writeEndElement();
}

void Write_Server(QXmlStreamWriter &xml, const TOPC_UA_Server &server)
{
    xml.writeStartElement(Server);
    xml.writeAttribute(QStringLiteral("Enable"), Flag(server.Enable));
    xml.writeAttribute(QStringLiteral("ServerAddress"), server.ServerAddress);
    xml.writeAttribute(QStringLiteral("Authorization"), server.Authorization);
    xml.writeAttribute(QStringLiteral("UserName"), server.UserName);
    xml.writeAttribute(QStringLiteral("Password"), server.Password);
    xml.writeAttribute(QStringLiteral("Certificate"), server.Certificate);
    xml.writeAttribute(QStringLiteral("PrivateKey"), server.PrivateKey);
    xml.writeAttribute(QStringLiteral("SecurityType"), server.SecurityType);
    xml.writeAttribute(QStringLiteral("SecurityPolicy"), server.SecurityPolicy);
    xml.writeAttribute(QStringLiteral("Mnemonic"), server.Mnemonic);
    xml.writeStartElement(Variables);
    xml.writeStartElement(Read_Var);
    for (const TOPC_UA_Variable &variable : server.Var_List_R)
        Write_Variable(xml, variable);
    xml.writeEndElement();
    xml.writeStartElement(Write_Var);
    for (const TOPC_UA_Variable &variable : server.Var_List_W)
        Write_Variable(xml, variable);
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();
}

} // namespace

bool Load(const QString &path, QList<TOPC_UA_Server> &servers, QString *error)
{
    const Xml_Document document = Xml_Document::Read_File(path);
    if (!document.Is_Read()) {
        *error = document.Error();
        return false;
    }
    const Xml_Element &root = *document.Root();
    if (root.name != Root) {
        *error = QStringLiteral("the element %1 is missing").arg(Root);
        return false;
    }
    error->clear();
    const Xml_Element *list = Child(root, Server_List, error);
    if (!list)
        return false;
    QList<TOPC_UA_Server> read;
    read.reserve(qsizetype(list->children.size()));
    for (const Xml_Element &element : list->children) {
        TOPC_UA_Server server;
        if (!Load_Server(element, server, error))
            return false;
        read.append(server);
    }
    servers = read;
    return true;
}

bool Save(const QString &path, const QList<TOPC_UA_Server> &servers, QString *error)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.writeStartDocument();
    xml.writeStartElement(Root);
    xml.writeStartElement(Server_List);
    for (const TOPC_UA_Server &server : servers)
        Write_Server(xml, server);
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return Save_Xml_Atomically(path, bytes, xml, error);
}

} // namespace OPC_UA_Client_File
