#include "Serial_Ports.h"

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace Serial_Ports {

namespace {

constexpr int Highest_Port = 256;

bool Port_Present(int port)
{
#ifdef Q_OS_WIN
    const std::wstring name = Device_Of(port).toStdWString();
    HANDLE handle = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
        CloseHandle(handle);
        return true;
    }
    return GetLastError() == ERROR_ACCESS_DENIED;
#else
    const QByteArray name = Device_Of(port).toLocal8Bit();
    const int handle = ::open(name.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (handle >= 0) {
        ::close(handle);
        return true;
    }
    // A device node without a UART behind it fails with EIO; one that another
    // program holds, or that this user may not open, still exists.
    return errno == EACCES || errno == EBUSY;
#endif
}

} // namespace

QString Device_Of(int port)
{
#ifdef Q_OS_WIN
    return QStringLiteral("\\\\.\\COM%1").arg(port);
#else
    return QStringLiteral("/dev/ttyS%1").arg(port - 1);
#endif
}

QStringList Get_COM_Ports()
{
    QStringList ports;
    for (int port = 1; port <= Highest_Port; ++port) {
        if (Port_Present(port))
            ports.append(QString::number(port));
    }
    return ports;
}

} // namespace Serial_Ports
