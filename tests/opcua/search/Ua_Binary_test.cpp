/*
 * Tests the Ua binary Reader and Writer on OPC UA encodings: node ids, variants, data values,
 * extension objects and primitives. Values must round-trip, and malformed or truncated input must
 * end in Decode_Error. A replaced global operator new records the largest single allocation. This
 * lets the tests show that a decoder refuses an oversized length or element count before it
 * reserves memory for it. Status_Name is checked too. Read_Read and Read_Browse are checked
 * against answers with more elements than were asked for.
 */
#include "Ua_Binary.h"
#include "Ua_Messages.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <new>

// The largest single allocation since the last reset: what a decoder holds for a
// length it was given shows here, touched or not.
static std::atomic<size_t> largest_allocation{0};

// A compare-and-swap loop raises largest_allocation and retries while another thread has stored a
// smaller value. A zero-size request asks malloc for one byte, so it does not get a null pointer
// and throw.
void *operator new(std::size_t size)
{
    size_t largest = largest_allocation.load();
    while (size > largest && !largest_allocation.compare_exchange_weak(largest, size)) {
    }
    if (void *memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}

// Memory from the replaced operator new is returned with std::free. The sized form does the same
// and ignores the size.
void operator delete(void *memory) noexcept
{
    std::free(memory);
}

void operator delete(void *memory, std::size_t) noexcept
{
    std::free(memory);
}

using namespace Ua;

namespace {

// Turns text such as "0A FF" into bytes, skipping the spaces before each pair of hex digits. It
// expects well-formed test strings.
Bytes Hex(std::string_view text)
{
    Bytes bytes;
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
        while (i < text.size() && text[i] == ' ')
            ++i;
        bytes.push_back(
            static_cast<uint8_t>(std::stoi(std::string(text.substr(i, 2)), nullptr, 16)));
    }
    return bytes;
}

// Builds a node id whose identifier is text, as a String by default or as a Byte_String when the
// kind asks for it.
Node_Id String_Node(uint16_t ns, std::string text, Id_Kind kind = Id_Kind::String)
{
    Node_Id node;
    node.namespace_index = ns;
    node.kind = kind;
    node.text = std::move(text);
    return node;
}

// The standard's example GUID 72962B91-FA75-4AE6-8D28-B404DC7DAF63.
Guid Example_Guid()
{
    return Guid{0x72962B91, 0xFA75, 0x4AE6, {0x8D, 0x28, 0xB4, 0x04, 0xDC, 0x7D, 0xAF, 0x63}};
}

// Every shorter piece of a valid encoding must be refused, never read past.
void Expect_Every_Prefix_Refused(const Bytes &bytes, const std::function<void(Reader &)> &read)
{
    // Lengths run from 0 up to one short of the whole, so the empty reader is tried too. The full
    // bytes must then decode without error and be used up exactly.
    for (size_t length = 0; length < bytes.size(); ++length) {
        Reader reader(std::span<const uint8_t>(bytes).first(length));
        EXPECT_THROW(read(reader), Decode_Error) << "prefix of " << length << " bytes";
    }
    Reader whole(bytes);
    EXPECT_NO_THROW(read(whole));
    EXPECT_EQ(whole.Remaining(), 0u);
}

} // namespace

