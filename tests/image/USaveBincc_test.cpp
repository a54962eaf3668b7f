/*
 * Tests the compiler that turns the project files ParGen.xml, SNMP_Trap.xml and OPC_UA_Client.xml
 * in one directory into a two-bank image, and the writer that stores those banks as bin/bank1.bin
 * and bin/bank2.bin. The Image_Compiler fixture writes XML into a fresh temporary directory,
 * compiles it, and compares bytes at fixed offsets. Bank 1 is 2048 bytes and ends in a 32-bit byte
 * sum at 0x7FC. Bank 2 holds two 0x3000-byte tables of 48-byte access records, then an OPC UA
 * section from 0x6000. Expected bytes are built with Bytes and Bank1_With and read back with
 * U32_At and U16_At, and the Image_Files fixture checks that both bank files are replaced together
 * or not at all.
 */
#include "image/Image_Layout.h"
#include "image/Image_Test_Files.h"
#include "image/USaveBincc.h"
#include "language/Text_Table.h"
#include "support/Files.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace Image_Test_Files;
using USaveBincc::Compile_Result;
using USaveBincc::Image;

// Bank 1 as the layout fixes it, one hex string per run of bytes.
QByteArray Bank1_With(const QList<QPair<int, QByteArray>> &runs)
{
    // Runs are copied over a zeroed bank in list order, each replacing exactly as many bytes as
    // its hex decodes to, so the bank keeps its 2048-byte size.
    QByteArray bank(2048, '\0');
    for (const auto &[offset, hex] : runs)
        bank.replace(offset, QByteArray::fromHex(hex).size(), QByteArray::fromHex(hex));
    // The check sum covers bytes 0x000 to 0x7FB; the uint8_t cast keeps bytes of 0x80 and above
    // positive even where char is signed.
    uint32_t sum = 0;
    for (int i = 0; i < 0x7FC; ++i)
        sum += uint8_t(bank.at(i));
    // Written with the same Bytes().U32 encoding the tests read back with U32_At, so the expected
    // bank carries the sum just as the compiler stores it.
    bank.replace(0x7FC, 4, Bytes().U32(sum).Get());
    return bank;
}

// The fixed values and pointers of every bank 1.
const QList<QPair<int, QByteArray>> Fixed_Runs{
    {0x000, "90d00300"
            "90d00300"
            "00000000"
            "80250000"},
    {0x034, "1027"
            "1127"
            "1127"},
    {0x1B4, "0808080808080808"},
    {0x5A4, "00000a00"
            "00300a00"},
    {0x624, "00600a00"},
};

// Each test gets its own directory; a file the test does not write is simply absent when the
// compiler looks for it.
class Image_Compiler : public ::testing::Test
{
protected:
    // QTemporaryDir creates an empty directory per fixture instance and deletes it with everything
    // in it when the test ends.
    QTemporaryDir dir;

    QString Path(const char *name) const { return dir.filePath(name); }
    void Write(const char *name, const QByteArray &contents) { Write_File(Path(name), contents); }

    // Project_Files::In takes only the directory, so the compile sees whichever project files
    // exist there at the moment of the call.
    Compile_Result Compile() const
    {
        return USaveBincc::Compile_Image(USaveBincc::Project_Files::In(dir.path()));
    }
    // On failure the reason is reported as a non-fatal expectation, and zeroed banks of 2048 and
    // 0x6011 (24593) bytes, the sizes of an empty configuration, are returned so later offset
    // checks fail by comparison instead of reading past the end.
    Image Compiled() const
    {
        const Compile_Result result = Compile();
        EXPECT_TRUE(result.image) << result.failure.reason.toStdString();
        return result.image.value_or(Image{QByteArray(2048, '\0'), QByteArray(0x6011, '\0')});
    }
    // Everything from 0x6000 on, the OPC UA section, whose length grows with the servers,
    // variables and texts.
    QByteArray Section() const { return Compiled().bank2.mid(0x6000); }
};

// With no project files at all, bank 1 holds the fixed runs plus three network values, and bank 2
// is the two empty tables followed by a 17-byte section.
TEST_F(Image_Compiler, AConfigurationWithoutFilesGivesTheResetImages)
{
    const Image image = Compiled();
    EXPECT_EQ(image.bank1.toHex(), Bank1_With(Fixed_Runs +
                                              QList<QPair<int, QByteArray>>{
                                                  {0x028, "c0a802cd"},
                                                  {0x02C, "ffffff00"},
                                                  {0x030, "ffffffff"},
                                              })
                                       .toHex());
    // Pinning the sum itself means any change to the fixed runs or the defaults is caught here as
    // well as in the bank comparison.
    EXPECT_EQ(U32_At(image.bank1, 0x7FC), 3632u);
    ASSERT_EQ(image.bank2.size(), 24593);
    EXPECT_EQ(image.bank2.first(0x6000), QByteArray(0x6000, '\0'));
    // A 16-byte header whose two pointers both hold 0xA6010, the address of section offset 16,
    // where the lone zero byte is the empty text that every absent text points at.
    EXPECT_EQ(image.bank2.mid(0x6000).toHex(),
              Bytes().U32(0).U32(0).U32(0xA6010).U32(0xA6010).U8(0).Get().toHex());
}

