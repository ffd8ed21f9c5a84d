#!/bin/sh
# The guided tour: builds the tools, shows the bundled sample map, resizes it
# with the dialogue's answers piped in, shows what that made, and checks the
# bundled conversation script; each step says what it does, and the tour
# ends with the commands to try next.
set -e
cd "$(dirname "$0")/.."
scripts/setup-deps.sh
mkdir -p build

step() { printf '\n== %s\n' "$*"; }
# Shows a command line, then runs it with its output line-buffered (stdbuf
# reaches the programs the shell starts) and standard error merged into it,
# so that what a tool says on standard error keeps its place among its lines.
show() {
  printf '$ %s\n' "$1"
  stdbuf -oL sh -c "$1" 2>&1
}

step "1/5 Building the tools into ./build (about a minute the first time; the log is build/demo-build.log)"
if ! scripts/build.sh >build/demo-build.log 2>&1; then
  tail -n 30 build/demo-build.log
  echo "The build failed; the whole log is in build/demo-build.log" >&2
  exit 1
fi

step "2/5 The sample map samples/map/village is four files: village.map (the tiles), .mz1 (the objects),
.mz2 (the rooftops) and .mz3 (the lightmaps). zal map info reads them without changing them:"
show "build/tools/zal/zal map info samples/map/village"

{ read -r width; read -r height; read -r confirm; read -r x; read -r y; read -r name; } < samples/map/answers.txt
step "3/5 resize makes a resized copy of a map. It asks its questions on the console; here the answers
come from samples/map/answers.txt, one a line:"
printf '     %-14s %s\n' \
  "$width" "the new width" \
  "$height" "the new height" \
  "$confirm" "yes, go ahead" \
  "$x" "the X offset: the old column $x becomes the new map's first column" \
  "$y" "the Y offset: the old row $y becomes the new map's first row" \
  "$name" "the new base name, in build/demo"
echo "It prints its prompts without the answers, which it reads from the file; the line on the objects that"
echo "leave the map is on standard error."
rm -rf build/demo && mkdir -p build/demo
show "cd build/demo && ../tools/resize/resize ../../samples/map/village.map < ../../samples/map/answers.txt"

step "4/5 It made build/demo/$name.map, .mz1, .mz2 and .mz3, a $width x $height map: the old columns $x to $((x + width - 1))
and rows $y to $((y + height - 1)). Every object moved by the offsets; those now outside the map (a coordinate that
became 65535, or one past the edge) are marked:"
show "build/tools/zal/zal map info build/demo/$name"
show "wc -c samples/map/village.m* build/demo/$name.m*"

step "5/5 The sample conversation script samples/scripts/innkeeper.txt has five errors planted in it to
show the checker's report. pagelint prints its fixed report (and exits with 0 whatever it finds):"
show "build/tools/pagelint/pagelint samples/scripts/innkeeper.txt"
echo "zal check reports the same five errors one a line, file and line first, for editors and CI, and a"
echo "warning of its own; errors make its exit status 1, which fails a build:"
show "build/tools/zal/zal check samples/scripts/innkeeper.txt" || echo "(exit status $?)"

step "Next, try:"
cat <<NEXT
  build/tools/zal/zal map preview build/demo/$name -o build/demo/$name.png   # draw the new map
  build/tools/zal/zal resize samples/map/village --size ${width}x$height --offset $x,$y --output build/demo/village-cut --dry-run
                                          # the same resize from options, planned but not made
  build/tools/zal/zal check --format=json samples/scripts/innkeeper.txt      # the findings for scripts
  build/tools/zal/zal --help              # every subcommand; docs/editors.md sets zal lsp up in an editor
  ./scripts/test.sh                       # build and run every test
and README.md for the rest.
NEXT
