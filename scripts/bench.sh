#!/usr/bin/env bash
# Builds the benchmarks in release mode and runs them (offscreen).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh test
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DSWT4410_BUILD_TESTS=OFF \
      -DSWT4410_BUILD_BENCH=ON >/dev/null
cmake --build build/bench -j2 --target swt4410_bench
build/bench/bin/swt4410_bench "$@"
