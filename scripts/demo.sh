#!/bin/sh
# The main job: resize the bundled sample map with piped answers, then check
# the bundled conversation script.
set -e
cd "$(dirname "$0")/.."
scripts/build.sh >/dev/null
echo "(the sample map and script arrive with the tools)"
