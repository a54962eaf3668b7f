#!/usr/bin/env bash
# Tests the Debian package: its dependencies and contents, then the program installed
# from it into a scratch root and started there, with an installed tree nobody may
# write and a fresh home: swt4410-cli --help, the updater without a parameter, and
# swt4410 offscreen, driven through a first start (the languages looked at, a
# configuration created, its parameters saved, the About box read). Every file the
# program made must be in the user's data directory, none in the installed tree, no
# installed file may have changed, and removing the package must leave nothing behind.
# Usage: scripts/test-package.sh PACKAGE.deb DRIVER.so (tests/package/Installed_Driver.cpp)
set -euo pipefail
package="$(realpath "$1")"
driver="$(realpath "$2")"

fail() {
    echo "package test: $*" >&2
    exit 1
}

scratch=$(mktemp -d)
trap 'chmod -R u+w "$scratch" 2>/dev/null || true; rm -rf "$scratch"' EXIT
root="$scratch/root"
home="$scratch/home"
data="$home/.local/share/swt4410"
mkdir -p "$root" "$home"
mkdir -m 700 "$scratch/runtime"

echo "== package: dependencies and contents"
depends=$(dpkg-deb -f "$package" Depends)
echo "   Depends: $depends"
for library in libqt6core6 libqt6gui6 libqt6widgets6 libqt6network6 libssl3; do
    grep -q "$library" <<<"$depends" || fail "Depends lacks $library"
done
contents=$(dpkg-deb -c "$package" | awk '{ print $6 }')
# The discovery library's private directory, in the architecture's library directory.
library_dir=$(grep -m1 '/swt4410/libOPC_UA_Search\.so$' <<<"$contents" | sed 's|^\./||; s|/[^/]*$||') ||
    fail "the package lacks the discovery library"
for path in usr/bin/swt4410 usr/bin/swt4410-cli usr/bin/Ethernet_Update \
    usr/share/swt4410/LANGUAGE/Italian.lng \
    usr/share/swt4410/LANGUAGE/DefaultFlag.bmp usr/share/applications/swt4410.desktop \
    usr/share/icons/hicolor/scalable/apps/swt4410.svg \
    usr/share/icons/hicolor/48x48/apps/swt4410.png usr/share/man/man1/swt4410-cli.1.gz \
    usr/share/doc/swt4410/copyright; do
    grep -qxF "./$path" <<<"$contents" || fail "the package lacks /$path"
done

echo "== installing into a scratch root"
# A dpkg database of its own: the package is really installed and removed, without
# touching this machine. Its dependencies are this machine's, so they are not checked.
# It has no maintainer scripts (they would run in a root that has no shell).
dpkg-deb --ctrl-tarfile "$package" | tar -t | grep -qE 'inst$|rm$' &&
    fail "the package has maintainer scripts"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
dpkg --root="$root" --force-depends -i "$package" >"$scratch/dpkg.log" 2>&1 ||
    fail "dpkg could not install the package: $(cat "$scratch/dpkg.log")"
desktop-file-validate "$root/usr/share/applications/swt4410.desktop"
zcat "$root/usr/share/man/man1/swt4410-cli.1.gz" | grep -q '^\.TH SWT4410-CLI 1' ||
    fail "the manual page has no title line"
zcat "$root/usr/share/man/man1/swt4410-cli.1.gz" | grep -q 'compile CONFIG_DIR' ||
    fail "the manual page lacks the commands"
grep -q '^Copyright: .*Korvex' "$root/usr/share/doc/swt4410/copyright" ||
    fail "the copyright file names no copyright holder"
# What the program must leave as it is: every name in the installed tree, and the
# contents of every file (a file rewritten in place keeps its name).
installed() { (cd "$root" && find usr | sort && find usr -type f -print0 | sort -z | xargs -0 sha256sum); }
installed_before=$(installed)
# The installed tree as a user sees it: nothing in it may be written, as the package
# manager leaves it for anyone but root.
chmod -R a-w "$root/usr"

# Root writes wherever it likes; without these capabilities it writes only where its
# permission bits allow, like any user.
run() {
    local as_user=()
    if [ "$(id -u)" -eq 0 ]; then
        as_user=(setpriv --bounding-set -dac_override,-dac_read_search --)
    fi
    "${as_user[@]}" env -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u XDG_DATA_DIRS HOME="$home" \
        XDG_RUNTIME_DIR="$scratch/runtime" QT_QPA_PLATFORM=offscreen "$@"
}

echo "== installed swt4410-cli --help"
help=$(run "$root/usr/bin/swt4410-cli" --help | tr -s ' ')
for line in "directories in use (the user's files in the user's data directory)" \
    "Data: $data" "Shipped languages: $root/usr/share/swt4410/LANGUAGE" \
    "Discovery library: $root/$library_dir" "compile CONFIG_DIR"; do
    grep -qF "$line" <<<"$help" || fail "swt4410-cli --help lacks '$line':
$help"
done

echo "== installed Ethernet_Update looks for its descriptor in the user's data directory"
if updater=$(run "$root/usr/bin/Ethernet_Update" 2>&1); then
    fail "the updater ran without a descriptor"
fi
grep -qF "$data/Ethernet_Update.xml" <<<"$updater" || fail "the updater said: $updater"

echo "== installed swt4410, offscreen, driven through a first start"
driven=$(run timeout 120 env LD_PRELOAD="$driver" "$root/usr/bin/swt4410") ||
    fail "swt4410 ended with $?:
$driven"
echo "$driven" | sed 's/^/   /'
grep -qE '^driver: languages: (.* )?Italian( |$)' <<<"$driven" ||
    fail "the shipped Italian is not among the languages"
for line in "driver: about: Data : $data" \
    "driver: about: Shipped languages : $root/usr/share/swt4410/LANGUAGE" "driver: closing"; do
    grep -qF "$line" <<<"$driven" || fail "the driven start lacks '$line'"
done
for file in Velmora.xml MASTER/ PROJECTS/Plant1/ParGen.xml PROJECTS/Plant1/bin/ LANGUAGE/; do
    [ -e "$data/$file" ] || fail "$data/$file is missing"
done
grep -q "<projectname>Plant1</projectname>" "$data/Velmora.xml" ||
    fail "the settings do not remember Plant1"
installed_after=$(installed)
[ "$installed_after" = "$installed_before" ] ||
    fail "the program wrote into the installed tree:
$(diff <(echo "$installed_before") <(echo "$installed_after"))"
dpkg --root="$root" --verify swt4410 || fail "dpkg finds installed files changed"

echo "== removing the package"
chmod -R u+w "$root/usr"
dpkg --root="$root" --purge swt4410 >/dev/null
left=$(find "$root" -mindepth 1 -path "$root/var" -prune -o -print)
[ -z "$left" ] || fail "removing the package left:
$left"
echo "== package test passed"
