#!/usr/bin/env bash
# Installs the Debian packages that building the program needs, with "test" also
# those the tests need, with "bench" those of the tests and the benchmarks, and with
# "package" those of the Debian package; does nothing when they are present.
set -euo pipefail

packages=(cmake ninja-build g++ qt6-base-dev qt6-base-dev-tools libxkbcommon-dev libgl-dev libssl-dev)
if [ "${1:-}" = "test" ] || [ "${1:-}" = "bench" ]; then
    # clang and its runtime libraries build the fuzz targets (libFuzzer).
    packages+=(clang-format libgtest-dev libbenchmark-dev xvfb snmp clang libclang-rt-14-dev)
    # npm may come with a nodejs from elsewhere; Debian's own is needed only without one.
    command -v npm >/dev/null || packages+=(npm)
fi
if [ "${1:-}" = "bench" ]; then
    packages+=(hyperfine libxml2-utils libx11-dev xauth)
fi
# CPack finds the libraries the program links with file and dpkg-shlibdeps.
if [ "${1:-}" = "package" ] || [ "${1:-}" = "test" ]; then
    packages+=(dpkg-dev file)
fi
if [ "${1:-}" = "test" ]; then
    packages+=(desktop-file-utils)
fi

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" || missing+=("$package")
done
if [ "${#missing[@]}" -eq 0 ]; then
    echo "== dependencies: all present"
    exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "== dependencies: installing ${missing[*]}"
$sudo apt-get -o DPkg::Lock::Timeout=300 update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=300 install -y -qq "${missing[@]}"
