#!/bin/sh
# Builds and runs the C and C++ games of this folder against an installed
# tree: through the CMake package, and the C one also by a plain Makefile
# with pkg-config. Each game prints "ok".
# Usage: consumers.sh PREFIX WORK_DIR [COMPILER_FLAGS]
set -e
here=$(cd "$(dirname "$0")" && pwd)
prefix=$1 work=$2 flags=$3
rm -rf "$work" && mkdir -p "$work/make"

expect_ok() {
  out=$("$1") || { echo "$1 failed" >&2; exit 1; }
  [ "$out" = ok ] || { echo "$1 printed: $out" >&2; exit 1; }
}

build() {
  if ! cmake -S "$here/$1" -B "$work/$1" -DCMAKE_PREFIX_PATH="$prefix" \
         -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" >"$work/$1.log" 2>&1 ||
     ! cmake --build "$work/$1" >>"$work/$1.log" 2>&1; then
    cat "$work/$1.log" >&2
    exit 1
  fi
}
# The two builds side by side: most of their time is CMake's configuring.
build c_game & c_game=$!
build cxx_game & cxx_game=$!
wait $c_game && wait $cxx_game
expect_ok "$work/c_game/c_support"
expect_ok "$work/c_game/c_engine"
expect_ok "$work/cxx_game/cxx_game"

# The .pc files are in the architecture's folder and name the prefix they
# were installed under: this tree is elsewhere.
PKG_CONFIG_PATH="$prefix/lib/$(cc -print-multiarch)/pkgconfig" make -s -C "$work/make" -f "$here/c_game/Makefile" \
  SRC="$here/c_game" PKG_CONFIG="pkg-config --define-variable=prefix=$prefix" CFLAGS="$flags"
expect_ok "$work/make/c_support"
expect_ok "$work/make/c_engine"