TEST(Ua_Binary, Node_Ids_Take_The_Shortest_Encoding_And_Read_Back)
{
    Node_Id guid_node;
    guid_node.namespace_index = 2;
    guid_node.kind = Id_Kind::Guid;
    guid_node.guid = Example_Guid();
    // The cases show which form each value takes. Namespace 0 with an id up to 255 takes the
    // two-byte form 00. A namespace up to 255 with an id up to 65535 takes the four-byte form 01.
    // Anything larger takes form 02, with a 16-bit namespace and a 32-bit id, all little-endian.
    // For example, Numeric(1025, 5) becomes 01, then namespace 05, then 1025 = 0x0401 written as
    // 01 04.
    const struct
    {
        Node_Id node;
        const char *bytes;
    } cases[] = {
        {Node_Id::Numeric(85), "00 55"},
        {Node_Id::Numeric(255), "00 FF"},
        {Node_Id::Numeric(256), "01 00 00 01"},
        {Node_Id::Numeric(1025, 5), "01 05 01 04"},
        {Node_Id::Numeric(70000, 1), "02 01 00 70 11 01 00"},
        {Node_Id::Numeric(5, 256), "02 00 01 05 00 00 00"},
        {String_Node(1, "Hot\xC3\xA9"), "03 01 00 05 00 00 00 48 6F 74 C3 A9"},
        {guid_node, "04 02 00 91 2B 96 72 75 FA E6 4A 8D 28 B4 04 DC 7D AF 63"},
        {String_Node(3, std::string("\x00\xFF", 2), Id_Kind::Byte_String),
         "05 03 00 02 00 00 00 00 FF"},
    };
    for (const auto &test : cases) {
        Writer writer;
        writer.Write_Node_Id(test.node);
        EXPECT_EQ(writer.Data(), Hex(test.bytes)) << test.bytes;
        Reader reader(writer.Data());
        EXPECT_EQ(reader.Read_Node_Id(), test.node) << test.bytes;
        EXPECT_EQ(reader.Remaining(), 0u);
        Expect_Every_Prefix_Refused(writer.Data(), [](Reader &r) { r.Read_Node_Id(); });
    }
}

TEST(Ua_Binary, Expanded_Node_Ids_Carry_Namespace_Uri_And_Server_Index)
{
    // Flag 0x80 adds a namespace URI after the node, and 0x40 adds a server index. So C1 carries
    // the four-byte node id 42, then the string urn, then server index 7.
    const Bytes bytes = Hex("C1 00 2A 00 03 00 00 00 75 72 6E 07 00 00 00");
    Reader reader(bytes);
    const Expanded_Node_Id expanded = reader.Read_Expanded_Node_Id();
    EXPECT_EQ(expanded.node, Node_Id::Numeric(42));
    EXPECT_EQ(expanded.namespace_uri, "urn");
    EXPECT_EQ(expanded.server_index, 7u);
    // A plain node id must not carry those flags, nor an unknown encoding.
    for (const char *bad : {"C1 00 2A 00", "41 00 2A 00", "06 00 00"}) {
        const Bytes refused = Hex(bad);
        Reader plain(refused);
        EXPECT_THROW(plain.Read_Node_Id(), Decode_Error) << bad;
    }
}

TEST(Ua_Binary, Lengths_Beyond_The_Message_Are_Refused_Before_Anything_Is_Allocated)
{
    const char *cases[] = {
        "FF FF FF 7F 41",    // a string of 2 GiB
        "00 00 00 80",       // a negative length other than -1 is no null
        "10 00 00 00 01 02", // an array of 16 elements in two bytes
    };
    // The 2 GiB length has only one byte behind it. It must be refused against the bytes that
    // remain rather than read.
    EXPECT_THROW(Reader(Hex(cases[0])).Read_String(), Decode_Error);
    {
        const Bytes bytes = Hex(cases[1]);
        Reader reader(bytes);
        EXPECT_EQ(reader.Read_String(), ""); // every negative length reads as null
    }
    {
        const Bytes bytes = Hex(cases[2]);
        Reader reader(bytes);
        // The argument is the fewest bytes one element can take. Sixteen elements of one byte need
        // 16 bytes, but only 2 remain.
        EXPECT_THROW(reader.Read_Array_Length(1), Decode_Error);
    }
    {
        const Bytes bytes = Hex("02 00 00 00 01 02 03 04 05 06 07 08");
        Reader reader(bytes);
        EXPECT_THROW(reader.Read_Array_Length(8), Decode_Error) << "two elements of 8 bytes";
        // At 4 bytes each, the 2 elements need exactly the 8 bytes left, so the count is returned.
        Reader fitting(bytes);
        EXPECT_EQ(fitting.Read_Array_Length(4), 2u);
    }
}

