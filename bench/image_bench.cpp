// The image compiler on the largest configuration the image holds.
#include "Bench_Fixtures.h"
#include "image/USaveBincc.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void BM_Compile_And_Write_Largest_Configuration(benchmark::State &bench)
{
    QTemporaryDir dir;
    if (!Bench_Fixtures::Write_Largest_Configuration(dir.path())) {
        bench.SkipWithError("cannot write the configuration");
        return;
    }
    // The project files are located once, outside the timed loop.
    const USaveBincc::Project_Files files = USaveBincc::Project_Files::In(dir.path());
    for (auto _ : bench) {
        const USaveBincc::Compile_Result compiled = USaveBincc::Compile_Image(files);
        // Each iteration compiles the image and writes both bank files. Bank 2 must come out at
        // exactly 131071 bytes, and any other size or a failed write ends the benchmark.
        if (!compiled.image || compiled.image->bank2.size() != 131071 ||
            !USaveBincc::Write_Image_Files(dir.path(), *compiled.image, nullptr)) {
            bench.SkipWithError("the largest configuration did not compile as expected");
            return;
        }
    }
}

} // namespace

BENCHMARK(BM_Compile_And_Write_Largest_Configuration)->Unit(benchmark::kMillisecond);
