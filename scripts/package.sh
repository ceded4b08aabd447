#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds Drillsmith's Debian package the Debian way: dpkg-buildpackage -b on
# a copy of the sources (debian/ holds the packaging), with Debian's build
# and hardening flags, into build/drillsmith_<version>_<arch>.deb, which
# `sudo apt install ./build/drillsmith_*.deb` installs. Missing Debian
# packages the build needs are installed first (as root or through sudo).
#
# Usage: package.sh [--out DIR] [--source]
#   --out DIR  where the .deb (and its .buildinfo, .changes and debug
#              symbols package) go, instead of build/; the copy of the
#              sources is built in DIR/deb-src
#   --source   the source package too (.dsc and .tar.xz), as
#              dpkg-buildpackage -us -uc makes it
# DEB_BUILD_OPTIONS is passed on (nocheck skips the unit tests, and with
# them the compiling of the tests); without a parallel= of its own, the
# build uses every processor.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out=$top/build
build=(-b)
while [ $# -gt 0 ]; do
  case $1 in
    --out) out=$2; shift 2 ;;
    --source) build=(); shift ;;
    *) echo "usage: package.sh [--out DIR] [--source]" >&2; exit 2 ;;
  esac
done

"$top/scripts/setup.sh" --package >&2

version=$(dpkg-parsechangelog -l "$top/debian/changelog" -S Version)
arch=$(dpkg --print-architecture)
mkdir -p "$out"
out=$(cd "$out" && pwd)
src=$out/deb-src/drillsmith-$version
rm -rf "$out/deb-src"
mkdir -p "$src"

# The sources as they are in the work tree: in a git checkout, the files git
# tracks or would track (so no build directory, printed sheets or journals);
# elsewhere, everything but the build directories. They are extracted with
# the time of the copy, so that every file, source or built, is newer than
# the changelog's date, which dpkg-deb then gives them all.
if git -C "$top" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  (cd "$top" && git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done |
    tar --null -T - -cf -) | tar -xmf - -C "$src"
else
  (cd "$top" && tar --exclude=./build --exclude='./build-*' --exclude=./.git -cf - .) |
    tar -xmf - -C "$src"
fi

options=${DEB_BUILD_OPTIONS:-}
[[ " $options " == *" parallel="* ]] || options="$options parallel=$(nproc)"
rm -f "$out"/drillsmith_*.deb "$out"/drillsmith-dbgsym_*.deb
(cd "$src" && DEB_BUILD_OPTIONS=${options# } dpkg-buildpackage -us -uc "${build[@]}" >&2)
rm -rf "$src"
mv "$out/deb-src"/drillsmith* "$out/"
rmdir "$out/deb-src"
ls "$out/drillsmith_${version}_${arch}.deb"