// An empty Par_Gen element gives values that differ from those of a missing file: other network
// bytes at 0x028 and filled fields at 0x050 and 0x184.
TEST_F(Image_Compiler, ParGenKeysTakeTheCompilersFallbacks)
{
    Write("ParGen.xml", "<Par_Gen/>");
    const Image image = Compiled();
    EXPECT_EQ(image.bank1.toHex(), Bank1_With(Fixed_Runs +
                                              QList<QPair<int, QByteArray>>{
                                                  {0x028, "c0a80005"},
                                                  {0x02C, "ffffff00"},
                                                  {0x030, "ffffffff"},
                                                  {0x050, "6465766963656e616d6531"},
                                                  {0x184, "c0a8000a"},
                                                  {0x188, "ffffffff"},
                                                  {0x18C, "ffffffff"},
                                              })
                                       .toHex());
    // 1000 is the poll-time fallback when the key is absent.
    EXPECT_EQ(U32_At(image.bank2, 0x6004), 1000u) << "NTP poll time";
}

// Numbers accept hex with 0x or $, keep only the low 8 bits ("300" gives 0x2C, "-1" gives 0xFF),
// and fall back when the text is not an integer; a flag is set only by the exact text "1".
TEST_F(Image_Compiler, ParGenValuesReachTheirBytes)
{
    Write("ParGen.xml", ParGen({{"OPC_UA_Client_IP1", "0x0A"},
                                {"OPC_UA_Client_IP2", "300"}, // low 8 bits
                                {"OPC_UA_Client_IP3", "-1"},
                                {"OPC_UA_Client_IP4", "7 "}, // not an integer: fallback 10
                                {"OPC_UA_Client_SM4", "0"},
                                {"OPC_UA_Client_GAT1", "10"},
                                {"OPC_UA_Client_EN_GAT", "1"},
                                {"OPC_UA_Client_DNS1", "1"},
                                {"OPC_UA_Client_EN_DNS", "1"},
                                {"NTP_Server_URL", "ntp.example"},
                                {"NTP_Poll_Time", "$10000"},
                                {"SNMP_Agent_IP4", "9"},
                                {"SNMP_Agent_GAT1", "10"},
                                {"SNMP_Agent_EN_GAT", " 1"}, // only exactly "1" is set
                                {"SNMP_Agent_Name_of_Station", "abcdefghijklmnop"},
                                {"SNMP_Agent_Contact", QString("\u00e9\u0141") + "x"},
                                {"SNMP_Agent_Location", "a location longer than sixteen"},
                                {"SNMP_Agent_VERSION1", "1"},
                                {"SNMP_Agent_VERSION2", "true"}}));
    const Image image = Compiled();
    // The first four bytes come from IP1 to IP4; the gateway is taken only because EN_GAT is
    // exactly "1".
    EXPECT_EQ(image.bank1.mid(0x184, 12).toHex(), "0a2cff0a"
                                                  "ffffff00"
                                                  "0aa80001");
    // DNS1 replaces the first byte of the fixed run at 0x58C, leaving the other three bytes of it.
    EXPECT_EQ(image.bank1.mid(0x58C, 4).toHex(), "01080808");
    // " 1" does not enable the SNMP gateway, so it keeps ffffffff while IP4 still reaches its
    // byte.
    EXPECT_EQ(image.bank1.mid(0x028, 12).toHex(), "c0a80009"
                                                  "ffffff00"
                                                  "ffffffff");
    // A text that fills its field has no zero byte; the next field follows at once.
    EXPECT_EQ(image.bank1.mid(0x050, 17), QByteArray("abcdefghijklmnop\0", 17));
    // Characters keep the low 8 bits of their code (é gives 0xE9, Ł gives 0x41), and a text longer
    // than its 16-byte field is cut to 16 bytes.
    EXPECT_EQ(image.bank1.mid(0x740, 32), QByteArray("\xE9\x41x\0\0\0\0\0\0\0\0\0\0\0\0\0"
                                                     "a location longe",
                                                     32));
    // Only VERSION1 is "1"; "true" in VERSION2 sets no flag.
    EXPECT_EQ(U32_At(image.bank1, 0x5AC), 0x001u);
    // "$10000" is read as hex, giving 0x10000.
    EXPECT_EQ(U32_At(image.bank2, 0x6004), 0x10000u);
    // The NTP address is the first text of the string area, also without OPC_UA_Client.xml.
    EXPECT_EQ(U32_At(image.bank2, 0x6008), 0xA6011u);
    EXPECT_EQ(image.bank2.mid(0x6010), QByteArray("\0ntp.example\0", 13));
}

