#!/bin/sh
# Builds the tools and libraries alone (./build-package, the "package"
# preset) and makes their Debian packages there: libzal-dev and zal-tools.
set -e
cd "$(dirname "$0")/.."
scripts/setup-deps.sh --package
echo "== building into ./build-package" >&2
cmake --preset package >/dev/null
cmake --build --preset package -j "$(nproc)" >/dev/null
cpack --preset package >/dev/null
ls build-package/*.deb