TEST(Ua_Binary, Variants_Keep_What_The_Scan_Reads)
{
    struct Case
    {
        const char *bytes;
        Built_In type;
        std::function<void(const Variant &)> check;
    };
    // The low six bits of the first byte give the type. Bit 0x80 marks an array, and 0x40 adds
    // array dimensions after it. So 8C is an array of type 0C, String, and C4 is an Int16 array
    // with dimensions.
    const Case cases[] = {
        {"03 05", Built_In::Byte, [](const Variant &v) { EXPECT_EQ(v.integer, 5u); }},
        {"02 FE", Built_In::SByte,
         [](const Variant &v) { EXPECT_EQ(static_cast<int64_t>(v.integer), -2); }},
        {"07 78 56 34 12", Built_In::UInt32,
         [](const Variant &v) { EXPECT_EQ(v.integer, 0x12345678u); }},
        {"0B 00 00 00 00 00 00 F0 3F", Built_In::Double,
         [](const Variant &v) { EXPECT_EQ(v.real, 1.0); }},
        {"11 01 02 0B 00", Built_In::NodeId,
         [](const Variant &v) { EXPECT_EQ(v.node, Node_Id::Numeric(11, 2)); }},
        {"15 03 02 00 00 00 64 65 03 00 00 00 41 62 63", Built_In::LocalizedText,
         [](const Variant &v) {
             EXPECT_EQ(v.localized.locale, "de");
             EXPECT_EQ(v.localized.text, "Abc");
         }},
        {"8C 02 00 00 00 01 00 00 00 61 FF FF FF FF", Built_In::String,
         [](const Variant &v) {
             EXPECT_TRUE(v.is_array);
             // The second element has length -1, a null string, and reads back as an empty text.
             EXPECT_EQ(v.texts, (std::vector<std::string>{"a", ""}));
         }},
        // A two by one matrix of Int16 with its dimensions.
        {"C4 02 00 00 00 01 00 02 00 02 00 00 00 02 00 00 00 01 00 00 00", Built_In::Int16,
         [](const Variant &v) { EXPECT_FALSE(v.Is_Integer()); }},
        // Structures the scan drops are still read to their end.
        {"16 01 00 CB 01 01 03 00 00 00 01 02 03", Built_In::ExtensionObject,
         [](const Variant &) {}},
        {"18 18 06 FF FF FF FF", Built_In::Variant, [](const Variant &) {}},
        {"17 03 07 01 00 00 00 00 00 00 80", Built_In::DataValue, [](const Variant &) {}},
        {"19 7F 01 00 00 00 02 00 00 00 03 00 00 00 04 00 00 00 01 00 00 00 78 00 00 00 80 00",
         Built_In::DiagnosticInfo, [](const Variant &) {}},
        {"00", Built_In::Null, [](const Variant &) {}},
        {"80 00 00 00 00", Built_In::Null, [](const Variant &v) { EXPECT_TRUE(v.is_array); }},
    };
    for (const Case &test : cases) {
        const Bytes bytes = Hex(test.bytes);
        Reader reader(bytes);
        const Variant variant = reader.Read_Variant();
        EXPECT_EQ(variant.type, test.type) << test.bytes;
        EXPECT_EQ(reader.Remaining(), 0u) << test.bytes;
        test.check(variant);
        // Every case, including the null and array ones, must also refuse each of its truncated
        // prefixes.
        Expect_Every_Prefix_Refused(bytes, [](Reader &r) { r.Read_Variant(); });
    }
}

TEST(Ua_Binary, Variants_That_Break_The_Rules_Are_Refused)
{
    const char *cases[] = {
        "1A",             // type 26 does not exist
        "3F",             // nor does 63
        "43 05",          // dimensions on a scalar
        "80 05 00 00 00", // five nulls take no bytes at all: an endless array
    };
    for (const char *bad : cases) {
        const Bytes bytes = Hex(bad);
        Reader reader(bytes);
        EXPECT_THROW(reader.Read_Variant(), Decode_Error) << bad;
    }
}

