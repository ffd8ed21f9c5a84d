#!/bin/sh
# Configures and builds the project with a CMake preset, after installing
# what it needs: "default" builds into ./build, "sanitize" into
# ./build-sanitize with AddressSanitizer and UndefinedBehaviorSanitizer.
# With --test first, the build has the tests and benchmarks too.
# Usage: build.sh [--test] [PRESET]
set -e
cd "$(dirname "$0")/.."
deps="" developer=""
if [ "$1" = --test ]; then
  deps=--test developer=-DZAL_DEVELOPER=ON
  shift
fi
preset="${1:-default}"
scripts/setup-deps.sh $deps
# shellcheck disable=SC2086
cmake --preset "$preset" $developer >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
