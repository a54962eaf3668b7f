#pragma once

#include <QString>

#include <optional>

// The checks of the OPC UA server dialog's OK.
namespace OPC_UA_Server_Check {

struct Fields
{
    QString address{};
    int authorization = 0; // index of the choice: 0 anonymous, 1 user name, 2 certificate
    QString user{};
    QString password{};
    QString certificate{};
    QString private_key{};
    int security_type = 0; // 0 None, 1 Sign, 2 Sign and Encrypt
    int security_policy = 0;
};

// The text of the first failing check, or nothing when the server may be stored.
std::optional<int> Controlla_Dati(const Fields &fields);

} // namespace OPC_UA_Server_Check
