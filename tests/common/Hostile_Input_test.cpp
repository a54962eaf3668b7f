// Every reader of a project file against files a user could hand it by mistake or by
// malice: each refuses with a reason that names the problem, reads large files in
// full or refuses them, reads the encodings XML allows, and never fetches anything.
#include "common/Row_File.h"
#include "image/USaveBincc.h"
#include "models/BACnet_Tables.h"
#include "models/CAN_Frames.h"
#include "models/CANopen_Tables.h"
#include "models/DMX_Default_Values.h"
#include "models/J1939_Frames.h"
#include "models/KNX_Access.h"
#include "models/MQTT_Topics.h"
#include "models/NMEA_Frames.h"
#include "opcua/OPC_UA_Client_File.h"
#include "pargen/ParGen_File.h"
#include "pargen/ParGen_Keys.h"
#include "snmp/Mib_Writer.h"
#include "snmp/SNMP_Trap_File.h"
#include "support/Files.h"
#include "support/Hostile_Files.h"
#include "support/Local_Http_Server.h"

#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

// A reader as its callers use it: the reason it gives for refusing the file at
// `path`, empty when it read the file.
using Read_Function = std::function<QString(const QString &path)>;

// One reader under test, with the bytes of a small file it must accept.
struct Reader
{
    // Also the gtest parameter name, so it may hold only letters, digits and underscores.
    const char *name;
    // The root element's name, handed to each Hostile_File and written into the DOCTYPE
    // declarations.
    QByteArray root;
    QByteArray head; // a small file it reads is head + row + tail
    // Repeated about ten megabytes' worth between head and tail, so it must be a whole element
    // that can follow itself.
    QByteArray row;
    QByteArray tail;
    Read_Function read;
};

// gtest prints a parameter through this overload, so failures show the reader's name instead of
// the struct's bytes.
void PrintTo(const Reader &reader, std::ostream *os)
{
    *os << reader.name;
}

// A path under a directory that is assumed not to exist, so a file there is missing.
QString Absent(const char *name)
{
    return QStringLiteral("/nonexistent-swt4410/") + QLatin1String(name);
}

// The compiler with `path` as one of its three files and the others missing.
QString Compile_Reason(const QString &par_gen, const QString &opc_ua, const QString &snmp)
{
    // The three paths go in this order: ParGen, OPC UA client, SNMP trap.
    const USaveBincc::Compile_Result result = USaveBincc::Compile_Image({par_gen, opc_ua, snmp});
    // Producing an image counts as reading the file, and any failure is reported by its reason
    // alone.
    return result.image ? QString() : result.failure.reason;
}

// Only pointers to the declarations are captured, so they must outlive the returned function.
Read_Function Row_Reader(QList<const Grid_Declaration *> declarations)
{
    return [declarations](const QString &path) {
        // The tables are rebuilt on each call, so no read sees rows from an earlier file.
        QList<Row_File::Table> tables;
        for (const Grid_Declaration *declaration : declarations)
            tables.append(Row_File::Table{.declaration = declaration});
        QString error;
        // Only the error text is used; the return value is dropped.
        Row_File::Read(path, tables, &error);
        return error;
    };
}

// For example, root "Receive_Frames" gives head "<Receive_Frames>" and tail "</Receive_Frames>",
// with the rows between them.
Reader Rows_In_Root(const char *name, const QByteArray &root, const QByteArray &row,
                    const Grid_Declaration &declaration)
{
    return {name, root, "<" + root + ">", row, "</" + root + ">", Row_Reader({&declaration})};
}

// A file of two tables whose rows repeat in the first.
Reader Two_Lists(const char *name, const QByteArray &root, const QByteArray &first,
                 const QByteArray &second, const QByteArray &row, const Grid_Declaration &a,
                 const Grid_Declaration &b)
{
    // For example, PDO_CANopen gives head "<PDO_CANopen><Receive_PDO>" and tail
    // "</Receive_PDO><Transmit_PDO/></PDO_CANopen>", which leaves the second table empty.
    return {name,
            root,
            "<" + root + "><" + first + ">",
            row,
            "</" + first + "><" + second + "/></" + root + ">",
            Row_Reader({&a, &b})};
}

