#pragma once

#include "common/Conversions.h"

#include <QByteArray>
#include <QLibrary>
#include <QList>
#include <QString>

// A variable the discovery library found, its texts copied out of the library.
struct Discovered_Variable
{
    uint16_t nameSpaceIndex = 0;
    Conversions::Discovered_Node_Id node;
    QByteArray displayName; // Windows-1252, up to its zero byte
    int32_t dataType = 0;
    uint8_t accessLevel = 0;
};

// What the scan hands the library about the server: the server's texts and its
// three codes.
struct Server_To_Discover
{
    QString server_address;
    int32_t authorization = 0;
    QString user;
    QString password;
    QString certificate;
    QString private_key;
    int32_t security_type = 0;
    int32_t security_policy = 0;
};

struct Scan_Result
{
    QList<Discovered_Variable> variables;
    QString reason;            // why nothing was found, when the library says
    int32_t refused_count = 0; // a count beyond Most_Variables, which was not taken
};

// The discovery library OPC_UA_Search, loaded from a given place on first use.
class OPC_UA_Search_Library
{
public:
    // `path` without the platform's prefix and suffix, e.g. ".../OPC_UA_Search".
    explicit OPC_UA_Search_Library(const QString &path);

    // Loads the library and finds its functions; false with the system's reason.
    bool Load(QString *error);
    // Browses the server; blocks until the library returns. Call after Load().
    Scan_Result Scan(const Server_To_Discover &server);

    // More variables than a scan shows in one table; the window would stall on them,
    // and such a count points at a broken library more likely than at a server.
    static constexpr int32_t Most_Variables = 100000;

private:
    QLibrary library_;
    void *begin_ = nullptr;
    void *return_variable_ = nullptr;
    void *last_error_ = nullptr;
};
