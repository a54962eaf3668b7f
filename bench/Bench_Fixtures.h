#pragma once

#include "opcua/TOPC_UA_Server.h"
#include "snmp/SNMP_Trap_File.h"

#include <QString>

// Project files the benchmarks read, also written to disk for the process-level
// comparisons of scripts/bench.sh.
namespace Bench_Fixtures {

// `rows` read and `rows` write rows of SNMP_Trap.xml, every one enabled.
SNMP_Trap_File::Tables SNMP_Trap_Tables(int rows);

// `servers` servers, each with `variables` read and `variables` write variables.
QList<TOPC_UA_Server> OPC_UA_Servers(int servers, int variables);

// The largest configuration the image holds, written into `dir`: ParGen.xml with
// every key, SNMP_Trap.xml with 256 + 256 enabled rows, and OPC_UA_Client.xml whose
// section of bank 2 is one byte short of the 106496 bytes it may take.
bool Write_Largest_Configuration(const QString &dir);

// Writes the files of scripts/bench.sh into `dir`: snmp/SNMP_Trap.xml (300 + 300 rows)
// and compile/, the largest configuration.
bool Write_All(const QString &dir);

} // namespace Bench_Fixtures
