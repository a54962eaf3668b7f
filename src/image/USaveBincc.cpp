/*
 * Compiles a configuration's three project files into two bank images and writes those images to
 * the configuration's bin directory. Compile_Image starts bank 1 from Bank1::Reset plus SNMP agent
 * fallbacks. It then reads ParGen.xml into bank 1 and the OPC UA model, OPC_UA_Client.xml into the
 * model's server list, and SNMP_Trap.xml into the read and write record lists, stopping at the
 * first Compile_Failure. Bank 1, the model and the two lists are shared by these readers, so their
 * order matters: the file values overwrite the fallbacks before the counts are stored and the bank
 * is sealed. Bank 2 is the two packed SNMP tables followed by the packed OPC UA model, whose size
 * is checked before its addresses are assigned.
 */
#include "USaveBincc.h"

#include "Image_Layout.h"
#include "common/Atomic_File.h"
#include "common/Conversions.h"
#include "common/File_Message.h"
#include "common/Program_State.h"
#include "common/Required_Attributes.h"
#include "common/Xml_Document.h"
#include "opcua/OPC_UA_Client_File.h"
#include "pargen/ParGen_Keys.h"
#include "snmp/SNMP_Tables.h"

#include <QDir>
#include <QFileInfo>

#include <limits>

namespace USaveBincc {

namespace {

using namespace Image_Layout;
using namespace ParGen_Keys;
using Conversions::Str_To_Int;

// Leaves section_bytes at 0, which Compile_Message reads as a file that could not be read rather
// than an oversized section.
Compile_Failure Failure(const QString &file, const QString &reason)
{
    return {file, reason};
}

// ---- ParGen.xml: every key has its fallback; nothing in it stops the compile.

class ParGen_Reader
{
public:
    // Keeps only a reference, so the document must outlive the reader; Read_ParGen holds both on
    // its stack.
    explicit ParGen_Reader(const Xml_Document &document) : document_(document) {}

    int32_t Number(int key) const
    {
        // The key's fallback text is parsed first, with 0 if it is not a number. That number then
        // serves as the default for the stored text, so a stored value that does not parse gives
        // the fallback number.
        const int32_t fallback = Str_To_Int(Fallback(key), 0);
        const std::optional<QString> text = Stored(key);
        return text ? Str_To_Int(*text, fallback) : fallback;
    }
    // Only the exact stored text "1" counts as set; a missing element or any other text reads as
    // false, and the key's fallback is never consulted here.
    bool Flag(int key) const { return Stored(key) == QLatin1String("1"); }
    // Only an element with no stored text gives the fallback; stored text of any kind is returned
    // as it stands.
    QString Text(int key) const { return Stored(key).value_or(Fallback(key)); }

    // Four numbers of an address, one byte each (the low 8 bits of each).
    void Address(int first_key, QByteArray &bank1, int offset) const
    {
        // The four keys from first_key on must be consecutive in the key table, one per byte, and
        // land at offset to offset+3 in order.
        for (int i = 0; i < 4; ++i)
            Put_U8(bank1, offset + i, uint32_t(Number(first_key + i)));
    }

private:
    // The element is named by the key's entry in the key table; a key outside that table is not
    // checked.
    std::optional<QString> Stored(int key) const { return document_.Leaf_Text({Element(key)}); }
    static QString Fallback(int key) { return QLatin1String(Keys()[key].compiler_fallback); }

