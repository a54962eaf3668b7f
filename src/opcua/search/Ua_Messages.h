#pragma once

#include "Ua_Binary.h"

#include <cstdint>
#include <string>
#include <vector>

// The services the discovery client speaks: their node ids, the structures it
// sends and receives, and their encoders and decoders. Everything here works on
// bytes; nothing writes to a server's address space.
namespace Ua {

// Node ids of the standard address space and of the binary encodings.
namespace Id {
constexpr uint32_t Objects_Folder = 85;
constexpr uint32_t Hierarchical_References = 33;
constexpr uint32_t Has_Subtype = 45;
constexpr uint32_t Enumeration = 29;
constexpr uint32_t Namespace_Array = 2255;
constexpr uint32_t Max_Nodes_Per_Read = 11705;
constexpr uint32_t Max_Nodes_Per_Browse = 11710;

constexpr uint32_t Anonymous_Identity_Token = 321;
constexpr uint32_t User_Name_Identity_Token = 324;
constexpr uint32_t X509_Identity_Token = 327;
constexpr uint32_t Service_Fault = 397;
constexpr uint32_t Get_Endpoints_Request = 428;
constexpr uint32_t Get_Endpoints_Response = 431;
constexpr uint32_t Open_Secure_Channel_Request = 446;
constexpr uint32_t Open_Secure_Channel_Response = 449;
constexpr uint32_t Close_Secure_Channel_Request = 452;
constexpr uint32_t Create_Session_Request = 461;
constexpr uint32_t Create_Session_Response = 464;
constexpr uint32_t Activate_Session_Request = 467;
constexpr uint32_t Activate_Session_Response = 470;
constexpr uint32_t Close_Session_Request = 473;
constexpr uint32_t Close_Session_Response = 476;
constexpr uint32_t Browse_Request = 527;
constexpr uint32_t Browse_Response = 530;
constexpr uint32_t Browse_Next_Request = 533;
constexpr uint32_t Browse_Next_Response = 536;
constexpr uint32_t Read_Request = 631;
constexpr uint32_t Read_Response = 634;
} // namespace Id

namespace Attribute {
constexpr uint32_t Display_Name = 4;
constexpr uint32_t Value = 13;
constexpr uint32_t Data_Type = 14;
constexpr uint32_t Access_Level = 17;
} // namespace Attribute

namespace Node_Class {
constexpr uint32_t Object = 1;
constexpr uint32_t Variable = 2;
constexpr uint32_t Data_Type = 64;
} // namespace Node_Class

enum class Security_Mode : int32_t
{
    Invalid = 0,
    None = 1,
    Sign = 2,
    Sign_And_Encrypt = 3,
};

enum class Token_Type : int32_t
{
    Anonymous = 0,
    User_Name = 1,
    Certificate = 2,
    Issued_Token = 3,
};

enum class Browse_Direction : int32_t
{
    Forward = 0,
    Inverse = 1,
};

constexpr const char *None_Policy_Uri = "http://opcfoundation.org/UA/SecurityPolicy#None";

struct Request_Header
{
    Node_Id authentication_token;
    uint32_t request_handle = 0;
    uint32_t timeout_hint = 0; // milliseconds
};

struct Response_Header
{
    uint32_t request_handle = 0;
    uint32_t service_result = Status::Good;
};

// A response body, read up to the end of its header.
struct Response
{
    uint32_t type = 0; // the numeric id of its encoding
    Response_Header header;
    Bytes body;
    size_t fields = 0; // where the fields after the header start in body