TEST(Ua_Binary, Nesting_Is_Bounded)
{
    // Variants in variants, data values in variants, diagnostic infos in diagnostic
    // infos: deeper than any server needs ends in a refusal, not in a full stack.
    const struct
    {
        uint8_t repeat;
        std::function<void(Reader &)> read;
    } cases[] = {
        {0x18, [](Reader &r) { r.Read_Variant(); }},
        {0x17, [](Reader &r) { r.Read_Variant(); }},
        {0x40, [](Reader &r) { r.Skip_Diagnostic_Info(); }},
    };
    for (const auto &test : cases) {
        // Depth 20 must pass and depth 100000 must throw, so the refusal comes from a limit and
        // not from running out of stack. The final 00 closes the chain as a null variant or a
        // diagnostic info with no fields.
        for (const size_t depth : {size_t(20), size_t(100000)}) {
            Bytes bytes;
            for (size_t i = 0; i < depth; ++i) {
                bytes.push_back(test.repeat);
                if (test.repeat == 0x17)
                    bytes.push_back(0x01); // a data value that holds a value
            }
            bytes.push_back(0x00);
            Reader reader(bytes);
            // For data values only the deep case is checked. Twenty nested data values carry no
            // expectation.
            if (depth == 20 && test.repeat != 0x17) {
                EXPECT_NO_THROW(test.read(reader));
            } else if (depth > 20) {
                EXPECT_THROW(test.read(reader), Decode_Error);
            }
        }
    }
}

TEST(Ua_Binary, Data_Values_Read_Every_Optional_Field_In_Order)
{
    // value, status, source time and picoseconds, server time and picoseconds.
    const Bytes bytes = Hex("3F 06 2A 00 00 00 00 00 35 80 01 00 00 00 00 00 00 00 03 00 02 00 00 "
                            "00 00 00 00 00 04 00");
    Reader reader(bytes);
    const Data_Value value = reader.Read_Data_Value();
    EXPECT_TRUE(value.has_value);
    EXPECT_EQ(value.value.integer, 42u);
    // The status bytes 00 00 35 80 are read little-endian, giving 0x80350000. Mask 3F sets all six
    // fields that the comment above lists.
    EXPECT_EQ(value.status, 0x80350000u);
    EXPECT_EQ(reader.Remaining(), 0u);
    Expect_Every_Prefix_Refused(bytes, [](Reader &r) { r.Read_Data_Value(); });
}

TEST(Ua_Binary, Extension_Objects_Without_Body_With_Binary_Or_Xml_Body)
{
    // Each body follows type id 321, in the four-byte form 01 00 41 01, and then an encoding byte:
    // 00 for no body, 01 for a binary body, 02 for an XML body. The binary and XML bodies are
    // length-prefixed. An encoding byte of 03 is unknown and throws.
    for (const char *good :
         {"01 00 41 01 00", "01 00 41 01 01 02 00 00 00 AA BB", "01 00 41 01 02 01 00 00 00 3C"}) {
        const Bytes bytes = Hex(good);
        Reader reader(bytes);
        const Extension_Object object = reader.Read_Extension_Object();
        EXPECT_EQ(object.type_id, Node_Id::Numeric(321));
        EXPECT_EQ(reader.Remaining(), 0u) << good;
    }
    const Bytes bad = Hex("01 00 41 01 03");
    Reader reader(bad);
    EXPECT_THROW(reader.Read_Extension_Object(), Decode_Error);
}

TEST(Ua_Binary, Writer_And_Reader_Agree_On_Every_Primitive)
{
    // Values are written into one writer and must come back in the same order, with nothing left
    // over. Write_Null_String reads back as an empty string.
    Writer writer;
    writer.Write_Boolean(true);
    writer.Write_UInt16(0xBEEF);
    writer.Write_Int32(-7);
    writer.Write_Int64(-1234567890123LL);
    writer.Write_Double(-2.5);
    writer.Write_String("\xE2\x82\xAC");
    writer.Write_Null_String();
    writer.Write_Byte_String(Bytes{1, 2, 3});
    writer.Write_Localized_Text({"en", "x"});
    writer.Write_Qualified_Name({4, "Name"});
    Reader reader(writer.Data());
    EXPECT_TRUE(reader.Read_Boolean());
    EXPECT_EQ(reader.Read_UInt16(), 0xBEEF);
    EXPECT_EQ(reader.Read_Int32(), -7);
    EXPECT_EQ(reader.Read_Int64(), -1234567890123LL);
    EXPECT_EQ(reader.Read_Double(), -2.5);
    EXPECT_EQ(reader.Read_String(), "\xE2\x82\xAC");
    EXPECT_EQ(reader.Read_String(), "");
    EXPECT_EQ(reader.Read_Byte_String(), (Bytes{1, 2, 3}));
    const Localized_Text text = reader.Read_Localized_Text();
    EXPECT_EQ(text.locale, "en");
    EXPECT_EQ(text.text, "x");
    const Qualified_Name name = reader.Read_Qualified_Name();
    EXPECT_EQ(name.namespace_index, 4);
    EXPECT_EQ(name.name, "Name");
    EXPECT_EQ(reader.Remaining(), 0u);
}

