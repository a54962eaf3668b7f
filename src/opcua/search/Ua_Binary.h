#pragma once

#include "Ua_Status.h"

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The binary encoding of OPC UA's built-in types. No sockets here: everything works
// on bytes, so that the decoders can be tested and fuzzed on their own. Decoding
// never reads past its input and never allocates more than the input could hold; a
// message that breaks a rule throws Decode_Error.
namespace Ua {

using Bytes = std::vector<uint8_t>;

struct Guid
{
    uint32_t data1 = 0;
    uint16_t data2 = 0;
    uint16_t data3 = 0;
    std::array<uint8_t, 8> data4{}; // in text order
    auto operator<=>(const Guid &) const = default;
};

// The kinds of identifier, numbered as the discovery interface numbers them.
enum class Id_Kind : uint8_t
{
    Numeric = 0,
    String = 3,
    Guid = 4,
    Byte_String = 5,
};

struct Node_Id
{
    uint16_t namespace_index = 0;
    Id_Kind kind = Id_Kind::Numeric;
    uint32_t numeric = 0;
    std::string text; // String: UTF-8; Byte_String: the bytes
    Guid guid;

    static Node_Id Numeric(uint32_t id, uint16_t namespace_index = 0)
    {
        Node_Id node;
        node.namespace_index = namespace_index;
        node.numeric = id;
        return node;
    }
    bool Is_Numeric(uint32_t id) const
    {
        return namespace_index == 0 && kind == Id_Kind::Numeric && numeric == id;
    }
    auto operator<=>(const Node_Id &) const = default;
};

struct Node_Id_Hash
{
    size_t operator()(const Node_Id &node) const;
};

struct Expanded_Node_Id
{
    Node_Id node;
    std::string namespace_uri; // replaces the namespace index when not empty
    uint32_t server_index = 0; // 0: this server
};

struct Qualified_Name
{
    uint16_t namespace_index = 0;
    std::string name;
};

struct Localized_Text
{
    std::string locale;
    std::string text;
};

// A structure the decoder does not look into: its encoding's node id and its body.
struct Extension_Object
{
    Node_Id type_id;
    uint8_t encoding = 0; // 0 no body, 1 binary, 2 XML
    Bytes body;
};

enum class Built_In : uint8_t
{
    Null = 0,
    Boolean,
    SByte,
    Byte,
    Int16,
    UInt16,
    Int32,
    UInt32,
    Int64,
    UInt64,
    Float,
    Double,
    String,
    DateTime,
    Guid,
    ByteString,
    XmlElement,
    NodeId,
    ExpandedNodeId,
    StatusCode,
    QualifiedName,
    LocalizedText,
    ExtensionObject,
    DataValue,
    Variant,
    DiagnosticInfo,
};

// A variant as far as the client needs one: scalars of the types it reads keep
// their value, string arrays keep their texts; everything else is decoded (so the
// reader stays in step) and dropped.
struct Variant
{
    Built_In type = Built_In::Null;
    bool is_array = false;
    uint64_t integer = 0; // Boolean, the integer types, StatusCode, DateTime (as bits)
    double real = 0;      // Float, Double
    std::string text;     // String, ByteString, XmlElement
    Node_Id node;         // NodeId, ExpandedNodeId
    Localized_Text localized;
    std::vector<std::string> texts; // an array of String

    // The value of a scalar of an integer type.
    bool Is_Integer() const;
};

struct Data_Value
{
    bool has_value = false;
    Variant value;
    uint32_t status = Status::Good;
};

class Writer
{
public:
    void Write_Byte(uint8_t value) { bytes_.push_back(value); }
    void Write_Boolean(bool value) { bytes_.push_back(value ? 1 : 0); }
    void Write_UInt16(uint16_t value);
    void Write_UInt32(uint32_t value);
    void Write_Int32(int32_t value) { Write_UInt32(static_cast<uint32_t>(value)); }
    void Write_Int64(int64_t value);
    void Write_Double(double value);
    void Write_String(std::string_view text);
    void Write_Null_String() { Write_Int32(-1); }
    void Write_Byte_String(std::span<const uint8_t> bytes);
    void Write_Null_Byte_String() { Write_Int32(-1); }
    void Write_Guid(const Guid &guid);
    void Write_Node_Id(const Node_Id &node);
    void Write_Qualified_Name(const Qualified_Name &name);
    void Write_Localized_Text(const Localized_Text &text);
    // An extension object with a binary body, or with none when `body` is empty.
    void Write_Extension_Object(const Node_Id &type_id, std::span<const uint8_t> body);
    void Write_Array_Length(size_t count) { Write_Int32(static_cast<int32_t>(count)); }
    void Write_Raw(std::span<const uint8_t> bytes);
    // Overwrites four bytes written before (a length known only later).
    void Patch_UInt32(size_t at, uint32_t value);

    size_t Size() const { return bytes_.size(); }
    const Bytes &Data() const { return bytes_; }
    Bytes Take() { return std::move(bytes_); }

private:
    Bytes bytes_;
};

class Reader
{
public:
    explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    uint8_t Read_Byte();
    bool Read_Boolean() { return Read_Byte() != 0; }
    uint16_t Read_UInt16();
    int16_t Read_Int16() { return static_cast<int16_t>(Read_UInt16()); }
    uint32_t Read_UInt32();
    int32_t Read_Int32() { return static_cast<int32_t>(Read_UInt32()); }
    uint64_t Read_UInt64();
    int64_t Read_Int64() { return static_cast<int64_t>(Read_UInt64()); }
    float Read_Float();
    double Read_Double();
    std::string Read_String(); // a null string reads as empty
    Bytes Read_Byte_String();  // a null byte string reads as empty
    Guid Read_Guid();
    Node_Id Read_Node_Id();
    Expanded_Node_Id Read_Expanded_Node_Id();
    Qualified_Name Read_Qualified_Name();
    Localized_Text Read_Localized_Text();
    Extension_Object Read_Extension_Object();
    Variant Read_Variant();
    Data_Value Read_Data_Value();
    void Skip_Diagnostic_Info();
    // An array's length: 0 for a null array. Refuses a length that the bytes left
    // cannot hold at `least_element_size` bytes each.
    size_t Read_Array_Length(size_t least_element_size = 1);
    std::vector<std::string> Read_String_Array();
    void Skip_Diagnostic_Infos();

    std::span<const uint8_t> Read_Raw(size_t count);
    size_t Remaining() const { return bytes_.size() - position_; }
    size_t Position() const { return position_; }

private:
    void Need(size_t count) const;
    void Read_Scalar(Built_In type, Variant &into, bool keep);
    // Structures that hold themselves (variants, data values, diagnostic infos) nest
    // at most this deep.
    static constexpr int Deepest_Nesting = 32;
    class Nested;

    std::span<const uint8_t> bytes_;
    size_t position_ = 0;
    int depth_ = 0;
};

} // namespace Ua
