#!/bin/sh
# The README runner on small READMEs: it runs ```sh, ```shell and indented
# blocks in order, leaves other fences and marked blocks alone, and refuses a
# mark without a reason or without a block after it.
# Usage: runner_test.sh RUNNER WORK_DIR
set -eu
runner=$1
work=$2/runner
rm -rf "$work" && mkdir -p "$work/src"
failed=0
fail() { echo "runner: $*" >&2; failed=1; }
# Runs the runner on the README given on standard input; its status.
run_on() { cat > "$work/src/README.md"; (cd "$work/src" && "$runner" . ../out > ../log 2>&1); }

fence='```'
if ! run_on <<EOF
A paragraph.

    echo indented >> order

$fence sh
echo spaced >> order
$fence

${fence}shell
echo shell >> order
$fence

<!-- not run by the README test: it would fail -->

${fence}sh
exit 1
$fence

${fence}text
exit 1
$fence

${fence}sh
echo sh >> order
$fence
EOF
then fail "a good README failed: $(cat "$work/log")"; fi
[ "$(cat "$work/src/order" 2>/dev/null)" = "$(printf 'indented\nspaced\nshell\nsh')" ] || fail "ran: $(cat "$work/src/order" 2>/dev/null)"

# A mark without a reason, and one followed by text instead of a block.
for bad in "<!-- not run by the README test: -->" "<!-- not run by the README test: stale -->
A paragraph, not a block."; do
  printf '%s\n\n%ssh\ntrue\n%s\n' "$bad" "$fence" "$fence" | run_on && fail "accepted: $bad"
  grep -q "^README.md:[12]: " "$work/log" || fail "no line named for: $bad"
done
[ "$failed" -eq 0 ]
