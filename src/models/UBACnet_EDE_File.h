#pragma once

#include "Frame_Check.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <map>

class Messenger;
class Program_State;
class Text_Table;

// The hardware code of the BACnet device model, a constant of that model's build
// (CMake cache variable SWT4410_BACNET_HARDWARE_CODE); a placeholder until it is named.
#ifndef SWT4410_BACNET_HARDWARE_CODE
#define SWT4410_BACNET_HARDWARE_CODE "HDBACNET"
#endif

// The engineering data exchange (EDE) file of a BACnet slave, layout 2: the objects
// of both tables of BACnet_Slave_SetAccess.xml, for the tools that set up a BACnet
// network.
namespace BACnet_EDE {

inline const QString Hardware_Code = QStringLiteral(SWT4410_BACNET_HARDWARE_CODE);

// One object of the file, its fields in the order of the file's first columns.
struct TBACnet_EDE_Obj
{
    QString Keyname;
    QString DevObjInstance;
    QString ObjectName;
    QString ObjectType;
    QString ObjectInstance;
    QString Description;
    QString UnitCode;
    bool operator==(const TBACnet_EDE_Obj &) const = default;
};

// The object type number of the BACnet standard for a Data_Type text, letter case
// and blanks at the ends ignored; 0 (analog input) for a text it does not know.
int BACnet_Object_Type(const QString &text);

// What one run reads from ParGen.xml, and the instance numbers it gives out.
class EDE_Run
{
public:
    QString device_instance;
    bool long_names = false;

    // 0, 1, 2, ... for the objects of one type, in the order they are made.
    int Next_Object_Instance(int type);

private:
    std::map<int, int> counters_;
};

// Where a run reads from, and the configuration the file is named after.
struct EDE_Sources
{
    QString pargen;
    QString bacnet_slave_setaccess;
    QString configuration_name;
};

// Why a run wrote nothing.
struct EDE_Problem
{
    int text = 0; // 1106: a file cannot be read, 1107: cannot be written; 0: names
    QString path{};
    QString reason{};
    std::optional<Frame_Check::Failure> names{}; // two objects with one name, or none
};

QString Message(const EDE_Problem &problem, const Text_Table &texts);

// The device instance and the length of the names; a missing file or key keeps the
// start values. Fails only on a file that is not well-formed.
std::optional<EDE_Problem> Read_EDE_Parameters(const QString &pargen, EDE_Run &run);

// One object per row of the read table, then of the write table, none left out.
// A missing file gives none.
std::optional<EDE_Problem> Collect_EDE_Objects(const QString &bacnet_slave_setaccess, EDE_Run &run,
                                               QList<TBACnet_EDE_Obj> &objects);

// The lines of the file, each ended by CR LF, in the ANSI code page.
QByteArray EDE_Text(const QString &configuration_name, const QDateTime &written,
                    const QList<TBACnet_EDE_Obj> &objects);

// One run, stamped with `written`: on a problem nothing is written and an existing
// file stays as it was.
std::optional<EDE_Problem> Create_EDE_File(const EDE_Sources &sources, const QString &file,
                                           const QDateTime &written);

// The name the save dialog gave, with ".csv" added unless it ends so in any case.
QString With_CSV_Suffix(const QString &path);

// The main window's command: asks where to save the EDE file of the active
// configuration, and whether to replace an existing one, then writes it.
void Save_EDE_File(Program_State &state, Messenger &messages, const QDateTime &now);

} // namespace BACnet_EDE
