#pragma once

#include "ParGen_File.h"

#include <optional>

// The checks of the dialog's OK: the number of the first failing check's message,
// or nothing when the values may be saved.
namespace ParGen_Check {

std::optional<int> First_Failure(const ParGen_File::Values &values);

// Which rows of the SNMP agent panel the version-3 settings show.
enum class SNMP_Agent_Rows
{
    Versions,       // version 3 off: the panel ends at the version check boxes
    Security_Level, // user and security level
    Authority,      // also authority and its mode
    Privacy,        // every row
};

SNMP_Agent_Rows Shown_SNMP_Agent_Rows(bool version3, const QString &security_level);

} // namespace ParGen_Check
