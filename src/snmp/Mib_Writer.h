#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The SNMP MIB module of a configuration: a fixed frame, one object per enabled
// read and write entry, one notification per enabled read entry.
namespace Mib_Writer {

struct Entry
{
    QString description;
    bool is_int = false;
};

struct Entries
{
    QList<Entry> read;
    QList<Entry> write;
};

// The enabled rows of SNMP_Trap.xml, numbered in file order. A missing file
// gives no entries; a file that is not well-formed or lacks a table fails with
// a reason.
bool Collect_MIB_Entries(const QString &snmp_trap_path, Entries &entries, QString *error);

// The module's lines, each ended by CR LF, in the ANSI code page.
QByteArray MIB_Text(const Entries &entries);

bool Write_MIB(const QString &path, const Entries &entries, QString *error);

// The name the save dialog gave, with ".mib" added when it has no extension.
QString With_Default_Suffix(const QString &path);

} // namespace Mib_Writer