    Reader Fields() const { return Reader(std::span<const uint8_t>(body).subspan(fields)); }
};

// Reads the type id and the header of a response body; a service fault is a
// response like any other (type Id::Service_Fault).
Response Decode_Response(Bytes body);

// ---------------------------------------------------------------- endpoints

struct Application_Description
{
    std::string application_uri;
    std::string product_uri;
    Localized_Text application_name;
    int32_t application_type = 0;
    std::vector<std::string> discovery_urls;
};

struct User_Token_Policy
{
    std::string policy_id;
    Token_Type token_type = Token_Type::Anonymous;
    std::string security_policy_uri; // empty: the endpoint's policy
};

struct Endpoint_Description
{
    std::string endpoint_url;
    Application_Description server;
    Bytes server_certificate;
    Security_Mode security_mode = Security_Mode::Invalid;
    std::string security_policy_uri;
    std::vector<User_Token_Policy> user_identity_tokens;
    std::string transport_profile_uri;
    uint8_t security_level = 0;
};

void Write_Get_Endpoints(Writer &writer, const std::string &endpoint_url);
std::vector<Endpoint_Description> Read_Get_Endpoints(Reader &reader);

// ---------------------------------------------------------------- secure channel

struct Open_Channel_Request
{
    bool renew = false;
    Security_Mode mode = Security_Mode::None;
    Bytes client_nonce;
    uint32_t requested_lifetime = 0; // milliseconds
};

struct Channel_Token
{
    uint32_t channel_id = 0;
    uint32_t token_id = 0;
    int64_t created_at = 0;
    uint32_t revised_lifetime = 0; // milliseconds
};

struct Open_Channel_Response
{
    Channel_Token token;
    Bytes server_nonce;
};

void Write_Open_Channel(Writer &writer, const Open_Channel_Request &request);
Open_Channel_Response Read_Open_Channel(Reader &reader);

// ---------------------------------------------------------------- session

struct Signature_Data
{
    std::string algorithm;
    Bytes signature;
};

struct Create_Session_Request
{
    Application_Description client;
    std::string endpoint_url;
    std::string session_name;
    Bytes client_nonce;
    Bytes client_certificate;
    double requested_timeout = 0; // milliseconds
    uint32_t max_response_message_size = 0;
};

struct Create_Session_Response
{
    Node_Id session_id;
    Node_Id authentication_token;
    double revised_timeout = 0;
    Bytes server_nonce;
    Bytes server_certificate;
    std::vector<Endpoint_Description> server_endpoints;
    Signature_Data server_signature;
    uint32_t max_request_message_size = 0;
};

// The identity the session is activated with: a certificate when there is one,
// else anonymous when user_name is empty.
struct Identity_Token
{
    std::string policy_id;
    Bytes certificate; // DER
    std::string user_name;
    Bytes password;                   // as the policy wants it: plain or encrypted
    std::string encryption_algorithm; // empty for a plain password
};

struct Activate_Session_Request
{
    Signature_Data client_signature;
    Identity_Token identity;
    Signature_Data user_token_signature;
};

void Write_Create_Session(Writer &writer, const Create_Session_Request &request);
Create_Session_Response Read_Create_Session(Reader &reader);
void Write_Activate_Session(Writer &writer, const Activate_Session_Request &request);
// The activation's nonce for the next activation.
Bytes Read_Activate_Session(Reader &reader);
void Write_Close_Session(Writer &writer);

// ---------------------------------------------------------------- browse and read

struct Browse_Description
{
    Node_Id node;
    Browse_Direction direction = Browse_Direction::Forward;
    Node_Id reference_type;
    bool include_subtypes = true;
    uint32_t node_class_mask = 0;
    uint32_t result_mask = 0;
};

struct Reference_Description
{
    Node_Id reference_type;
    bool is_forward = true;
    Expanded_Node_Id target;
    Qualified_Name browse_name;
    Localized_Text display_name;
    uint32_t node_class = 0;
    Expanded_Node_Id type_definition;
};

struct Browse_Result
{
    uint32_t status = Status::Good;
    Bytes continuation_point;
    std::vector<Reference_Description> references;
};

struct Read_Value_Id
{
    Node_Id node;
    uint32_t attribute = Attribute::Value;
};

void Write_Browse(Writer &writer, uint32_t max_references_per_node,
                  const std::vector<Browse_Description> &nodes);
void Write_Browse_Next(Writer &writer, bool release, const std::vector<Bytes> &points);
// The results of a Browse or a BrowseNext, which share their form: one for each of
// the `expected` nodes or continuation points asked about, or Decode_Error.
std::vector<Browse_Result> Read_Browse(Reader &reader, size_t expected);
void Write_Read(Writer &writer, std::span<const Read_Value_Id> nodes);
// One value for each of the `expected` reads, or Decode_Error.
std::vector<Data_Value> Read_Read(Reader &reader, size_t expected);

// Writes the type id and the request header that begin every request.
void Write_Request_Start(Writer &writer, uint32_t type, const Request_Header &header);

} // namespace Ua
