/*
 * Checks Data_Array_Map::Build, which lays the enabled OPC UA read and write variables and the
 * SNMP trap rows over a 1500-byte array and records, per byte, which occupants fill or take it,
 * plus findings for clashes, gaps and overruns. The helpers turn short arguments into the server
 * variables and table rows Build reads. Texts renders each finding through Finding_Text with
 * English texts, so whole messages can be compared. One test checks occupants, findings and the
 * full report for a mixed setup; the other checks that an empty setup yields no finding.
 */
#include "image/Data_Array_Map.h"
#include "language/Text_Table.h"

#include <gtest/gtest.h>

namespace {

using namespace Data_Array_Map;

// Sets only the fields the map reads; the type goes through Set_VarType, so the byte width follows
// from the type name, such as 2 bytes for Int16.
TOPC_UA_Variable Variable(const QString &name, const QString &type, const QString &position,
                          bool enabled = true)
{
    TOPC_UA_Variable variable;
    variable.Enable = enabled;
    variable.DispalyName = name;
    variable.Set_VarType(type);
    variable.Position = position;
    return variable;
}

// Enable, Community, Type, On Change, On CMD, On Timer, Time, Position, Bit, NumBits,
// Description, IP, Conversion, Mnemonic.
QStringList Read_Row(const QString &type, const QString &position, const QString &bit,
                     const QString &count, const QString &description)
{
    // Every read row is enabled and public, with no trigger and no conversion, so only type,
    // place, bit, size and description vary between rows.
    return {"Y",      "Public", type,  "N",         "N", "N",    "",
            position, bit,      count, description, "",  "None", ""};
}

// Enable, Community, Type, Position, Bit, NumBits, Description, Conversion, Mnemonic.
QStringList Write_Row(const QString &type, const QString &position, const QString &bit,
                      const QString &count, const QString &description)
{
    return {"Y", "Private", type, position, bit, count, description, "None", ""};
}

const Text_Table &English()
{
    // Built once on the first call, as a function-local static, and shared by every later call.
    static const Text_Table texts = [] {
        Text_Table table;
        table.Build_English();
        return table;
    }();
    return texts;
}

QStringList Texts(const Map &map)
{
    QStringList texts;
    // Keeps the order of map.findings, so comparing the list also checks the order in which Build
    // reports them.
    for (const Finding &finding : map.findings)
        texts.append(Finding_Text(map, finding, English()));
    return texts;
}

TEST(Data_Array_Map, ShowsWhoFillsAndTakesEachByteAndWhatDoesNotFit)
{
    TOPC_UA_Server server;
    server.Enable = true;
    // Worked layout: level takes bytes 0-1, flow 2-5 and late 4-5, so bytes 4-5 are filled twice;
    // far at 1496 needs 8 bytes up to 1503 and keeps only 1496-1499; edge takes 1498-1499 over it;
    // beyond starts at 1500, outside the array.
    server.Var_List_R = {Variable("level", "Int16", "0"),   Variable("flow", "Float", "2"),
                         Variable("late", "Int16", "4"),    Variable("off", "Int32", "8", false),
                         Variable("far", "Double", "1496"), Variable("edge", "Int16", "1498"),
                         Variable("beyond", "Int8", "1500")};
    server.Var_List_W = {Variable("set", "Int8", "10"), Variable("speed", "Int32", "20"),
                         Variable("part", "Int32", "30")};
    // A copy of the server with Enable false, so none of its variables may show up in the map.
    TOPC_UA_Server disabled = server;
    disabled.Enable = false;
    SNMP_Trap_File::Tables snmp;
    // SNMP rows give a bit offset and a bit count: half starts at bit 4 of byte 5 and runs 8 bits
    // into bits 0-3 of byte 6, which no read variable fills, while name covers bytes 100-103.
    snmp.read = {Read_Row("Int", "0", "0", "16", "level"),
                 Read_Row("String", "100", "0", "4", "name"),
                 Read_Row("Int", "5", "4", "8", "half")};
    // On the write side low holds bits 0-3 and high bits 4-7 of byte 10, so they do not clash,
    // while mid at bits 2-5 overlaps each; two covers bytes 31-33, leaving byte 30 of part unfed;
    // tail starts at the last byte and runs past it.
    snmp.write = {Write_Row("Int", "10", "0", "4", "low"), Write_Row("Int", "10", "4", "4", "high"),
                  Write_Row("Int", "10", "2", "4", "mid"), Write_Row("Int", "31", "0", "24", "two"),
                  Write_Row("String", "1499", "0", "3", "tail")};
    const Map map = Build({server, disabled}, snmp);

    // Indices count the enabled read variables first, then SNMP read rows: level 0, flow 1, late
    // 2, far 3, edge 4, beyond 5, then SNMP rows 6 to 8; the disabled variable gets no index.
    EXPECT_EQ(map.read.on_byte[0], (QList<int>{0, 6})) << "bytes 0-1: level and SNMP object 1";
    EXPECT_TRUE(map.read.on_byte[8].isEmpty()) << "a disabled variable takes no place";
    // Nine: the six enabled variables of the first server, beyond included though it has no byte,
    // and the three SNMP read rows.
    EXPECT_EQ(map.read.occupants.size(), 9) << "the disabled server brings nothing";
    EXPECT_EQ(map.read.on_byte[1499], (QList<int>{3, 4})) << "the part inside the array counts";
    EXPECT_EQ(
        Texts(map),
        (QStringList{
            "Runs past byte 1499, the end of the array; only the part inside is mapped: OPC UA "
            "server 1 read variable 5 \"far\" (Double)",
            "No place in the 1500 bytes of the array: OPC UA server 1 read variable 7 \"beyond\" "
            "(Int8)",
            "Runs past byte 1499, the end of the array; only the part inside is mapped: SNMP "
            "write object 5 \"tail\"",
            "Filled twice on the read side, bytes 4-5: OPC UA server 1 read variable 2 \"flow\" "
            "(Float); OPC UA server 1 read variable 3 \"late\" (Int16)",
            "Filled twice on the read side, bytes 1498-1499: OPC UA server 1 read variable 5 "
            "\"far\" (Double); OPC UA server 1 read variable 6 \"edge\" (Int16)",
            "Read, but no OPC UA read variable fills bytes 100-103: SNMP read object 2 \"name\"",
            "Read, but no OPC UA read variable fills byte 6: SNMP read object 3 \"half\"",
            "Filled twice on the write side, byte 10: SNMP write object 1 \"low\"; SNMP write "
            "object 3 \"mid\"",
            "Filled twice on the write side, byte 10: SNMP write object 2 \"high\"; SNMP write "
            "object 3 \"mid\"",
            "Fed by no SNMP write object, bytes 20-23: OPC UA server 1 write variable 2 \"speed\" "
            "(Int32)",
            "Fed only in part, no SNMP write object fills byte 30: OPC UA server 1 write variable "
            "3 \"part\" (Int32)"}));

    // The full report holds a line per byte range with its occupants, and the text of each
    // finding, checked below one by one.
    const QString text = Text(map, English());
    EXPECT_TRUE(
        text.contains("  bytes 0-1: OPC UA server 1 read variable 1 \"level\" (Int16); SNMP "
                      "read object 1 \"level\"\n"));
    for (const QString &finding : Texts(map))
        EXPECT_TRUE(text.contains(finding)) << finding.toStdString();
}

TEST(Data_Array_Map, AnEmptyConfigurationHasNothingToSay)
{
    const Map map = Build({}, {});
    EXPECT_TRUE(map.findings.isEmpty());
    // Even with no findings the report ends with English text 1169 followed by a newline.
    EXPECT_TRUE(Text(map, English()).endsWith(English().Get(1169) + "\n"));
}

} // namespace
