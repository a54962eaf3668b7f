#!/usr/bin/env bash
# Builds the benchmarks in release mode and runs them (offscreen), then times whole
# processes of swt4410-cli against a reference tool doing comparable work.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh bench
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DSWT4410_BUILD_TESTS=OFF \
      -DSWT4410_BUILD_BENCH=ON >/dev/null
cmake --build build/bench -j2 --target swt4410_bench swt4410-cli
bin=build/bench/bin
"$bin/swt4410_bench" "$@"

# compare NAME LIMIT OURS REFERENCE: mean wall time of each command over many runs in
# one session, and their ratio against the LIMIT we hold ourselves to.
compare() {
    local name="$1" limit="$2" ours="$3" reference="$4" csv
    csv=$(mktemp)
    hyperfine -N --style basic --warmup 10 --runs 100 --export-csv "$csv" "$ours" "$reference" \
        >/dev/null
    awk -F, -v name="$name" -v limit="$limit" 'NR == 2 { ours = $2 } NR == 3 { ref = $2 }
        END { printf "%-28s %7.2f ms, reference %7.2f ms, ratio %.2f (target <= %s)\n",
                     name, ours * 1000, ref * 1000, ours / ref, limit }' "$csv"
    rm -f "$csv"
}

fixtures=build/bench/fixtures
"$bin/swt4410_bench" --fixtures "$fixtures"
echo "== whole processes (hyperfine, 100 runs each)"
compare "swt4410-cli mib (300 + 300)" 2 \
    "$bin/swt4410-cli mib $fixtures/snmp $fixtures/GATEWAY.mib" \
    "xmllint --noout $fixtures/snmp/SNMP_Trap.xml"
compare "swt4410-cli compile (largest)" 2 \
    "$bin/swt4410-cli compile $fixtures/compile" \
    "xmllint --noout $fixtures/compile/ParGen.xml $fixtures/compile/OPC_UA_Client.xml $fixtures/compile/SNMP_Trap.xml"
