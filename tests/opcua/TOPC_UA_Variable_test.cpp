/*
 * Tests how TOPC_UA_Variable parses node identifiers, namespace index and type names given as
 * text, and how it reads them back. The node type set first decides how Set_NodeID parses its
 * text: as a number, as GUID pieces or kept as text. Text that does not parse is still returned by
 * the getter, and a Rejected_ accessor reports it. Type names map to numeric codes through tables,
 * and codes outside them read back as defaults.
 */
#include "opcua/TOPC_UA_Variable.h"

#include <gtest/gtest.h>

namespace {

TEST(TOPC_UA_Variable, NewVariableReadsAsNumericZeroBoolean)
{
    // A default-constructed variable already reads back as valid texts, so nothing has to be set
    // before the getters are used.
    const TOPC_UA_Variable variable;
    EXPECT_EQ(variable.NodeType(), "Numeric");
    EXPECT_EQ(variable.NodeID(), "0");
    EXPECT_EQ(variable.VarType(), "Boolean");
}

struct Node_Case
{
    const char *node_type;
    const char *written;
    const char *read_back;
    bool rejected;
};

TEST(TOPC_UA_Variable, NodeIdentifiersReadBackInTheirTextForm)
{
    // Numeric identifiers accept hex with a 0x prefix, and -1 reads back as 4294967295. The values
    // 4294967296 and abc are refused, yet still read back exactly as written. String kinds keep
    // their spaces. GUIDs are trimmed and upper-cased. The lowercase name guid still selects Guid,
    // and 32 digits without dashes are refused there.
    const QList<Node_Case> cases{
        {"Numeric", "-1", "4294967295", false},
        {"Numeric", "0x10", "16", false},
        {"Numeric", "4294967295", "4294967295", false}, // as a scan brings it
        {"Numeric", "2147483648", "2147483648", false},
        {"Numeric", "4294967296", "4294967296", true},
        {"Numeric", "abc", "abc", true},
        {"String", " a b ", " a b ", false},
        {"ByteString", "  raw  ", "  raw  ", false},
        {"Guid", "12345678-9abc-DEF0-1234-56789abcdef0", "12345678-9ABC-DEF0-1234-56789ABCDEF0",
         false},
        {"Guid", " 12345678-9abc-DEF0-1234-56789abcdef0 ", "12345678-9ABC-DEF0-1234-56789ABCDEF0",
         false},
        {"guid", "0123456789ABCDEF0123456789ABCDEF", "0123456789ABCDEF0123456789ABCDEF", true},
        {"Guid", "1234", "1234", true},
    };
    for (const Node_Case &c : cases) {
        // One loop runs every case, so the trace names the node type and text of the one that
        // failed.
        SCOPED_TRACE(std::string(c.node_type) + " " + c.written);
        TOPC_UA_Variable variable;
        variable.Set_NodeType(c.node_type);
        variable.Set_NodeID(c.written);
        EXPECT_EQ(variable.NodeID(), c.read_back);
        EXPECT_EQ(variable.Rejected_NodeID().has_value(), c.rejected);
    }
}

TEST(TOPC_UA_Variable, GuidPiecesFollowTheirPositions)
{
    TOPC_UA_Variable variable;
    variable.Set_NodeType("Guid");
    variable.Set_NodeID("0123456789ABCDEF0123456789ABCDEF");
    EXPECT_EQ(variable.guide1, 0u) << "32 digits without '-' give the all-zero identifier";
    EXPECT_EQ(variable.guide4, (std::array<uint8_t, 8>{}));

    // Without dashes, eight digits go to guide1 and leave the other pieces zero. No rejection is
    // checked for this form.
    variable.Set_NodeID("89abcdef");
    EXPECT_EQ(variable.guide1, 0x89ABCDEFu) << "8 digits fill the first group only";
    EXPECT_EQ(variable.guide2, 0);

    variable.Set_NodeID("12345678-9abc-DEF0-1234-56789abcdef0");
    EXPECT_EQ(variable.guide1, 0x12345678u);
    EXPECT_EQ(variable.guide2, 0x9ABC);
    EXPECT_EQ(variable.guide3, 0xDEF0);
    EXPECT_EQ(variable.guide4,
              (std::array<uint8_t, 8>{0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0}));
    EXPECT_FALSE(variable.Rejected_NodeID());

    // Numeric and GUID identifiers are held in separate fields. Switching the node type therefore
    // shows the numeric value from before.
    variable.Set_NodeType("Numeric");
    EXPECT_EQ(variable.NodeID(), "0") << "the numeric field kept what it held";
}

TEST(TOPC_UA_Variable, TypeTextsFollowTheirTables)
{
    TOPC_UA_Variable variable;
    // Names match without regard to case but are not trimmed. So " GUID" falls through to 0, the
    // same code an unknown name such as "x" gets.
    const QList<QPair<QString, int>> node_types{{"guid", 4},       {" GUID", 0},   {"STRING", 3},
                                                {"bytestring", 5}, {"Numeric", 0}, {"x", 0}};
    for (const auto &[text, code] : node_types) {
        variable.Set_NodeType(text);
        EXPECT_EQ(variable.identifierType, code) << text.toStdString();
    }
    // Real and " Int8" with its leading space are not in the table, so both give 0.
    const QList<QPair<QString, int>> var_types{
        {"float", 9}, {"Real", 0}, {"BYTESTRING", 14}, {" Int8", 0}, {"UInt64", 8}};
    for (const auto &[text, code] : var_types) {
        variable.Set_VarType(text);
        EXPECT_EQ(variable.dataType, code) << text.toStdString();
    }
    // Codes outside the tables read back as defaults. An unknown data type reads as Boolean, and
    // identifier type 1 reads as an empty node type and an empty identifier.
    variable.dataType = 99;
    EXPECT_EQ(variable.VarType(), "Boolean");
    variable.identifierType = 1;
    EXPECT_EQ(variable.NodeType(), "");
    EXPECT_EQ(variable.NodeID(), "");
}

TEST(TOPC_UA_Variable, LengthsOfTheDataTypes)
{
    // Lengths are in bytes and names match without regard to case. Both string kinds get 20, and
    // empty or unknown names get 0.
    const QList<QPair<QString, int>> lengths{
        {"DateTime", 8}, {"datetime", 8}, {"String", 20}, {"ByteString", 20},
        {"Guid", 16},    {"Boolean", 1},  {"Int16", 2},   {"Float", 4},
        {"Double", 8},   {"", 0},         {"Real", 0}};
    for (const auto &[type, length] : lengths)
        EXPECT_EQ(GetLenVarType(type), length) << type.toStdString();
}

TEST(TOPC_UA_Variable, NameSpaceIndexKeepsLowBitsAndRemembersWhatDidNotFit)
{
    TOPC_UA_Variable variable;
    // 65537 is 0x10001, so keeping the low 16 bits leaves 1. The full text and a rejection are
    // kept as well. Text that is no number gives 0.
    variable.Set_NameSpaceIndex("65537");
    EXPECT_EQ(variable.nameSpaceIndex, 1);
    EXPECT_EQ(variable.NameSpaceIndex_Text(), "65537");
    EXPECT_TRUE(variable.Rejected_NameSpaceIndex());
    variable.Set_NameSpaceIndex("x");
    EXPECT_EQ(variable.nameSpaceIndex, 0);
    variable.Set_NameSpaceIndex("65535");
    EXPECT_EQ(variable.NameSpaceIndex_Text(), "65535");
    EXPECT_FALSE(variable.Rejected_NameSpaceIndex());
}

} // namespace