// A single read variable, repeated between Opc_Ua_Head and Opc_Ua_Tail.
const QByteArray Opc_Ua_Variable =
    "<Variable Enable=\"1\" DisplayName=\"v\" NodeType=\"Numeric\" NodeID=\"7\" VarType=\"Int16\" "
    "NameSpaceIndex=\"2\" OnChange=\"0\" OnCMD=\"0\" OnTimer=\"0\" Time=\"100\" Position=\"10\" "
    "Mnemonic=\"\"/>";
// One enabled server with anonymous login and no security, opened down to its list of read
// variables.
const QByteArray Opc_Ua_Head =
    "<OPC_UA_Client><OPC_UA_Server_List><OPC_UA_Server Enable=\"1\" "
    "ServerAddress=\"opc.tcp://10.0.0.1:4840\" Authorization=\"Anonymous\" UserName=\"\" "
    "Password=\"\" Certificate=\"\" PrivateKey=\"\" SecurityType=\"None\" SecurityPolicy=\"None\" "
    "Mnemonic=\"\"><OPC_UA_Variables><OPC_UA_Read_Var>";
// Closes the read list, adds an empty write list and closes every element the head opened.
const QByteArray Opc_Ua_Tail = "</OPC_UA_Read_Var><OPC_UA_Write_Var/></OPC_UA_Variables>"
                               "</OPC_UA_Server></OPC_UA_Server_List></OPC_UA_Client>";
// One trap row, repeated inside SNMP_Trap_Read while SNMP_Trap_Write stays empty.
const QByteArray Snmp_Row = "<row Enable=\"Y\" Type=\"Int\" Description=\"level\"/>";
const QByteArray Snmp_Head = "<SNMP_Trap><SNMP_Trap_Read>";
const QByteArray Snmp_Tail = "</SNMP_Trap_Read><SNMP_Trap_Write/></SNMP_Trap>";
// A single key, and Par_Gen_Key repeated is what makes the large ParGen file.
const QByteArray Par_Gen_Key = "<NTP_Poll_Time>5</NTP_Poll_Time>";

