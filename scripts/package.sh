#!/usr/bin/env bash
# Builds the Debian package swt4410_VERSION_ARCH.deb with CPack. Without an argument in
# build/package, a release build without tests; with one, in that configured build
# directory (the test command packages its own build). Prints the package's path.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh package >&2
dir="${1:-build/package}"
if [ $# -eq 0 ]; then
    echo "== configuring $dir (release, installed under /usr)" >&2
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSWT4410_BUILD_TESTS=OFF \
        -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
fi
echo "== building $dir" >&2
cmake --build "$dir" -j2 >&2
echo "== packaging (cpack)" >&2
rm -f "$dir"/swt4410_*.deb
(cd "$dir" && cpack -G DEB >&2)
package=$(ls "$dir"/swt4410_*.deb)
echo "== $package depends on: $(dpkg-deb -f "$package" Depends)" >&2
echo "$package"