// Each case rewrites ParGen.xml and compiles again, so the cases do not affect one another.
TEST_F(Image_Compiler, VersionThreeFlagsAndFields)
{
    struct Case
    {
        const char *version3, *level, *auth_mode, *privacy_mode;
        uint32_t flags;
        bool user, auth, privacy;
    };
    // Relative to 0x004 for version 3 alone, MD5 authority adds 0x050, SHA with AES adds 0x2B0 and
    // an unknown mode with DES adds 0x170; levels match after trimming and ignoring case, and
    // "Authority" alone matches neither level.
    const Case cases[] = {
        {"0", "Authority Privacy", "SHA", "AES", 0x000, false, false, false},
        {"1", "NoAuthority NoPrivacy", "SHA", "AES", 0x004, true, false, false},
        {"1", "Authority NoPrivacy", "MD5", "AES", 0x054, true, true, false},
        {"1", " authority privacy ", "sha", "aes", 0x2B4, true, true, true},
        {"1", "Authority Privacy", "anything", "DES", 0x174, true, true, true},
        {"1", "Authority", "SHA", "AES", 0x004, true, false, false},
    };
    for (const Case &c : cases) {
        Write("ParGen.xml", ParGen({{"SNMP_Agent_VERSION3", c.version3},
                                    {"SNMP_Agent_VER3_USER", "user"},
                                    {"SNMP_Agent_VER3_SECURITY_LEVEL", c.level},
                                    {"SNMP_Agent_VER3_AUTHORITY", "authphrase"},
                                    {"SNMP_Agent_VER3_AUTHORITY_MODE", c.auth_mode},
                                    {"SNMP_Agent_VER3_PRIVACY", "privphrase"},
                                    {"SNMP_Agent_VER3_PRIVACY_MODE", c.privacy_mode}}));
        const Image image = Compiled();
        SCOPED_TRACE(c.level);
        EXPECT_EQ(U32_At(image.bank1, 0x5AC), c.flags);
        // An unused field is all zero bytes; a used one is its text padded with zeros to its
        // width.
        auto field = [](bool filled, const char *text, int width) {
            return filled ? QByteArray(text).leftJustified(width, '\0') : QByteArray(width, '\0');
        };
        // The user name is filled whenever version 3 is on, even with no authority, and is zeroed
        // entirely when version 3 is "0".
        EXPECT_EQ(image.bank1.mid(0x5B0, 20), field(c.user, "user", 20));
        EXPECT_EQ(image.bank1.mid(0x5C4, 16), field(c.auth, "authphrase", 16));
        EXPECT_EQ(image.bank1.mid(0x5D4, 16), field(c.privacy, "privphrase", 16));
    }
}

// Changing one byte from 6 to 7 must raise the sum by exactly 1, which only a plain byte sum does.
TEST_F(Image_Compiler, CheckSumIsTheSumOfTheBytesBeforeIt)
{
    Write("ParGen.xml", ParGen({{"SNMP_Agent_IP4", "6"}}));
    const uint32_t with_6 = U32_At(Compiled().bank1, 0x7FC);
    Write("ParGen.xml", ParGen({{"SNMP_Agent_IP4", "7"}}));
    const Image image = Compiled();
    EXPECT_EQ(U32_At(image.bank1, 0x7FC), with_6 + 1);
    EXPECT_TRUE(Image_Layout::Bank1::Has_Valid_Check_Sum(image.bank1));
    QByteArray changed = image.bank1;
    // 0x100 lies before 0x7FC, so changing it invalidates the stored sum.
    changed[0x100] = 1;
    EXPECT_FALSE(Image_Layout::Bank1::Has_Valid_Check_Sum(changed));
}