// Built once on first use; ValuesIn copies the list when the suite is registered.
const QList<Reader> &Readers()
{
    using namespace ParGen_Keys;
    // Readers that share a root are fed the same bytes, so the editor, the MIB writer and the
    // compiler must all accept the same small file.
    static const QList<Reader> readers{
        {"ParGenDialog", "Par_Gen", "<Par_Gen>", Par_Gen_Key, "</Par_Gen>",
         [](const QString &path) {
             QString error;
             // Only the error counts; what the dialog would show is dropped.
             ParGen_File::Read_For_Dialog(path, &error);
             return error;
         }},
        {"ParGenOtherModels", "Par_Gen", "<Par_Gen>", Par_Gen_Key, "</Par_Gen>",
         [](const QString &path) {
             QHash<QString, QString> texts;
             QString error;
             // The small file holds neither key, and the first test still expects no error, so a
             // key the file lacks is not a reason to refuse it.
             ParGen_File::Read_Model_Keys(path, {BACnet_DEV_IDE, BACnet_Type}, texts, &error);
             return error;
         }},
        {"ParGenCompiler", "Par_Gen", "<Par_Gen>", Par_Gen_Key, "</Par_Gen>",
         [](const QString &path) {
             // The first test expects an empty reason for the small file, so the compiler must
             // build an image with the other two files absent; any reason it gives then comes from
             // the file at path.
             return Compile_Reason(path, Absent("OPC_UA_Client.xml"), Absent("SNMP_Trap.xml"));
         }},
        {"OpcUaClientEditor", "OPC_UA_Client", Opc_Ua_Head, Opc_Ua_Variable, Opc_Ua_Tail,
         [](const QString &path) {
             QList<TOPC_UA_Server> servers;
             QString error;
             // The servers that are read are dropped, and only the error is returned.
             OPC_UA_Client_File::Load(path, servers, &error);
             return error;
         }},
        {"OpcUaClientCompiler", "OPC_UA_Client", Opc_Ua_Head, Opc_Ua_Variable, Opc_Ua_Tail,
         [](const QString &path) {
             // The OPC UA file is the only one that exists, as in the ParGen case.
             return Compile_Reason(Absent("ParGen.xml"), path, Absent("SNMP_Trap.xml"));
         }},
        {"SnmpTrapEditor", "SNMP_Trap", Snmp_Head, Snmp_Row, Snmp_Tail,
         [](const QString &path) {
             SNMP_Trap_File::Tables tables;
             QString error;
             // Fills both tables; only the error is returned.
             SNMP_Trap_File::Read(path, tables, &error);
             return error;
         }},
        {"SnmpTrapMib", "SNMP_Trap", Snmp_Head, Snmp_Row, Snmp_Tail,
         [](const QString &path) {
             Mib_Writer::Entries entries;
             QString error;
             // Reads the same file as the editor, along the path that writes a MIB.
             Mib_Writer::Collect_MIB_Entries(path, entries, &error);
             return error;
         }},
        {"SnmpTrapCompiler", "SNMP_Trap", Snmp_Head, Snmp_Row, Snmp_Tail,
         [](const QString &path) {
             // The SNMP trap file is the only one that exists.
             return Compile_Reason(Absent("ParGen.xml"), Absent("OPC_UA_Client.xml"), path);
         }},
        Rows_In_Root("ReceiveCan", "Receive_Frames", "<row Enable=\"1\" COBID=\"385\"/>",
                     CAN_Frames::Receive_Table()),
        Rows_In_Root("TransmitCan", "Transmit_Frames", "<row Enable=\"1\" COBID=\"386\"/>",
                     CAN_Frames::Transmit_Table()),
        Rows_In_Root("ReceiveJ1939", "Receive_J1939", "<row PGN=\"7\"/>",
                     J1939_Frames::Receive_Table()),
        Rows_In_Root("TransmitJ1939", "Transmit_J1939", "<row PGN=\"7\"/>",
                     J1939_Frames::Transmit_Table()),
        Rows_In_Root("ReceiveNmea", "Receive_NMEA_2000", "<row PGN=\"127250\"/>",
                     NMEA_Frames::Receive_Table()),
        Rows_In_Root("TransmitNmea", "Transmit_NMEA_2000", "<row PGN=\"127250\"/>",
                     NMEA_Frames::Transmit_Table()),
        Two_Lists("CanopenPdo", "PDO_CANopen", "Receive_PDO", "Transmit_PDO",
                  "<row COB-ID=\"385\" Dimension=\"2\"/>", CANopen_Tables::PDO::Receive_Table(),
                  CANopen_Tables::PDO::Transmit_Table()),
        Two_Lists("CanopenSdoClient", "SDO_Client_CANopen", "SDO_Read", "SDO_Write",
                  "<row Index=\"0x2000\" SubIndex=\"1\"/>",
                  CANopen_Tables::SDO_Client::Read_Table(),
                  CANopen_Tables::SDO_Client::Write_Table()),
        Two_Lists("CanopenSdoServer", "SDO_Server_CANopen", "SDO_Read", "SDO_Write",
                  "<row Index=\"0x2000\" SubIndex=\"1\"/>",
                  CANopen_Tables::SDO_Server::Read_Table(),
                  CANopen_Tables::SDO_Server::Write_Table()),
        Two_Lists("Mqtt", "MQTT_Set_Topic", "MQTT_Publish", "MQTT_Subscribe",
                  "<row Topic=\"plant/level\" Retained=\"0\" QoS=\"1\" DataType=\"Int16\" "
                  "Dimension=\"2\" Position=\"0\" IPAddress=\"\" InputTemplate=\"0\" "
                  "Template=\"\" OnChange=\"1\" OnTimer=\"0\" Time=\"0\" Mnemonic=\"m\"/>",
                  MQTT_Topics::Publish_Table(), MQTT_Topics::Subscribe_Table()),
        Two_Lists("Bacnet", "BACnet_to_Modbus", "BACnet_in_Read", "BACnet_in_Write",
                  "<row Data_Type=\"Binary Input\" Eng_Unit=\"95\" Position=\"0\" Bit=\"0\" "
                  "Length=\"1\" Swap=\"0\" Mnemonic=\"door\"/>",
                  BACnet_Tables::Read_Table(), BACnet_Tables::Write_Table()),
        {"Knx", "BACnet_to_KNX", "<BACnet_to_KNX><KNX_in_Write>",
         "<row Enable=\"Y\" Source_Address=\"1.1.1\" Destination_Address=\"1/1/1\" "
         "APCI=\"Read\" Priority=\"Low\" Format=\"None\" Extended=\"N\" ReTest=\"N\" "
         "On_Command=\"N\" On_Change=\"Y\" On_Timer=\"N\" Poll_Time=\"\" Position=\"0\" "
         "Bit_Mode=\"No\" Length=\"1\" Mnemonic=\"lamp\"/>",
         "</KNX_in_Write></BACnet_to_KNX>", Row_Reader({&KNX_Access::Write_Table()})},
        {"Dmx", "DMX_Default_Values", "<DMX_Default_Values>",
         "<Row Default_Value=\"7\" Mnemonic=\"dimmer\"/>", "</DMX_Default_Values>",
         [](const QString &path) {
             DMX_Default_Values::Loaded loaded;
             QString error;
             // Only the error is returned; the loaded values are dropped.
             DMX_Default_Values::Read(path, 512, loaded, &error);
             return error;
         }},
    };
    return readers;
}

