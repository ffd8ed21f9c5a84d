#!/bin/sh
# Runs the commands of the README's ```sh blocks, in order, from the project's
# folder, as a user would after the quick start; the ```shell blocks (builds,
# installs, long runs) are left to people. Fails at the first command that does.
# Usage: run_readme.sh SOURCE_DIR WORK_DIR
set -e
cd "$1"
mkdir -p "$2"
awk '/^```/ { on = ($0 == "```sh"); next } on' README.md > "$2/readme.sh"
sh -e "$2/readme.sh" > "$2/readme.out" 2>&1 || { cat "$2/readme.out"; echo "a README command failed" >&2; exit 1; }
