#!/bin/sh
# Installs the Debian packages the build and the tests need, when missing.
# As root it runs apt-get itself; otherwise it prints the command to run.
set -e
packages="cmake g++ make pkg-config googletest libgtest-dev libgmock-dev
  liballegro4-dev libjpeg62-turbo-dev libjpeg-turbo-progs imagemagick sox
  clang libclang-rt-14-dev libbenchmark-dev
  libcli11-dev nlohmann-json3-dev libpng-dev neovim strace"

missing=""
for p in $packages; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done
# The client tests need npm; any install of it will do (Debian's if none).
command -v npm >/dev/null || missing="$missing npm"
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  echo "Installing:$missing"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  # shellcheck disable=SC2086
  apt-get install -y -qq --no-install-recommends $missing
else
  echo "Missing packages. Run:"
  echo "  sudo apt-get install -y$missing"
  exit 1
fi
