#!/bin/bash
# Makes the Debian packages of a build, checks their fields and file lists,
# unpacks them into a scratch root (dpkg -x) and tries what they hold there:
# the programs, the man pages, zal's completion, games built on the
# libraries and the example game, whose build runs zal.
# Usage: package_test.sh BUILD_DIR WORK_DIR VERSION [COMPILER_FLAGS]
set -e
here=$(cd "$(dirname "$0")" && pwd)
build=$1 work=$2 version=$3 flags=$4
fail() { echo "package test: $*" >&2; exit 1; }
rm -rf "$work" && mkdir -p "$work"

# The build as it stands: with the Makefiles generator cpack first makes its
# "preinstall" target, which relinks whatever is out of date while the other
# tests run those programs. Ninja has no such target; the install is the same.
cpack --config "$build/CPackConfig.cmake" -D CPACK_CMAKE_GENERATOR=Ninja -B "$work/debs" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack failed"; }
dev=$work/debs/libzal-dev_${version}_$(dpkg --print-architecture).deb
tools=$work/debs/zal-tools_${version}_$(dpkg --print-architecture).deb
[ -f "$dev" ] && [ -f "$tools" ] || fail "cpack made: $(ls "$work/debs")"

# Fields: one version, and what a game's build needs besides the libraries.
for deb in "$dev" "$tools"; do
  [ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "$deb is not version $version"
done
# depends_on DEB PACKAGE: PACKAGE is one of DEB's Depends, or an alternative in one.
depends_on() {
  dpkg-deb -f "$1" Depends | tr ',|' '\n\n' | sed 's/(.*)//; s/^ *//; s/ *$//' | grep -qxF "$2" ||
    fail "$(basename "$1") does not depend on $2: $(dpkg-deb -f "$1" Depends)"
}
for need in liballegro4-dev libjpeg-dev libstdc++-dev pkg-config; do depends_on "$dev" $need; done

# lintian finds no error and no warning (its informational tags aside).
lintian --no-tag-display-limit --fail-on error,warning "$dev" "$tools" >"$work/lintian.log" 2>&1 ||
  fail "lintian: $(grep -v '^N:' "$work/lintian.log")"

# No file may be one that a Debian package ships: the names known to clash,
# then every file that a package installed on this machine owns.
dpkg-deb -c "$dev" | awk '$1 !~ /^d/ { sub(/^\./, "", $6); print $6 }' >"$work/files"
dpkg-deb -c "$tools" | awk '$1 !~ /^d/ { sub(/^\./, "", $6); print $6 }' >>"$work/files"
for known in /usr/bin/resize /usr/share/man/man1/resize.1.gz; do
  ! grep -qxF "$known" "$work/files" || fail "$known clashes with Debian's xterm"
done
# shellcheck disable=SC2046
owners=$(dpkg -S $(cat "$work/files") 2>/dev/null | grep -vE '^(libzal-dev|zal-tools)(:[a-z0-9]+)?: ' || true)
[ -z "$owners" ] || fail "files owned by other packages: $owners"

root=$work/root
dpkg -x "$dev" "$root"
dpkg -x "$tools" "$root"
usr=$root/usr

# The tools' Depends name the package of every shared library they load.
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
sonames=$(for program in "$usr"/bin/*; do
  readelf -d "$program" | sed -n "s/.*(NEEDED).*\[\(.*\)\]/*\/$multiarch\/\1/p"
done | sort -u)
set -f  # the patterns are for dpkg
# shellcheck disable=SC2086
packages=$(dpkg -S $sonames | sed 's/[:,].*//' | sort -u) || fail "no package owns one of: $sonames"
set +f
for package in $packages; do depends_on "$tools" "$package"; done

# The programs, under their installed names.
[ "$("$usr/bin/zal" --version)" = "zal $version" ] || fail "zal --version: $("$usr/bin/zal" --version)"
"$usr/bin/pagelint" | grep -q "^Syntax: pagelint" || fail "pagelint does not run"
"$usr/bin/zalresize" | grep -q "^resize <mapfile>" || fail "zalresize does not run"
grep -q "PACKAGE_VERSION \"$version\"" "$usr/lib/$multiarch/cmake/zal/zalConfigVersion.cmake" || fail "CMake package version"
pkgconfig=$usr/lib/$multiarch/pkgconfig
grep -qx "Version: $version" "$pkgconfig/zal-engine.pc" || fail "pkg-config version"
# Installed in /usr, the libraries need no folder of their own on a compiler's line.
pc_flags=$(PKG_CONFIG_PATH=$pkgconfig pkg-config --cflags --libs zal-engine)
[[ " $pc_flags " == *" -lzal_engine -lduvazav "* && " $pc_flags" != *" -"[IL]* ]] ||
  fail "pkg-config --cflags --libs zal-engine, installed in /usr: $pc_flags"
# Each package's changelog is of this version and signed by its maintainer;
# the resizer is stripped as the other programs are.
for deb in "$dev" "$tools"; do
  name=$(dpkg-deb -f "$deb" Package)
  changelog=$root/usr/share/doc/$name/changelog.gz
  changelog_version=$(dpkg-parsechangelog -l "$changelog" -S Version)
  [ "$changelog_version" = "$version" ] || fail "$name's changelog is of version $changelog_version"
  [ "$(dpkg-parsechangelog -l "$changelog" -S Maintainer)" = "$(dpkg-deb -f "$deb" Maintainer)" ] ||
    fail "$name's changelog is not signed by its maintainer, $(dpkg-deb -f "$deb" Maintainer)"
done
file -b "$usr/bin/zalresize" | grep -q ", stripped" || fail "zalresize is not stripped: $(file -b "$usr/bin/zalresize")"

# A man page for each program and for each of zal's commands (the nested
# ones, "zal map info", as zal-map-info), each rendered without a warning
# and with examples.
. "$usr/share/bash-completion/completions/zal"
pages="zal pagelint zalresize"
for sub in $(_zal_help_entries Subcommands "$usr/bin/zal"); do
  nested=$(_zal_help_entries Subcommands "$usr/bin/zal" "$sub")
  if [ -z "$nested" ]; then pages="$pages zal-$sub"; fi
  for leaf in $nested; do pages="$pages zal-$sub-$leaf"; done
done
for page in $pages; do
  file=$usr/share/man/man1/$page.1.gz
  [ -f "$file" ] || fail "no man page $page.1 (add the subcommand to zal_man_subcommands in tools/zal/CMakeLists.txt)"
  text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$file" 2>"$work/man.err")
  [ ! -s "$work/man.err" ] || fail "$page.1: $(cat "$work/man.err")"
  echo "$text" | grep -q "^NAME" || fail "$page.1 renders without a NAME"
  echo "$text" | grep -q "^EXAMPLES" || fail "$page.1 has no EXAMPLES"
done

# zal's completion offers the subcommands, each one's options, after "help"
# the subcommands again, the values of the options that have a few (the
# warnings of -W from zal's help), and the files each subcommand reads.
. /usr/share/bash-completion/bash_completion
completions() {  # WORD...: the last word is the one completed; "=" joins --option=value as bash does
  local line="$usr/bin/zal $*"
  line=${line// = /=}
  [[ $line == *" =" ]] && line=${line% =}=
  COMP_WORDS=("$usr/bin/zal" "$@") COMP_CWORD=$# COMP_LINE=$line COMPREPLY=()
  COMP_POINT=${#line}
  _zal
  echo " ${COMPREPLY[*]} "
}
offers() {  # WANT WORD...
  local want=$1
  shift
  [[ $(completions "$@") == *" $want "* ]] || fail "completing 'zal $*' gives '$(completions "$@")', not $want"
}
offers_not() {  # UNWANTED WORD...
  local unwanted=$1
  shift
  [[ $(completions "$@") != *" $unwanted "* ]] || fail "completing 'zal $*' offers $unwanted"
}
offers help ""
offers help he
offers help help ""
offers --version --
offers --help help --
offers --werror check --
for value in text json sarif; do offers $value check --format ""; done
offers sarif check --format = ""
offers json check --format = j
offers never check --color ""
offers always check --color = a
for warning in page-duplicate page-unreachable link-ambiguous tag-case; do
  offers $warning check -W ""
  offers no-$warning check -W no-
done
offers_not tag-case check -W no-
mkdir -p "$work/names/folder" && touch "$work/names/a.map" "$work/names/b.txt" "$work/names/c.png"
cd "$work/names"
offers b.txt check ""
offers folder check ""
offers b.txt check --werror ""
offers_not a.map check ""
for command in "map info" "map preview" resize recover; do
  # shellcheck disable=SC2086  # the words of a nested command
  offers a.map $command ""
  # shellcheck disable=SC2086
  offers_not b.txt $command ""
done
offers_not c.png check ""
offers b.txt script graph ""
offers svg script graph b.txt --format ""
offers c.png map preview a.map -o ""
offers_not b.txt check -j ""
cd - >/dev/null

"$here/consumers.sh" "$usr" "$work/games" "$flags"
# The example game, whose build runs zal from the other package.
"$here/example_game.sh" "$usr" "$work/example_game" "$flags"
