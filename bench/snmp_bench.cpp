// The SNMP access file at its full size (256 + 256 rows) and the MIB written from it.
#include "Bench_Fixtures.h"
#include "snmp/Mib_Writer.h"
#include "snmp/SNMP_Trap_File.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

SNMP_Trap_File::Tables Full_Tables()
{
    return Bench_Fixtures::SNMP_Trap_Tables(256);
}

void BM_Save_SNMP_Trap_File(benchmark::State &bench)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("SNMP_Trap.xml");
    // The tables are built once, so only the write is timed.
    const SNMP_Trap_File::Tables tables = Full_Tables();
    QString error;
    for (auto _ : bench)
        benchmark::DoNotOptimize(SNMP_Trap_File::Write(path, tables, &error));
}

void BM_Load_SNMP_Trap_File(benchmark::State &bench)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("SNMP_Trap.xml");
    QString error;
    // The file is written once before the loop, so only the reading is timed.
    SNMP_Trap_File::Write(path, Full_Tables(), &error);
    for (auto _ : bench) {
        // Each read starts from empty tables.
        SNMP_Trap_File::Tables tables;
        benchmark::DoNotOptimize(SNMP_Trap_File::Read(path, tables, &error));
    }
}

void BM_Write_MIB(benchmark::State &bench)
{
    QTemporaryDir dir;
    const QString access = dir.filePath("SNMP_Trap.xml");
    const QString mib = dir.filePath("GATEWAY.mib");
    QString error;
    // The access file is written once. Each iteration then reads it into fresh entries and writes
    // the MIB, so both file steps are timed.
    SNMP_Trap_File::Write(access, Full_Tables(), &error);
    for (auto _ : bench) {
        Mib_Writer::Entries entries;
        Mib_Writer::Collect_MIB_Entries(access, entries, &error);
        benchmark::DoNotOptimize(Mib_Writer::Write_MIB(mib, entries, &error));
    }
}

// The text alone, without the file it is read from or written to.
void BM_MIB_Text(benchmark::State &bench)
{
    QTemporaryDir dir;
    const QString access = dir.filePath("SNMP_Trap.xml");
    QString error;
    SNMP_Trap_File::Write(access, Full_Tables(), &error);
    Mib_Writer::Entries entries;
    // Collected once here, before the timed loop.
    Mib_Writer::Collect_MIB_Entries(access, entries, &error);
    for (auto _ : bench)
        benchmark::DoNotOptimize(Mib_Writer::MIB_Text(entries));
}

} // namespace

BENCHMARK(BM_Save_SNMP_Trap_File)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load_SNMP_Trap_File)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Write_MIB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MIB_Text)->Unit(benchmark::kMillisecond);
