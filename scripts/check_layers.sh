#!/usr/bin/env bash
# Checks that the include lines keep to the layers:
#   src/runtime   (runtime)      includes only runtime/
#   src/platform  (platform)     includes runtime/ and platform/
#   src/config    (application)  includes runtime/ and config/: the readers
#                 serve the screens and make alike and know neither
#   application (src/screens, src/worksheet, src/kinds, src/app) includes
#                 anything but platform/, except src/app/main.cpp, which
#                 wires the real services in.
# Prints every line that breaks a rule and fails if there is one.
set -euo pipefail
src="${1:?usage: check_layers.sh SRC-DIR}"
cd "$src"
bad=0
check() {  # check DIR ALLOWED-REGEX
  local dir=$1 allowed=$2 line
  [ -d "$dir" ] || return 0
  while IFS= read -r line; do
    case "$line" in app/main.cpp:*) continue ;; esac
    echo "layering: $line" >&2
    bad=1
  done < <(grep -rHn -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$dir" |
           grep -v -E "#[[:space:]]*include[[:space:]]*\"($allowed)/" || true)
}
check runtime 'runtime'
check platform 'runtime|platform'
check config 'runtime|config'
for dir in screens worksheet kinds app; do
  check "$dir" 'runtime|config|screens|worksheet|kinds|app'
done
exit $bad
