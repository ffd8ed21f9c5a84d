#!/bin/sh
# Remakes the README's pictures of the bundled sample map with the built
# zal: the map, docs/village-preview.png, its planned cut,
# docs/village-cut-preview.png, and Tiled's drawing of its export,
# docs/images/village-tiled.png (tmxrasterizer of Debian's tiled).
set -e
cd "$(dirname "$0")/.."
scripts/build.sh >/dev/null
build/tools/zal/zal map preview samples/map/village -o docs/village-preview.png --scale 12
build/tools/zal/zal resize samples/map/village --size 16x12 --offset 4,2 --output build/village-cut --dry-run --force \
  --preview docs/village-cut-preview.png --scale 12 >/dev/null
mkdir -p build/tiled docs/images
build/tools/zal/zal map export samples/map/village -o build/tiled/village.tmj --force >/dev/null
QT_QPA_PLATFORM=offscreen tmxrasterizer build/tiled/village.tmj docs/images/village-tiled.png
