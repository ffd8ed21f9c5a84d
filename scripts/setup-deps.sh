#!/bin/sh
# Installs the Debian packages the build needs, when missing: those of the
# tools and libraries; with --package also those of the Debian packages'
# build; with --test also those of the tests, benchmarks and fuzzing.
# As root it runs apt-get itself; otherwise it says what to run and fails.
set -e
# The tools and libraries, their man pages. Graphviz's library (libgvc6,
# which libgraphviz-dev brings) writes the config of its layout plug-ins
# when it is installed, so zal script graph needs nothing more.
packages="cmake g++ make pkg-config liballegro4-dev libjpeg62-turbo-dev
  libcli11-dev nlohmann-json3-dev libpng-dev help2man libexpat1-dev libzstd-dev zlib1g-dev libgraphviz-dev"
# cpack's DEB generator: dpkg-shlibdeps and file.
package_tools="dpkg-dev file"
# The tests (and their package checks: man, bash-completion, lintian), benchmarks, fuzzing
# and the suite's run under load (stress-ng, docs/reliability.md); pugixml reads the script graph's SVG in its tests.
test_tools="googletest libgtest-dev libgmock-dev libjpeg-turbo-progs imagemagick sox
  clang clang-format libclang-rt-14-dev libbenchmark-dev neovim tiled man-db bash-completion lintian strace stress-ng
  libpugixml-dev $package_tools"
# Emacs with Eglot (not built into Emacs 28) for the editor test, jq for the
# README's commands, time for the benchmarks' peak memory, Chromium for the
# graph page's test in a browser.
test_extras="emacs-nox elpa-eglot jq time chromium"

case "$1" in
  "") ;;
  --package) packages="$packages $package_tools" ;;
  --test) packages="$packages $test_tools $test_extras" ;;
  *) echo "usage: $0 [--package | --test]" >&2; exit 2 ;;
esac

missing=""
for p in $packages; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done
# The client tests need npm; any install of it will do (Debian's if none).
[ "$1" = --test ] && ! command -v npm >/dev/null && missing="$missing npm"
[ -z "$missing" ] && exit 0

install="apt-get install -y$missing"
if [ "$(id -u)" -eq 0 ]; then
  echo "Installing the missing Debian packages:$missing" >&2
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq >&2
  # shellcheck disable=SC2086
  apt-get install -y -qq --no-install-recommends $missing >&2
elif command -v sudo >/dev/null; then
  echo "Missing Debian packages:$missing. Install them, then run this again:" >&2
  echo "  sudo apt-get update && sudo $install" >&2
  exit 1
else
  echo "Missing Debian packages:$missing. Install them as root, then run this again:" >&2
  echo "  su -c 'apt-get update && $install'" >&2
  exit 1
fi
