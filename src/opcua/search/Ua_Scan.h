#pragma once

#include "Ua_Client.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The scan of a server: every variable below the Objects folder, wherever it hangs
// (below folders, objects of any type, other variables), with its display name, its
// data type as one of the fifteen codes of the configurator and its access level.
namespace Ua {

struct Scan_Settings
{
    Client_Settings client;
    std::chrono::milliseconds overall_timeout{120000};
    // Caps on the batches (0: as large as the server allows and we find sensible).
    uint32_t most_nodes_per_browse = 0;
    uint32_t most_reads_per_request = 0; // attribute reads, three per variable
    // References the server gives per node before it needs a continuation point
    // (0: as many as it likes).
    uint32_t max_references_per_node = 0;
};

struct Found_Variable
{
    Node_Id node;
    std::string display_name; // UTF-8
    int32_t data_type = 0;    // 0 Boolean .. 14 ByteString
    uint8_t access_level = 0; // bit 0 readable, bit 1 writable
};

struct Scan_Result
{
    std::vector<Found_Variable> variables; // depth first, in the server's order
    size_t left_out = 0;                   // variables of a data type without a code
    // What the scan did, for tests and measurements.
    size_t browse_requests = 0;
    size_t read_requests = 0;
    uint32_t browse_batch = 0; // the batch sizes it ended with
    uint32_t read_batch = 0;
};

// The code of a built-in data type (node id i=1 .. i=15 and the enumerations'
// i=29), or nothing for the other types of namespace 0 that are no subtypes of them.
std::optional<int32_t> Code_Of_Standard_Type(uint32_t id);

// Browses the server; throws Failure with the reason when it cannot.
Scan_Result Scan_Server(const Scan_Settings &settings);

} // namespace Ua
