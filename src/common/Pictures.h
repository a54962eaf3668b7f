#pragma once

#include <QIcon>

// The small pictures of the step and title buttons, drawn by the program itself.
namespace Pictures {

enum class Kind
{
    New,
    Open,
    Parameters,
    OPC_UA,
    SNMP_Access,
    SNMP_MIB,
    Update,
    Info,
    Map,
    Options,
    Close
};

QIcon Picture(Kind kind, int size);

} // namespace Pictures
