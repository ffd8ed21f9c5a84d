#!/bin/bash
# Builds the example game of examples/game against an installed tree, with
# Ninja and with Makefiles: the build makes the map set of its Tiled map
# byte for byte as `zal map import` does (and as the sample map it was
# exported from), again when the map, a tileset file it names or a script
# changes and not otherwise; its program loads the set; a script with an
# error fails the build.
# Usage: example_game.sh PREFIX WORK_DIR [COMPILER_FLAGS]
set -e
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
prefix=$1 work=$2 flags=$3
fail() { echo "example game: $*" >&2; exit 1; }
rm -rf "$work" && mkdir -p "$work"

# A copy of the game whose roofs tileset is a file of its own, as Tiled keeps
# a tileset that levels share.
cp -R "$source_dir/examples/game" "$work/src"
levels=$work/src/levels
{
  echo '<?xml version="1.0" encoding="UTF-8"?>'
  sed -n '/<tileset [^>]*name="roofs"/,/<\/tileset>/p' "$levels/village.tmx" | sed 's/ firstgid="[0-9]*"//'
} >"$levels/roofs.tsx"
sed -i '/<tileset [^>]*name="roofs"/,/<\/tileset>/{
  s/^\( *<tileset firstgid="[0-9]*"\).*/\1 source="roofs.tsx"\/>/
  t
  d
}' "$levels/village.tmx"
grep -q 'source="roofs.tsx"' "$levels/village.tmx" || fail "the roofs tileset was not moved out"

configure() {  # SOURCE BUILD [GENERATOR]
  cmake -S "$1" -B "$2" ${3:+-G "$3"} -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_CXX_FLAGS="$flags" >"$2.log" 2>&1 ||
    { cat "$2.log" >&2; fail "configuring $1 failed"; }
}
build() {  # BUILD: its output in BUILD.log
  cmake --build "$1" >"$1.log" 2>&1 || { cat "$1.log" >&2; fail "the build of $1 failed"; }
}
# touch_newer FILE THAN: FILE changed after THAN was made, whatever the
# file system's clock resolution.
touch_newer() {
  touch "$1"
  until [ "$1" -nt "$2" ]; do sleep 0.01 && touch "$1"; done
}

for generator in Ninja "Unix Makefiles"; do
  game=$work/${generator// /_}
  configure "$work/src" "$game" "$generator"
  build "$game"
  grep -q "Checking the scripts of dialogue" "$game.log" || fail "$generator: the scripts were not checked"
  "$prefix/bin/zal" map import "$levels/village.tmx" --output "$work/want" --force >/dev/null
  for extension in map mz1 mz2 mz3; do
    cmp "$game/maps/village.$extension" "$work/want.$extension" || fail "$generator: village.$extension differs from zal map import's"
    cmp "$game/maps/village.$extension" "$source_dir/samples/map/village.$extension" ||
      fail "$generator: village.$extension differs from the sample map's"
  done
  [ "$("$game/game" | head -n 1)" = "$game/maps/village: 24 x 16 cells" ] || fail "$generator: the game printed: $("$game/game")"

  build "$game"
  ! grep -qE "Importing|Checking" "$game.log" || fail "$generator: a second build did work: $(cat "$game.log")"
  for changed in village.tmx roofs.tsx; do
    touch_newer "$levels/$changed" "$game/maps/village.map"
    build "$game"
    grep -q "Importing the map village" "$game.log" || fail "$generator: $changed changed and the set was not made again"
    build "$game"
    ! grep -q "Importing" "$game.log" || fail "$generator: the set was made again with nothing changed"
  done
  touch_newer "$work/src/dialogue/innkeeper.txt" "$game/dialogue.checked"
  build "$game"
  grep -q "Checking the scripts of dialogue" "$game.log" || fail "$generator: a changed script was not checked"
done

# A link to a page that does not exist: the build fails and says where.
cp -R "$work/src" "$work/broken"
echo '[page="cellar"]
[goto="attic"] Up.
[endpage]' >>"$work/broken/dialogue/innkeeper.txt"
configure "$work/broken" "$work/broken-build"
! cmake --build "$work/broken-build" >"$work/broken-build.log" 2>&1 || fail "a broken script did not fail the build"
grep -q "innkeeper.txt:.*page 'attic' not found" "$work/broken-build.log" ||
  fail "the failed build does not say why: $(cat "$work/broken-build.log")"

# Without a zal beside the package or on the search path, the functions say
# so when the game is configured; with one on the search path they take it.
functions=$(echo "$prefix"/lib/*/cmake/zal/zalFunctions.cmake)
mkdir -p "$work/no_zal"
printf 'cmake_minimum_required(VERSION 3.25)\nproject(no_zal NONE)\ninclude("%s")\nzal_add_scripts(dialogue SOURCES a.txt)\n' \
  "$functions" >"$work/no_zal/CMakeLists.txt"
without_search_path() {  # BUILD [OPTION...]
  cmake -S "$work/no_zal" -B "$@" -DCMAKE_FIND_USE_SYSTEM_ENVIRONMENT_PATH=OFF \
    -DCMAKE_FIND_USE_CMAKE_SYSTEM_PATH=OFF -DCMAKE_MAKE_PROGRAM="$(command -v make)"
}
! without_search_path "$work/no_zal/build" >"$work/no_zal.log" 2>&1 || fail "configured without zal"
grep -q "zal_add_scripts needs the zal program of the package zal-tools" "$work/no_zal.log" ||
  fail "configuring without zal says: $(cat "$work/no_zal.log")"
without_search_path "$work/no_zal/found" -DCMAKE_PROGRAM_PATH="$prefix/bin" >"$work/found.log" 2>&1 ||
  fail "zal on the search path was not taken: $(cat "$work/found.log")"