// Of the read rows only those with Enable "y" or "Y" are kept (four here); a row with Enable "N"
// or no Enable is dropped and leaves no gap in the table.
TEST_F(Image_Compiler, SnmpRowsBecomeAccessRecords)
{
    const Attributes read{{"Enable", "y"},
                          {"Community_Name", "Public"},
                          {"Type", "STRING"},
                          {"On_Change", "y"},
                          {"On_Command", "N"},
                          {"On_Timer", "Y"},
                          {"Time", "0x1000"},
                          {"Position", "70000"},
                          {"Bit", "3"},
                          {"NumBits", "4"},
                          {"Description", "a description that is long"},
                          {"IP_Address", "192.168.0.10"},
                          {"Conversion", " float / 10 "}};
    Write("SNMP_Trap.xml",
          SNMP_Trap(Row(read) + Row(With(read, {{"Enable", "N"}})) +
                        Row(With(read, {{"Enable", Absent}})) +
                        Row(With(read, {{"Type", "int"},
                                        {"NumBits", "16"},
                                        {"IP_Address", ""},
                                        {"Conversion", "FLOAT*10"}})) +
                        Row(With(read, {{"NumBits", "many"},
                                        {"IP_Address", "1.2.3.300"},
                                        {"Time", Absent},
                                        {"Conversion", "Float * 100"}})) +
                        Row({{"Enable", "Y"}}),
                    Row(With(read, {{"Community_Name", "Private"}, {"Conversion", "FLOAT"}}))));
    const Image image = Compiled();
    // 0x59C counts the read records, 0x5A0 the write records.
    EXPECT_EQ(U32_At(image.bank1, 0x59C), 4u);
    EXPECT_EQ(U32_At(image.bank1, 0x5A0), 1u);
    // Table 0 starts at bank 2 offset 0 and table 1 at 0x3000, each record taking 48 bytes.
    auto record = [&image](int table, int index) {
        return image.bank2.mid(table * 0x3000 + index * 48, 48).toHex();
    };
    const QByteArray description = "a description th";
    EXPECT_EQ(record(0, 0), Bytes()
                                .U16(70000 & 0xFFFF)
                                .U16(3)
                                .U16(32)
                                .U8(4)
                                .U8(0x05)
                                .U32(0x1000)
                                .Text(QByteArray("Public").leftJustified(16, '\0'))
                                .Text(description)
                                .Text(QByteArray::fromHex("0a00a8c0"))
                                .Get()
                                .toHex());
    // The same row as an int with 16 bits and an empty address gives a different third field, type
    // byte and option byte, and an all-zero address.
    EXPECT_EQ(record(0, 1), Bytes()
                                .U16(70000 & 0xFFFF)
                                .U16(3)
                                .U16(16)
                                .U8(0)
                                .U8(0x0D)
                                .U32(0x1000)
                                .Text(QByteArray("Public").leftJustified(16, '\0'))
                                .Text(description)
                                .U32(0)
                                .Get()
                                .toHex());
    // A NumBits that is not a number and an absent Time still give a record; the time becomes 0.
    EXPECT_EQ(record(0, 2).mid(0, 24),
              Bytes().U16(4464).U16(3).U16(8).U8(3).U8(5).U32(0).Get().toHex());
    EXPECT_EQ(record(0, 2).mid(88), Bytes().U8(0).U8(3).U8(2).U8(1).Get().toHex())
        << "the bad fourth part gives 0";
    EXPECT_EQ(record(0, 3), Bytes().Zeros(48).Get().toHex())
        << "a row with Enable only: every other field at its missing value";
    // Only four read records exist, so the fifth slot stays zero.
    EXPECT_EQ(record(0, 4), Bytes().Zeros(48).Get().toHex());
    // The write table takes no trap options, time or address.
    EXPECT_EQ(record(1, 0), Bytes()
                                .U16(70000 & 0xFFFF)
                                .U16(3)
                                .U16(32)
                                .U8(1)
                                .U8(0)
                                .U32(0)
                                .Text(QByteArray("Private").leftJustified(16, '\0'))
                                .Text(description)
                                .U32(0)
                                .Get()
                                .toHex());
}

// 300 rows per table are cut to 256, which fills each 0x3000-byte table exactly (256 × 48), so
// bank 2 keeps its size.
TEST_F(Image_Compiler, TablesTakeAtMost256Rows)
{
    QByteArray rows;
    for (int i = 0; i < 300; ++i)
        rows +=
            Row({{"Enable", "Y"}, {"Community_Name", "Public"}, {"Position", QString::number(i)}});
    Write("SNMP_Trap.xml", SNMP_Trap(rows, rows));
    const Image image = Compiled();
    EXPECT_EQ(U32_At(image.bank1, 0x59C), 256u);
    EXPECT_EQ(U32_At(image.bank1, 0x5A0), 256u);
    // Rows are kept in file order, so record 255 holds the position written by row 255.
    EXPECT_EQ(U16_At(image.bank2, 255 * 48), 255u);
    EXPECT_EQ(U16_At(image.bank2, 0x3000 + 255 * 48), 255u);
    EXPECT_EQ(image.bank2.size(), 24593);
}

