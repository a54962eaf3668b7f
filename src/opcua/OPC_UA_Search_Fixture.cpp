// A development stand-in for the OPC UA discovery library: instead of browsing a
// server it reads the server's variables from a fixture file, so that the scan can
// be tested and shown without a server. The server address names the file, as
// "file:///path/vars.txt" or a plain path. One variable a line, fields separated
// by tabs:
//   namespace index, node type (N, S, G or B), identifier, data type code,
//   access level, display name
// The identifier is decimal for N, the 36-character form for G, and the text itself
// for S and B. Texts are passed on byte for byte (they are meant to be Windows-1252).
// Empty lines and lines starting with "#" are skipped; a line "#delay MS" makes the
// scan take that many milliseconds longer, as a slow server would.
#define OPC_UA_SEARCH_LIBRARY
#include "OPC_UA_Search.h"
#include "OPC_UA_Search_Entries.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Entry = OPC_UA_Search_Entry;

OPC_UA_Search_Entries entries;

std::vector<std::string> Fields(const std::string &line)
{
    std::vector<std::string> fields;
    std::stringstream stream(line);
    std::string field;
    while (std::getline(stream, field, '\t'))
        fields.push_back(field);
    return fields;
}

bool Parse_Guid(const std::string &text, opcua_structure &record)
{
    unsigned int g1 = 0, g2 = 0, g3 = 0, b[8] = {};
    const int read = std::sscanf(text.c_str(), "%8x-%4x-%4x-%2x%2x-%2x%2x%2x%2x%2x%2x", &g1, &g2,
                                 &g3, &b[0], &b[1], &b[2], &b[3], &b[4], &b[5], &b[6], &b[7]);
    record.guide1 = g1;
    record.guide2 = static_cast<uint16_t>(g2);
    record.guide3 = static_cast<uint16_t>(g3);
    for (int i = 0; i < 8; ++i)
        record.guide4[i] = static_cast<uint8_t>(b[i]);
    return read == 11;
}

bool Parse_Line(const std::string &line, Entry &entry)
{
    const std::vector<std::string> fields = Fields(line);
    if (fields.size() != 6 || fields[1].size() != 1)
        return false;
    opcua_structure &record = entry.record;
    record.nameSpaceIndex = static_cast<uint16_t>(std::stoul(fields[0]));
    record.dataType = std::stoi(fields[3]);
    record.accessLevel = static_cast<uint8_t>(std::stoul(fields[4]));
    entry.identifier = fields[2];
    entry.display_name = fields[5];
    switch (fields[1][0]) {
    case 'N':
        record.identifierType = 0;
        record.numeric = static_cast<uint32_t>(std::stoul(fields[2]));
        return true;
    case 'S':
        record.identifierType = 3;
        return true;
    case 'G':
        record.identifierType = 4;
        return Parse_Guid(fields[2], record);
    case 'B':
        record.identifierType = 5;
        return true;
    default:
        return false;
    }
}

// The address comes in Windows-1252; file names here are UTF-8.
std::string Utf8_Of(const std::string &windows_1252)
{
#ifdef _WIN32
    return windows_1252;
#else
    static const char16_t high[32] = {
        0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x8D,   0x017D, 0x8F,   0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
    std::string utf8;
    for (unsigned char byte : windows_1252) {
        const char16_t code = byte >= 0x80 && byte < 0xA0 ? high[byte - 0x80] : byte;
        if (code < 0x80) {
            utf8 += static_cast<char>(code);
        } else if (code < 0x800) {
            utf8 += static_cast<char>(0xC0 | (code >> 6));
            utf8 += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            utf8 += static_cast<char>(0xE0 | (code >> 12));
            utf8 += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return utf8;
#endif
}

std::string File_Of(const char *address)
{
    const std::string text = Utf8_Of(address ? address : "");
    const std::string scheme = "file://";
    return text.compare(0, scheme.size(), scheme) == 0 ? text.substr(scheme.size()) : text;
}

} // namespace

extern "C" {

int32_t OPC_UA_SEARCH_CALL opcua_client_begin(opcua_server_to_discover server)
{
    entries.Clear();
    const std::string path = File_Of(server.server_address);
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return entries.Fail("cannot open the fixture " + path);
    std::string line;
    int number = 0;
    while (std::getline(file, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.rfind("#delay ", 0) == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(line.c_str() + 7)));
        if (line.empty() || line[0] == '#')
            continue;
        Entry entry;
        try {
            if (!Parse_Line(line, entry))
                throw std::invalid_argument("fields");
        } catch (const std::exception &) {
            return entries.Fail("line " + std::to_string(number) + " of " + path +
                                " is not a variable");
        }
        entries.Add(std::move(entry));
    }
    return entries.Publish();
}

int32_t OPC_UA_SEARCH_CALL opcua_return_variable(opcua_structure *record, int32_t index)
{
    return entries.Return_Variable(record, index);
}

const char *OPC_UA_SEARCH_CALL opcua_last_error(void)
{
    return entries.Last_Error();
}

} // extern "C"
