#!/usr/bin/env bash
# Builds Drillsmith (through setup.sh, which installs missing Debian build
# packages when run as root or with sudo) and then its Debian package,
# build/drillsmith_<version>_<arch>.deb, which `sudo apt install
# ./build/drillsmith_*.deb` installs. dpkg-shlibdeps (dpkg-dev) finds the
# package's dependencies.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$top/scripts/setup.sh" >&2
if ! command -v dpkg-shlibdeps >/dev/null 2>&1; then
  if [ "$(id -u)" -eq 0 ]; then
    sudo=()
  elif command -v sudo >/dev/null 2>&1; then
    sudo=(sudo)
  else
    echo "dpkg-shlibdeps is missing: install dpkg-dev (as root: apt-get install dpkg-dev)" >&2
    exit 1
  fi
  echo "Installing dpkg-dev ..." >&2
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq dpkg-dev >/dev/null
fi
cd "$top/build"
rm -f drillsmith_*.deb
cpack -G DEB >&2
ls "$top"/build/drillsmith_*.deb
