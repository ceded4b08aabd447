#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds Drillsmith (installing missing Debian build packages when run as
# root or with sudo) and starts it in the current directory, where it reads
# the site file CDE.DAT and appends printed worksheets to DRILLSMITH.PRN.
# The repository root holds a sample CDE.DAT.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$top/scripts/setup.sh" >&2
exec "$top/build/drillsmith" "$@"
