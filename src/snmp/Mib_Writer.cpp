/*
 * Turns the enabled rows of SNMP_Trap.xml into an SNMP MIB module. Collect_MIB_Entries reads the
 * read and write tables into Entries. MIB_Text then emits the fixed frame, one buffer for the read
 * entries, one for the write entries, a notification per read entry and the closing END, all
 * through Mib_Lines, which encodes in the ANSI code page and ends each line with CR LF. Write_MIB
 * saves that text with Save_File_Atomically, and With_Default_Suffix completes the file name.
 */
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

// Keeps the order of SNMP_Tables::Enabled_Rows, so the n-th entry becomes object n. An entry
// counts as integer when its Type passes Is_Int; otherwise it is written as OCTET STRING.
QList<Entry> Enabled_Entries(const Grid_Declaration &table, const Xml_Element &list)
{
    QList<Entry> entries;
    for (const Xml_Element *row : SNMP_Tables::Enabled_Rows(table, list))
        entries.append(
            {row->Attribute(u"Description"), SNMP_Tables::Is_Int(row->Attribute(u"Type"))});
    return entries;
}

// Holds fixed lines only; they are collected in a QStringList and encoded one line at a time in
// MIB_Text.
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

// The module's text in the ANSI code page, one line at a time, each ended as the
// device's tools expect.
class Mib_Lines
{
public:
    explicit Mib_Lines(qsizetype expected) { bytes.reserve(expected); }
    Mib_Lines &operator<<(QStringView part)
    {
        Ansi_Code_Page::Append_Encoded(part, bytes);
        return *this;
    }
    // Numbers are appended as ASCII digits directly and do not go through the code page.
    Mib_Lines &operator<<(qsizetype number)
    {
        bytes += QByteArray::number(number);
        return *this;
    }
    void End_Line() { bytes += "\r\n"; }
    QByteArray bytes;
};

// One direction of the agent's data: the buffer, its eight blocks, and one object
// per entry under its "val" node.
void Add_Buffer(Mib_Lines &out, QStringView buffer, int data_node, QStringView access,
                const QList<Entry> &entries)
{
    // The buffer node sits under data at data_node. Its eight block objects take arcs 1 to 8 and
    // the val node takes arc 9, so entries are numbered from 1 under val.
    out << buffer << u" OBJECT IDENTIFIER::= { data " << data_node << u" }";
    out.End_Line();
    for (int n = 1; n <= 8; ++n) {
        out << buffer << u"blk" << n << u" OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS " << access
            << u" STATUS current DESCRIPTION \"data block n." << n << u"\" ::= { " << buffer << u" "
            << n << u" }";
        out.End_Line();
    }
    out << u" " << buffer << u"val OBJECT IDENTIFIER::= { " << buffer << u" 9 }";
    out.End_Line();
    for (qsizetype n = 1; n <= entries.size(); ++n) {
        const Entry &entry = entries.at(n - 1);
        // An entry without a description is named after its place, so the third read entry becomes
        // bufferinval3. Otherwise the description itself is the object name, and
        // Is_Reserved_In_MIB keeps such names apart from the ones this module defines.
        if (entry.description.isEmpty())
            out << buffer << u"val" << n;
        else
            out << entry.description;
        out << u" OBJECT-TYPE SYNTAX " << (entry.is_int ? u"INTEGER" : u"OCTET STRING")
            << u" MAX-ACCESS " << access << u" STATUS current DESCRIPTION \"" << entry.description
            << u"\" ::= { " << buffer << u"val " << n << u" }";
        out.End_Line();
    }
}

void Add_Traps(Mib_Lines &out, const QList<Entry> &entries)
{
    out << u"traps OBJECT IDENTIFIER::= { application 2 }";
    out.End_Line();
    out << u" trapsval OBJECT IDENTIFIER::= { traps 1 }";
    out.End_Line();
    // Trap n pairs with entry n of the list passed in, which MIB_Text gives as the read entries.
    for (qsizetype n = 1; n <= entries.size(); ++n) {
        out << u"trapval" << n << u" NOTIFICATION-TYPE STATUS current DESCRIPTION \""
            << entries.at(n - 1).description << u"\" ::= { trapsval " << n << u" }";
        out.End_Line();
    }
}

} // namespace

bool Collect_MIB_Entries(const QString &snmp_trap_path, Entries &entries, QString *error)
{
    // Entries are reset first, so a missing file or a failure leaves them empty. error must be
    // non-null when the file exists, since both failing paths write to it.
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
    // Both tables must be present; when both are absent, the reason names SNMP_Trap_Read.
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
    // About 150 characters an object, so that the text grows once at most.
    Mib_Lines out(4096 + 150 * 2 * (entries.read.size() + entries.write.size()));
    QStringList frame;
    Add_Frame_Start(frame);
    for (const QString &line : std::as_const(frame)) {
        out << line;
        out.End_Line();
    }
    // Read entries go under data 4 with read-only access, and write entries go under data 5 with
    // read-write access.
    Add_Buffer(out, u"bufferin", 4, u"read-only", entries.read);
    Add_Buffer(out, u"bufferout", 5, u"read-write", entries.write);
    Add_Traps(out, entries.read);
    out << u"END";
    out.End_Line();
    return out.bytes;
}

bool Write_MIB(const QString &path, const Entries &entries, QString *error)
{
    return Save_File_Atomically(path, MIB_Text(entries), error);
}

QString With_Default_Suffix(const QString &path)
{
    // Only a missing suffix adds ".mib": "site" becomes "site.mib", while "site.txt" is kept as
    // given.
    return QFileInfo(path).suffix().isEmpty() ? path + QStringLiteral(".mib") : path;
}

} // namespace Mib_Writer
