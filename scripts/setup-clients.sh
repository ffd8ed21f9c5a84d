#!/bin/sh
# Installs the npm packages the end-to-end tests drive (tests/clients/) into
# tests/clients/node_modules, from the lock file, when they are missing or
# older than it.
set -e
cd "$(dirname "$0")/../tests/clients"
stamp=node_modules/.package-lock.json
if [ -f "$stamp" ] && [ "$stamp" -nt package-lock.json ]; then exit 0; fi
command -v npm >/dev/null || { echo "npm is missing: install Debian's npm to run the client tests" >&2; exit 1; }
echo "Installing the test clients into tests/clients/node_modules"
npm ci --no-audit --no-fund --loglevel=error
