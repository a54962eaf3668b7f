#!/usr/bin/env bash
# Builds the libFuzzer targets of the discovery library's decoders with clang and
# runs each for a while on its seed corpus; fails on any finding (crash, leak,
# undefined behaviour, time-out), which it leaves in build/fuzz/findings.
#
#   scripts/fuzz.sh [SECONDS]    each target SECONDS long (20 unless told)
#   scripts/fuzz.sh --capture    captures the seed corpus anew from a node-opcua server
#                                (needs what scripts/test.sh installs into build/npm)
set -euo pipefail
cd "$(dirname "$0")/.."

seeds=tests/fuzz/opcua/corpus
targets=(fuzz_ua_response fuzz_ua_chunks fuzz_ua_scan fuzz_ua_secure_chunks)

if [ "${1:-}" = "--capture" ]; then
    cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
    cmake --build build/test -j2 --target opcua_fuzz_capture
    log=$(mktemp)
    # The server runs until its input closes.
    exec 3> >(NODE_PATH="$PWD/build/npm/node_modules" node tests/opcua/search/ua_test_server.js \
                  --pki build/opcua-pki --variables 40 >"$log" 2>&1)
    for _ in $(seq 1 240); do grep -q '^port ' "$log" && break; sleep 0.5; done
    port=$(awk '/^port /{print $2}' "$log")
    rm -rf "$seeds"
    build/test/bin/opcua_fuzz_capture "opc.tcp://127.0.0.1:$port" "$seeds"
    exec 3>&-
    rm -f "$log"
    exit 0
fi

seconds="${1:-20}"
echo "== building the fuzz targets (clang, libFuzzer, ASan, UBSan)"
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
      -DSWT4410_FUZZ=ON >/dev/null
cmake --build build/fuzz -j2
mkdir -p build/fuzz/findings
status=0
for target in "${targets[@]}"; do
    corpus="build/fuzz/corpus/$target"
    mkdir -p "$corpus"
    log="build/fuzz/$target.log"
    echo "== fuzzing $target for $seconds s"
    # The first directory collects what the fuzzer finds interesting; the seeds
    # stay as they are checked in.
    if UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1" \
        "build/fuzz/bin/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="build/fuzz/findings/$target-" \
        "$corpus" "$seeds/$target" >"$log" 2>&1; then
        runs=$(awk '/stat::number_of_executed_units/ {print $2}' "$log")
        echo "   $runs executions, no finding"
    else
        echo "   FINDING: see $log and build/fuzz/findings/"
        tail -n 40 "$log"
        status=1
    fi
done
exit $status
