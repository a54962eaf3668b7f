/*
 * Tests the BACnet_Tables rules apart from the dialog. Check takes the read and write row tables
 * plus the long-names flag. It returns the first Failure (a row number, a text number and any
 * message arguments), or nullopt when every row passes. Frame_Check::Message, given an English
 * Text_Table, turns a Failure into the text the editor shows. Further tests cover Check_Names, the
 * write types' Default_Length, the Row_File round trip of the XML file, and the Grid_Model rule
 * that decides which rows are checked at all.
 */
#include "common/Grid_Model.h"
#include "common/Row_File.h"
#include "language/Text_Table.h"
#include "models/BACnet_Tables.h"
#include "models/Frame_Cases.h"
#include "support/Files.h"

#include <QTemporaryDir>

namespace {

using namespace BACnet_Tables;
using Frame_Check::Failure;

// Data Type, Eng. Unit, Position, Start Bit, Length, Swap, Mnemonic.
QStringList Row(const QString &type, const QString &position, const QString &length,
                const QString &mnemonic = "object")
{
    // Every row carries unit 62, a blank start bit and Swap "N", so cases differ only in type,
    // position, length and name.
    return {type, "62", position, "", length, "N", mnemonic};
}

// Rows with names of their own.
Row_Table Rows(int count, const QString &prefix)
{
    // Names are the prefix plus the index, so no name clash can fail these tables and only their
    // size is tested.
    Row_Table rows;
    for (int i = 0; i < count; ++i)
        rows.append(Row("Analog Value", "0", "4", prefix + QString::number(i)));
    return rows;
}

// One parameterised case: the two tables given to Check and the failure expected, with nullopt for
// none.
struct Table_Case
{
    const char *name;
    Row_Table read;
    Row_Table write;
    std::optional<Failure> expected;
};

// Makes gtest print the case name instead of a dump of its rows.
void PrintTo(const Table_Case &c, std::ostream *os)
{
    *os << c.name;
}

class BACnet_Check : public ::testing::TestWithParam<Table_Case>
{};

TEST_P(BACnet_Check, FirstFailingCheck)
{
    const Table_Case &c = GetParam();
    // The long-names flag is off, so names are cut to 16 characters. Every case with more than one
    // row gives its rows different names, so the shared "object" never clashes.
    EXPECT_EQ(Check(c.read, c.write, false), c.expected);
}

// A binary read row with start bit 3 and no length, which passes.
const QStringList Binary = {"Binary Input", "62", "10", "3", "", "N", "alarm"};

// Worked bounds from these cases: position 1496 with length 4 covers 1496 to 1499 and passes,
// while 1497 runs to 1500 and fails. DateTime Value at 1490 with length 20 and Octet String at
// 1460 with length 41 also overrun, so the end check applies even to types with no length rule. A
// length that is not a number counts as zero, and type names match exactly, so "analog input" with
// length 99 passes. In SecondWriteRow the first rows pass, and write row 2 is the one named.
INSTANTIATE_TEST_SUITE_P(
    Checks, BACnet_Check,
    ::testing::Values(
        Table_Case{"Valid", {Row("Analog Input", "1496", "4")}, {}, std::nullopt},
        Table_Case{
            "AnalogInputPastTheEnd", {Row("Analog Input", "1497", "4")}, {}, Failure{1, 1646}},
        Table_Case{"UnitTooLarge",
                   {With(Row("Analog Input", "0", "4"), {{2, "65536"}})},
                   {},
                   Failure{1, 1633}},
        Table_Case{"UnitNotANumber",
                   {},
                   {With(Row("Analog Out", "0", "4"), {{2, "degC"}})},
                   Failure{1, 1647}},
        Table_Case{
            "PositionPastTheArray", {Row("Analog Input", "1500", "1")}, {}, Failure{1, 1634, 1499}},
        Table_Case{
            "WritePositionMissing", {}, {Row("Analog Out", "", "1")}, Failure{1, 1648, 1499}},
        Table_Case{"BinaryWithoutLength", {Binary}, {}, std::nullopt},
        Table_Case{"BinaryWithoutStartBit", {With(Binary, {{4, " "}})}, {}, Failure{1, 1645}},
        Table_Case{
            "WriteBinaryWithoutStartBit", {}, {Row("Binary Out", "5", "")}, Failure{1, 1657}},
        Table_Case{"ReadBinaryOutIsNoBinaryThere", {Row("Binary Out", "5", "")}, {}, std::nullopt},
        Table_Case{"ReadIntegerValueOfFour", {Row("Integer Value", "0", "4")}, {}, std::nullopt},
        Table_Case{
            "ReadIntegerValueOfNine", {Row("Integer Value", "0", "9")}, {}, Failure{1, 1665}},
        Table_Case{
            "ReadIntegerValueNegative", {Row("Integer Value", "0", "-100")}, {}, Failure{1, 1665}},
        Table_Case{
            "WriteIntegerValueOfNine", {}, {Row("Integer Value", "0", "9")}, Failure{1, 1653}},
        Table_Case{"WriteOctetString51", {}, {Row("Octet String", "0", "51")}, Failure{1, 1663}},
        Table_Case{
            "ReadCharacterString0", {Row("CharacterString Value", "0", "0")}, {}, Failure{1, 1662}},
        Table_Case{"LengthNotANumberIsZero",
                   {Row("Large Analog Value", "0", "eight")},
                   {},
                   Failure{1, 1637}},
        Table_Case{
            "LargeAnalogValueOfEight", {Row("Large Analog Value", "1492", "8")}, {}, std::nullopt},
        Table_Case{
            "LifeSafetyZoneOfThree", {Row("Life Safety Zone", "0", "3")}, {}, Failure{1, 1642}},
        Table_Case{"AccessDoorOfTwo", {}, {Row("Access Door", "0", "2")}, Failure{1, 1656}},
        Table_Case{"TypesComparedExactly", {Row("analog input", "0", "99")}, {}, std::nullopt},
        Table_Case{"TypeWithoutRulePastTheEnd",
                   {Row("DateTime Value", "1490", "20")},
                   {},
                   Failure{1, 1646}},
        Table_Case{"WritePastTheEnd", {}, {Row("Octet String", "1460", "41")}, Failure{1, 1658}},
        Table_Case{"SecondWriteRow",
                   {Row("Analog Input", "0", "4", "a")},
                   {Row("Analog Out", "0", "4", "b"), Row("Analog Out", "0", "5", "c")},
                   Failure{2, 1649}}),
    [](const ::testing::TestParamInfo<Table_Case> &info) { return std::string(info.param.name); });

// An object's name is the first 16 characters of its Mnemonic (32 with long names);
// the device and the EDE file need every name once.
TEST(BACnet_Tables, ObjectNamesMustDiffer)
{
    const QStringList temperature = Row("Analog Input", "0", "4", "boiler_temperature_supply");
    const QStringList other = Row("Analog Input", "4", "4", "boiler_temperature_return");
    // The clash is reported on the later row, write row 1, with the earlier row and its table as
    // the trailing pair. With long names, the 32-character cut keeps the two names apart.
    EXPECT_EQ(Check({temperature}, {other}, false), (Failure{1, 1669, 1, 1670}))
        << "both are boiler_temperatu";
    EXPECT_EQ(Check({temperature}, {other}, true), std::nullopt);
    // When two rows of the same table clash, the second of them is named.
    EXPECT_EQ(Check({temperature, other}, {}, false), (Failure{2, 1668, 1, 1670}));
    EXPECT_EQ(Check({}, {Row("Analog Out", "0", "4", "a"), Row("Analog Out", "4", "4", "a")}, true),
              (Failure{2, 1669, 1, 1671}));
    // A Mnemonic of blanks fails, and so does an empty one.
    EXPECT_EQ(Check({Row("Analog Input", "0", "4", "  ")}, {}, false), (Failure{1, 1666}));
    EXPECT_EQ(Check({}, {Row("Analog Out", "0", "4", "")}, false), (Failure{1, 1667}));
    // Check_Names takes only the mnemonics, the read names first and then the write names.
    EXPECT_EQ(Check_Names({"a;b"}, {"a b"}, false), (Failure{1, 1669, 1, 1670}))
        << "as fields of the EDE file the two names are one";
    EXPECT_EQ(
        Check_Names({QStringLiteral("\u65e5\u672c")}, {QStringLiteral("\u4e2d\u56fd")}, false),
        (Failure{1, 1669, 1, 1670}))
        << "both are \"??\" in the ANSI code page";
    EXPECT_EQ(Check({Row("Analog Input", "0", "4", QStringLiteral("\U0001F525"))},
                    {Row("Analog Out", "0", "4", QStringLiteral("\u20ac"))}, false),
              std::nullopt)
        << "the euro sign has a byte of its own";

    Text_Table texts;
    texts.Build_English();
    EXPECT_EQ(Frame_Check::Message({2, 1669, 1, 1670}, Row_Text, texts),
              "Error row 2!! [BACnet in Write] Mnemonic gives the same object name (its first 16 "
              "or 32 characters) as row 1 of BACnet in Read");
}

TEST(BACnet_Tables, RequestsAtMostTheObjectsOfTheNameLength)
{
    // Read plus write rows may total 1000 with long names and 2000 without. 600+400 and 1200+800
    // pass, and one row more fails. Row 0 marks a failure of the whole table, with the limit as
    // its argument.
    EXPECT_EQ(Check(Rows(600, "r"), Rows(400, "w"), true), std::nullopt);
    EXPECT_EQ(Check(Rows(600, "r"), Rows(401, "w"), true), (Failure{0, 1659, 1000}));
    EXPECT_EQ(Check(Rows(1200, "r"), Rows(800, "w"), false), std::nullopt);
    EXPECT_EQ(Check(Rows(1200, "r"), Rows(801, "w"), false), (Failure{0, 1659, 2000}));

    Text_Table texts;
    texts.Build_English();
    EXPECT_EQ(Frame_Check::Message({0, 1659, 1000}, Row_Text, texts),
              "Error!! Too many Requests. Max requests 1000");
}

TEST(BACnet_Tables, DefaultLengthOfTheWriteTypes)
{
    // The default is looked up without regard to case but without trimming, so a leading space
    // finds none, and Analog Input has none.
    const QList<QPair<QString, std::optional<QString>>> cases{{"Analog Out", "4"},
                                                              {"Analog Value", "4"},
                                                              {"Positive Integer Value", "4"},
                                                              {"Integer Value", "4"},
                                                              {"Multi State Output", "4"},
                                                              {"Multi State Value", "4"},
                                                              {"Large Analog Value", "8"},
                                                              {"Binary Out", "1"},
                                                              {"Binary Value", "1"},
                                                              {"Access Door", "1"},
                                                              {"Octet String", "1"},
                                                              {"CharacterString Value", "1"},
                                                              {"large analog value", "8"},
                                                              {"Analog Input", std::nullopt},
                                                              {" Analog Out", std::nullopt}};
    for (const auto &[type, length] : cases)
        EXPECT_EQ(Default_Length(type), length) << type.toStdString();
    // Every type the write table offers must have a default, since picking one in the editor fills
    // Length from it.
    for (const QString &type : Write_Types())
        EXPECT_TRUE(Default_Length(type)) << type.toStdString();
}

TEST(BACnet_Tables, FileKeepsTheHiddenSwap)
{
    const QTemporaryDir dir;
    const QString path = dir.filePath("BACnet_Slave_SetAccess.xml");
    // The read row has no Swap attribute, and the write row has Swap "Y".
    Write_File(path, "<BACnet_to_Modbus><BACnet_in_Read>"
                     "<row Data_Type=\"Analog Input\" Eng_Unit=\"62\" Position=\"0\" Bit=\"\" "
                     "Length=\"4\" Mnemonic=\"t\"/></BACnet_in_Read><BACnet_in_Write>"
                     "<row Data_Type=\"Binary Out\" Eng_Unit=\"95\" Position=\"4\" Bit=\"2\" "
                     "Length=\"1\" Swap=\"Y\" Mnemonic=\"b\"/></BACnet_in_Write>"
                     "</BACnet_to_Modbus>");
    // Each entry pairs a table declaration with the rows that Read fills in.
    QList<Row_File::Table> read{{&Read_Table(), {}}, {&Write_Table(), {}}};
    QString error;
    ASSERT_TRUE(Row_File::Read(path, read, &error)) << error.toStdString();
    // An absent Swap reads as "N", and a present one is kept.
    EXPECT_EQ(read.at(0).rows, (Row_Table{{"Analog Input", "62", "0", "", "4", "N", "t"}}));
    EXPECT_EQ(read.at(1).rows, (Row_Table{{"Binary Out", "95", "4", "2", "1", "Y", "b"}}));

    ASSERT_TRUE(Row_File::Write(
        path, Root, Version, {{&Read_Table(), read.at(0).rows}, {&Write_Table(), read.at(1).rows}},
        &error));
    // Writing gives every row a Swap between Length and Mnemonic, indents by four spaces, and ends
    // with a comment built from Version.
    EXPECT_EQ(Read_File(path),
              "<BACnet_to_Modbus>\n    <BACnet_in_Read>\n        <row Data_Type=\"Analog Input\" "
              "Eng_Unit=\"62\" Position=\"0\" Bit=\"\" Length=\"4\" Swap=\"N\" Mnemonic=\"t\"/>\n"
              "    </BACnet_in_Read>\n    <BACnet_in_Write>\n        <row Data_Type=\"Binary Out\" "
              "Eng_Unit=\"95\" Position=\"4\" Bit=\"2\" Length=\"1\" Swap=\"Y\" Mnemonic=\"b\"/>\n"
              "    </BACnet_in_Write>\n</BACnet_to_Modbus>\n<!--SW_VERSION = 1.006-->\n");

    // A file without the BACnet_in_Write element fails to read, and the error names that element.
    Write_File(path, "<BACnet_to_Modbus><BACnet_in_Read/></BACnet_to_Modbus>");
    EXPECT_FALSE(Row_File::Read(path, read, &error));
    EXPECT_EQ(error, "the element BACnet_in_Write is missing");
}

// The rows in use end at the first blank Data Type: a blank one above filled rows
// is what the editor refuses before it saves.
TEST(BACnet_Tables, RowsInUseEndAtTheFirstBlankDataType)
{
    Grid_Model table(Read_Table());
    table.Set_Row_Texts(1, Row("Analog Input", "0", "4", "a"));
    table.Set_Row_Texts(2, Row("Analog Input", "4", "4", "b"));
    // Row 3's Data Type is a blank, which counts as empty. The rows in use therefore stop after
    // row 2 even though row 4 is filled, and that gap is what the editor refuses.
    table.Set_Row_Texts(3, Row(" ", "8", "4", "c"));
    table.Set_Row_Texts(4, Row("Analog Input", "12", "4", "d"));
    EXPECT_EQ(table.Rows_In_Use().size(), 2);
    EXPECT_EQ(table.Blank_Key_Row_Before_Filled_Rows(), 3);
}

} // namespace
