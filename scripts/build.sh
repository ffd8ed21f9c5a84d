#!/bin/sh
# Configures and builds the project with a CMake preset (after installing
# what it needs): "default" builds into ./build, "sanitize" into
# ./build-sanitize with AddressSanitizer and UndefinedBehaviorSanitizer.
set -e
cd "$(dirname "$0")/.."
preset="${1:-default}"
scripts/setup-deps.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
