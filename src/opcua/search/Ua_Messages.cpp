/*
 * Encodes the client's service requests into a Writer and decodes the server's answers from a
 * Reader, field by field in the order the binary encoding lays them out. A request begins with
 * Write_Request_Start, then the service's Write_ function adds its fields. A response body first
 * goes through Decode_Response, and the reader from its Fields() is then handed to the matching
 * Read_ function. Arrays whose length the server chose are read through Read_Elements or
 * Read_Result_Count, which bound what is allocated before the elements arrive. Fields the client
 * does not use are read and dropped so that the reader's position stays right, and fields it does
 * not set are written as null.
 */
#include "Ua_Messages.h"

#include <algorithm>
#include <chrono>

namespace Ua {

namespace {

// Up front, an array whose length only the server chose gets room for at most this
// many bytes of elements; the rest grows as elements decode, so that a length the
// bytes do not back up costs no memory. A decoded element is many times larger
// than its smallest encoding.
constexpr size_t Most_Reserved_Bytes = 64 * 1024;

// The count comes from Read_Array_Length, which is given the smallest encoded size of one element.
// read_one is then called once per element and must consume exactly one element from the same
// reader, since the elements follow one another with nothing in between.
template <typename Element, typename Read_One>
std::vector<Element> Read_Elements(Reader &reader, size_t least_element_size, Read_One read_one)
{
    const size_t count = reader.Read_Array_Length(least_element_size);
    std::vector<Element> elements;
    // For example, a claimed count of one million with a 64-byte Element reserves only 65536 / 64
    // = 1024 slots, and push_back grows the vector beyond that only as real elements decode.
    elements.reserve(std::min(count, Most_Reserved_Bytes / sizeof(Element)));
    for (size_t i = 0; i < count; ++i)
        elements.push_back(read_one());
    return elements;
}

// The results of a request of `expected` operations: the server must answer each,
// and a length it made up is refused before anything is allocated for it.
size_t Read_Result_Count(Reader &reader, size_t least_element_size, size_t expected,
                         const char *what)
{
    const int32_t length = reader.Read_Int32();
    // A null array (length -1) and an empty one both count as zero, so either is accepted only
    // when no operations were asked for.
    const size_t count = length <= 0 ? 0 : static_cast<size_t>(length);
    if (count != expected)
        throw Decode_Error("an answer with " + std::to_string(count) + " " + what + " for " +
                           std::to_string(expected) + " operations");
    // Dividing the remaining bytes, rather than multiplying the count, cannot overflow. With 100
    // bytes left and 12 bytes per result, at most 8 results pass. least_element_size must not be
    // zero.
    if (count > reader.Remaining() / least_element_size)
        throw Decode_Error("an array longer than its message");
    return count;
}

// Times travel as 100-nanosecond ticks since 1601-01-01.
int64_t Now_As_Date_Time()
{
    using namespace std::chrono;
    const auto since_1970 = duration_cast<nanoseconds>(system_clock::now().time_since_epoch());
    // Dividing nanoseconds by 100 gives ticks, and the added constant moves the epoch from 1970
    // back to 1601.
    return since_1970.count() / 100 + 116444736000000000LL;
}

void Write_Null_Extension_Object(Writer &writer)
{
    // A null node id with an empty body: no extension object at all.
    writer.Write_Extension_Object(Node_Id{}, {});
}

void Write_Null_Array(Writer &writer)
{
    // A length of -1 is a null array, which the encoding tells apart from an empty array of length
    // 0.
    writer.Write_Int32(-1);
}

void Write_Optional_String(Writer &writer, const std::string &text)
{
    // An empty text goes out as a null string rather than as a zero-length one;
    // Write_Optional_Byte_String does the same for bytes.
    if (text.empty())
        writer.Write_Null_String();
    else
        writer.Write_String(text);
}

void Write_Optional_Byte_String(Writer &writer, const Bytes &bytes)
{
    if (bytes.empty())
        writer.Write_Null_Byte_String();
    else
        writer.Write_Byte_String(bytes);
}

void Write_Application(Writer &writer, const Application_Description &application)
{
    // The fields must keep this order; Read_Application reads them back in the same order.
    writer.Write_String(application.application_uri);
    writer.Write_String(application.product_uri);
    writer.Write_Localized_Text(application.application_name);
    writer.Write_Int32(application.application_type);
    writer.Write_Null_String(); // gateway server
    writer.Write_Null_String(); // discovery profile
    Write_Null_Array(writer);   // discovery urls
}

Application_Description Read_Application(Reader &reader)
{
    // The gateway and discovery profile strings are read only to move past them, while the
    // discovery URLs are kept.
    Application_Description application;
    application.application_uri = reader.Read_String();
    application.product_uri = reader.Read_String();
    application.application_name = reader.Read_Localized_Text();
    application.application_type = reader.Read_Int32();
    reader.Read_String(); // gateway server
    reader.Read_String(); // discovery profile
    application.discovery_urls = reader.Read_String_Array();
    return application;
}

Endpoint_Description Read_Endpoint(Reader &reader)
{
    Endpoint_Description endpoint;
    // Each field is read in wire order. A mistake in any earlier read shifts every later one, up
    // to the security level at the end.
    endpoint.endpoint_url = reader.Read_String();
    endpoint.server = Read_Application(reader);
    endpoint.server_certificate = reader.Read_Byte_String();
    // The mode is kept as received, even when the number is none of the enum's named values.
    endpoint.security_mode = static_cast<Security_Mode>(reader.Read_Int32());
    endpoint.security_policy_uri = reader.Read_String();
    endpoint.user_identity_tokens = Read_Elements<User_Token_Policy>(reader, 20, [&] {
        User_Token_Policy policy;
        policy.policy_id = reader.Read_String();
        policy.token_type = static_cast<Token_Type>(reader.Read_Int32());
        reader.Read_String(); // issued token type
        reader.Read_String(); // issuer endpoint
        policy.security_policy_uri = reader.Read_String();
        return policy;
    });
    endpoint.transport_profile_uri = reader.Read_String();
    endpoint.security_level = reader.Read_Byte();
    return endpoint;
}

std::vector<Endpoint_Description> Read_Endpoints(Reader &reader)
{
    return Read_Elements<Endpoint_Description>(reader, 40, [&] { return Read_Endpoint(reader); });
}

void Write_Signature(Writer &writer, const Signature_Data &signature)
{
    Write_Optional_String(writer, signature.algorithm);
    Write_Optional_Byte_String(writer, signature.signature);
}

} // namespace

void Write_Request_Start(Writer &writer, uint32_t type, const Request_Header &header)
{
    // The header follows the type id: authentication token, current time, handle, a zero
    // diagnostics mask, a null audit entry, the timeout hint, and a null additional header.
    writer.Write_Node_Id(Node_Id::Numeric(type));
    writer.Write_Node_Id(header.authentication_token);
    writer.Write_Int64(Now_As_Date_Time());
    writer.Write_UInt32(header.request_handle);
    writer.Write_UInt32(0); // no diagnostics
    writer.Write_Null_String();
    writer.Write_UInt32(header.timeout_hint);
    Write_Null_Extension_Object(writer);
}

Response Decode_Response(Bytes body)
{
    // The body is taken by value and moved into the response only after the header is read. fields
    // is an offset, not a pointer, so it stays valid after the move, and Fields() resumes reading
    // there.
    Response response;
    Reader reader(body);
    const Node_Id type = reader.Read_Node_Id();
    // Only numeric ids in namespace 0 are accepted, because response.type keeps just the number
    // that is compared against the Id constants.
    if (type.namespace_index != 0 || type.kind != Id_Kind::Numeric)
        throw Decode_Error("a response whose type is not a standard one");
    response.type = type.numeric;
    reader.Read_Int64(); // timestamp
    response.header.request_handle = reader.Read_UInt32();
    response.header.service_result = reader.Read_UInt32();
    reader.Skip_Diagnostic_Info();
    reader.Read_String_Array();
    reader.Read_Extension_Object();
    response.fields = reader.Position();
    response.body = std::move(body);
    return response;
}

void Write_Get_Endpoints(Writer &writer, const std::string &endpoint_url)
{
    writer.Write_String(endpoint_url);
    Write_Null_Array(writer); // locales
    Write_Null_Array(writer); // transport profiles: all
}

std::vector<Endpoint_Description> Read_Get_Endpoints(Reader &reader)
{
    return Read_Endpoints(reader);
}

void Write_Open_Channel(Writer &writer, const Open_Channel_Request &request)
{
    writer.Write_UInt32(0); // protocol version
    // The request type is 1 to renew an existing channel's token and 0 to issue a new one.
    writer.Write_Int32(request.renew ? 1 : 0);
    writer.Write_Int32(static_cast<int32_t>(request.mode));
    Write_Optional_Byte_String(writer, request.client_nonce);
    writer.Write_UInt32(request.requested_lifetime);
}

Open_Channel_Response Read_Open_Channel(Reader &reader)
{
    Open_Channel_Response response;
    reader.Read_UInt32(); // protocol version
    // The protocol version is dropped; the security token and the server's nonce are what the
    // channel needs.
    response.token.channel_id = reader.Read_UInt32();
    response.token.token_id = reader.Read_UInt32();
    response.token.created_at = reader.Read_Int64();
    response.token.revised_lifetime = reader.Read_UInt32();
    response.server_nonce = reader.Read_Byte_String();
    return response;
}

void Write_Create_Session(Writer &writer, const Create_Session_Request &request)
{
    // The server URI is sent as null; an empty nonce or certificate goes as a null byte string.
    Write_Application(writer, request.client);
    writer.Write_Null_String(); // server uri
    writer.Write_String(request.endpoint_url);
    writer.Write_String(request.session_name);
    Write_Optional_Byte_String(writer, request.client_nonce);
    Write_Optional_Byte_String(writer, request.client_certificate);
    writer.Write_Double(request.requested_timeout);
    writer.Write_UInt32(request.max_response_message_size);
}

Create_Session_Response Read_Create_Session(Reader &reader)
{
    Create_Session_Response response;
    response.session_id = reader.Read_Node_Id();
    response.authentication_token = reader.Read_Node_Id();
    response.revised_timeout = reader.Read_Double();
    response.server_nonce = reader.Read_Byte_String();
    response.server_certificate = reader.Read_Byte_String();
    response.server_endpoints = Read_Endpoints(reader);
    // Each software certificate is two byte strings, its data and its signature, so at least 8
    // bytes: two 4-byte null lengths.
    const size_t software_certificates = reader.Read_Array_Length(8);
    for (size_t i = 0; i < software_certificates; ++i) {
        reader.Read_Byte_String();
        reader.Read_Byte_String();
    }
    response.server_signature.algorithm = reader.Read_String();
    response.server_signature.signature = reader.Read_Byte_String();
    response.max_request_message_size = reader.Read_UInt32();
    return response;
}

void Write_Activate_Session(Writer &writer, const Activate_Session_Request &request)
{
    // The order is: client signature, a null array of software certificates, a locale list holding
    // only "en", the identity token, then the user token's signature.
    Write_Signature(writer, request.client_signature);
    Write_Null_Array(writer); // software certificates
    writer.Write_Array_Length(1);
    writer.Write_String("en");

    const Identity_Token &identity = request.identity;
    Writer token;
    token.Write_String(identity.policy_id);
    // The token kind is chosen in this order: a certificate if one is given, anonymous if there is
    // none and the user name is empty, otherwise user name and password. The policy id is written
    // first in all three cases.
    if (!identity.certificate.empty()) {
        token.Write_Byte_String(identity.certificate);
        writer.Write_Extension_Object(Node_Id::Numeric(Id::X509_Identity_Token), token.Data());
    } else if (identity.user_name.empty()) {
        writer.Write_Extension_Object(Node_Id::Numeric(Id::Anonymous_Identity_Token), token.Data());
    } else {
        token.Write_String(identity.user_name);
        token.Write_Byte_String(identity.password);
        Write_Optional_String(token, identity.encryption_algorithm);
        writer.Write_Extension_Object(Node_Id::Numeric(Id::User_Name_Identity_Token), token.Data());
    }
    Write_Signature(writer, request.user_token_signature);
}

Bytes Read_Activate_Session(Reader &reader)
{
    Bytes nonce = reader.Read_Byte_String();
    // Each result is a 4-byte status code; they are read only to reach the diagnostics after them.
    const size_t results = reader.Read_Array_Length(4);
    for (size_t i = 0; i < results; ++i)
        reader.Read_UInt32();
    reader.Skip_Diagnostic_Infos();
    return nonce;
}

void Write_Close_Session(Writer &writer)
{
    writer.Write_Boolean(true); // delete subscriptions (the scan makes none)
}

void Write_Browse(Writer &writer, uint32_t max_references_per_node,
                  const std::vector<Browse_Description> &nodes)
{
    // A null view id with timestamp 0 and version 0 browses the plain address space. Each node's
    // description then follows in wire order.
    writer.Write_Node_Id(Node_Id{}); // the whole address space, no view
    writer.Write_Int64(0);
    writer.Write_UInt32(0);
    writer.Write_UInt32(max_references_per_node);
    writer.Write_Array_Length(nodes.size());
    for (const Browse_Description &node : nodes) {
        writer.Write_Node_Id(node.node);
        writer.Write_Int32(static_cast<int32_t>(node.direction));
        writer.Write_Node_Id(node.reference_type);
        writer.Write_Boolean(node.include_subtypes);
        writer.Write_UInt32(node.node_class_mask);
        writer.Write_UInt32(node.result_mask);
    }
}

void Write_Browse_Next(Writer &writer, bool release, const std::vector<Bytes> &points)
{
    // When release is true, the server is asked to free the continuation points rather than return
    // more references.
    writer.Write_Boolean(release);
    writer.Write_Array_Length(points.size());
    for (const Bytes &point : points)
        writer.Write_Byte_String(point);
}

std::vector<Browse_Result> Read_Browse(Reader &reader, size_t expected)
{
    // 12 bytes is the smallest result: a 4-byte status, a 4-byte continuation point length and a
    // 4-byte reference array length.
    std::vector<Browse_Result> results(Read_Result_Count(reader, 12, expected, "results"));
    for (Browse_Result &result : results) {
        result.status = reader.Read_UInt32();
        result.continuation_point = reader.Read_Byte_String();
        result.references = Read_Elements<Reference_Description>(reader, 18, [&] {
            Reference_Description reference;
            reference.reference_type = reader.Read_Node_Id();
            reference.is_forward = reader.Read_Boolean();
            reference.target = reader.Read_Expanded_Node_Id();
            reference.browse_name = reader.Read_Qualified_Name();
            reference.display_name = reader.Read_Localized_Text();
            reference.node_class = reader.Read_UInt32();
            reference.type_definition = reader.Read_Expanded_Node_Id();
            return reference;
        });
    }
    reader.Skip_Diagnostic_Infos();
    return results;
}

void Write_Read(Writer &writer, std::span<const Read_Value_Id> nodes)
{
    writer.Write_Double(0); // max age: the value is not read
    writer.Write_Int32(3);  // timestamps: neither
    writer.Write_Array_Length(nodes.size());
    for (const Read_Value_Id &node : nodes) {
        // After the node and the attribute come a null index range and a data encoding name with
        // namespace 0 and a null name.
        writer.Write_Node_Id(node.node);
        writer.Write_UInt32(node.attribute);
        writer.Write_Null_String(); // index range
        writer.Write_UInt16(0);     // data encoding: the default
        writer.Write_Null_String();
    }
}

std::vector<Data_Value> Read_Read(Reader &reader, size_t expected)
{
    // A data value can be as small as 1 byte, just its encoding mask, so only the remaining byte
    // count bounds the number of values.
    std::vector<Data_Value> values(Read_Result_Count(reader, 1, expected, "values"));
    for (Data_Value &value : values)
        value = reader.Read_Data_Value();
    reader.Skip_Diagnostic_Infos();
    return values;
}

} // namespace Ua
