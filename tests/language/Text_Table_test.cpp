/*
 * Tests Text_Table. A new table is empty, and Build_English fills all 3300 numbers with non-empty
 * English, unused numbers holding a single blank as 3299 shows. Replace ignores numbers outside 0
 * to 3299, and building again restores every replaced text.
 */
#include "language/Text_Table.h"

#include <gtest/gtest.h>

TEST(Text_Table, BuildHoldsEveryNumberWithEnglishOrABlank)
{
    Text_Table table;
    EXPECT_EQ(table.Count(), 0);
    table.Build_English();
    EXPECT_EQ(table.Count(), 3300);
    EXPECT_EQ(table.Capacity(), 3300);
    EXPECT_EQ(table.Get(18), "Error! Project not Valid");
    EXPECT_EQ(table.Get(9), "None Configuration Opened ");
    EXPECT_EQ(table.Get(305), "Page ");
    EXPECT_EQ(table.Get(306), " / ");
    EXPECT_EQ(table.Get(3299), " ");
    for (int n = 0; n < table.Count(); ++n)
        ASSERT_FALSE(table.Get(n).isEmpty()) << "text " << n;
}

TEST(Text_Table, ReplaceStaysInsideTheCapacityAndBuildRestoresEnglish)
{
    Text_Table table;
    table.Build_English();
    table.Replace(18, "Errore");
    table.Replace(3300, "outside");
    table.Replace(-1, "outside");
    EXPECT_EQ(table.Get(18), "Errore");
    EXPECT_EQ(table.Count(), 3300);
    table.Build_English();
    EXPECT_EQ(table.Get(18), "Error! Project not Valid");
}