// Every field of the OPC UA section, with the addresses worked out by hand.
TEST_F(Image_Compiler, OpcUaSectionIsPackedInOrder)
{
    Write("ParGen.xml", ParGen({{"NTP_Server_URL", "pool"}, {"NTP_Poll_Time", "60"}}));
    // Only the first, third and fourth reads are enabled; the second names Enable "Y", which is
    // not "1".
    const QByteArray reads =
        Variable({{"NodeID", "4294967295"}, {"VarType", "Float"}}) +
        Variable({{"Enable", "Y"}, {"Position", Absent}}) + // not enabled: nothing is read
        Variable({{"NodeType", "string"},
                  {"NodeID", "abcd"},
                  {"VarType", "boolean"},
                  {"NameSpaceIndex", "3"},
                  {"Position", "20"},
                  {"Time", "50"},
                  {"OnTimer", "1"}}) +
        Variable({{"NodeType", "String"}, {"NodeID", ""}}); // an empty text: points to E
    // The second write has Enable "0", so three writes are kept; six variables in all.
    const QByteArray writes = Variable({{"NodeType", "Guid"},
                                        {"NodeID", "12345678-9abc-DEF0-1234-56789ABCDEF0"},
                                        {"VarType", "Double"},
                                        {"NameSpaceIndex", "1"},
                                        {"Position", "30"},
                                        {"Time", "later"},
                                        {"OnChange", "1"},
                                        {"OnTimer", "1"}}) +
                              Variable({{"Enable", "0"}}) +
                              Variable({{"NodeType", "ByteString"},
                                        {"NodeID", "bs"},
                                        {"VarType", "Bool"},
                                        {"NameSpaceIndex", "0x10001"},
                                        {"Position", "40"},
                                        {"Time", "7"},
                                        {"OnChange", Absent},
                                        {"OnCMD", Absent},
                                        {"OnTimer", Absent}}) +
                              Variable({{"NodeType", "ByteString"}, {"NodeID", ""}});
    Write("OPC_UA_Client.xml", Client(Server({{"ServerAddress", "opc.tcp://a"},
                                              {"Authorization", "Username and Password"},
                                              {"UserName", "u"},
                                              {"SecurityType", "Sign"},
                                              {"SecurityPolicy", "Basic 256"}},
                                             reads, writes) +
                                      Server({{"Enable", "true"}, {"ServerAddress", Absent}}) +
                                      Server({{"ServerAddress", "s3"},
                                              {"Authorization", "anonymous"},
                                              {"SecurityPolicy", "zzz"}})));

    const uint32_t E = 0xA6000 + 16 + 2 * 40 + 6 * 32; // the empty text
    Bytes expected;
    // Header: server count, poll time, pointer to the NTP text at E + 1, and pointer to the first
    // server at section offset 16.
    expected.U32(2).U32(60).U32(E + 1).U32(0xA6010);
    // First server, 40 bytes: pointers to the address (E + 6) and user name (E + 18), empty texts
    // pointing to E, the request count 6, and a pointer to the first variable at offset 0x60 (16 +
    // 2 × 40).
    expected.U32(E + 6).U32(1).U32(E + 18).U32(E).U32(E).U32(E).U32(2).U32(2).U32(6).U32(0xA6060);
    // Second server: the one with Enable "true" is skipped, so this is "s3", with no variables;
    // its variable pointer is E, where its entries would start.
    expected.U32(E + 20).U32(2).U32(E).U32(E).U32(E).U32(E).U32(1).U32(5).U32(0).U32(E);
    // Variable records are 32 bytes; an unset read gets namespace 2, position 10 and time 100, and
    // a numeric NodeID fills the U32 with its value.
    expected.U16(2).U16(0).U32(0xFFFFFFFF).Zeros(12).U32(10).U32(100).U8(9).U8(1).U8(4).U8(0);
    // A String identifier stores its length (4) and a pointer (E + 23); "string" in lower case is
    // still recognised.
    expected.U16(3).U16(3).U32(4).U32(E + 23).Zeros(8).U32(20).U32(50).U8(0).U8(1).U8(4).U8(0);
    expected.U16(2).U16(3).U32(0).U32(E).Zeros(8).U32(10).U32(100).U8(3).U8(1).U8(4).U8(0);
    // A Guid identifier fills the 16 bytes as a U32, two U16 and the last 8 bytes in text order;
    // "DEF0" in capitals is accepted, and the time "later" becomes 0 for a write.
    expected.U16(1).U16(4).U32(0x12345678).U16(0x9ABC).U16(0xDEF0);
    expected.Text(QByteArray::fromHex("123456789abcdef0")).U32(30).U32(0).U8(10).U8(0).U8(5).U8(0);
    // NameSpaceIndex "0x10001" keeps its low 16 bits, giving 1.
    expected.U16(1).U16(5).U32(2).U32(E + 27).Zeros(8).U32(40).U32(7).U8(1).U8(0).U8(0).U8(0);
    expected.U16(2).U16(5).U32(0).U32(E).Zeros(8).U32(10).U32(100).U8(3).U8(0).U8(0).U8(0);
    // Server texts end in a zero byte; identifier bytes are packed without one, since their length
    // is in the record ("abcd" at E + 23, "bs" at E + 27).
    expected.Text(QByteArray("\0pool\0opc.tcp://a\0u\0s3\0abcdbs", 29));

    const QByteArray section = Section();
    EXPECT_EQ(section.toHex(), expected.Get().toHex());
    // 16 + 2 × 40 + 6 × 32 + 29 bytes of text.
    EXPECT_EQ(section.size(), 317);
}

