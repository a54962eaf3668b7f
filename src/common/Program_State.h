#pragma once

#include "Program_Dirs.h"
#include "language/Text_Table.h"

#include <QString>
#include <QStringList>

// The state of one run of the program: owned by the main window, handed to every window.
class Program_State
{
public:
    // A portable copy in `program_dir`: everything beside the executable.
    explicit Program_State(const QString &program_dir);
    explicit Program_State(const Program_Dirs &dirs);

    Program_Dirs Dirs;
    QString Program_Dir;
    QString Master_Dir;
    QString Projects_Dir;
    QString Language_Dir;

    QString Active_Conf_Name;
    QString Active_Conf_Dir; // empty while no configuration is active

    const QString SW_Code = QStringLiteral("SWT4410");
    const QString SW_Desc = QStringLiteral("OCP UA Client / SNMP Agent - Converter");
    QString SW_Title;

    QString Device_IP;
    QString Language;
    bool Enable_Internet = false;
    bool Enable_Update = false;
    bool Jump_Field_Tables = false;
    bool Auto_Size_Columns = false;

    int Update_Option = 0;
    bool Update_Read_Back = true;

    // Project files of the active configuration, computed by Set_Files().
    QString File_ParGen;
    QString File_OPC_UA_Client;
    QString File_BACnet_Slave_SetAccess;
    QString File_CAN_Rec_Frames;
    QString File_CAN_Send_Frames;
    QString File_SDO_Server_CANopen;
    QString File_SDO_Client_CANopen;
    QString File_PDO_CANopen;
    QString File_DMX_Default_Values;
    QString File_J1939_Rec_Frames;
    QString File_J1939_Send_Frames;
    QString File_NMEA_Rec_Frames;
    QString File_NMEA_Send_Frames;
    QString File_SNMP_Trap;
    QString File_KNX_SetAccess;
    QString File_MQTT_Set_Topic;

    Text_Table Texts;
    QStringList Row_Copy_Buffer;
    QStringList MIB_Read_Descriptions;
    QStringList MIB_Write_Descriptions;

    bool Has_Active_Configuration() const { return !Active_Conf_Dir.isEmpty(); }
    QString Settings_File() const;
    // Where language files are looked for, the user's own first: a file there stands
    // in for a shipped file of the same name.
    QStringList Language_Dirs() const;
    QString Configuration_Dir(const QString &name) const;

    // Paths of the project files; all empty while no configuration is active.
    void Set_Files();
    // Makes `name` the active configuration, or none when it is empty.
    void Activate_Configuration(const QString &name);
    // Text n of the text table.
    QString Text(int number) const { return Texts.Get(number); }
};
