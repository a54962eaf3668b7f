#include "Mib_Writer.h"

#include "SNMP_Tables.h"
#include "common/Atomic_File.h"
#include "common/Maker.h"
#include "common/Xml_Document.h"
#include "language/Ansi_Code_Page.h"

#include <QFileInfo>

namespace Mib_Writer {

namespace {

const QString Quote = QStringLiteral("\"");

QString Quoted(const QString &text)
{
    return Quote + text + Quote;
}

QList<Entry> Enabled_Entries(const Grid_Declaration &table, const Xml_Element &list)
{
    QList<Entry> entries;
    for (const Xml_Element *row : SNMP_Tables::Enabled_Rows(table, list))
        entries.append(
            {row->Attribute(u"Description"), SNMP_Tables::Is_Int(row->Attribute(u"Type"))});
    return entries;
}

void Add_Frame_Start(QStringList &lines)
{
    lines << "GATEWAY DEFINITIONS ::= BEGIN"
          << "IMPORTS"
          << "       MODULE-IDENTITY,OBJECT-TYPE,NOTIFICATION-TYPE"
          << "         FROM SNMPv2-SMI"
          << "         DisplayString, TimeStamp"
          << "         FROM SNMPv2-TC"
          << "         enterprises"
          << "         FROM RFC1155-SMI;"
          << ""
          << "identity MODULE-IDENTITY"
          << "    LAST-UPDATED " + Quoted("201701310000Z")
          << "    ORGANIZATION " + Quoted(Maker::Web_Server) << "    CONTACT-INFO"
          << "\t " + Quote + Maker::Street << "    " + Maker::Town << "    " + Maker::Country
          << "    email:    " + Maker::Email + Quote << "    DESCRIPTION"
          << "\t" + Quoted("MIB objects for agent module ")
          << "    REVISION     " + Quoted("201701310000Z") << "    DESCRIPTION"
          << "\t" + Quoted("Corrected notification ")
          << "    REVISION     " + Quoted("200202060000Z") << "    DESCRIPTION"
          << "\t" + Quoted("First draft") << "    ::= { korvex 2 }"
          << QStringLiteral("korvex          OBJECT IDENTIFIER ::= { enterprises %1 }")
                 .arg(Maker::Enterprise_Number)
          << "gateway OBJECT IDENTIFIER::= { korvex 1 }"
          << "application OBJECT IDENTIFIER::= { gateway 1 }"
          << "data OBJECT IDENTIFIER::= { application 1 }"
          << "hellostring OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS read-only  STATUS current  "
             "DESCRIPTION \"\" ::= { data 1}"
          << "countin  OBJECT-TYPE SYNTAX INTEGER       MAX-ACCESS read-only  STATUS current  "
             "DESCRIPTION \"\" ::= { data 2}"
          << "countout  OBJECT-TYPE SYNTAX INTEGER       MAX-ACCESS read-write STATUS current  "
             "DESCRIPTION \"\" ::= { data 3}";
}

// One direction of the agent's data: the buffer, its eight blocks, and one object
// per entry under its "val" node.
void Add_Buffer(QStringList &lines, const QString &buffer, int data_node, const QString &access,
                const QList<Entry> &entries)
{
    lines << QStringLiteral("%1 OBJECT IDENTIFIER::= { data %2 }").arg(buffer).arg(data_node);
    for (int n = 1; n <= 8; ++n) {
        lines << QStringLiteral("%1blk%2 OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS %3 STATUS "
                                "current DESCRIPTION \"data block n.%2\" ::= { %1 %2 }")
                     .arg(buffer)
                     .arg(n)
                     .arg(access);
    }
    const QString values = buffer + QStringLiteral("val");
    lines << QStringLiteral(" %1 OBJECT IDENTIFIER::= { %2 9 }").arg(values, buffer);
    for (int n = 1; n <= entries.size(); ++n) {
        const Entry &entry = entries.at(n - 1);
        const QString name =
            entry.description.isEmpty() ? values + QString::number(n) : entry.description;
        const QString syntax =
            entry.is_int ? QStringLiteral("INTEGER") : QStringLiteral("OCTET STRING");
        lines << name +
                     QStringLiteral(" OBJECT-TYPE SYNTAX %1 MAX-ACCESS %2 STATUS current "
                                    "DESCRIPTION ")
                         .arg(syntax, access) +
                     Quoted(entry.description) +
                     QStringLiteral(" ::= { %1 %2 }").arg(values).arg(n);
    }
}

void Add_Traps(QStringList &lines, const QList<Entry> &entries)
{
    lines << "traps OBJECT IDENTIFIER::= { application 2 }"
          << " trapsval OBJECT IDENTIFIER::= { traps 1 }";
    for (int n = 1; n <= entries.size(); ++n) {
        lines << QStringLiteral("trapval%1 NOTIFICATION-TYPE STATUS current DESCRIPTION ").arg(n) +
                     Quoted(entries.at(n - 1).description) +
                     QStringLiteral(" ::= { trapsval %1 }").arg(n);
    }
}

} // namespace

bool Collect_MIB_Entries(const QString &snmp_trap_path, Entries &entries, QString *error)
{
    entries = Entries();
    if (!QFileInfo::exists(snmp_trap_path))
        return true;
    const Xml_Document document = Xml_Document::Read_File(snmp_trap_path);
    if (!document.Is_Read()) {
        *error = document.Error();
        return false;
    }
    const Xml_Element *read = document.Root()->Child(u"SNMP_Trap_Read");
    const Xml_Element *write = document.Root()->Child(u"SNMP_Trap_Write");
    if (!read || !write) {
        *error =
            QStringLiteral("the element %1 is missing")
                .arg(read ? QStringLiteral("SNMP_Trap_Write") : QStringLiteral("SNMP_Trap_Read"));
        return false;
    }
    entries = {Enabled_Entries(SNMP_Tables::Read_Table(), *read),
               Enabled_Entries(SNMP_Tables::Write_Table(), *write)};
    return true;
}

QByteArray MIB_Text(const Entries &entries)
{
    QStringList lines;
    Add_Frame_Start(lines);
    Add_Buffer(lines, QStringLiteral("bufferin"), 4, QStringLiteral("read-only"), entries.read);
    Add_Buffer(lines, QStringLiteral("bufferout"), 5, QStringLiteral("read-write"), entries.write);
    Add_Traps(lines, entries.read);
    lines << "END";
    return Ansi_Code_Page::Encode(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

bool Write_MIB(const QString &path, const Entries &entries, QString *error)
{
    return Save_File_Atomically(path, MIB_Text(entries), error);
}

QString With_Default_Suffix(const QString &path)
{
    return QFileInfo(path).suffix().isEmpty() ? path + QStringLiteral(".mib") : path;
}

} // namespace Mib_Writer