// Only the exact text "1" enables a server or variable; here one server and one of its two
// variables remain.
TEST_F(Image_Compiler, OnlyEnableOneTakesAServerOrVariable)
{
    Write("OPC_UA_Client.xml",
          Client(Server({{"Enable", "Y"}}) + Server({{"Enable", "true"}}) +
                 Server({{"Enable", "1"}}, Variable({{"Enable", "Y"}}) + Variable())));
    const QByteArray section = Section();
    EXPECT_EQ(U32_At(section, 0), 1u);
    EXPECT_EQ(U32_At(section, 16 + 32), 1u) << "num_requests";
}

// Every server points at where its own variable entries start, so one with none shares the address
// of the next server's first entry.
TEST_F(Image_Compiler, ServersWithoutVariablesPointToWhereTheirEntriesWouldBe)
{
    Write("OPC_UA_Client.xml", Client(Server({}) + Server({}, Variable()) + Server({})));
    const QByteArray section = Section();
    const uint32_t first_variable = 0xA6000 + 16 + 3 * 40;
    EXPECT_EQ(U32_At(section, 16 + 36), first_variable);
    EXPECT_EQ(U32_At(section, 56 + 36), first_variable);
    // The last server has no variables and nothing follows it, so its pointer lands on the start
    // of the string area.
    EXPECT_EQ(U32_At(section, 96 + 36), first_variable + 32) << "the string area";
}

