#!/usr/bin/env bash
# Builds and runs every test: formatting, the suite, then the suite again under
# AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"

echo "== checking formatting"
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

run_suite() {
    local dir="$1"; shift
    echo "== building $dir"
    cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
    cmake --build "$dir" -j2
    echo "== testing $dir"
    ctest --test-dir "$dir" --output-on-failure -j2
}

run_suite build/test -DCMAKE_BUILD_TYPE=Debug
LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp" \
UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
    run_suite build/sanitize -DCMAKE_BUILD_TYPE=Debug -DSWT4410_SANITIZE=ON
echo "== all tests passed"
