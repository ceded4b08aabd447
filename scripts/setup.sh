#!/usr/bin/env bash
# Installs the Debian packages the build needs (and, with --tests, those the
# tests need too), when any is missing, then configures and builds into
# build/. Used by run.sh and by test.sh (with --tests).
set -euo pipefail

top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
packages=(g++ cmake make pkg-config libncurses-dev libtomlplusplus-dev libgtest-dev
          libcairo2-dev libfreetype-dev libfontconfig-dev libpaper-dev fonts-dejavu-core
          libsqlite3-dev libmd-dev)
if [ "${1:-}" = "--tests" ]; then
  # python3-pexpect and python3-pyte run the program in a pseudo-terminal
  # and read its screen; poppler-utils reads PDFs back; CUPS with its PDF
  # printer is a real print queue; the benchmarks are built so that they
  # keep compiling; dpkg-dev, lintian, groff-base, man-db and
  # bash-completion build, check and unpack the Debian package; sqlite3
  # reads sheet journals back.
  packages+=(python3-pexpect python3-pyte poppler-utils cups cups-bsd printer-driver-cups-pdf
             libbenchmark-dev dpkg-dev lintian groff-base man-db bash-completion sqlite3)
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

cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$top/build" -j"$(nproc)"