// Each test gets a new temporary directory, which is removed together with the fixture.
class Hostile_Input : public ::testing::TestWithParam<Reader>
{
protected:
    QString File(const char *name) { return dir.filePath(QLatin1String(name)); }
    // The file each reader must accept: head, one row, tail.
    QByteArray Small() const { return GetParam().head + GetParam().row + GetParam().tail; }

    QTemporaryDir dir;
};

TEST_P(Hostile_Input, RefusesWithAReasonThatNamesTheProblem)
{
    const Reader &reader = GetParam();
    Write_File(File("small.xml"), Small());
    // A reader that refuses the plain file would make every refusal below meaningless, so the test
    // stops here.
    ASSERT_EQ(reader.read(File("small.xml")).toStdString(), "");
    // Each hostile file is written with this reader's root and must be refused with a reason that
    // contains the file's expected words.
    for (const Hostile_File &hostile : Hostile_Files()) {
        SCOPED_TRACE(hostile.name);
        const QString path = File(hostile.name);
        hostile.make(path, reader.root);
        // Held only for the read, and it ends with each pass of the loop.
        Without_Permission_Override unprivileged;
        const QString reason = reader.read(path);
        EXPECT_TRUE(reason.contains(QLatin1String(hostile.reason))) << reason.toStdString();
    }
    // Drops the last seven bytes, which cuts into the closing tag; for DMX,
    // "</DMX_Default_Values>" is left as "</DMX_Default_".
    Write_File(File("truncated.xml"), Small().left(Small().size() - 7));
    const QString truncated = reader.read(File("truncated.xml"));
    EXPECT_TRUE(truncated.contains("line 1, column")) << truncated.toStdString();
}

