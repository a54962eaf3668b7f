/*
 * Either writes the fixture files for scripts/bench.sh and exits with 0 or 1, or runs the
 * registered benchmarks inside a QApplication.
 */
#include "Bench_Fixtures.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstring>

int main(int argc, char *argv[])
{
    // "--fixtures DIR" writes the files that scripts/bench.sh hands to whole processes.
    if (argc == 3 && std::strcmp(argv[1], "--fixtures") == 0)
        return Bench_Fixtures::Write_All(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
    // Offscreen unless the caller chose a platform; it is set before QApplication starts.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
