#pragma once

#include "Ua_Crypto.h"

#include <filesystem>
#include <string>

// The client's application instance certificate: what a server's administrator
// trusts before a secured scan can pass, so it is made once per user and kept.
namespace Ua {

// What every certificate of ours names as the application, and what the session
// names in turn: servers check that both agree.
constexpr const char *Client_Application_Uri = "urn:swt4410:OPC_UA_Search";

struct Client_Identity
{
    Bytes certificate; // DER
    Key key;           // its private key
};

// Where the certificate is kept: $XDG_DATA_HOME/swt4410/pki (~/.local/share when
// unset); %LOCALAPPDATA%\swt4410\pki on Windows.
std::filesystem::path Default_Pki_Directory();

// A fresh self-signed certificate: RSA 2048, SHA-256, the application URI and the
// host name in subjectAltName.
Client_Identity Make_Client_Identity(const std::string &application_uri);

// The certificate kept below `pki` (own/certs, own/private), made and stored the
// first time. Throws Failure when it can neither be read nor stored.
Client_Identity Own_Client_Identity(const std::filesystem::path &pki,
                                    const std::string &application_uri = Client_Application_Uri);

} // namespace Ua