    const Xml_Document &document_;
};

// Sets all four address bytes at offset to the same value, overwriting whatever the file gave.
void Fill_Address(QByteArray &bank1, int offset, uint8_t value)
{
    Put_Address(bank1, offset, {value, value, value, value});
}

// Returns the flag word and, only when version 3 is enabled, also writes the v3 user and pass
// phrases into bank 1. Without version 3, those text fields keep the reset contents.
uint32_t SNMP_Flags(const ParGen_Reader &pargen, QByteArray &bank1)
{
    uint32_t flags = 0;
    if (pargen.Flag(SNMP_Agent_VERSION1))
        flags |= Bank1::Version1;
    if (pargen.Flag(SNMP_Agent_VERSION2))
        flags |= Bank1::Version2;
    if (pargen.Flag(SNMP_Agent_VERSION3))
        flags |= Bank1::Version3;
    if (!(flags & Bank1::Version3))
        return flags;

    Put_Text(bank1, Bank1::V3_User, Bank1::User_Width, pargen.Text(SNMP_Agent_VER3_USER));
    const int level =
        Conversions::Get_SNMP_Security_Level(pargen.Text(SNMP_Agent_VER3_SECURITY_LEVEL));
    // Security level 1 turns on authentication only, and level 2 turns on authentication and
    // privacy. Any other level leaves both off, and neither pass phrase is written.
    if (level == 1 || level == 2)
        flags |= Bank1::Authentication;
    if (level == 2)
        flags |= Bank1::Privacy;
    if (flags & Bank1::Authentication) {
        Put_Text(bank1, Bank1::V3_Auth_Pass_Phrase, Bank1::Pass_Phrase_Width,
                 pargen.Text(SNMP_Agent_VER3_AUTHORITY));
        const int mode =
            Conversions::Get_SNMP_Auth_Mode(pargen.Text(SNMP_Agent_VER3_AUTHORITY_MODE));
        // Mode 0 selects MD5; every other mode selects SHA.
        flags |= mode == 0 ? Bank1::Auth_MD5 : Bank1::Auth_SHA;
    }
    if (flags & Bank1::Privacy) {
        Put_Text(bank1, Bank1::V3_Privacy_Pass_Phrase, Bank1::Pass_Phrase_Width,
                 pargen.Text(SNMP_Agent_VER3_PRIVACY));
        const int mode =
            Conversions::Get_SNMP_Privacy_Mode(pargen.Text(SNMP_Agent_VER3_PRIVACY_MODE));
        // Mode 0 selects DES; every other mode selects AES.
        flags |= mode == 0 ? Bank1::Privacy_DES : Bank1::Privacy_AES;
    }
    return flags;
}

// A missing file is not a failure: bank 1 keeps its reset and fallback values, and the model's NTP
// fields stay as constructed. Only a file that exists but cannot be read stops the compile.
std::optional<Compile_Failure> Read_ParGen(const QString &path, QByteArray &bank1,
                                           TOPC_UA_Main &model)
{
    if (!QFileInfo::exists(path))
        return std::nullopt;
    const Xml_Document document = Xml_Document::Read_File(path);
    if (!document.Is_Read())
        return Failure(path, document.Error());
    const ParGen_Reader pargen(document);

    pargen.Address(OPC_UA_Client_IP1, bank1, Bank1::OPC_UA_Client_IP);
    pargen.Address(OPC_UA_Client_SM1, bank1, Bank1::OPC_UA_Client_Mask);
    pargen.Address(OPC_UA_Client_GAT1, bank1, Bank1::OPC_UA_Client_Gateway);
    // Runs after the stored gateway bytes are written, so a disabled gateway replaces them with
    // 255 in every byte; swapping the two steps would let the stored address win.
    if (!pargen.Flag(OPC_UA_Client_EN_GAT))
        Fill_Address(bank1, Bank1::OPC_UA_Client_Gateway, 255);
    pargen.Address(OPC_UA_Client_DNS1, bank1, Bank1::DNS_Server);
    // A disabled DNS server likewise has its just-written bytes cleared to 0.
    if (!pargen.Flag(OPC_UA_Client_EN_DNS))
        Fill_Address(bank1, Bank1::DNS_Server, 0);
    // The NTP settings go into the OPC UA model, not bank 1; the poll number is cast to unsigned,
    // so a negative stored value wraps.
    model.ntp_address = pargen.Text(NTP_Server_URL);
    model.ntp_poll = uint32_t(pargen.Number(NTP_Poll_Time));

    pargen.Address(SNMP_Agent_IP1, bank1, Bank1::SNMP_Agent_IP);
    pargen.Address(SNMP_Agent_SM1, bank1, Bank1::SNMP_Agent_Mask);
    pargen.Address(SNMP_Agent_GAT1, bank1, Bank1::SNMP_Agent_Gateway);
    if (!pargen.Flag(SNMP_Agent_EN_GAT))
        Fill_Address(bank1, Bank1::SNMP_Agent_Gateway, 255);
    Put_Text(bank1, Bank1::SNMP_Agent_Name_Of_Station, Bank1::Name_Width,
             pargen.Text(SNMP_Agent_Name_of_Station));
    Put_Text(bank1, Bank1::SNMP_Agent_Contact, Bank1::Name_Width, pargen.Text(SNMP_Agent_Contact));
    Put_Text(bank1, Bank1::SNMP_Agent_Location, Bank1::Name_Width,
             pargen.Text(SNMP_Agent_Location));
    // This single call both stores the flag word and fills the v3 text fields of bank 1.
    Put_U32(bank1, Bank1::SNMP_Flags, SNMP_Flags(pargen, bank1));
    return std::nullopt;
}

// ---- OPC_UA_Client.xml: the enabled servers and variables must be complete.

bool Is_Enabled(const Xml_Element &element)
{
    // Only the exact text "1" enables; an absent Enable attribute makes the caller skip the
    // element.
    return element.Attribute(OPC_UA_Client_Names::Enable) == QLatin1String("1");
}

// Required_Attributes records missing attributes in problem, and the variable is returned anyway
// with whatever values it got. Read_Server appends it and then checks problem.
TOPC_UA_Var Read_Variable(const Xml_Element &element, bool is_read, QString &problem)
{
    namespace Names = OPC_UA_Client_Names;
    Required_Attributes required(element, problem);
    TOPC_UA_Var variable;
    variable.namespaceIndex = uint16_t(required.Integer(Names::NameSpaceIndex));
    variable.identifierType =
        uint16_t(Conversions::Str_To_Node_Type(required.Text(Names::NodeType)));
    const QString node_id = required.Text(Names::NodeID);
    // Only the identifier form the type selects reaches the image; the others are not
    // worked out.
    switch (variable.identifierType) {
    // Numeric_Identifier giving no value stores 0.
    case 0:
        // The file holds numeric identifiers in unsigned decimal; read them as the editor
        // does, so that one above 2147483647 reaches the device unchanged.
        variable.numeric = Numeric_Identifier(node_id).value_or(0);
        break;
    // Type 3 keeps the identifier text in Astring.
    case 3:
        variable.Astring = node_id;
        break;
    // Type 4 fills variable.Guid from the identifier text.
    case 4:
        Conversions::Str_To_Guid(node_id, variable.Guid);
        break;
    // Every other type stores the raw identifier text as the byte string.
    default:
        variable.byteString = node_id;
        break;
    }
    variable.position = uint32_t(required.Integer(Names::Position));
    // Read variables must have Time. Write variables may lack it or hold a non-number, either of
    // which gives 0.
    variable.time = is_read ? uint32_t(required.Integer(Names::Time))
                            : uint32_t(Str_To_Int(required.Text(Names::Time), 0));
    variable.Atype = uint8_t(Conversions::Str_To_Var_Type(required.Text(Names::VarType)));
    variable.is_read = is_read ? 1 : 0;
    if (is_read) {
        // Read variables always get options 4, the same value the OnTimer bit has for a write
        // variable.
        variable.options = 4;
    } else {
        // The file format lets these three be absent: absent is not set.
        auto set = [&element](const QString &attribute) {
            return element.Attribute(attribute) == QLatin1String("1");
        };
        // The bits are OnChange 1, OnCMD 2 and OnTimer 4; for example, OnChange and OnTimer set
        // give 5.
        variable.options = uint8_t((set(Names::OnChange) ? 1 : 0) + (set(Names::OnCMD) ? 2 : 0) +
                                   (set(Names::OnTimer) ? 4 : 0));
    }
    return variable;
}

// Returns an empty string on success, else the first problem found. On a problem, server may hold
// partial data, and Read_OPC_UA_Client drops it without appending.
QString Read_Server(const Xml_Element &element, TOPC_UA_Server_Entry &server)
{
    namespace Names = OPC_UA_Client_Names;
    QString problem;
    Required_Attributes required(element, problem);
    server.texts = {required.Text(Names::ServerAddress), required.Text(Names::UserName),
                    required.Text(Names::Password), required.Text(Names::Certificate),
                    required.Text(Names::PrivateKey)};
    server.user_pass_auth_flag =
        uint32_t(Conversions::Str_To_OPC_UA_Auth(required.Text(Names::Authorization)));
    server.security_type =
        uint32_t(Conversions::Str_To_OPC_UA_Mode(required.Text(Names::SecurityType)) + 1);
    server.security_policy =
        uint32_t(Conversions::Str_To_OPC_UA_Policy(required.Text(Names::SecurityPolicy)));
    // The server's own attributes are checked before the variable lists, so their problems are the
    // ones reported first.
    if (!problem.isEmpty())
        return problem;

    const Xml_Element *variables = element.Child(Names::Variables);
    if (!variables)
        return Lacks_Element(element, Names::Variables);
    // Both lists must exist even when they hold no enabled entries. Read variables are appended
    // before write variables in server.requests.
    for (const QString &list_name : {Names::Read_Var, Names::Write_Var}) {
        const Xml_Element *list = variables->Child(list_name);
        if (!list)
            return Lacks_Element(*variables, list_name);
        const bool is_read = list_name == Names::Read_Var;
        for (const Xml_Element &child : list->children) {
            if (!Is_Enabled(child))
                continue;
            // The variable is appended before problem is checked; on a problem the whole server is
            // discarded by the caller.
            server.requests.append(Read_Variable(child, is_read, problem));
            if (!problem.isEmpty())
                return problem;
        }
    }
    return {};
}

std::optional<Compile_Failure> Read_OPC_UA_Client(const QString &path, TOPC_UA_Main &model)
{
    namespace Names = OPC_UA_Client_Names;
    if (!QFileInfo::exists(path))
        return std::nullopt;
    const Xml_Document document = Xml_Document::Read_File(path);
    if (!document.Is_Read())
        return Failure(path, document.Error());
    const Xml_Element &root = *document.Root();
    // A well-formed file with another root element is rejected rather than read as holding no
    // servers.
    if (root.name != Names::Root)
        return Failure(path, QStringLiteral("the element %1 is missing").arg(Names::Root));
    const Xml_Element *list = root.Child(Names::Server_List);
    if (!list)
        return Failure(path, Lacks_Element(root, Names::Server_List));
    for (const Xml_Element &element : list->children) {
        // Disabled servers are skipped before any attribute is checked, so their gaps never stop
        // the compile.
        if (!Is_Enabled(element))
            continue;
        TOPC_UA_Server_Entry server;
        const QString problem = Read_Server(element, server);
        if (!problem.isEmpty())
            return Failure(path, problem);
        model.opcua_server.append(server);
    }
    return std::nullopt;
}

// ---- SNMP_Trap.xml: every attribute has its fallback; both lists must be there.

// The file attributes of one table's row, named by its column declarations.
struct Row_Attributes
{
    // Fields that the write table lacks stay empty strings.
    QString community_name, type, on_change, on_command, on_timer, time, position, bit, num_bits,
        description, ip_address, conversion;
};

// The attribute names come from the read table's column declarations, so a renamed column
// attribute there changes what is read here.
Row_Attributes Read_Row_Attributes()
{
    using namespace SNMP_Tables;
    const Grid_Declaration &table = Read_Table();
    auto name = [&table](int column) { return table.Column(column).attribute; };
    return {name(R_Community_Name), name(R_Type),        name(R_On_Change),  name(R_On_Command),
            name(R_On_Timer),       name(R_Time),        name(R_Position),   name(R_Bit),
            name(R_NumBits),        name(R_Description), name(R_IP_Address), name(R_Conversion)};
}

Row_Attributes Write_Row_Attributes()
{
    using namespace SNMP_Tables;
    const Grid_Declaration &table = Write_Table();
    auto name = [&table](int column) { return table.Column(column).attribute; };
    // The write table has no on_change, on_command, on_timer, time or ip_address column; those
    // names stay empty, and Read_Row does not use them for write rows.
    Row_Attributes attributes;
    attributes.community_name = name(W_Community_Name);
    attributes.type = name(W_Type);
    attributes.position = name(W_Position);
    attributes.bit = name(W_Bit);
    attributes.num_bits = name(W_NumBits);
    attributes.description = name(W_Description);
    attributes.conversion = name(W_Conversion);
    return attributes;
}

// The conversion code of a text already trimmed and in upper case; 0 for none.
uint8_t Str_To_Conversion(const QString &text)
{
    // Index 0 is skipped so that 0 can mean none. Entries are compared in upper case, and the
    // first match wins; for example, a text equal to entry 2 in upper case gives 2.
    const QStringList &conversions = SNMP_Tables::Conversions();
    for (int code = 1; code < conversions.size(); ++code) {
        if (conversions.at(code).toUpper() == text)
            return uint8_t(code);
    }
    return 0;
}

Access_Record Read_Row(const Xml_Element &row, const Row_Attributes &names, bool is_read)
{
    Access_Record record;
    record.community_name = row.Attribute(names.community_name);
    // Int_Flag decides below whether NumBits counts bits or bytes.
    if (SNMP_Tables::Is_Int(row.Attribute(names.type)))
        record.flags |= Int_Flag;
    if (is_read) {
        if (SNMP_Tables::Is_Enabled(row.Attribute(names.on_change)))
            record.flags |= On_Change_Flag;
        if (SNMP_Tables::Is_Enabled(row.Attribute(names.on_command)))
            record.flags |= On_Command_Flag;
        if (SNMP_Tables::Is_Enabled(row.Attribute(names.on_timer)))
            record.flags |= On_Timer_Flag;
        record.time = uint32_t(Str_To_Int(row.Attribute(names.time), 0));
    }
    record.position = uint16_t(Str_To_Int(row.Attribute(names.position), 0));
    record.start_bit = uint16_t(Str_To_Int(row.Attribute(names.bit), 0));
    // An absent NumBits gives length 0; a present one that is not a number gives 1.
    const uint16_t num_bits = row.Has_Attribute(names.num_bits)
                                  ? uint16_t(Str_To_Int(row.Attribute(names.num_bits), 1))
                                  : 0;
    // Int rows keep the count as bits, and other rows count bytes. For example, NumBits 4 on a
    // non-int row gives 32.
    record.length_bits = (record.flags & Int_Flag) ? num_bits : uint16_t(num_bits * 8);
    record.description = row.Attribute(names.description);
    if (is_read) {
        std::array<uint8_t, 4> bytes{};
        Conversions::IP_Str_To_Bytes(row.Attribute(names.ip_address), bytes);
        // The bytes are packed most significant first, so the first dotted number lands in the top
        // byte.
        record.ip_address = uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 |
                            uint32_t(bytes[2]) << 8 | uint32_t(bytes[3]);
    }
    // Trimmed and upper-cased here because Str_To_Conversion compares against text already in that
    // form.
    record.conversion = Str_To_Conversion(row.Attribute(names.conversion).trimmed().toUpper());
    return record;
}

// Only the rows that Enabled_Rows yields for the table are read, in the order it gives them.
QList<Access_Record> Read_Records(const Grid_Declaration &table, const Xml_Element &list,
                                  const Row_Attributes &names, bool is_read)
{
    QList<Access_Record> records;
    for (const Xml_Element *row : SNMP_Tables::Enabled_Rows(table, list))
        records.append(Read_Row(*row, names, is_read));
    return records;
}

// A missing file leaves both lists empty, which stores zero counts in bank 1. A present file must
// contain both list elements.
std::optional<Compile_Failure> Read_SNMP_Trap(const QString &path, QList<Access_Record> &read,
                                              QList<Access_Record> &write)
{
    if (!QFileInfo::exists(path))
        return std::nullopt;
    const Xml_Document document = Xml_Document::Read_File(path);
    if (!document.Is_Read())
        return Failure(path, document.Error());
    const Xml_Element &root = *document.Root();
    const Xml_Element *lists[2] = {nullptr, nullptr};
    // Index 0 is the read table and 1 the write table. Both list elements are found before any
    // record is read, so a failure never leaves one list filled and the other not.
    const Grid_Declaration *tables[2] = {&SNMP_Tables::Read_Table(), &SNMP_Tables::Write_Table()};
    for (int i = 0; i < 2; ++i) {
        lists[i] = root.Child(tables[i]->list_element);
        if (!lists[i])
            return Failure(path, Lacks_Element(root, tables[i]->list_element));
    }
    // Assigns read and write, replacing any earlier contents.
    read = Read_Records(*tables[0], *lists[0], Read_Row_Attributes(), true);
    write = Read_Records(*tables[1], *lists[1], Write_Row_Attributes(), false);
    return std::nullopt;
}

} // namespace

Project_Files Project_Files::Of(const Program_State &state)
{
    // Takes the file paths as the program state holds them, which need not lie in one directory.
    return {state.File_ParGen, state.File_OPC_UA_Client, state.File_SNMP_Trap};
}

Project_Files Project_Files::In(const QString &configuration_dir)
{
    const QDir dir(configuration_dir);
    // The fixed file names inside the given directory, whatever the program state holds.
    return {dir.filePath(QStringLiteral("ParGen.xml")),
            dir.filePath(QStringLiteral("OPC_UA_Client.xml")),
            dir.filePath(QStringLiteral("SNMP_Trap.xml"))};
}

Compile_Result Compile_Image(const Project_Files &files)
{
    // Bank 1 starts from its reset contents; the SNMP agent values that follow survive only when
    // ParGen.xml is missing, since reading it overwrites all three addresses.
    QByteArray bank1 = Bank1::Reset();
    // What the SNMP agent side gets when ParGen.xml is missing.
    Put_Address(bank1, Bank1::SNMP_Agent_IP, {192, 168, 2, 205});
    Put_Address(bank1, Bank1::SNMP_Agent_Mask, {255, 255, 255, 0});
    Fill_Address(bank1, Bank1::SNMP_Agent_Gateway, 255);
    TOPC_UA_Main model;
    QList<Access_Record> read;
    QList<Access_Record> write;

    // Each reader returns at its first failure and the compile ends with no image. The files are
    // read in this order, so a fault in ParGen.xml hides any in the other two.
    if (std::optional<Compile_Failure> failure = Read_ParGen(files.par_gen, bank1, model))
        return {std::nullopt, *failure};
    // The three pointers are fixed constants, written whatever the files hold.
    Put_U32(bank1, Bank1::Read_Table_Pointer, Read_Table_Address);
    Put_U32(bank1, Bank1::Write_Table_Pointer, Write_Table_Address);
    Put_U32(bank1, Bank1::OPC_UA_Section_Pointer, OPC_UA_Section_Address);
    if (std::optional<Compile_Failure> failure = Read_OPC_UA_Client(files.opc_ua_client, model))
        return {std::nullopt, *failure};
    if (std::optional<Compile_Failure> failure = Read_SNMP_Trap(files.snmp_trap, read, write))
        return {std::nullopt, *failure};

    // The device reads bank 2 from a buffer of fixed size: a larger section would
    // overwrite whatever lies behind it.
    const qint64 section_size = model.Size();
    // Checked before Assign_Addresses and Pack, so an oversized model is never laid out.
    // section_bytes lets Compile_Message report the size instead of a file reason.
    if (section_size > OPC_UA_Section_Limit) {
        Compile_Failure failure = Failure(
            files.opc_ua_client,
            QStringLiteral("the OPC UA servers and variables need %1 bytes in the configuration "
                           "image; at most %2 bytes fit")
                .arg(section_size)
                .arg(OPC_UA_Section_Limit));
        failure.section_bytes = section_size;
        return {std::nullopt, failure};
    }
    // The model's addresses start at the fixed device address of the OPC UA section.
    model.Assign_Addresses(OPC_UA_Section_Address);

    // The counts are the enabled rows read, or zero when SNMP_Trap.xml is missing.
    Put_U32(bank1, Bank1::Read_Count, uint32_t(read.size()));
    Put_U32(bank1, Bank1::Write_Count, uint32_t(write.size()));
    // Called only after every bank 1 field in this function has been written.
    Bank1::Seal(bank1);

    // Bank 2 begins as OPC_UA_Section_Offset zero bytes. The read table is packed at 0 and the
    // write table at Table_Size, then the model is appended, so it starts exactly at that offset.
    QByteArray bank2(OPC_UA_Section_Offset, '\0');
    Pack_Table(bank2, 0, read);
    Pack_Table(bank2, Table_Size, write);
    bank2 += model.Pack();
    return {Image{bank1, bank2}, {}};
}

Compile_Result Compile_Image(const Program_State &state)
{
    return Compile_Image(Project_Files::Of(state));
}

QString Compile_Message(const Text_Table &texts, const Compile_Failure &failure)
{
    if (failure.section_bytes > 0) {
        // The size is clamped to int's maximum before it fills the text; for example, 3000000000
        // bytes shows as 2147483647.
        return Fill_Numbers(
            texts.Get(Section_Too_Large_Text),
            {int(qMin<qint64>(failure.section_bytes, std::numeric_limits<int>::max())),
             OPC_UA_Section_Limit});
    }
    return File_Message(texts, Cannot_Read_Text, failure.file, failure.reason);
}

QString Bank_File(const QString &configuration_dir, int bank)
{
    // For example, bank 2 gives bin/bank2.bin; the bank number itself is not checked.
    return QDir(configuration_dir).filePath(QStringLiteral("bin/bank%1.bin").arg(bank));
}

bool Write_Image_Files(const QString &configuration_dir, const Image &image, Write_Failure *failure)
{
    const QString bin = QDir(configuration_dir).filePath(QStringLiteral("bin"));
    QString failed_path;
    QString reason;
    // A missing bin directory is reported against bank1.bin without trying to write, and the
    // directory is not created here.
    if (!QFileInfo(bin).isDir()) {
        failed_path = Bank_File(configuration_dir, 1);
        reason =
            QStringLiteral("the directory %1 does not exist").arg(QDir::toNativeSeparators(bin));
    } else if (Save_Files_Together({{Bank_File(configuration_dir, 1), image.bank1},
                                    {Bank_File(configuration_dir, 2), image.bank2}},
                                   &failed_path, &reason)) {
        return true;
    }
    // failure may be null when the caller needs only the result.
    if (failure)
        *failure = {failed_path, reason};
    return false;
}

bool Write_Image_Files(const Program_State &state, const Image &image, Write_Failure *failure)
{
    // The bank files go into the active configuration's directory.
    return Write_Image_Files(state.Active_Conf_Dir, image, failure);
}

} // namespace USaveBincc
