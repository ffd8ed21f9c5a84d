#!/bin/sh
# Runs every shell block of the README, in order, as one script from the
# project's folder, as a user would after the quick start: ```sh, ```shell
# and ```bash fences and indented blocks alike. A block that cannot run here
# is marked by this line directly above it (blank lines between are allowed):
#   <!-- not run by the README test: REASON -->
# (the quick start itself, which runs this test; commands that need root; the
# long builds and runs). A mark without a reason or without a shell block
# after it fails the test, and so does any command that fails.
# Usage: run_readme.sh SOURCE_DIR WORK_DIR
set -e
cd "$1"
mkdir -p "$2"
awk '
  function fail(message) { print "README.md:" NR ": " message > "/dev/stderr"; bad = 1; exit 2 }
  function begin(kind) {
    if (marked) { marked = 0; skipping = 1; return }
    skipping = 0
    printf "echo \"== README.md line %d (%s)\"\n", NR, kind
  }
  fence {
    if ($0 ~ /^```/) fence = 0
    else if (shell && !skipping) print
    next
  }
  /^```/ {
    fence = 1
    shell = $0 ~ /^```[ \t]*(sh|shell|bash)[ \t]*$/
    if (shell) begin("fenced")
    else if (marked) fail("the mark is not followed by a shell block")
    indented = 0
    next
  }
  /^<!-- not run by the README test/ {
    if ($0 !~ /^<!-- not run by the README test: [^ ].* -->$/) fail("a mark needs a reason")
    marked = 1
    next
  }
  /^    / && (indented || blank) {
    if (!indented) begin("indented")
    indented = 1
    if (!skipping) print substr($0, 5)
    next
  }
  /^$/ { blank = 1; next }
  {
    if (marked) fail("the mark is not followed by a shell block")
    blank = 0; indented = 0
  }
  END { if (!bad && marked) fail("the mark is not followed by a shell block") }
' README.md > "$2/readme.sh"
sh -e "$2/readme.sh" > "$2/readme.out" 2>&1 || { cat "$2/readme.out"; echo "a README command failed" >&2; exit 1; }
