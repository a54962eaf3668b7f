/*
 * Tests SNMP_Validation::Controllo_dati, which checks the read and write tables and returns the
 * first failure as a row number and a message id, or nothing when all rows pass. Each
 * parameterized case starts from rows that pass every check and changes some columns of one row.
 * Other tests cover duplicate descriptions, message text and the character rules.
 */
#include "language/Text_Table.h"
#include "snmp/SNMP_Tables.h"
#include "snmp/SNMP_Validation.h"

#include <gtest/gtest.h>

namespace {

using namespace SNMP_Tables;
using SNMP_Validation::Controllo_dati;
using SNMP_Validation::Failure;

// A read row that passes every check; tests pass distinct descriptions because equal descriptions
// anywhere fail.
QStringList Good_Read(const QString &description = "temp1")
{
    return {"Y",  "Public",    "Int",           "N",    "N",        "Y", "1000", "10", "0",
            "16", description, "192.168.1.125", "None", "free text"};
}

// A write row that passes every check, of type String with start bit 0.
QStringList Good_Write(const QString &description = "setpoint")
{
    return {"Y", "Private", "String", "20", "0", "16", description, "Float", ""};
}

// A column number counted from 1, as in the SNMP_Tables constants, and the text put there.
struct Field
{
    int column;
    QString text;
};

// In expected, row 0 marks a failure that names no row; any other row value is replaced by the
// edited row's number.
struct Row_Case
{
    const char *name;
    bool write_table;
    QList<Field> changes;
    std::optional<Failure> expected;
};

// Makes gtest print a case by its name instead of its bytes.
void PrintTo(const Row_Case &c, std::ostream *os)
{
    *os << c.name;
}

class SNMP_Row_Check : public ::testing::TestWithParam<Row_Case>
{};

TEST_P(SNMP_Row_Check, FirstFailingCheckOfTheRow)
{
    const Row_Case &c = GetParam();
    QStringList row = c.write_table ? Good_Write() : Good_Read();
    for (const Field &field : c.changes)
        row[field.column - 1] = field.text;
    // In a read case the edited row is second, after a row with description "a", so it does not
    // clash with the edited row's default "temp1". In a write case the read table holds "temp1"
    // and the edited row holds "setpoint".
    const Row_Table read = c.write_table ? Row_Table{Good_Read()} : Row_Table{Good_Read("a"), row};
    const Row_Table write = c.write_table ? Row_Table{row} : Row_Table{Good_Write()};
    const int row_number = c.write_table ? 1 : 2;
    std::optional<Failure> expected = c.expected;
    // For example, Failure{1, 2962} in a read case becomes Failure{2, 2962}, while Failure{0,
    // 2980} stays as it is.
    if (expected && expected->row != 0)
        expected->row = row_number;
    EXPECT_EQ(Controllo_dati(read, write), expected);
}

// The time must lie between 1 and 1000000000 and is skipped when On_Timer is not "Y" or "y". Int
// allows up to 64 bits and String allows 1 to 16. Float with 20 gets the same failure as String
// with 17. When a row breaks two rules, the type check is reported before the time check.
INSTANTIATE_TEST_SUITE_P(
    Checks, SNMP_Row_Check,
    ::testing::Values(
        Row_Case{"ReadValid", false, {}, std::nullopt},
        Row_Case{"ReadCommunity", false, {{R_Community_Name, "pub lic"}}, Failure{1, 2976}},
        Row_Case{"ReadTypeEmpty", false, {{R_Type, " "}}, Failure{1, 2961}},
        Row_Case{"ReadTimeZero", false, {{R_Time, "0"}}, Failure{1, 2962}},
        Row_Case{"ReadTimeTooLarge", false, {{R_Time, "1000000001"}}, Failure{1, 2962}},
        Row_Case{"ReadTimeLargest", false, {{R_Time, "1000000000"}}, std::nullopt},
        Row_Case{
            "ReadTimeIgnoredWithoutTimer", false, {{R_On_Timer, "N"}, {R_Time, ""}}, std::nullopt},
        Row_Case{"ReadTimerLowerCase", false, {{R_On_Timer, "y"}, {R_Time, "x"}}, Failure{1, 2962}},
        Row_Case{"ReadPosition", false, {{R_Position, ""}}, Failure{1, 2963}},
        Row_Case{"ReadBit", false, {{R_Bit, ""}}, Failure{1, 2964}},
        Row_Case{"ReadStringBit", false, {{R_Type, "String"}, {R_Bit, "3"}}, Failure{1, 2965}},
        Row_Case{"ReadIntBits", false, {{R_NumBits, "65"}}, Failure{1, 2966}},
        Row_Case{"ReadIntBitsLargest", false, {{R_NumBits, "64"}}, std::nullopt},
        Row_Case{
            "ReadStringBytesSmallest", false, {{R_Type, "String"}, {R_NumBits, "1"}}, std::nullopt},
        Row_Case{
            "ReadStringBytesLargest", false, {{R_Type, "String"}, {R_NumBits, "16"}}, std::nullopt},
        Row_Case{
            "ReadStringBytesZero", false, {{R_Type, "String"}, {R_NumBits, "0"}}, Failure{1, 2967}},
        Row_Case{
            "ReadStringBytes", false, {{R_Type, "String"}, {R_NumBits, "17"}}, Failure{1, 2967}},
        Row_Case{"ReadTypeWordCountsAsString",
                 false,
                 {{R_Type, "Float"}, {R_NumBits, "20"}},
                 Failure{1, 2967}},
        Row_Case{"ReadDescriptionDigitFirst", false, {{R_Description, "1temp"}}, Failure{1, 2977}},
        Row_Case{"ReadDescriptionUpperFirst", false, {{R_Description, "Temp"}}, Failure{1, 2977}},
        Row_Case{"ReadDescriptionReserved", false, {{R_Description, "current"}}, Failure{1, 2987}},
        Row_Case{"ReadDescriptionMibName", false, {{R_Description, "trapval12"}}, Failure{1, 2987}},
        Row_Case{"ReadIp", false, {{R_IP_Address, "192.168.1"}}, Failure{1, 2968}},
        Row_Case{"ReadConversion", false, {{R_Conversion, ""}}, Failure{1, 2985}},
        Row_Case{"ReadOrderTypeBeforeTime", false, {{R_Type, ""}, {R_Time, "0"}}, Failure{1, 2961}},
        Row_Case{
            "ReadDisabledRowIsNotChecked", false, {{R_Enable, "N"}, {R_Type, ""}}, std::nullopt},
        Row_Case{"WriteCommunity", true, {{W_Community_Name, "a-b"}}, Failure{1, 2978}},
        Row_Case{"WriteType", true, {{W_Type, ""}}, Failure{1, 2969}},
        Row_Case{"WritePosition", true, {{W_Position, " "}}, Failure{1, 2970}},
        Row_Case{"WriteBit", true, {{W_Bit, ""}}, Failure{1, 2971}},
        Row_Case{"WriteStringBit", true, {{W_Bit, "1"}}, Failure{1, 2972}},
        Row_Case{"WriteIntBits", true, {{W_Type, "int"}, {W_NumBits, "0"}}, Failure{1, 2973}},
        Row_Case{"WriteStringBytes", true, {{W_NumBits, "abc"}}, Failure{1, 2974}},
        Row_Case{"WriteDescription", true, {{W_Description, "Set"}}, Failure{1, 2979}},
        Row_Case{
            "WriteDescriptionReserved", true, {{W_Description, "bufferoutval"}}, Failure{1, 2988}},
        Row_Case{"WriteConversion", true, {{W_Conversion, ""}}, Failure{1, 2986}},
        Row_Case{"DuplicateAcrossTables", true, {{W_Description, "temp1"}}, Failure{0, 2980}}),
    [](const ::testing::TestParamInfo<Row_Case> &info) { return info.param.name; });

TEST(SNMP_Validation, DescriptionsCompareWithLetterCase)
{
    // "temp1" and "temP1" count as different descriptions, so the comparison keeps letter case.
    EXPECT_EQ(Controllo_dati({Good_Read("temp1")}, {Good_Write("temP1")}), std::nullopt);
    EXPECT_EQ(Controllo_dati({Good_Read("")}, {}), std::nullopt);
    // A single empty description passes, but two empty descriptions count as duplicates.
    EXPECT_EQ(Controllo_dati({Good_Read(""), Good_Read("")}, {}), (Failure{0, 2980}));
}

TEST(SNMP_Validation, RowsAfterABlankCommunityAreNotPartOfTheTable)
{
    QStringList broken = Good_Read("x");
    broken[R_Type - 1] = "";
    // The caller hands over the rows in use, so a row after the gap never arrives;
    // but the order of rows decides the reported row number.
    EXPECT_EQ(Controllo_dati({Good_Read("a"), Good_Read("b"), broken}, {}), (Failure{3, 2961}));
}

TEST(SNMP_Validation, MessageNamesTheRow)
{
    Text_Table texts;
    texts.Build_English();
    // A message for a real row puts the row number and the table name before the text; row 0 gives
    // the text without a row.
    EXPECT_EQ(SNMP_Validation::Message({1, 2965}, texts),
              "Error row 1!! [SNMP Read] Start Bit must be 0 if Type is String");
    EXPECT_EQ(SNMP_Validation::Message({0, 2980}, texts),
              "Error!! The Descriptions must be all differents");
}

TEST(SNMP_Validation, CharacterRules)
{
    using SNMP_Validation::Check_Error_CommName_Desc;
    // The function returns true on an error. Empty text is not an error under either mode shown.
    EXPECT_FALSE(Check_Error_CommName_Desc("", 0));
    EXPECT_FALSE(Check_Error_CommName_Desc("", 1));
    EXPECT_FALSE(Check_Error_CommName_Desc("Public1", 0));
    // Under mode 0 a non-ASCII letter is an error, while letters and digits pass.
    EXPECT_TRUE(Check_Error_CommName_Desc("Publ\u00ECc", 0));
    EXPECT_FALSE(Check_Error_CommName_Desc("aB9", 1));
    // Under mode 1 a leading digit or a space is an error, while mixed case and a later digit
    // pass.
    EXPECT_TRUE(Check_Error_CommName_Desc("9a", 1));
    EXPECT_TRUE(Check_Error_CommName_Desc("a b", 1));
}

} // namespace
