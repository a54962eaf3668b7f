#pragma once

#include <QByteArray>
#include <QString>

// Ethernet_Update.xml, what the updater program is told to do: the device's address,
// its ports, and the firmware and bank files with their device addresses.
namespace Update_Descriptor {

enum Update_Option
{
    Firmware_And_Configuration = 0,
    Firmware_Only = 1,
    Configuration_Only = 2,
};

struct Choice
{
    QString device_address;
    int update_option = Firmware_And_Configuration;
    bool read_back = true;
    QString master_dir;
    QString configuration_dir;
};

// The descriptor in `data_dir`, the program's data directory: the program directory of a
// portable copy, the user's data directory of an installed one.
QString Path(const QString &data_dir);
QByteArray Contents(const Choice &choice);
// Replaces the descriptor in `data_dir`; on failure the old one stays.
bool Write(const QString &data_dir, const Choice &choice, QString *error);

// The parameter text that hands the updater in `updater_dir` its descriptor in
// `data_dir`: none when the descriptor lies beside the updater, where the maker's
// updater looks for it; otherwise the descriptor's path, quoted as one parameter.
QString Updater_Parameter(const QString &data_dir, const QString &updater_dir);

} // namespace Update_Descriptor
