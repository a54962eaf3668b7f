// The reading layer on the files it must refuse fast and the files it must read fast.
#include "Bench_Fixtures.h"
#include "common/Xml_Document.h"
#include "snmp/Mib_Writer.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Writes `contents` in one call and returns the path whatever the open did.
QString Write(const QTemporaryDir &dir, const QString &name, const QByteArray &contents)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(contents);
    return path;
}

void Read_Each_Time(benchmark::State &bench, const QString &path, bool expect_read)
{
    // Every iteration reads the whole file. A result other than `expect_read` marks the benchmark
    // with an error, but the loop goes on.
    for (auto _ : bench) {
        const Xml_Document document = Xml_Document::Read_File(path);
        if (document.Is_Read() != expect_read)
            bench.SkipWithError("unexpected result");
    }
}

void BM_Refuse_200000_Deep_File(benchmark::State &bench)
{
    QTemporaryDir dir;
    const int depth = 200000;
    // 200000 nested <a> elements make 1,400,000 bytes of well-formed XML that the reader is
    // expected to refuse.
    const QString path = Write(
        dir, "deep.xml", QByteArray("<a>").repeated(depth) + QByteArray("</a>").repeated(depth));
    Read_Each_Time(bench, path, false);
}

void BM_Read_10_MB_Row_File(benchmark::State &bench)
{
    QTemporaryDir dir;
    QByteArray rows;
    const QByteArray row = "  <row Enable=\"Y\" Name=\"value\" Type=\"Int\" Position=\"12\" "
                           "Description=\"a row of a flat project file\"/>\n";
    // Rows are added until the body reaches at least 10,000,000 bytes.
    while (rows.size() < 10 * 1000 * 1000)
        rows += row;
    const QString path = Write(dir, "flat.xml", "<Root>\n<List>\n" + rows + "</List>\n</Root>\n");
    Read_Each_Time(bench, path, true);
    // The 30 extra bytes are the wrapper: 14 for "<Root>\n<List>\n" and 16 for
    // "</List>\n</Root>\n".
    bench.SetBytesProcessed(bench.iterations() * (rows.size() + 30));
}

void BM_Read_SNMP_Trap_300_300(benchmark::State &bench)
{
    QTemporaryDir dir;
    // Write_All writes both snmp/ and compile/, and only snmp/SNMP_Trap.xml, with 300 + 300 rows,
    // is read.
    Bench_Fixtures::Write_All(dir.path());
    Read_Each_Time(bench, dir.filePath("snmp/SNMP_Trap.xml"), true);
}

void BM_Collect_MIB_Entries_300_300(benchmark::State &bench)
{
    QTemporaryDir dir;
    Bench_Fixtures::Write_All(dir.path());
    const QString path = dir.filePath("snmp/SNMP_Trap.xml");
    QString error;
    // Times reading the file and collecting its entries together, into fresh entries each time.
    for (auto _ : bench) {
        Mib_Writer::Entries entries;
        benchmark::DoNotOptimize(Mib_Writer::Collect_MIB_Entries(path, entries, &error));
    }
}

} // namespace

BENCHMARK(BM_Refuse_200000_Deep_File)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Read_10_MB_Row_File)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Read_SNMP_Trap_300_300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Collect_MIB_Entries_300_300)->Unit(benchmark::kMillisecond);
