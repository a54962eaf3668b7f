#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace Ua {

// The status codes the client acts on or produces itself.
namespace Status {
constexpr uint32_t Good = 0;
constexpr uint32_t Bad_Unexpected_Error = 0x80010000;
constexpr uint32_t Bad_Communication_Error = 0x80050000;
constexpr uint32_t Bad_Decoding_Error = 0x80070000;
constexpr uint32_t Bad_Encoding_Limits_Exceeded = 0x80080000;
constexpr uint32_t Bad_Unknown_Response = 0x80090000;
constexpr uint32_t Bad_Timeout = 0x800A0000;
constexpr uint32_t Bad_Too_Many_Operations = 0x80100000;
constexpr uint32_t Bad_Security_Checks_Failed = 0x80130000;
constexpr uint32_t Bad_Certificate_Invalid = 0x80120000;
constexpr uint32_t Bad_Certificate_Time_Invalid = 0x80140000;
constexpr uint32_t Bad_Certificate_Untrusted = 0x801A0000;
constexpr uint32_t Bad_Nonce_Invalid = 0x80240000;
constexpr uint32_t Bad_Application_Signature_Invalid = 0x80580000;
constexpr uint32_t Bad_User_Access_Denied = 0x801F0000;
constexpr uint32_t Bad_Identity_Token_Invalid = 0x80200000;
constexpr uint32_t Bad_Identity_Token_Rejected = 0x80210000;
constexpr uint32_t Bad_Secure_Channel_Id_Invalid = 0x80220000;
constexpr uint32_t Bad_Continuation_Point_Invalid = 0x804A0000;
constexpr uint32_t Bad_No_Continuation_Points = 0x804B0000;
constexpr uint32_t Bad_Security_Mode_Rejected = 0x80540000;
constexpr uint32_t Bad_Security_Policy_Rejected = 0x80550000;
constexpr uint32_t Bad_Tcp_Message_Type_Invalid = 0x807E0000;
constexpr uint32_t Bad_Tcp_Message_Too_Large = 0x80800000;
constexpr uint32_t Bad_Tcp_Endpoint_Url_Invalid = 0x80830000;
constexpr uint32_t Bad_Secure_Channel_Closed = 0x80860000;
constexpr uint32_t Bad_Secure_Channel_Token_Unknown = 0x80870000;
constexpr uint32_t Bad_Sequence_Number_Invalid = 0x80880000;
constexpr uint32_t Bad_Not_Supported = 0x803D0000;
constexpr uint32_t Bad_Connection_Rejected = 0x80AC0000;
constexpr uint32_t Bad_Connection_Closed = 0x80AE0000;
constexpr uint32_t Bad_Request_Too_Large = 0x80B80000;
constexpr uint32_t Bad_Response_Too_Large = 0x80B90000;
} // namespace Status

inline bool Is_Bad(uint32_t status)
{
    return (status & 0x80000000u) != 0;
}

// The standard's name of a status code ("BadUserAccessDenied"), or its hexadecimal
// value when the code is not a standard one.
std::string Status_Name(uint32_t status);

// What ends a request or the whole scan: a status code and the reason in words,
// worded for the person who started the scan.
class Failure : public std::runtime_error
{
public:
    Failure(uint32_t status, const std::string &reason)
        : std::runtime_error(reason), status_(status)
    {}
    uint32_t Status() const { return status_; }

private:
    uint32_t status_;
};

// A failure after which the connection is gone (the server ended it with an ERR
// message, or its bytes lost their step): nothing more can be asked on it, so it is
// never retried there and its reason is the one reported.
class Connection_Ended : public Failure
{
public:
    using Failure::Failure;
};

// What the client's own check of a secured chunk or certificate found wrong, as
// opposed to what the server reported.
class Security_Check_Failure : public Failure
{
public:
    using Failure::Failure;
};

// Bytes from the server that do not decode.
class Decode_Error : public Failure
{
public:
    explicit Decode_Error(const std::string &what)
        : Failure(Status::Bad_Decoding_Error,
                  "the server sent a message that does not decode (" + what + ")")
    {}
};

} // namespace Ua
