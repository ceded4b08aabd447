#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages the build needs (with --tests, those the
# tests need too; with --package, those that build the Debian package), when
# any is missing, then configures and builds into build/ (not with
# --package). Used by run.sh, by test.sh (with --tests) and by
# scripts/package.sh (with --package).
set -euo pipefail

top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
mode=${1:-}
case $mode in
  "" | --tests | --package) ;;
  *) echo "usage: setup.sh [--tests | --package]" >&2; exit 2 ;;
esac
# The build's packages: these are also the Build-Depends of debian/control.
# libpango1.0-dev and fonts-sil-andika set the pupil layout's pages.
packages=(g++ cmake make pkg-config libncurses-dev libtomlplusplus-dev libgtest-dev
          libcairo2-dev libpango1.0-dev libfreetype-dev libfontconfig-dev libpaper-dev
          fonts-dejavu-core fonts-sil-andika libsqlite3-dev nettle-dev bash-completion)
# dpkg-dev and debhelper build the Debian package (dpkg-buildpackage), whose
# tests read PDFs back with poppler-utils.
package_tools=(dpkg-dev debhelper poppler-utils)
if [ "$mode" = --package ]; then
  packages+=("${package_tools[@]}")
elif [ "$mode" = --tests ]; then
  # python3-pexpect and python3-pyte run the program in a pseudo-terminal
  # and read its screen; poppler-utils reads PDFs back; CUPS with its PDF
  # printer is a real print queue; the benchmarks are built so that they
  # keep compiling; dpkg-dev and debhelper build the Debian package,
  # devscripts (hardening-check) and lintian check it, and groff-base,
  # man-db and bash-completion check what it holds; sqlite3 reads sheet
  # journals back.
  packages+=(python3-pexpect python3-pyte poppler-utils cups cups-bsd printer-driver-cups-pdf
             libbenchmark-dev "${package_tools[@]}" devscripts lintian groff-base man-db
             sqlite3)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ "${#missing[@]}" -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then
    sudo=()
  elif command -v sudo >/dev/null 2>&1; then
    sudo=(sudo)
  else
    echo "Missing Debian packages: ${missing[*]}" >&2
    echo "Install them (as root: apt-get install ${missing[*]}) and run this again." >&2
    exit 1
  fi
  echo "Installing ${missing[*]} ..." >&2
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null
fi

[ "$mode" = --package ] && exit 0
cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$top/build" -j"$(nproc)"
