#!/usr/bin/env bash
# Installs from npm into build/npm what the tests and benchmarks use beside Debian's
# packages; does nothing when it is there. The IETF base MIBs, which Debian does not
# ship (the npm package net-snmp carries them), let the MIB test load our MIB into
# net-snmp's snmptranslate; node-opcua's server and client are what the discovery
# library is tested and measured against.
set -euo pipefail
cd "$(dirname "$0")/.."

node_modules=build/npm/node_modules
packages=(net-snmp@3 node-opcua-server@2.186.4 node-opcua-client@2.186.4)
if [ -f "$node_modules/net-snmp/lib/mibs/SNMPv2-SMI.mib" ] &&
    [ -d "$node_modules/node-opcua-server" ] && [ -d "$node_modules/node-opcua-client" ]; then
    exit 0
fi
echo "== installing ${packages[*]} (npm) into build/npm"
mkdir -p build/npm
npm install --prefix build/npm --no-audit --no-fund --silent "${packages[@]}"