TEST_P(Hostile_Input, TenMegabytesAreReadOrRefusedAsTooMany)
{
    const Reader &reader = GetParam();
    QByteArray rows;
    // One row more than fits in 10 MiB; for SNMP's 48-byte row this is 10485760 / 48 + 1 = 218454
    // rows, or 10485792 bytes.
    const qsizetype count = 10 * 1024 * 1024 / reader.row.size() + 1;
    // Reserving once keeps the loop from growing the buffer again and again.
    rows.reserve(count * reader.row.size());
    for (qsizetype i = 0; i < count; ++i)
        rows += reader.row;
    Write_File(File("large.xml"), reader.head + rows + reader.tail);
    const QString reason = reader.read(File("large.xml"));
    // Rows beyond a table are left out as they are for any long file; the reading
    // layer refuses a file of more nodes than any project file holds, and the
    // compiler an OPC UA section too large for the device.
    if (!reason.isEmpty()) {
        // Each reader's refusal must carry one of these words.
        EXPECT_TRUE(reason.contains("nodes") || reason.contains("too large") ||
                    reason.contains("more") || reason.contains("fit"))
            << reason.toStdString();
    }
}

QByteArray Encoded(QStringConverter::Encoding encoding, const QString &text)
{
    // With WriteBom the output starts with a byte-order mark, which is how a UTF-16 file without a
    // declaration is recognised.
    QStringEncoder encoder(encoding, QStringEncoder::Flag::WriteBom);
    return encoder.encode(text);
}

TEST_P(Hostile_Input, ReadsTheEncodingsXmlAllows)
{
    // Every row is ASCII, so the ISO-8859-1 and windows-1252 files below are Small byte for byte,
    // and only the declared encoding differs.
    const QString text = QString::fromUtf8(Small());
    const struct
    {
        const char *name;
        QByteArray bytes;
    } files[] = {
        {"UTF-16LE", Encoded(QStringConverter::Utf16LE, text)},
        {"UTF-16BE", Encoded(QStringConverter::Utf16BE, text)},
        {"UTF-8 with a byte-order mark", Encoded(QStringConverter::Utf8, text)},
        {"ISO-8859-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + Small()},
        {"windows-1252", "<?xml version=\"1.0\" encoding=\"windows-1252\"?>" + Small()},
    };
    for (const auto &file : files) {
        SCOPED_TRACE(file.name);
        // Each encoding overwrites the same file.
        Write_File(File("encoded.xml"), file.bytes);
        EXPECT_EQ(GetParam().read(File("encoded.xml")), "");
    }
}

TEST_P(Hostile_Input, FetchesNoDocumentTypeAndNoEntity)
{
    // Records any request it receives in requests.
    Local_Http_Server server({});
    const QByteArray address = server.Address().toString().toUtf8();
    const QByteArray root = GetParam().root;
    // An external DTD that points at the local server.
    Write_File(File("dtd.xml"),
               "<!DOCTYPE " + root + " SYSTEM \"" + address + "/x.dtd\">" + Small());
    // The internal subset declares an external entity, and the body refers to it.
    Write_File(File("entity.xml"), "<!DOCTYPE " + root + " [<!ENTITY x SYSTEM \"" + address +
                                       "/x\">]><" + root + ">&x;</" + root + ">");
    // The reason is not checked; only the absence of a request matters for this file.
    GetParam().read(File("dtd.xml"));
    // The entity file must be refused because it declares entities.
    EXPECT_TRUE(GetParam().read(File("entity.xml")).contains("declares entities"));
    // qWait runs the event loop, so a late connection would still be recorded before the check.
    QTest::qWait(100); // a connection would be accepted here
    EXPECT_TRUE(server.requests.isEmpty());
}

// Each test is named after its reader, such as
// Readers/Hostile_Input.TenMegabytesAreReadOrRefusedAsTooMany/SnmpTrapMib.
INSTANTIATE_TEST_SUITE_P(Readers, Hostile_Input, ::testing::ValuesIn(Readers()),
                         [](const ::testing::TestParamInfo<Reader> &info) {
                             return std::string(info.param.name);
                         });

} // namespace
