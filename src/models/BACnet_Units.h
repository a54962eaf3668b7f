#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The engineering units of the BACnet standard: codes 0 to 236, each with its
// description and under exactly one of 23 types.
namespace BACnet_Units {

inline constexpr int Unit_Count = 237;
inline constexpr int Type_Count = 23;

// The description of a code; "unknown" for any number outside the table.
QString Desc_Unit(int code);
// What the unit list shows for a code: its description, but for three codes.
QString List_Text(int code);

// The type names in list order ("Acceleration" first), in English.
const QStringList &Type_Names();
// The codes of a type's units in list order; none for a type outside the list.
const QList<int> &Codes_Of_Type(int type);

} // namespace BACnet_Units
