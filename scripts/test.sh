#!/usr/bin/env bash
# Builds and runs every test: formatting, the suite, the Debian package installed into a
# scratch root, then the suite again under AddressSanitizer and UndefinedBehaviorSanitizer,
# then the fuzz targets.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh test
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"

scripts/install-npm.sh
node_modules="$PWD/build/npm/node_modules"
ietf_mibs="$node_modules/net-snmp/lib/mibs"

echo "== checking formatting"
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror
echo "== checking that includes point down"
scripts/check-layers.sh

run_suite() {
    local dir="$1"; shift
    echo "== building $dir"
    cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
    cmake --build "$dir" -j2
    echo "== testing $dir"
    ctest --test-dir "$dir" --output-on-failure -j2
}

run_suite build/test -DCMAKE_BUILD_TYPE=Debug -DSWT4410_IETF_MIBS="$ietf_mibs" \
    -DSWT4410_NODE_MODULES="$node_modules"
echo "== testing the Debian package, made from build/test"
package=$(scripts/package.sh build/test)
scripts/test-package.sh "$package" build/test/tests/libswt4410_installed_driver.so
LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp" \
UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
    run_suite build/sanitize -DCMAKE_BUILD_TYPE=Debug -DSWT4410_SANITIZE=ON \
        -DSWT4410_IETF_MIBS="$ietf_mibs" -DSWT4410_NODE_MODULES="$node_modules"
scripts/fuzz.sh 20
echo "== all tests passed"
