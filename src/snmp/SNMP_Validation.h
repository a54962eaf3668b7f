#pragma once

#include "common/Grid_Declaration.h"

#include <optional>

class Text_Table;

// The checks of the SNMP access editor's OK, over the rows in use of both tables.
namespace SNMP_Validation {

struct Failure
{
    int row = 0; // table row; 0 for the check over all descriptions
    int text = 0;
    bool operator==(const Failure &) const = default;
};

// The first failing check, or nothing when the tables may be saved.
std::optional<Failure> Controllo_dati(const Row_Table &read_rows, const Row_Table &write_rows);

// Text 2960, the row number and the check's text; or the check's text alone.
QString Message(const Failure &failure, const Text_Table &texts);

// True when `text` breaks the rule: type 0 letters and digits only; type 1 a
// lower-case letter first, then letters and digits. An empty text passes.
bool Check_Error_CommName_Desc(const QString &text, int check_type);

// Descriptions become names in the MIB: these would clash with its notation or
// with the names it defines itself.
bool Is_Reserved_In_MIB(const QString &description);

} // namespace SNMP_Validation