TEST(Ua_Status, Names_Of_Codes_Ignore_The_Flag_Bits)
{
    // Only the high 16 bits choose a name, so the 0x0400 in 0x80100400 is ignored. A code with no
    // name comes back as eight hex digits.
    EXPECT_EQ(Status_Name(0x801F0000), "BadUserAccessDenied");
    EXPECT_EQ(Status_Name(0x80B90000), "BadResponseTooLarge");
    EXPECT_EQ(Status_Name(0x00000000), "Good");
    EXPECT_EQ(Status_Name(0x80100400), "BadTooManyOperations");
    EXPECT_EQ(Status_Name(0x80FF0000), "0x80FF0000");
}

TEST(Ua_Messages, Answers_With_More_Elements_Than_Asked_For_Are_Refused_Without_Holding_Them)
{
    // Each case is backed by enough bytes to pass the length check of its array;
    // decoded, its elements would take hundreds of megabytes.
    const struct
    {
        const char *what;
        Bytes fields;
        std::function<void(Reader &)> read;
        const char *reason;
    } cases[] = {
        {"4000000 one-byte values for 3 reads",
         [] {
             Writer writer;
             writer.Write_Array_Length(4000000);
             writer.Write_Raw(Bytes(4000000)); // data values without any field
             writer.Write_Int32(-1);
             return writer.Take();
         }(),
         [](Reader &reader) { Read_Read(reader, 3); }, "an answer with 4000000 values for 3"},
        {"200000 browse results for 2 nodes",
         [] {
             Writer writer;
             writer.Write_Array_Length(200000);
             // Enough bytes back the count of 200000 that the length check does not refuse it. The
             // refusal must come from comparing it with the 2 nodes asked for.
             writer.Write_Raw(Bytes(200000 * 12));
             return writer.Take();
         }(),
         [](Reader &reader) { Read_Browse(reader, 2); }, "an answer with 200000 results for 2"},
        {"1000000 references of which the first does not decode",
         [] {
             Writer writer;
             // One browse result has a good status and a null continuation point. Then comes a
             // reference array whose bytes are enough for its length check but fail when the first
             // node id is decoded.
             writer.Write_Array_Length(1);
             writer.Write_UInt32(Status::Good);
             writer.Write_Null_Byte_String();
             writer.Write_Array_Length(1000000);
             writer.Write_Raw(Bytes(1000000 * 18, 0x3F)); // no node id is encoded so
             return writer.Take();
         }(),
         [](Reader &reader) { Read_Browse(reader, 1); }, "does not decode"},
    };
    for (const auto &test : cases) {
        Reader reader(test.fields);
        // The counter is reset before each read, so the limit below measures only what that
        // decoder reserved.
        largest_allocation = 0;
        try {
            test.read(reader);
            // Reaching this line means the answer was accepted, which counts as a failure.
            ADD_FAILURE() << test.what;
        } catch (const Decode_Error &failure) {
            // The message must contain the expected reason, which shows which check refused the
            // answer.
            EXPECT_NE(std::string(failure.what()).find(test.reason), std::string::npos)
                << test.what << ": " << failure.what();
        }
        // No single allocation of 1 MiB or more shows that the decoder never reserved room for the
        // claimed elements.
        EXPECT_LT(largest_allocation.load(), size_t(1) << 20) << test.what;
    }
}
