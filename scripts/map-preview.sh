#!/bin/sh
# Remakes the README's pictures of the bundled sample map with the built
# zal: the map, docs/village-preview.png, and its planned cut,
# docs/village-cut-preview.png.
set -e
cd "$(dirname "$0")/.."
scripts/build.sh >/dev/null
build/tools/zal/zal map preview samples/map/village -o docs/village-preview.png --scale 12
build/tools/zal/zal resize samples/map/village --size 16x12 --offset 4,2 --output build/village-cut --dry-run --force \
  --preview docs/village-cut-preview.png --scale 12 >/dev/null
