/*
 * Checks that Serial_Ports lists port numbers as strictly rising integers no greater than 256.
 * Outside Windows, it also checks that port 1 maps to the first serial device.
 */
#include "common/Serial_Ports.h"

#include <gtest/gtest.h>

TEST(Serial_Ports, ListsPortNumbersInAscendingOrder)
{
    const QStringList ports = Serial_Ports::Get_COM_Ports();
    // Starting from 0 also requires every number to be at least 1.
    int previous = 0;
    for (const QString &port : ports) {
        bool is_number = false;
        const int number = port.toInt(&is_number);
        ASSERT_TRUE(is_number) << port.toStdString();
        EXPECT_GT(number, previous);
        EXPECT_LE(number, 256);
        previous = number;
    }
#ifndef Q_OS_WIN
    EXPECT_EQ(Serial_Ports::Device_Of(1), "/dev/ttyS0");
#endif
}
