#!/bin/sh
# The main job: resize the bundled sample map with piped answers, then check
# the bundled conversation script.
set -e
cd "$(dirname "$0")/.."
scripts/build.sh >/dev/null
build/tools/pagelint/pagelint samples/scripts/innkeeper.txt