// A character beyond U+FFFF is two UTF-16 units but one character: one byte, the low 8
// bits of its code, and one in every length and address that counts it.
TEST_F(Image_Compiler, CharactersBeyondTheBasicPlaneTakeOneByte)
{
    const QString hwair = QString::fromUcs4(U"\U00010348"); // low byte 0x48, "H"
    Write("ParGen.xml", ParGen({{"SNMP_Agent_Name_of_Station", hwair + "abcdefghijklmnop"}}));
    Write("OPC_UA_Client.xml",
          Client(Server({{"ServerAddress", "x" + hwair + "y"},
                         {"Authorization", "Username and Password"},
                         {"UserName", "u"}},
                        Variable({{"NodeType", "String"}, {"NodeID", hwair + hwair}}) +
                            Variable({{"NodeType", "ByteString"}, {"NodeID", "bs"}}))));
    Write("SNMP_Trap.xml",
          SNMP_Trap(Row({{"Enable", "Y"}, {"Community_Name", hwair + "0123456789abcdef"}}), ""));
    const Image image = Compiled();
    const QByteArray section = image.bank2.mid(0x6000);
    // One server and two variables precede the string area.
    const uint32_t E = 0xA6000 + 16 + 40 + 2 * 32;
    const int server = 16;
    const int first_variable = 16 + 40;
    const int second_variable = first_variable + 32;

    struct Case
    {
        const char *what;
        QByteArray actual, expected;
    };
    // Server address "x𐍈y" takes 3 bytes plus its zero, so "u" lies at E + 5; the two-character
    // identifier is 2 bytes and "bs" starts at E + 9.
    const Case cases[] = {
        {"the string area", section.mid(E - 0xA6000), QByteArray("\0xHy\0u\0HHbs", 11)},
        {"a pointer behind a server text", Bytes().U32(U32_At(section, server + 8)).Get(),
         Bytes().U32(E + 5).Get()},
        {"an identifier's length", Bytes().U32(U32_At(section, first_variable + 4)).Get(),
         Bytes().U32(2).Get()},
        {"the pointer behind an identifier",
         Bytes().U32(U32_At(section, second_variable + 8)).Get(), Bytes().U32(E + 9).Get()},
        {"a fixed-width field of bank 1", image.bank1.mid(0x050, 17),
         QByteArray("Habcdefghijklmno\0", 17)},
        {"a fixed-width field of an access record", image.bank2.mid(12, 17),
         QByteArray("H0123456789abcde\0", 17)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.actual.toHex(), c.expected.toHex()) << c.what;
}

// Each compile starts from the directory alone: after the files are removed, bank 2 is back to the
// size of an empty configuration.
TEST_F(Image_Compiler, ASecondCompileKeepsNothingOfTheFirst)
{
    Write("ParGen.xml", ParGen({{"NTP_Server_URL", "pool"}}));
    Write("OPC_UA_Client.xml", Client(Server({}, Variable())));
    EXPECT_GT(Compiled().bank2.size(), 24593);
    QFile::remove(Path("ParGen.xml"));
    QFile::remove(Path("OPC_UA_Client.xml"));
    EXPECT_EQ(Compiled().bank2.size(), 24593);
}

// The section may fill bank 2 to its last byte, and not one byte more.
TEST_F(Image_Compiler, OpcUaSectionMustFitTheBank)
{
    // The texts "a\0" and the empty text add 3 bytes; the identifier has no zero byte.
    const int fixed = 16 + 40 + 32 + 1 + 2; // header, server, variable, empty text, "a"
    auto write_identifier = [this](int length) {
        Write(
            "OPC_UA_Client.xml",
            Client(Server({{"ServerAddress", "a"}},
                          Variable({{"NodeType", "String"}, {"NodeID", QString(length, u'x')}}))));
    };
    // 106496 is 131072 − 0x6000, so this identifier makes bank 2 exactly 131072 bytes.
    write_identifier(106496 - fixed);
    EXPECT_EQ(Compiled().bank2.size(), 131072);

    // One byte more must fail, with the needed byte count and the file that caused it.
    write_identifier(106496 - fixed + 1);
    const Compile_Result result = Compile();
    EXPECT_FALSE(result.image);
    EXPECT_EQ(result.failure.section_bytes, 106497);
    EXPECT_EQ(result.failure.file, Path("OPC_UA_Client.xml"));
    // The message is built from the English texts and carries both the needed and the available
    // byte counts.
    Text_Table texts;
    texts.Build_English();
    EXPECT_EQ(USaveBincc::Compile_Message(texts, result.failure),
              "Error!!! The OPC UA servers and variables need 106497 bytes in the configuration "
              "image, but only 106496 bytes fit. Disable or delete variables, or shorten their "
              "texts.");
}

// What the compiler reads must be there; what it does not read may be missing.
TEST_F(Image_Compiler, BrokenProjectFilesStopTheCompile)
{
    struct Case
    {
        const char *file;
        QByteArray contents;
        const char *reason; // a piece of the reason
    };
    const Case cases[] = {
        {"ParGen.xml", "<Par_Gen><NTP_Poll_Time>1</Par_Gen>", "line 1"},
        {"SNMP_Trap.xml", "<SNMP_Trap><SNMP_Trap_Read/></SNMP_Trap>",
         "lacks the element SNMP_Trap_Write"},
        {"SNMP_Trap.xml", "<SNMP_Trap><SNMP_Trap_Read>", "line 1"},
        {"OPC_UA_Client.xml", "<Client><OPC_UA_Server_List/></Client>", "OPC_UA_Client is missing"},
        {"OPC_UA_Client.xml", "<OPC_UA_Client/>", "lacks the element OPC_UA_Server_List"},
        {"OPC_UA_Client.xml", Client(Server({{"PrivateKey", Absent}})),
         "lacks the attribute PrivateKey"},
        {"OPC_UA_Client.xml",
         Client("<OPC_UA_Server Enable=\"1\" ServerAddress=\"\" Authorization=\"\" UserName=\"\" "
                "Password=\"\" Certificate=\"\" PrivateKey=\"\" SecurityType=\"\" "
                "SecurityPolicy=\"\"><OPC_UA_Variables><OPC_UA_Read_Var/></OPC_UA_Variables>"
                "</OPC_UA_Server>"),
         "lacks the element OPC_UA_Write_Var"},
        {"OPC_UA_Client.xml", Client(Server({}, Variable({{"Position", Absent}}))),
         "lacks the attribute Position"},
        {"OPC_UA_Client.xml", Client(Server({}, Variable({{"Position", "10.5"}}))),
         "the Position '10.5' is not an integer"},
        {"OPC_UA_Client.xml", Client(Server({}, Variable({{"Time", ""}}))),
         "the Time '' is not an integer"},
        {"OPC_UA_Client.xml", Client(Server({}, {}, Variable({{"Time", Absent}}))),
         "lacks the attribute Time"},
        {"OPC_UA_Client.xml", Client(Server({}, Variable({{"NameSpaceIndex", "two"}}))),
         "the NameSpaceIndex 'two' is not an integer"},
        {"OPC_UA_Client.xml", Client(Server({}, Variable({{"VarType", Absent}}))),
         "lacks the attribute VarType"},
    };
    // The directory is emptied and made again for each case, so only the one file of that case is
    // present.
    for (const Case &c : cases) {
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
        Write(c.file, c.contents);
        const Compile_Result result = Compile();
        SCOPED_TRACE(c.contents.toStdString());
        EXPECT_FALSE(result.image);
        EXPECT_EQ(result.failure.file, Path(c.file));
        // Only a piece of the reason is checked; parser errors give their line.
        EXPECT_TRUE(result.failure.reason.contains(c.reason))
            << result.failure.reason.toStdString();
    }
}

// A disabled server or variable needs no other attributes, the root name of SNMP_Trap.xml is not
// checked, and a write's Time may be any text.
TEST_F(Image_Compiler, WhatTheCompilerDoesNotReadMayBeMissing)
{
    Write("OPC_UA_Client.xml",
          Client("<OPC_UA_Server Enable=\"0\"/>" +
                 Server({{"Mnemonic", Absent}},
                        Variable({{"DisplayName", Absent}, {"Mnemonic", Absent}}) +
                            "<Variable Enable=\"0\"/>",
                        Variable({{"Time", "soon"}}))));
    Write("SNMP_Trap.xml", "<Anything><SNMP_Trap_Read/><SNMP_Trap_Write/></Anything>");
    const QByteArray section = Section();
    // Only the second server is enabled and lands at offset 16; it keeps one read and one write,
    // the "<Variable Enable="0"/>" entry adding none.
    EXPECT_EQ(U32_At(section, 16 + 32), 2u);
    // The write is the second variable (56 + 32); its time at +24 is 0.
    EXPECT_EQ(U32_At(section, 56 + 32 + 24), 0u) << "a write time that is no integer";
}

class Image_Files : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    // Bank 1 is filled with 1 and bank 2 with 2, so a file holding the wrong bank, or a mixture,
    // shows up in a comparison.
    const Image image{QByteArray(2048, '\1'), QByteArray(24593, '\2')};
    // Bank_File gives the path of bank file n under the project directory; the tests expect it at
    // bin/bankN.bin.
    QString Bank(int n) const { return USaveBincc::Bank_File(dir.path(), n); }
};

