#!/bin/sh
# Builds everything and runs every test, in the "default" preset or the one
# given ("sanitize" for the sanitizer build).
set -e
cd "$(dirname "$0")/.."
preset="${1:-default}"
scripts/build.sh --test "$preset"
scripts/setup-clients.sh
ctest --preset "$preset" -j "$(nproc)"
