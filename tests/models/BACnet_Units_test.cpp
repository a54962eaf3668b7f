/*
 * Checks the BACnet_Units tables that fill the units dialog: the type names, which codes each type
 * lists and in what order, and each code's description and list text.
 */
#include "models/BACnet_Units.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

using namespace BACnet_Units;

TEST(BACnet_Units, EveryCodeUnderExactlyOneType)
{
    ASSERT_EQ(Type_Names().size(), Type_Count);
    EXPECT_EQ(Type_Names().first(), "Acceleration");
    EXPECT_EQ(Type_Names().at(16), "Temperature");
    EXPECT_EQ(Type_Names().last(), "Other");
    QList<int> seen;
    // Sorting the joined lists and comparing them with 0 to Unit_Count - 1 fails on a gap, a
    // duplicate or a stray code alike.
    for (int type = 0; type < Type_Count; ++type) {
        EXPECT_FALSE(Codes_Of_Type(type).isEmpty()) << type;
        seen += Codes_Of_Type(type);
    }
    // Type numbers out of range give an empty list.
    EXPECT_TRUE(Codes_Of_Type(Type_Count).isEmpty());
    EXPECT_TRUE(Codes_Of_Type(-1).isEmpty());
    std::sort(seen.begin(), seen.end());
    QList<int> all;
    for (int code = 0; code < Unit_Count; ++code)
        all.append(code);
    EXPECT_EQ(seen, all);
}

TEST(BACnet_Units, DescriptionsAndTheirListTexts)
{
    QSet<QString> descriptions;
    for (int code = 0; code < Unit_Count; ++code) {
        EXPECT_NE(Desc_Unit(code), "unknown") << code;
        descriptions.insert(Desc_Unit(code));
        // Only codes 139, 140 and 172 show a list text that differs from their description.
        if (code != 139 && code != 140 && code != 172) {
            EXPECT_EQ(List_Text(code), Desc_Unit(code)) << code;
        }
    }
    EXPECT_EQ(descriptions.size(), Unit_Count) << "one unit, one description";

    EXPECT_EQ(Desc_Unit(0), "square-meters");
    EXPECT_EQ(Desc_Unit(62), "degrees-Celsius");
    EXPECT_EQ(Desc_Unit(95), "no-units");
    EXPECT_EQ(Desc_Unit(207), "per-mille");
    EXPECT_EQ(Desc_Unit(236), "minutes-per-degree-kelvin");
    // Codes out of range, above or below, give "unknown".
    EXPECT_EQ(Desc_Unit(237), "unknown");
    EXPECT_EQ(Desc_Unit(-1), "unknown");

    EXPECT_EQ(Desc_Unit(172), "ohm-meters");
    EXPECT_EQ(List_Text(172), "ohms-meters");
    EXPECT_EQ(Desc_Unit(139), "megajoules-hours-per-square-meter");
    EXPECT_EQ(List_Text(139), "megajoules-per-square-meter");
    EXPECT_EQ(Desc_Unit(140), "megajoules-hours-per-square-foot");
    EXPECT_EQ(List_Text(140), "megajoules-per-square-foot");
}

TEST(BACnet_Units, UnitListsInTheirOrder)
{
    EXPECT_EQ(Codes_Of_Type(0), QList<int>{166});
    EXPECT_EQ(Codes_Of_Type(1), (QList<int>{0, 116, 1, 115}));
    EXPECT_EQ(Codes_Of_Type(16), (QList<int>{62, 63, 181, 182, 64, 65, 66, 120, 121}));
    const QList<int> &other = Codes_Of_Type(22);
    ASSERT_EQ(other.size(), 59);
    EXPECT_EQ(other.mid(0, 8), (QList<int>{90, 91, 92, 93, 94, 183, 186, 137}));
    // Per-mille is item 29 of Other, the list the editor test picks it from.
    EXPECT_EQ(other.indexOf(207), 29);
    EXPECT_EQ(other.last(), 236);
}

} // namespace
