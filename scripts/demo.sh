#!/bin/sh
# The main job: resize the bundled sample map with piped answers, then check
# the bundled conversation script.
set -e
cd "$(dirname "$0")/.."
scripts/setup-deps.sh
mkdir -p build
echo "== building into ./build (about a minute the first time; log in build/demo-build.log)"
if ! scripts/build.sh >build/demo-build.log 2>&1; then
  tail -n 30 build/demo-build.log
  echo "The build failed; the whole log is in build/demo-build.log" >&2
  exit 1
fi
# The sample map is 24x16; its answers make a 16x12 copy from column 4, row 2.
rm -rf build/demo && mkdir -p build/demo
echo "== before"; build/tools/zal/zal map info samples/map/village
(cd build/demo && ../tools/resize/resize ../../samples/map/village.map <../../samples/map/answers.txt)
echo "== after"; build/tools/zal/zal map info build/demo/village-small
wc -c samples/map/village.m* build/demo/village-small.m*
build/tools/pagelint/pagelint samples/scripts/innkeeper.txt
