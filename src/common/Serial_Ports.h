#pragma once

#include <QString>
#include <QStringList>

// Serial ports present on this machine, by the port numbers users know ("1" is
// COM1). On Linux port n is the device /dev/ttyS(n-1), so COM1 is /dev/ttyS0.
namespace Serial_Ports {

QString Device_Of(int port);

// Port numbers 1 to 256 whose device opens, or exists but is held by another
// program, as decimal texts in ascending order.
QStringList Get_COM_Ports();

} // namespace Serial_Ports
