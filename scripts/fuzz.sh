#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (the discovery library's decoders, and the
# readers of every project file, the settings file and the language files) and runs
# each for a while on its seed corpus, two at a time; fails on any finding (crash,
# leak, undefined behaviour, time-out), which it leaves in build/fuzz/findings.
#
#   scripts/fuzz.sh [SECONDS]    each target SECONDS long (20 unless told)
#   scripts/fuzz.sh --capture    captures the discovery library's seed corpus anew from
#                                a node-opcua server (needs what scripts/test.sh installs
#                                into build/npm)
set -euo pipefail
cd "$(dirname "$0")/.."

# Each target's checked-in seeds are in tests/fuzz/<subsystem>/corpus/<target>.
targets=(fuzz_ua_response fuzz_ua_chunks fuzz_ua_scan fuzz_ua_secure_chunks
         fuzz_language_file fuzz_settings_file
         fuzz_pargen_file fuzz_opc_ua_client_file fuzz_snmp_trap_file fuzz_model_files
         fuzz_image_compiler)

if [ "${1:-}" = "--capture" ]; then
    cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
    cmake --build build/test -j2 --target opcua_fuzz_capture
    log=$(mktemp)
    # The server runs until its input closes.
    exec 3> >(NODE_PATH="$PWD/build/npm/node_modules" node tests/opcua/search/ua_test_server.js \
                  --pki build/opcua-pki --variables 40 >"$log" 2>&1)
    for _ in $(seq 1 240); do grep -q '^port ' "$log" && break; sleep 0.5; done
    port=$(awk '/^port /{print $2}' "$log")
    seeds=tests/fuzz/opcua/corpus
    rm -rf "$seeds"/fuzz_ua_response "$seeds"/fuzz_ua_chunks "$seeds"/fuzz_ua_scan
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

# Runs one target; its log is build/fuzz/<target>.log.
fuzz() {
    local target="$1" seeds
    seeds=$(echo tests/fuzz/*/corpus/"$target")
    local corpus="build/fuzz/corpus/$target"
    mkdir -p "$corpus"
    # The first directory collects what the fuzzer finds interesting; the seeds
    # stay as they are checked in.
    UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1" \
        "build/fuzz/bin/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="build/fuzz/findings/$target-" \
        "$corpus" "$seeds" >"build/fuzz/$target.log" 2>&1
}

report() {
    local target="$1" result="$2" log="build/fuzz/$1.log"
    if [ "$result" = 0 ]; then
        echo "   $target: $(awk '/stat::number_of_executed_units/ {print $2}' "$log") executions, no finding"
    else
        echo "   $target: FINDING, see $log and build/fuzz/findings/"
        tail -n 40 "$log"
        status=1
    fi
}

echo "== fuzzing ${#targets[@]} targets for $seconds s each, two at a time"
status=0
for ((i = 0; i < ${#targets[@]}; i += 2)); do
    first="${targets[i]}"
    second="${targets[i + 1]:-}"
    fuzz "$first" & first_pid=$!
    if [ -n "$second" ]; then fuzz "$second" & second_pid=$!; fi
    first_result=0; wait "$first_pid" || first_result=$?
    report "$first" "$first_result"
    if [ -n "$second" ]; then
        second_result=0; wait "$second_pid" || second_result=$?
        report "$second" "$second_result"
    fi
done
exit $status
