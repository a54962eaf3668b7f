#!/usr/bin/env bash
# Builds the program and starts it. MASTER, PROJECTS and LANGUAGE appear beside the executable.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
echo "== building (build/release)"
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DSWT4410_BUILD_TESTS=OFF >/dev/null
cmake --build build/release -j2
echo "== starting build/release/bin/swt4410"
exec build/release/bin/swt4410
