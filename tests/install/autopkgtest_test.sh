#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the package's autopkgtest (debian/tests) with autopkgtest itself, on
# this machine (the null virtualisation server: no container or virtual
# machine is needed), on the package install_test.sh built and left in
# BUILD-DIR/install-test. autopkgtest installs the package for the test;
# it is purged again afterwards, so that /etc/drillsmith does not stay
# behind for other runs of the program. CTest runs this test alone.
#
# Usage: autopkgtest_test.sh BUILD-DIR
# Exits 77 (skipped), saying why, when autopkgtest is not installed, when
# not run as root (it installs the package), or when a drillsmith package
# is installed already (it would be replaced).
set -euo pipefail
kept=$(realpath "$1")/install-test

skip() {
  echo "autopkgtest: SKIPPED: $*"
  exit 77
}
command -v autopkgtest >/dev/null ||
  skip "autopkgtest is not installed (apt-get install autopkgtest runs it here)"
[ "$(id -u)" -eq 0 ] || skip "installing the package for the test needs root"
if dpkg-query -W -f='${Status}' drillsmith 2>/dev/null | grep -q 'ok installed'; then
  skip "a drillsmith package is installed here, which the test would replace"
fi
debs=("$kept"/drillsmith_*.deb)
if [ ! -f "${debs[0]}" ] || [ ! -d "$kept/source/debian/tests" ]; then
  echo "FAIL: install_test.sh left no package and sources in $kept" >&2
  exit 1
fi

log=$(mktemp)
purge() {
  if dpkg-query -W -f='${Status}' drillsmith 2>/dev/null | grep -q 'installed'; then
    dpkg --purge drillsmith >/dev/null
  fi
  rm -f "$log"
}
trap purge EXIT
status=0
autopkgtest "${debs[0]}" "$kept/source/" -- null >"$log" 2>&1 || status=$?
# autopkgtest's results: one line per test.
grep -E '^[A-Za-z0-9.+-]+ +(PASS|FAIL|SKIP|FLAKY)' "$log" | sort -u || true
if [ "$status" -ne 0 ]; then
  cat "$log" >&2
  echo "FAIL: autopkgtest exited with status $status" >&2
  exit 1
fi
grep -q '^make-sheets-reprint *PASS' "$log" || {
  cat "$log" >&2
  echo "FAIL: autopkgtest did not pass make-sheets-reprint" >&2
  exit 1
}
echo "autopkgtest: the installed package passes debian/tests"
