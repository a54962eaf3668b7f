#pragma once

#include "opcua/TOPC_UA_Server.h"
#include "snmp/SNMP_Trap_File.h"

class Text_Table;

#include <QList>
#include <QString>

#include <array>
#include <optional>

// Who fills and who takes each byte of the device's internal data array, on its read
// side (OPC UA read variables fill it, SNMP read rows take from it) and its write
// side (SNMP write rows fill it, OPC UA write variables take from it). Only what the
// device uses counts: enabled servers, enabled variables, enabled rows.
namespace Data_Array_Map {

inline constexpr int Bytes = 1500;

enum class Side
{
    Read,
    Write
};

struct Occupant
{
    Side side = Side::Read;
    bool from_opc_ua = false; // otherwise an SNMP row
    bool fills = false;       // puts values into the array (else takes them out)
    int server = 0;           // OPC UA: the server's number, from 1
    int number = 0;           // the variable's number in its list, or the SNMP object's, from 1
    QString label;            // the display name or the description
    QString type;             // OPC UA: the data type
    qint64 first_bit = 0;     // from the start of the array
    qint64 bit_count = 0;     // the bits inside the array
    bool placed = false;      // false when its position is no place in the array
    bool runs_past = false;   // it needs more bits than the array has after its start
    int First_Byte() const { return int(first_bit / 8); }
    int Last_Byte() const { return int((first_bit + bit_count - 1) / 8); }
};

struct Side_Map
{
    QList<Occupant> occupants;
    // For each byte, the occupants on it (indexes into `occupants`).
    std::array<QList<int>, Bytes> on_byte;
};

enum class Problem
{
    Overlap,       // two that fill the same bits
    Not_Filled,    // taken from bytes that nothing fills
    Not_Fed,       // an OPC UA write variable on bytes no SNMP write row fills
    Partly_Fed,    // an OPC UA write variable on bytes SNMP write rows fill only in part
    Outside_Array, // a position that is no place in the array
    Runs_Past_End, // starts inside the array and ends beyond it
};

struct Finding
{
    Problem problem;
    Side side;
    QList<int> occupants; // the occupants concerned
    int first_byte = 0;   // the bytes concerned; for Not_Filled and Partly_Fed, one run unfilled
    int last_byte = 0;
};

struct Map
{
    Side_Map read;
    Side_Map write;
    QList<Finding> findings;
    const Side_Map &Of(Side side) const { return side == Side::Read ? read : write; }
};

Map Build(const QList<TOPC_UA_Server> &servers, const SNMP_Trap_File::Tables &snmp);

// Reads OPC_UA_Client.xml and SNMP_Trap.xml of a configuration directory (missing
// files count as empty); nothing when one cannot be read, with the file and why.
std::optional<Map> Read(const QString &config_dir, QString *error);

// The words for an occupant, a finding, and the whole map: each side as runs of bytes
// with who is on them, then the findings.
QString Name(const Occupant &occupant, const Text_Table &texts);
QString Finding_Text(const Map &map, const Finding &finding, const Text_Table &texts);
QString Text(const Map &map, const Text_Table &texts);

} // namespace Data_Array_Map
