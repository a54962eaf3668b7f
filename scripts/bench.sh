#!/usr/bin/env bash
# Builds the benchmarks in release mode and runs them (offscreen), then times whole
# processes of swt4410-cli against a reference tool doing comparable work.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh bench
scripts/install-npm.sh
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DSWT4410_BUILD_TESTS=OFF \
      -DSWT4410_BUILD_BENCH=ON >/dev/null
cmake --build build/bench -j2 --target swt4410_bench swt4410-cli opcua-scan OPC_UA_Search \
    swt4410 first_map minimal_label
bin=build/bench/bin
"$bin/swt4410_bench" "$@"

# median: the median of the numbers on standard input, one a line.
median() {
    sort -n | awk '{ t[NR] = $1 } END { print NR % 2 ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2 }'
}

# compare NAME LIMIT OURS REFERENCE [RUNS]: the wall time of each command over many
# runs (100 unless told) in one session, and their ratio against the LIMIT we hold
# ourselves to. The runs go in five rounds, each timing a fifth of our runs and then a
# fifth of the reference's, so that a change in the machine's load during the session
# weighs on both alike; the ratio is the median of the rounds', the times the medians
# of their means. Only the first round warms up.
compare() {
    local name="$1" limit="$2" ours="$3" reference="$4" runs="${5:-100}" rounds=5 warmup=1 csv
    if [ "$runs" -lt "$rounds" ]; then rounds=1; fi
    if [ "$runs" -ge 100 ]; then warmup=5; fi
    csv=$(mktemp)
    for round in $(seq "$rounds"); do
        if [ "$round" -gt 1 ]; then warmup=0; fi
        hyperfine -N --style basic --warmup "$warmup" --runs $(((runs + rounds - 1) / rounds)) \
            --export-csv "$csv.round" "$ours" "$reference" >/dev/null
        awk -F, 'NR == 2 { ours = $2 } NR == 3 { ref = $2 } END { print ours, ref, ours / ref }' \
            "$csv.round" >>"$csv"
    done
    awk -v name="$name" -v limit="$limit" -v rounds="$rounds" \
        -v ours="$(awk '{ print $1 }' "$csv" | median)" -v ref="$(awk '{ print $2 }' "$csv" | median)" \
        -v ratio="$(awk '{ print $3 }' "$csv" | median)" \
        'BEGIN { printf "%-28s %7.2f ms, reference %7.2f ms, ratio %.2f (target <= %s; median of %d rounds)\n",
                        name, ours * 1000, ref * 1000, ratio, limit, rounds }'
    rm -f "$csv" "$csv.round"
}

# start_up NAME LIMIT OURS REFERENCE [RUNS]: the time from launch until the first window
# is mapped, as a user waits for it, under one virtual X server; the two programs start
# in turn, after one start each to fill the caches, and the median of RUNS (11 unless
# told) starts of each is compared against the LIMIT we hold ourselves to.
start_up() {
    local name="$1" limit="$2" ours="$3" reference="$4" runs="${5:-11}" times
    times=$(mktemp)
    QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" bash -c '
        watch="$1" ours="$2" reference="$3" runs="$4"
        $watch $ours >/dev/null && $watch $reference >/dev/null || exit 1
        for _ in $(seq "$runs"); do
            # A start that maps no window fails the benchmark rather than counting as 0 ms.
            ours_ms=$($watch $ours) || exit 1
            reference_ms=$($watch $reference) || exit 1
            echo "ours $ours_ms" && echo "reference $reference_ms"
        done' _ "$bin/first_map" "$ours" "$reference" "$runs" >"$times"
    times_of() { awk -v which="$1" '$1 == which { print $2 }' "$times" | median; }
    awk -v name="$name" -v limit="$limit" -v ours="$(times_of ours)" -v ref="$(times_of reference)" \
        -v runs="$runs" 'BEGIN { printf "%-28s %7.2f ms, reference %7.2f ms, ratio %.2f (target <= %s; median of %d)\n",
                                  name, ours, ref, ours / ref, limit, runs }'
    rm -f "$times"
}

fixtures=build/bench/fixtures
"$bin/swt4410_bench" --fixtures "$fixtures"
echo "== whole processes (hyperfine, 100 runs each in 5 rounds)"
compare "swt4410-cli mib (300 + 300)" 2 \
    "$bin/swt4410-cli mib $fixtures/snmp $fixtures/GATEWAY.mib" \
    "xmllint --noout $fixtures/snmp/SNMP_Trap.xml"
compare "swt4410-cli compile (largest)" 2 \
    "$bin/swt4410-cli compile $fixtures/compile" \
    "xmllint --noout $fixtures/compile/ParGen.xml $fixtures/compile/OPC_UA_Client.xml $fixtures/compile/SNMP_Trap.xml"

# The program's first window against a Qt Widgets program showing one label: what
# the user waits for at start, under a virtual X server.
echo "== start-up, launch to first window mapped (Xvfb, alternating)"
start_up "swt4410 first window" 1.5 "$bin/swt4410" "$bin/minimal_label" 11

# The discovery library against node-opcua's own client browsing the same server by
# the same rules (tests/opcua/search), process to process: the library's scan through
# the program's binding (opcua-scan) against a node process.
export NODE_PATH="$PWD/build/npm/node_modules"
pki="$PWD/build/bench/opcua-pki"
for variables in 2000 20000; do
    log=$(mktemp)
    # The server runs until its input closes.
    exec 3> >(node tests/opcua/search/ua_test_server.js --pki "$pki/server-$variables" \
                  --variables "$variables" >"$log" 2>&1)
    for _ in $(seq 1 240); do grep -q '^port ' "$log" && break; sleep 0.5; done
    url="opc.tcp://127.0.0.1:$(awk '/^port /{print $2}' "$log")"
    runs=20
    if [ "$variables" -gt 2000 ]; then runs=5; fi
    compare "OPC UA scan ($variables variables)" 0.33 "$bin/opcua-scan $url" \
        "node tests/opcua/search/ua_reference_client.js --pki $pki/reference --url $url --out /dev/null" \
        "$runs"
    if [ "$variables" -eq 2000 ]; then
        # The same scan signed and encrypted (Basic256Sha256) against the None scan,
        # and against node-opcua's client with the same settings.
        secure="--mode 2 --policy 3"
        compare "OPC UA scan encrypted / None" 1.5 "$bin/opcua-scan $secure $url" \
            "$bin/opcua-scan $url" "$runs"
        compare "OPC UA scan encrypted (2000)" 0.33 "$bin/opcua-scan $secure $url" \
            "node tests/opcua/search/ua_reference_client.js --pki $pki/reference --url $url --out /dev/null --mode SignAndEncrypt --policy Basic256Sha256" \
            "$runs"
    fi
    exec 3>&-
    rm -f "$log"
done
