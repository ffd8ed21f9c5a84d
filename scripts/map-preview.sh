#!/bin/sh
# Remakes the README's picture of the bundled sample map,
# docs/village-preview.png, with the built zal.
set -e
cd "$(dirname "$0")/.."
scripts/build.sh >/dev/null
build/tools/zal/zal map preview samples/map/village -o docs/village-preview.png --scale 12
