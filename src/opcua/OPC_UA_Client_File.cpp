/*
 * Reads and writes the OPC UA client XML: a root holding a server list, where each server's
 * settings are attributes and a Variables element contains a read and a write list of Variable
 * elements. Load parses into a local list and assigns it to servers only after every server has
 * loaded. Any text left in the error string stops a load at the next test. Save builds the whole
 * document in memory, then hands it to Save_Xml_Atomically.
 */
#include "OPC_UA_Client_File.h"

#include "common/Atomic_File.h"
#include "common/Conversions.h"
#include "common/Required_Attributes.h"
#include "common/Xml_Document.h"

#include <QXmlStreamWriter>

namespace OPC_UA_Client_File {

namespace {

using namespace OPC_UA_Client_Names;

// Booleans are stored as "1" or "0". The editor's "Y"/"N" trigger flags go through this function
// and Yes_No.
QString Flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// Any stored text other than exactly "1" reads as "N".
QString Yes_No(const QString &stored)
{
    return stored == QLatin1String("1") ? QStringLiteral("Y") : QStringLiteral("N");
}

// On a missing child, sets *error to a reason naming the parent and the child, and returns null so
// the callers can chain lookups.
const Xml_Element *Child(const Xml_Element &parent, const QString &name, QString *error)
{
    const Xml_Element *child = parent.Child(name);
    if (!child)
        *error = Lacks_Element(parent, name);
    return child;
}

// Required_Attributes reports missing required attributes into *error, so all of them are read
// before error is tested once. *error must be empty on entry, because any text in it counts as
// failure. Enable and the three trigger flags are optional and read as off unless they are "1".
bool Load_Variable(const Xml_Element &element, TOPC_UA_Variable &variable, QString *error)
{
    Required_Attributes required(element, *error);
    variable.Enable = element.Attribute(Enable) == QLatin1String("1");
    variable.DispalyName = required.Text(DisplayName);
    variable.Set_NodeType(required.Text(NodeType));
    variable.Set_NodeID(required.Text(NodeID));
    variable.Set_VarType(required.Text(VarType));
    const QString name_space = required.Text(NameSpaceIndex);
    variable.OnChange = Yes_No(element.Attribute(OnChange));
    variable.OnCMD = Yes_No(element.Attribute(OnCMD));
    variable.OnTimer = Yes_No(element.Attribute(OnTimer));
    variable.Time = required.Text(Time);
    variable.Position = required.Text(Position);
    variable.Mnemonic = required.Text(Mnemonic);
    if (!error->isEmpty())
        return false;
    // Only a namespace index that is no integer at all stops the load here; other values go to
    // Set_NameSpaceIndex as read.
    if (!Conversions::Integer_Text(name_space)) {
        *error = Element_Place(element) +
                 QStringLiteral(": the NameSpaceIndex '%1' is not an integer").arg(name_space);
        return false;
    }
    variable.Set_NameSpaceIndex(name_space);
    return true;
}

// Every child of the list is taken as a Variable, whatever its element name. The first one that
// fails ends the load.
bool Load_Variables(const Xml_Element &list, QList<TOPC_UA_Variable> &variables, QString *error)
{
    variables.reserve(qsizetype(list.children.size()));
    for (const Xml_Element &element : list.children) {
        TOPC_UA_Variable variable;
        if (!Load_Variable(element, variable, error))
            return false;
        variables.append(std::move(variable));
    }
    return true;
}

// Same pattern as Load_Variable. Afterwards, Variables and its read and write children must all
// exist. The chain stops at the first missing element, so error names only that one.
bool Load_Server(const Xml_Element &element, TOPC_UA_Server &server, QString *error)
{
    Required_Attributes required(element, *error);
    server.Enable = element.Attribute(Enable) == QLatin1String("1");
    server.ServerAddress = required.Text(ServerAddress);
    server.Authorization = required.Text(Authorization);
    server.UserName = required.Text(UserName);
    server.Password = required.Text(Password);
    server.Certificate = required.Text(Certificate);
    server.PrivateKey = required.Text(PrivateKey);
    server.SecurityType = required.Text(SecurityType);
    server.SecurityPolicy = required.Text(SecurityPolicy);
    server.Mnemonic = required.Text(Mnemonic);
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

// Writes the attributes in the order Load_Variable reads them. A trigger flag is written "1" only
// when it is exactly "Y".
void Write_Variable(QXmlStreamWriter &xml, const TOPC_UA_Variable &variable)
{
    xml.writeStartElement(Variable);
    xml.writeAttribute(Enable, Flag(variable.Enable));
    xml.writeAttribute(DisplayName, variable.DispalyName);
    xml.writeAttribute(NodeType, variable.NodeType());
    xml.writeAttribute(NodeID, variable.NodeID());
    xml.writeAttribute(VarType, variable.VarType());
    xml.writeAttribute(NameSpaceIndex, Name_Space_Text(variable));
    xml.writeAttribute(OnChange, Flag(variable.OnChange == QLatin1String("Y")));
    xml.writeAttribute(OnCMD, Flag(variable.OnCMD == QLatin1String("Y")));
    xml.writeAttribute(OnTimer, Flag(variable.OnTimer == QLatin1String("Y")));
    xml.writeAttribute(Time, variable.Time);
    xml.writeAttribute(Position, variable.Position);
    xml.writeAttribute(Mnemonic, variable.Mnemonic);
    xml.writeEndElement();
}

void Write_Server(QXmlStreamWriter &xml, const TOPC_UA_Server &server)
{
    xml.writeStartElement(Server);
    xml.writeAttribute(Enable, Flag(server.Enable));
    xml.writeAttribute(ServerAddress, server.ServerAddress);
    xml.writeAttribute(Authorization, server.Authorization);
    xml.writeAttribute(UserName, server.UserName);
    xml.writeAttribute(Password, server.Password);
    xml.writeAttribute(Certificate, server.Certificate);
    xml.writeAttribute(PrivateKey, server.PrivateKey);
    xml.writeAttribute(SecurityType, server.SecurityType);
    xml.writeAttribute(SecurityPolicy, server.SecurityPolicy);
    xml.writeAttribute(Mnemonic, server.Mnemonic);
    xml.writeStartElement(Variables);
    xml.writeStartElement(Read_Var);
    for (const TOPC_UA_Variable &variable : server.Var_List_R)
        Write_Variable(xml, variable);
    xml.writeEndElement();
    xml.writeStartElement(Write_Var);
    for (const TOPC_UA_Variable &variable : server.Var_List_W)
        Write_Variable(xml, variable);
    xml.writeEndElement();
    // Closes Variables; the next end closes the server element.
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
    // Checks the root name before anything else, then clears error, because the loaders below
    // treat any text in it as failure.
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
    // Assigned only here, so a failure part way through leaves the caller's list untouched.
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
    // Every element is closed before the bytes and the writer go to Save_Xml_Atomically.
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return Save_Xml_Atomically(path, bytes, xml, error);
}

} // namespace OPC_UA_Client_File
