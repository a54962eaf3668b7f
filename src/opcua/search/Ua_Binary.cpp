/*
 * Encodes and decodes the OPC UA binary encoding: little-endian integers, length-prefixed strings,
 * node ids and the composite types built on them. Writer appends to a growing byte buffer and can
 * patch a UInt32 in place once a length is known. Reader walks a span with a position, checks
 * every read against the bytes that remain and throws Decode_Error instead of reading past the
 * end. Variants, data values and diagnostic infos can contain one another, so Reader counts their
 * nesting depth to bound recursion on malformed input. Many fields are read only to move past
 * them, and just what the scan uses is kept.
 */
#include "Ua_Binary.h"

#include <algorithm>

#include <bit>
#include <cstring>
#include <functional>

namespace Ua {

namespace {

// Encoding bytes of a node id; the two high bits belong to the expanded form.
enum : uint8_t
{
    Two_Byte = 0x00,
    Four_Byte = 0x01,
    Numeric_Id = 0x02,
    String_Id = 0x03,
    Guid_Id = 0x04,
    Byte_String_Id = 0x05,
    Has_Server_Index = 0x40,
    Has_Namespace_Uri = 0x80,
};

} // namespace

size_t Node_Id_Hash::operator()(const Node_Id &node) const
{
    // The namespace and the kind are folded into one number before hashing, so equal identifiers
    // in different namespaces or of different kinds tend to hash apart; the identifier of the
    // node's kind is then mixed in by XOR.
    size_t hash = std::hash<uint32_t>()(node.namespace_index * 0x9E3779B1u + uint32_t(node.kind));
    switch (node.kind) {
    case Id_Kind::Numeric:
        return hash ^ std::hash<uint32_t>()(node.numeric);
    case Id_Kind::Guid: {
        // The eight trailing bytes are taken as one 64-bit word and XORed with the other fields,
        // which are shifted into different bit ranges.
        uint64_t tail = 0;
        std::memcpy(&tail, node.guid.data4.data(), 8);
        return hash ^
               std::hash<uint64_t>()(tail ^ node.guid.data1 ^ (uint64_t(node.guid.data2) << 32) ^
                                     (uint64_t(node.guid.data3) << 48));
    }
    // String and byte-string ids both keep their identifier in text.
    default:
        return hash ^ std::hash<std::string>()(node.text);
    }
}

bool Variant::Is_Integer() const
{
    // An array never counts as an integer, even when its type is an integer type. Boolean does
    // count, since Read_Scalar stores it in integer.
    if (is_array)
        return false;
    switch (type) {
    case Built_In::Boolean:
    case Built_In::SByte:
    case Built_In::Byte:
    case Built_In::Int16:
    case Built_In::UInt16:
    case Built_In::Int32:
    case Built_In::UInt32:
    case Built_In::Int64:
    case Built_In::UInt64:
        return true;
    default:
        return false;
    }
}

// ---------------------------------------------------------------------------- Writer

void Writer::Write_UInt16(uint16_t value)
{
    // Low byte first: 0x1234 is written as 34 12.
    bytes_.push_back(static_cast<uint8_t>(value));
    bytes_.push_back(static_cast<uint8_t>(value >> 8));
}

void Writer::Write_UInt32(uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes_.push_back(static_cast<uint8_t>(value >> shift));
}

void Writer::Write_Int64(int64_t value)
{
    const auto bits = static_cast<uint64_t>(value);
    for (int shift = 0; shift < 64; shift += 8)
        bytes_.push_back(static_cast<uint8_t>(bits >> shift));
}

void Writer::Write_Double(double value)
{
    // A double goes out as its raw IEEE bit pattern, in the same little-endian order as a 64-bit
    // integer.
    Write_Int64(static_cast<int64_t>(std::bit_cast<uint64_t>(value)));
}

void Writer::Write_String(std::string_view text)
{
    // An Int32 byte count comes before the bytes; an empty text is written with length 0, not as a
    // null string.
    Write_Int32(static_cast<int32_t>(text.size()));
    bytes_.insert(bytes_.end(), text.begin(), text.end());
}

void Writer::Write_Byte_String(std::span<const uint8_t> bytes)
{
    Write_Int32(static_cast<int32_t>(bytes.size()));
    Write_Raw(bytes);
}

void Writer::Write_Guid(const Guid &guid)
{
    Write_UInt32(guid.data1);
    Write_UInt16(guid.data2);
    Write_UInt16(guid.data3);
    // data4 is copied byte for byte, with no reordering.
    Write_Raw(guid.data4);
}

void Writer::Write_Node_Id(const Node_Id &node)
{
    switch (node.kind) {
    case Id_Kind::Numeric:
        // The smallest form that holds the values is chosen. Namespace 0 with id 85 gives 00 55;
        // namespace 2 with id 1000 gives 01 02 E8 03; anything larger takes the full form with a
        // two-byte namespace and a four-byte id.
        if (node.namespace_index == 0 && node.numeric <= 0xFF) {
            Write_Byte(Two_Byte);
            Write_Byte(static_cast<uint8_t>(node.numeric));
        } else if (node.namespace_index <= 0xFF && node.numeric <= 0xFFFF) {
            Write_Byte(Four_Byte);
            Write_Byte(static_cast<uint8_t>(node.namespace_index));
            Write_UInt16(static_cast<uint16_t>(node.numeric));
        } else {
            Write_Byte(Numeric_Id);
            Write_UInt16(node.namespace_index);
            Write_UInt32(node.numeric);
        }
        return;
    case Id_Kind::String:
        Write_Byte(String_Id);
        Write_UInt16(node.namespace_index);
        Write_String(node.text);
        return;
    case Id_Kind::Guid:
        Write_Byte(Guid_Id);
        Write_UInt16(node.namespace_index);
        Write_Guid(node.guid);
        return;
    case Id_Kind::Byte_String:
        Write_Byte(Byte_String_Id);
        Write_UInt16(node.namespace_index);
        // A byte-string id is kept in the node's text, so its characters are viewed as uint8_t
        // without copying.
        Write_Byte_String({reinterpret_cast<const uint8_t *>(node.text.data()), node.text.size()});
        return;
    }
}

void Writer::Write_Qualified_Name(const Qualified_Name &name)
{
    Write_UInt16(name.namespace_index);
    Write_String(name.name);
}

void Writer::Write_Localized_Text(const Localized_Text &text)
{
    // Bit 0x01 marks a locale and 0x02 a text; an empty part is left out entirely, so a text with
    // neither is the single byte 00.
    const uint8_t mask = (text.locale.empty() ? 0 : 0x01) | (text.text.empty() ? 0 : 0x02);
    Write_Byte(mask);
    if (mask & 0x01)
        Write_String(text.locale);
    if (mask & 0x02)
        Write_String(text.text);
}

void Writer::Write_Extension_Object(const Node_Id &type_id, std::span<const uint8_t> body)
{
    Write_Node_Id(type_id);
    // An empty body is sent as encoding 0 with no length; otherwise encoding 1 marks a binary
    // body.
    if (body.empty()) {
        Write_Byte(0);
        return;
    }
    Write_Byte(1);
    Write_Byte_String(body);
}

void Writer::Write_Raw(std::span<const uint8_t> bytes)
{
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
}

void Writer::Patch_UInt32(size_t at, uint32_t value)
{
    // Little-endian like Write_UInt32; at() throws out_of_range when the four bytes do not all lie
    // inside the buffer.
    for (int i = 0; i < 4; ++i)
        bytes_.at(at + i) = static_cast<uint8_t>(value >> (8 * i));
}

// ---------------------------------------------------------------------------- Reader

// Counts how deep self-holding structures nest while one is being read.
class Reader::Nested
{
public:
    explicit Nested(Reader &reader) : reader_(reader)
    {
        // The depth goes up here and the destructor brings it down, so every return path of a read
        // gives the level back, including an exception.
        if (++reader_.depth_ > Deepest_Nesting)
            throw Decode_Error("structures nested too deep");
    }
    ~Nested() { --reader_.depth_; }
    Nested(const Nested &) = delete;
    Nested &operator=(const Nested &) = delete;

private:
    Reader &reader_;
};

void Reader::Need(size_t count) const
{
    // Every read of a fixed or counted size goes through this check, so a truncated message ends
    // in Decode_Error.
    if (count > Remaining())
        throw Decode_Error("the message ends inside a field");
}

std::span<const uint8_t> Reader::Read_Raw(size_t count)
{
    Need(count);
    const auto part = bytes_.subspan(position_, count);
    position_ += count;
    return part;
}

uint8_t Reader::Read_Byte()
{
    Need(1);
    return bytes_[position_++];
}

uint16_t Reader::Read_UInt16()
{
    const auto part = Read_Raw(2);
    // Low byte first, matching Write_UInt16.
    return static_cast<uint16_t>(part[0] | part[1] << 8);
}

uint32_t Reader::Read_UInt32()
{
    const auto part = Read_Raw(4);
    return uint32_t(part[0]) | uint32_t(part[1]) << 8 | uint32_t(part[2]) << 16 |
           uint32_t(part[3]) << 24;
}

uint64_t Reader::Read_UInt64()
{
    // The low half is read in its own statement: within one expression the two reads would not be
    // sequenced, and they could take the halves in either order.
    const uint64_t low = Read_UInt32();
    return low | uint64_t(Read_UInt32()) << 32;
}

float Reader::Read_Float()
{
    return std::bit_cast<float>(Read_UInt32());
}

double Reader::Read_Double()
{
    return std::bit_cast<double>(Read_UInt64());
}

std::string Reader::Read_String()
{
    // A negative length is the null string, returned as empty.
    const int32_t length = Read_Int32();
    if (length < 0)
        return {};
    const auto part = Read_Raw(static_cast<size_t>(length));
    return {part.begin(), part.end()};
}

Bytes Reader::Read_Byte_String()
{
    const int32_t length = Read_Int32();
    if (length < 0)
        return {};
    const auto part = Read_Raw(static_cast<size_t>(length));
    return {part.begin(), part.end()};
}

Guid Reader::Read_Guid()
{
    Guid guid;
    guid.data1 = Read_UInt32();
    guid.data2 = Read_UInt16();
    guid.data3 = Read_UInt16();
    const auto tail = Read_Raw(8);
    std::memcpy(guid.data4.data(), tail.data(), 8);
    return guid;
}

namespace {

Node_Id Read_Node_Id_Body(Reader &reader, uint8_t encoding)
{
    Node_Id node;
    // The top two bits are masked off so that Read_Expanded_Node_Id can share this body.
    switch (encoding & 0x3F) {
    case Two_Byte:
        node.numeric = reader.Read_Byte();
        return node;
    case Four_Byte:
        node.namespace_index = reader.Read_Byte();
        node.numeric = reader.Read_UInt16();
        return node;
    case Numeric_Id:
        node.namespace_index = reader.Read_UInt16();
        node.numeric = reader.Read_UInt32();
        return node;
    case String_Id:
        node.namespace_index = reader.Read_UInt16();
        node.kind = Id_Kind::String;
        node.text = reader.Read_String();
        return node;
    case Guid_Id:
        node.namespace_index = reader.Read_UInt16();
        node.kind = Id_Kind::Guid;
        node.guid = reader.Read_Guid();
        return node;
    case Byte_String_Id: {
        node.namespace_index = reader.Read_UInt16();
        node.kind = Id_Kind::Byte_String;
        const Bytes bytes = reader.Read_Byte_String();
        node.text.assign(bytes.begin(), bytes.end());
        return node;
    }
    default:
        throw Decode_Error("unknown node id encoding");
    }
}

} // namespace

Node_Id Reader::Read_Node_Id()
{
    const uint8_t encoding = Read_Byte();
    // A plain node id must not carry the expanded flags, because the fields those flags announce
    // would otherwise go unread.
    if (encoding & (Has_Server_Index | Has_Namespace_Uri))
        throw Decode_Error("a node id with the flags of an expanded node id");
    return Read_Node_Id_Body(*this, encoding);
}

Expanded_Node_Id Reader::Read_Expanded_Node_Id()
{
    const uint8_t encoding = Read_Byte();
    Expanded_Node_Id expanded;
    expanded.node = Read_Node_Id_Body(*this, encoding);
    // On the wire the namespace URI follows the body and comes before the server index.
    if (encoding & Has_Namespace_Uri)
        expanded.namespace_uri = Read_String();
    if (encoding & Has_Server_Index)
        expanded.server_index = Read_UInt32();
    return expanded;
}

Qualified_Name Reader::Read_Qualified_Name()
{
    Qualified_Name name;
    name.namespace_index = Read_UInt16();
    name.name = Read_String();
    return name;
}

Localized_Text Reader::Read_Localized_Text()
{
    // Bits 0x01 and 0x02 say which of locale and text follow, as in Write_Localized_Text.
    const uint8_t mask = Read_Byte();
    Localized_Text text;
    if (mask & 0x01)
        text.locale = Read_String();
    if (mask & 0x02)
        text.text = Read_String();
    return text;
}

Extension_Object Reader::Read_Extension_Object()
{
    Extension_Object object;
    object.type_id = Read_Node_Id();
    // Encodings 1 and 2 both carry a length-prefixed body, which is kept unparsed; 0 means no
    // body.
    object.encoding = Read_Byte();
    switch (object.encoding) {
    case 0:
        break;
    case 1:
    case 2:
        object.body = Read_Byte_String();
        break;
    default:
        throw Decode_Error("unknown extension object encoding");
    }
    return object;
}

void Reader::Skip_Diagnostic_Info()
{
    // Diagnostic infos nest through the inner-info bit 0x40, so this recursion is counted.
    Nested nested(*this);
    const uint8_t mask = Read_Byte();
    // Symbolic id, namespace uri, localized text, locale: an Int32 each.
    for (uint8_t bit = 0x01; bit <= 0x08; bit <<= 1)
        if (mask & bit)
            Read_UInt32();
    if (mask & 0x10)
        Read_String(); // additional info
    if (mask & 0x20)
        Read_UInt32(); // inner status code
    if (mask & 0x40)
        Skip_Diagnostic_Info();
}

void Reader::Skip_Diagnostic_Infos()
{
    // The length is checked against the remaining bytes before any element is skipped.
    const size_t count = Read_Array_Length();
    for (size_t i = 0; i < count; ++i)
        Skip_Diagnostic_Info();
}

size_t Reader::Read_Array_Length(size_t least_element_size)
{
    // Zero and negative (null array) lengths both give no elements.
    const int32_t length = Read_Int32();
    if (length <= 0)
        return 0;
    // Dividing instead of multiplying keeps the check from overflowing. Example: with 100 bytes
    // left and a least element size of 4, a length of 25 passes and 26 throws.
    if (static_cast<size_t>(length) > Remaining() / least_element_size)
        throw Decode_Error("an array longer than its message");
    return static_cast<size_t>(length);
}

std::vector<std::string> Reader::Read_String_Array()
{
    // A text takes eight times its smallest encoding: the length alone is not
    // trusted with the memory.
    const size_t count = Read_Array_Length(4);
    std::vector<std::string> texts;
    // The reservation is capped so that a large but allowed count does not claim all its memory up
    // front; the vector grows as the strings are actually read.
    texts.reserve(std::min<size_t>(count, 1024));
    for (size_t i = 0; i < count; ++i)
        texts.push_back(Read_String());
    return texts;
}

void Reader::Read_Scalar(Built_In type, Variant &into, bool keep)
{
    switch (type) {
    case Built_In::Null:
        return;
    case Built_In::Boolean:
    case Built_In::Byte:
        into.integer = Read_Byte();
        return;
    case Built_In::SByte:
        // Signed values are sign-extended to 64 bits before being stored in the unsigned field:
        // the byte 0xFF read as SByte becomes all ones, which is -1.
        into.integer = static_cast<uint64_t>(int64_t(static_cast<int8_t>(Read_Byte())));
        return;
    case Built_In::Int16:
        into.integer = static_cast<uint64_t>(int64_t(Read_Int16()));
        return;
    case Built_In::UInt16:
        into.integer = Read_UInt16();
        return;
    case Built_In::Int32:
        into.integer = static_cast<uint64_t>(int64_t(Read_Int32()));
        return;
    case Built_In::UInt32:
    case Built_In::StatusCode:
        into.integer = Read_UInt32();
        return;
    case Built_In::Int64:
    case Built_In::UInt64:
    case Built_In::DateTime:
        into.integer = Read_UInt64();
        return;
    case Built_In::Float:
        into.real = Read_Float();
        return;
    case Built_In::Double:
        into.real = Read_Double();
        return;
    case Built_In::String:
    case Built_In::XmlElement:
        // keep is true only for a scalar. In an array, String elements are collected in texts, and
        // XmlElement elements are read and dropped.
        if (keep)
            into.text = Read_String();
        else if (into.type == Built_In::String)
            into.texts.push_back(Read_String());
        else
            Read_String();
        return;
    case Built_In::ByteString: {
        Bytes bytes = Read_Byte_String();
        if (keep)
            into.text.assign(bytes.begin(), bytes.end());
        return;
    }
    // These types are read only to move past them; their values are not kept.
    case Built_In::Guid:
        Read_Guid();
        return;
    case Built_In::NodeId:
        into.node = Read_Node_Id();
        return;
    case Built_In::ExpandedNodeId:
        into.node = Read_Expanded_Node_Id().node;
        return;
    case Built_In::QualifiedName:
        Read_Qualified_Name();
        return;
    case Built_In::LocalizedText:
        into.localized = Read_Localized_Text();
        return;
    case Built_In::ExtensionObject:
        Read_Extension_Object();
        return;
    case Built_In::DataValue:
        Read_Data_Value();
        return;
    case Built_In::Variant:
        Read_Variant();
        return;
    case Built_In::DiagnosticInfo:
        Skip_Diagnostic_Info();
        return;
    }
}

Variant Reader::Read_Variant()
{
    Nested nested(*this);
    const uint8_t mask = Read_Byte();
    Variant variant;
    // The mask holds the type in its low six bits, 0x80 for an array and 0x40 for array
    // dimensions.
    const uint8_t type = mask & 0x3F;
    // Types beyond DiagnosticInfo are refused before the cast, so type always holds a known
    // enumerator.
    if (type > uint8_t(Built_In::DiagnosticInfo))
        throw Decode_Error("unknown variant type");
    variant.type = static_cast<Built_In>(type);
    variant.is_array = (mask & 0x80) != 0;
    if (!variant.is_array) {
        if (mask & 0x40)
            throw Decode_Error("array dimensions on a scalar");
        // A scalar is read with keep set, so a string or byte string lands in text.
        Read_Scalar(variant.type, variant, true);
        return variant;
    }
    // Every element but a null takes a byte at least; a null array has no elements.
    const size_t count = Read_Array_Length(1);
    // Null elements take no bytes, so the message length cannot bound their count; any array of
    // them with elements is refused.
    if (count > 0 && variant.type == Built_In::Null)
        throw Decode_Error("an array of nulls");
    // Each element of a numeric or node type overwrites the same field, so after the loop the
    // variant holds the last element's value.
    for (size_t i = 0; i < count; ++i)
        Read_Scalar(variant.type, variant, false);
    if (mask & 0x40) {
        // The dimensions are read only to move past them.
        const size_t dimensions = Read_Array_Length(4);
        for (size_t i = 0; i < dimensions; ++i)
            Read_Int32();
    }
    return variant;
}

Data_Value Reader::Read_Data_Value()
{
    Nested nested(*this);
    const uint8_t mask = Read_Byte();
    Data_Value value;
    // The fields are read in wire order: value, status, source timestamp, source picoseconds,
    // server timestamp, server picoseconds. Source picoseconds (0x10) come before the server
    // timestamp (0x08), so the tests are not in bit order.
    if (mask & 0x01) {
        value.has_value = true;
        value.value = Read_Variant();
    }
    if (mask & 0x02)
        value.status = Read_UInt32();
    if (mask & 0x04)
        Read_Int64(); // source timestamp
    if (mask & 0x10)
        Read_UInt16(); // source picoseconds
    if (mask & 0x08)
        Read_Int64(); // server timestamp
    if (mask & 0x20)
        Read_UInt16(); // server picoseconds
    return value;
}

} // namespace Ua
