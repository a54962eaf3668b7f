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

QString Path(const QString &program_dir);
QByteArray Contents(const Choice &choice);
// Replaces the descriptor in the program directory; on failure the old one stays.
bool Write(const QString &program_dir, const Choice &choice, QString *error);

} // namespace Update_Descriptor
