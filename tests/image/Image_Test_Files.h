/*
 * Builds project XML fragments and expected little-endian byte strings for the image tests. Each
 * XML builder starts from a full default attribute list and takes only the changes, which With
 * merges in; Element then writes the tag, leaving out attributes set to Absent. Variable elements
 * nest into Server, servers into Client, rows into SNMP_Trap, while ParGen writes child elements
 * instead of attributes. Bytes builds the expected side of a byte comparison and U16_At and U32_At
 * read values back from produced bytes.
 */
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <cstdint>

// Project files for the image tests, written attribute by attribute so that each test
// shows only what it changes.
namespace Image_Test_Files {

using Attributes = QList<QPair<QString, QString>>;

// Marks an attribute to leave out.
inline const QString Absent = QStringLiteral("\x01absent");

// `base` with each of `changes` replacing the attribute of its name (or added).
inline Attributes With(Attributes base, const Attributes &changes)
{
    // Every attribute with a matching name is replaced, duplicates included, and the list keeps
    // its order, so defaults stay in place and only new names go to the end; a change may set
    // Absent to drop a default.
    for (const auto &[name, value] : changes) {
        bool replaced = false;
        for (auto &attribute : base) {
            if (attribute.first == name) {
                attribute.second = value;
                replaced = true;
            }
        }
        if (!replaced)
            base.append({name, value});
    }
    return base;
}

inline QByteArray Element(const QString &name, const Attributes &attributes,
                          const QByteArray &inner = {})
{
    QString start = u'<' + name;
    for (const auto &[attribute, value] : attributes) {
        // An attribute whose value is Absent is left out entirely rather than written empty; other
        // values pass through toHtmlEscaped, so quotes, ampersands and angle brackets cannot break
        // the attribute.
        if (value != Absent)
            start += u' ' + attribute + QStringLiteral("=\"") + value.toHtmlEscaped() + u'"';
    }
    // An empty inner gives a self-closing tag, so a server without variables still carries empty
    // read and write lists.
    if (inner.isEmpty())
        return (start + QStringLiteral("/>")).toUtf8();
    return (start + u'>').toUtf8() + inner + ("</" + name + ">").toUtf8();
}

inline QByteArray Variable(const Attributes &changes = {})
{
    static const Attributes defaults{
        {"Enable", "1"},      {"DisplayName", "v"},    {"NodeType", "Numeric"}, {"NodeID", "7"},
        {"VarType", "Int16"}, {"NameSpaceIndex", "2"}, {"OnChange", "0"},       {"OnCMD", "0"},
        {"OnTimer", "0"},     {"Time", "100"},         {"Position", "10"},      {"Mnemonic", ""}};
    return Element("Variable", With(defaults, changes));
}

inline QByteArray Server(const Attributes &changes, const QByteArray &read_variables = {},
                         const QByteArray &write_variables = {})
{
    static const Attributes defaults{{"Enable", "1"},
                                     {"ServerAddress", "opc.tcp://10.0.0.1:4840"},
                                     {"Authorization", "Anonymous"},
                                     {"UserName", ""},
                                     {"Password", ""},
                                     {"Certificate", ""},
                                     {"PrivateKey", ""},
                                     {"SecurityType", "None"},
                                     {"SecurityPolicy", "None"},
                                     {"Mnemonic", ""}};
    // The read list comes before the write list, both inside OPC_UA_Variables within the server
    // element.
    const QByteArray lists = Element("OPC_UA_Read_Var", {}, read_variables) +
                             Element("OPC_UA_Write_Var", {}, write_variables);
    return Element("OPC_UA_Server", With(defaults, changes),
                   Element("OPC_UA_Variables", {}, lists));
}

inline QByteArray Client(const QByteArray &servers)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><OPC_UA_Client><OPC_UA_Server_List>" +
           servers + "</OPC_UA_Server_List></OPC_UA_Client>";
}

inline QByteArray Row(const Attributes &attributes)
{
    return Element("row", attributes);
}

inline QByteArray SNMP_Trap(const QByteArray &read_rows, const QByteArray &write_rows)
{
    // Like ParGen, ends with a version comment after the root element.
    return "<SNMP_Trap><SNMP_Trap_Read>" + read_rows + "</SNMP_Trap_Read><SNMP_Trap_Write>" +
           write_rows + "</SNMP_Trap_Write></SNMP_Trap><!--SW_VERSION = 1.001-->";
}

inline QByteArray ParGen(const Attributes &keys)
{
    QByteArray xml = "<Par_Gen>";
    // Keys become element names unescaped, so they must be valid tag names; only the values are
    // escaped.
    for (const auto &[key, value] : keys)
        xml += ("<" + key + ">" + value.toHtmlEscaped() + "</" + key + ">").toUtf8();
    return xml + "</Par_Gen><!--SW_VERSION = 1.001-->";
}

// Little-endian bytes, built as the expected side of a comparison.
class Bytes
{
public:
    Bytes &U8(uint32_t value)
    {
        // Keeps only the low 8 bits; U16 and U32 build on it low byte first, so U32(0x12345678)
        // appends 78 56 34 12.
        bytes_.append(char(value & 0xFF));
        return *this;
    }
    Bytes &U16(uint32_t value) { return U8(value).U8(value >> 8); }
    Bytes &U32(uint32_t value) { return U16(value).U16(value >> 16); }
    Bytes &Text(const QByteArray &text)
    {
        bytes_ += text;
        return *this;
    }
    Bytes &Zeros(int count)
    {
        bytes_ += QByteArray(count, '\0');
        return *this;
    }
    const QByteArray &Get() const { return bytes_; }

private:
    QByteArray bytes_;
};

inline uint32_t U32_At(const QByteArray &bytes, int offset)
{
    uint32_t value = 0;
    // Walks from the highest byte down, shifting each into place, so the bytes 78 56 34 12 at
    // offset read back as 0x12345678; the uint8_t cast keeps a negative char from sign-extending,
    // and offset+3 must lie inside the array.
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | uint8_t(bytes.at(offset + i));
    return value;
}

inline uint32_t U16_At(const QByteArray &bytes, int offset)
{
    // The byte at offset is the low byte; as above, the casts stop sign extension and offset+1
    // must lie inside the array.
    return uint32_t(uint8_t(bytes.at(offset))) | uint32_t(uint8_t(bytes.at(offset + 1))) << 8;
}

} // namespace Image_Test_Files