TEST_F(Image_Files, BothBanksAreWrittenWhole)
{
    QDir(dir.path()).mkpath("bin");
    Write_File(Bank(2), QByteArray(200000, 'x')); // a longer old file is replaced, not overlaid
    USaveBincc::Write_Failure failure;
    ASSERT_TRUE(USaveBincc::Write_Image_Files(dir.path(), image, &failure))
        << failure.reason.toStdString();
    EXPECT_EQ(Read_File(dir.filePath("bin/bank1.bin")), image.bank1);
    EXPECT_EQ(Read_File(dir.filePath("bin/bank2.bin")), image.bank2);
    // The written file must be readable by other users.
    EXPECT_TRUE(QFile::permissions(Bank(1)) & QFileDevice::ReadOther)
        << "the updater may run as another user";
}

TEST_F(Image_Files, AMissingBinDirectoryIsReported)
{
    USaveBincc::Write_Failure failure;
    // The bin directory is not created; the failure names bank 1, the first file that could not be
    // written.
    EXPECT_FALSE(USaveBincc::Write_Image_Files(dir.path(), image, &failure));
    EXPECT_EQ(failure.file, Bank(1));
    EXPECT_TRUE(failure.reason.contains("does not exist")) << failure.reason.toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("bin")));
}

// When bank 2 cannot be replaced, bank 1 keeps what it held: the device never gets
// a parameter bank that belongs to another table bank.
TEST_F(Image_Files, NeitherBankIsReplacedWhenOneCannotBe)
{
    QDir(dir.path()).mkpath("bin/bank2.bin"); // a directory where the file belongs
    Write_File(Bank(1), "old bank 1");
    USaveBincc::Write_Failure failure;
    EXPECT_FALSE(USaveBincc::Write_Image_Files(dir.path(), image, &failure));
    EXPECT_EQ(failure.file, Bank(2));
    EXPECT_FALSE(failure.reason.isEmpty());
    EXPECT_EQ(Read_File(Bank(1)), "old bank 1");

    // The same failure when no bank 1 existed beforehand must not create one.
    QFile::remove(Bank(1));
    EXPECT_FALSE(USaveBincc::Write_Image_Files(dir.path(), image, &failure));
    EXPECT_FALSE(QFileInfo::exists(Bank(1))) << "a bank 1 that was not there is not left behind";
    EXPECT_EQ(QDir(dir.filePath("bin")).entryList(QDir::Files), QStringList())
        << "no temporary file is left behind";
}

} // namespace
