#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds Drillsmith and runs every test (unit, scenario and the end-to-end
# test in a real terminal), installing missing Debian packages when run as
# root or with sudo.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$top/scripts/setup.sh" --tests
cd "$top/build"
ctest --output-on-failure -j"$(nproc)"
