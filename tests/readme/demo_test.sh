#!/bin/sh
# Runs the demo as the quick start does, both streams into one pipe, and
# reads its output as a newcomer would: the steps say what they do, the piped
# answers are shown, a tool's standard error keeps its place among its
# lines, what was made is named, and it ends with the commands to try next.
# Usage: demo_test.sh SOURCE_DIR WORK_DIR
set -eu
cd "$1"
mkdir -p "$2"
out="$2/demo.out"
scripts/demo.sh > "$out" 2>&1 || { cat "$out"; echo "the demo failed" >&2; exit 1; }
failed=0
fail() { echo "demo output: $*" >&2; failed=1; }
# The number of the first line holding TEXT, or 0.
line_of() { grep -n -m 1 -F -e "$1" "$out" | cut -d: -f1 | grep . || echo 0; }
# The lines holding these texts come in this order.
in_order() {
  last=0
  for text in "$@"; do
    at=$(line_of "$text")
    [ "$at" -gt "$last" ] || fail "'$text' is missing or out of order"
    last=$at
  done
}

in_order "== 1/5" "== 2/5" "== 3/5" "== 4/5" "== 5/5" "== Next, try:"
# resize's line on the objects that leave the map, on standard error, comes
# between the objects pass and the lightmaps, as on a terminal.
in_order "Patching copy.." "4 of 5 objects lie outside the new map" "Loading Lightmaps.."
# Every piped answer is shown before the dialogue runs.
while read -r answer; do
  grep -q -E "^ +$answer +[a-z]" "$out" || fail "the answer '$answer' is not shown"
done < samples/map/answers.txt
in_order "village-small  the new base name" "$ cd build/demo && ../tools/resize/resize"
in_order "It made build/demo/village-small.map, .mz1, .mz2 and .mz3, a 16 x 12 map"
for f in map mz1 mz2 mz3; do [ -f "build/demo/village-small.$f" ] || fail "no build/demo/village-small.$f"; done
in_order "five errors planted" "5 errors found" "zal check: 5 errors"
# After "Next, try:" only commands to type, and a pointer to the README.
sed -n '/^== Next, try:$/,$p' "$out" | sed 1d | grep -v -E '^  (build/tools/|\./scripts/|  +#)' | grep -q -v '^and README.md' &&
  fail "the last step holds more than commands"
[ "$failed" -eq 0 ] || { cat "$out"; exit 1; }
