#!/usr/bin/env bash
# Fails when a folder of src/ includes a header from a folder above it: app/ on top,
# the files that combine subsystems (image/) and the sister models below it, the
# subsystems below those, common/ and language/ at the bottom.
set -euo pipefail
cd "$(dirname "$0")/../src"

rank() {
    case "$1" in
        language) echo 0 ;;
        common) echo 1 ;;
        pargen | opcua | snmp) echo 2 ;;
        image | models) echo 3 ;;
        app) echo 4 ;;
        *) echo 99 ;;
    esac
}

status=0
while IFS=: read -r file _ include; do
    file="${file#./}"
    from="${file%%/*}"
    to=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]([^/">]+)\/.*/\1/' <<<"$include")
    [ "$from" = "$to" ] && continue
    [ "$(rank "$to")" = 99 ] && continue # a system header such as <sys/socket.h>
    if [ "$(rank "$to")" -ge "$(rank "$from")" ]; then
        echo "layering: $file includes from $to/: $include"
        status=1
    fi
done < <(grep -rn --include='*.h' --include='*.cpp' -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"][^/">]+/' .)
exit $status
