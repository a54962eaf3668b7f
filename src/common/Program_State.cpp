/*
 * Holds the directories of one run, derived from a Program_Dirs layout, and maps the active
 * configuration to the paths of its project files. Activate_Configuration records the name and
 * directory, then calls Set_Files. Set_Files walks a table of member pointers, so each listed
 * File_ member is either its file name under the configuration directory or empty. Settings_File
 * and Language_Dirs read only from Dirs and the derived directories.
 */
#include "Program_State.h"

#include <QDir>

namespace {

// Pairs a pointer to a QString member of Program_State with the file name that member takes inside
// a configuration directory.
struct Project_File
{
    QString Program_State::*path;
    const char *name;
};

// Set_Files fills only the members listed here, so a new project file needs both a member and a
// row.
constexpr Project_File Project_Files[] = {
    {&Program_State::File_ParGen, "ParGen.xml"},
    {&Program_State::File_OPC_UA_Client, "OPC_UA_Client.xml"},
    {&Program_State::File_BACnet_Slave_SetAccess, "BACnet_Slave_SetAccess.xml"},
    {&Program_State::File_CAN_Rec_Frames, "CAN_Rec_Frames.xml"},
    {&Program_State::File_CAN_Send_Frames, "CAN_Send_Frames.xml"},
    {&Program_State::File_SDO_Server_CANopen, "SDO_Server_CANopen.xml"},
    {&Program_State::File_SDO_Client_CANopen, "SDO_Client_CANopen.xml"},
    {&Program_State::File_PDO_CANopen, "PDO_CANopen.xml"},
    {&Program_State::File_DMX_Default_Values, "DMX_Default_Values.xml"},
    {&Program_State::File_J1939_Rec_Frames, "J1939_Rec_Frames.xml"},
    {&Program_State::File_J1939_Send_Frames, "J1939_Send_Frames.xml"},
    {&Program_State::File_NMEA_Rec_Frames, "NMEA_Rec_Frames.xml"},
    {&Program_State::File_NMEA_Send_Frames, "NMEA_Send_Frames.xml"},
    {&Program_State::File_SNMP_Trap, "SNMP_Trap.xml"},
    {&Program_State::File_KNX_SetAccess, "KNX_SetAccess.xml"},
    {&Program_State::File_MQTT_Set_Topic, "MQTT_Set_Topic.xml"},
};

} // namespace

// The portable layout puts data and library in `program_dir` and leaves the shipped language
// directory empty.
Program_State::Program_State(const QString &program_dir)
    : Program_State(Program_Dirs::Portable(program_dir))
{}

// MASTER, PROJECTS and LANGUAGE all hang off data_dir, so in a per-user layout they lie in the
// user's data directory rather than beside the executable.
Program_State::Program_State(const Program_Dirs &dirs)
    : Dirs(dirs), Program_Dir(dirs.program_dir),
      Master_Dir(QDir(dirs.data_dir).filePath(QStringLiteral("MASTER"))),
      Projects_Dir(QDir(dirs.data_dir).filePath(QStringLiteral("PROJECTS"))),
      Language_Dir(QDir(dirs.data_dir).filePath(QStringLiteral("LANGUAGE"))),
      SW_Title(QStringLiteral("Korvex - Configurator SWT4410 - OCP UA Client / SNMP Agent "))
{}

QString Program_State::Settings_File() const
{
    return QDir(Dirs.data_dir).filePath(QStringLiteral("Velmora.xml"));
}

QStringList Program_State::Language_Dirs() const
{
    QStringList dirs{Language_Dir};
    // Empty for a portable copy and for one installed under ~/.local, which then search a single
    // directory.
    if (!Dirs.shipped_language_dir.isEmpty())
        dirs.append(Dirs.shipped_language_dir);
    return dirs;
}

QString Program_State::Configuration_Dir(const QString &name) const
{
    // The name is used as given, e.g. "Plant" gives PROJECTS/Plant under the data directory.
    return QDir(Projects_Dir).filePath(name);
}

void Program_State::Set_Files()
{
    for (const Project_File &file : Project_Files) {
        // For Active_Conf_Dir ".../PROJECTS/Plant", File_ParGen becomes
        // ".../PROJECTS/Plant/ParGen.xml"; with no active configuration, every listed member is
        // cleared.
        this->*file.path = Has_Active_Configuration()
                               ? QDir(Active_Conf_Dir).filePath(QLatin1String(file.name))
                               : QString();
    }
}

void Program_State::Activate_Configuration(const QString &name)
{
    Active_Conf_Name = name;
    // Set_Files must come after this, because it reads Active_Conf_Dir to decide between a path
    // and an empty text.
    Active_Conf_Dir = name.isEmpty() ? QString() : Configuration_Dir(name);
    Set_Files();
}
