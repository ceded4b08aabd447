#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks that the include lines keep to the layers:
#   src/runtime   (runtime)      includes only runtime/
#   src/pupil     (pupil)        includes runtime/ and pupil/: the pupil
#                 layout's plan and notation, pure
#   src/platform  (platform)     includes runtime/, pupil/ and platform/
#   src/config    (application)  includes runtime/ and config/: the readers
#                 serve the screens and make alike and know neither
#   application (src/screens, src/worksheet, src/kinds, src/app) includes
#                 anything but platform/ and cli/
#   src/cli       (command line) includes anything: it wires the real
#                 services in
#   src/app/main.cpp includes only cli/: it starts the program
# Prints every line that breaks a rule and fails if there is one.
set -euo pipefail
src="${1:?usage: check_layers.sh SRC-DIR}"
cd "$src"
bad=0
check() {  # check DIR ALLOWED-REGEX
  local dir=$1 allowed=$2 line
  [ -d "$dir" ] || return 0
  while IFS= read -r line; do
    case "$line" in app/main.cpp:*) continue ;; esac  # checked on its own below
    echo "layering: $line" >&2
    bad=1
  done < <(grep -rHn -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$dir" |
           grep -v -E "#[[:space:]]*include[[:space:]]*\"($allowed)/" || true)
}
check runtime 'runtime'
check pupil 'runtime|pupil'
check platform 'runtime|pupil|platform'
check config 'runtime|config'
for dir in screens worksheet kinds; do
  check "$dir" 'runtime|pupil|config|screens|worksheet|kinds|app'
done
check app 'runtime|pupil|config|screens|worksheet|kinds|app'
# main.cpp is checked on its own below.
check cli 'runtime|pupil|platform|config|screens|worksheet|kinds|app|cli'
while IFS= read -r line; do
  echo "layering: $line" >&2
  bad=1
done < <(grep -Hn -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' app/main.cpp |
         grep -v -E '#[[:space:]]*include[[:space:]]*"cli/' || true)
exit $bad
