#!/usr/bin/env bash
# Builds the Debian package from the build tree (cpack), unpacks it into a
# temporary root (dpkg -x: nothing is installed on the system) and installs
# the tree into a temporary prefix (cmake --install --prefix), then checks
# what they hold: the files and their modes, the package's fields and
# dependencies, the installed program making a worksheet, the manual page
# (rendered without warnings, and naming exactly the options --help lists),
# lintian (no errors) and the bash completion (of make, sheets and reprint,
# offering exactly the options --help lists for each).
#
# Usage: install_test.sh BUILT-BINARY SOURCE-DIR BUILD-DIR
set -euo pipefail
binary=$(realpath "$1")
top=$(realpath "$2")
build=$(realpath "$3")

for tool in cpack dpkg-deb dpkg-shlibdeps lintian groff man readelf; do
  command -v "$tool" >/dev/null || {
    echo "install test: $tool is missing (./test.sh installs what the tests need)" >&2
    exit 1
  }
done
bash_completion=/usr/share/bash-completion/bash_completion
[ -f "$bash_completion" ] || {
  echo "install test: bash-completion is missing (./test.sh installs it)" >&2
  exit 1
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
# expect_eq WHAT EXPECTED ACTUAL
expect_eq() {
  [ "$2" = "$3" ] || fail "$1: expected [$2], got [$3]"
}

version_line=$("$binary" --version)
version=${version_line#drillsmith }
[ "$version_line" != "$version" ] || fail "--version says [$version_line], not drillsmith VERSION"
arch=$(dpkg --print-architecture)

# The installed files, relative to the prefix, and their modes.
expected_files="bin/drillsmith 755
share/bash-completion/completions/drillsmith 644
share/doc/drillsmith/README.md 644
share/doc/drillsmith/changelog.gz 644
share/doc/drillsmith/copyright 644
share/doc/drillsmith/examples/CDE.DAT 644
share/doc/drillsmith/examples/drillsmith.toml.example 644
share/man/man1/drillsmith.1.gz 644"

# --- The package ---------------------------------------------------------
if ! cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/pkg" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log" >&2
  echo "FAIL: cpack could not build the package" >&2
  exit 1
fi
deb=$work/pkg/drillsmith_${version}_${arch}.deb
if [ ! -f "$deb" ]; then
  ls "$work/pkg" >&2
  echo "FAIL: cpack made no drillsmith_${version}_${arch}.deb" >&2
  exit 1
fi

field() { dpkg-deb -f "$deb" "$1"; }
expect_eq "Package" drillsmith "$(field Package)"
expect_eq "Version (the program's --version)" "$version" "$(field Version)"
expect_eq "Architecture" "$arch" "$(field Architecture)"
expect_eq "Section" education "$(field Section)"
[[ $(field Maintainer) =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] ||
  fail "Maintainer is not a name and an address: $(field Maintainer)"
[[ $(field Description | head -n1) == *worksheets* ]] ||
  fail "the description's summary does not say what the program is for"
[ "$(field Description | wc -l)" -gt 2 ] || fail "the package has no long description"

# Every shared library the binary links comes from a package it depends on
# (dpkg-shlibdeps ran), and the font PDF pages load by name is there too.
depends=$(field Depends)
depended=" $(echo "$depends" | sed -E 's/ *\([^)]*\)//g; s/[,|]/ /g') "
[[ $depended == *" fonts-dejavu-core "* ]] || fail "Depends lacks fonts-dejavu-core: $depends"
while read -r soname; do
  owners=$(dpkg-query -S "*/$soname" 2>/dev/null | cut -d: -f1 | tr ',' ' ') || owners=
  found=no
  for owner in $owners; do
    [[ $depended == *" $owner "* ]] && found=yes
  done
  [ "$found" = yes ] || fail "Depends ($depends) names no package holding $soname (${owners:-none})"
done < <(readelf -d "$binary" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')

# Contents: exactly the expected files under /usr, owned by root, with
# their modes; every directory 755.
dpkg-deb -c "$deb" >"$work/contents"
files=$(awk '$1 !~ /^d/ {sub(/^\.\/usr\//, "", $6); print $6, $1}' "$work/contents" | sort)
expected_modes=$(while read -r path mode; do
  case $mode in 755) echo "$path -rwxr-xr-x" ;; 644) echo "$path -rw-r--r--" ;; esac
done <<<"$expected_files" | sort)
expect_eq "files and modes in the package" "$expected_modes" "$files"
awk '$2 != "root/root" {print "FAIL: not owned by root: " $0; bad = 1}
     $1 ~ /^d/ && $1 != "drwxr-xr-x" {print "FAIL: directory mode: " $0; bad = 1}
     $6 !~ /^\.\/usr\// {print "FAIL: outside /usr: " $0; bad = 1}
     END {exit bad}' "$work/contents" >&2 || fail "owners, directory modes or places in the package"

root=$work/root
dpkg-deb -x "$deb" "$root"
if readelf -S --wide "$root/usr/bin/drillsmith" | grep -qE '\.(symtab|debug_|comment)'; then
  fail "the packaged binary is not stripped"
fi
# Compressed with gzip -n: no file name and no time stamp in the header.
for gz in "$root/usr/share/man/man1/drillsmith.1.gz" "$root/usr/share/doc/drillsmith/changelog.gz"; do
  expect_eq "gzip header flags and time of ${gz#"$root"}" "0 0 0 0 0" \
    "$(od -An -tu1 -j3 -N5 "$gz" | xargs)"
done
cmp -s "$top/CDE.DAT" "$root/usr/share/doc/drillsmith/examples/CDE.DAT" ||
  fail "the example CDE.DAT differs from the repository's"
cmp -s "$top/drillsmith.toml.example" \
  "$root/usr/share/doc/drillsmith/examples/drillsmith.toml.example" ||
  fail "the example drillsmith.toml.example differs from the repository's"

# --- The packaged program ------------------------------------------------
installed=$root/usr/bin/drillsmith
expect_eq "the packaged drillsmith --version" "$version_line" "$("$installed" --version)"
sheet_dir=$work/sheet
mkdir "$sheet_dir"
cp "$root/usr/share/doc/drillsmith/examples/CDE.DAT" "$sheet_dir/"
status=0
(cd "$sheet_dir" && "$installed" make whole add --printer text </dev/null >"$work/make.out" \
  2>"$work/make.err") || status=$?
expect_eq "exit status of make whole add --printer text" 0 "$status"
[ ! -s "$work/make.err" ] || fail "make wrote to standard error: $(cat "$work/make.err")"
if [ -s "$sheet_dir/DRILLSMITH.PRN" ]; then
  banner=$(head -n1 "$sheet_dir/CDE.DAT" | cut -c9-)
  grep -qF "$banner" "$sheet_dir/DRILLSMITH.PRN" ||
    fail "DRILLSMITH.PRN does not carry the site banner [$banner]"
else
  fail "make whole add --printer text left no DRILLSMITH.PRN"
fi
grep -q 'DRILLSMITH.PRN' "$work/make.out" || fail "make did not say where the sheet went"

# --- The manual page -----------------------------------------------------
page=$work/drillsmith.1
gzip -dc "$root/usr/share/man/man1/drillsmith.1.gz" >"$page"
cmp -s "$page" "$top/doc/drillsmith.1" || fail "the packaged manual page is not doc/drillsmith.1"
for device in utf8 ascii; do
  if ! groff -man -T"$device" -ww -z "$page" >"$work/groff.err" 2>&1 || [ -s "$work/groff.err" ]; then
    fail "groff -T$device warns on the manual page: $(cat "$work/groff.err")"
  fi
done
MANWIDTH=80 man -l "$root/usr/share/man/man1/drillsmith.1.gz" >"$work/man.txt" 2>"$work/man.err" ||
  fail "man -l cannot render the page: $(cat "$work/man.err")"
if ! grep -q '^NAME' "$work/man.txt" || ! grep -q 'drillsmith make' "$work/man.txt"; then
  fail "man -l rendered no NAME section or no make command"
fi
for command in sheets reprint; do
  grep -q "^ *drillsmith $command " "$work/man.txt" || fail "the SYNOPSIS has no drillsmith $command"
done

# The options are the --word tokens. Each one the live --help lists has an
# entry of its own in the page (a .TP term), and the page as a reader sees
# it (rendered on lines too long to break) names no other.
options() { grep -oE -- '--[A-Za-z0-9][A-Za-z0-9-]*' | sort -u; }
help_options=$("$binary" --help | options)
page_options=$(groff -man -Tascii -rLL=1000n -P-cbou "$page" | options)
entry_options=$(awk 'term {print; term = 0} /^\.TP/ {term = 1}' "$page" | sed 's/\\-/-/g' |
  grep -oE -- '^\.[BIR]+ +--[A-Za-z0-9][A-Za-z0-9-]*' | options)
[ -n "$help_options" ] || fail "--help lists no options"
only_help=$(comm -23 <(echo "$help_options") <(echo "$entry_options") | xargs)
only_page=$(comm -13 <(echo "$help_options") <(echo "$page_options") | xargs)
[ -z "$only_help" ] || fail "options --help lists that have no entry in the manual page: $only_help"
[ -z "$only_page" ] || fail "options in the manual page that --help does not list: $only_page"

# The journal's commands: the options on a command's usage line in --help
# are exactly those with an entry in its own section of the page.
command_options() { "$binary" --help | grep -m1 -- "^ *\(Usage: \)\?drillsmith $1 " | options; }
section_options() {
  awk -v title=".SH $1" '$0 == title {on = 1; next} /^\.SH/ {on = 0}
    on && term {print; term = 0} on && /^\.TP/ {term = 1}' "$page" | sed 's/\\-/-/g' |
    grep -oE -- '^\.[BIR]+ +--[A-Za-z0-9][A-Za-z0-9-]*' | options
}
for command in sheets reprint; do
  [ -n "$(command_options "$command")" ] || fail "--help lists no options of $command"
  title="THE $(echo "$command" | tr a-z A-Z) COMMAND"
  expect_eq "options of $command in --help against the entries of $title" \
    "$(command_options "$command" | xargs)" "$(section_options "$title" | xargs)"
done

# --- lintian -------------------------------------------------------------
lintian "$deb" >"$work/lintian.out" 2>&1 || true
echo "lintian $(basename "$deb"):"
grep -v 'running with root privileges' "$work/lintian.out" || echo "(nothing)"
if grep -q '^E:' "$work/lintian.out"; then
  fail "lintian finds errors"
fi

# --- The bash completion -------------------------------------------------
# complete MODE LINE: the sorted completions at the end of LINE, in a bash
# whose completion is loaded the way MODE says: "plain" sources the file
# alone; "loader" lets bash-completion find it in the unpacked root.
complete_line() {
  local mode=$1 line=$2
  env -i PATH="$root/usr/bin:/usr/bin:/bin" HOME="$work" XDG_DATA_DIRS="$root/usr/share" \
    BASH_COMPLETION_USER_DIR="$work/no-user-completions" \
    bash --norc --noprofile -c '
      mode=$1 line=$2 root=$3 bash_completion=$4
      if [ "$mode" = plain ]; then
        . "$root/usr/share/bash-completion/completions/drillsmith"
      else
        . "$bash_completion"
        __load_completion drillsmith || { echo "bash-completion did not load it"; exit 1; }
      fi
      registered=$(complete -p drillsmith) || exit 1
      [ "$registered" = "complete -F _drillsmith drillsmith" ] || { echo "registered: $registered"; exit 1; }
      read -ra COMP_WORDS <<<"$line"
      [[ $line == *" " ]] && COMP_WORDS+=("")
      COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
      COMP_LINE=$line COMP_POINT=${#line}
      COMPREPLY=()
      _drillsmith drillsmith "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
      printf "%s\n" "${COMPREPLY[@]}" | sort | xargs
    ' complete "$mode" "$line" "$root" "$bash_completion"
}

# A line (the cursor at its end) | the completions offered.
completion_cases="drillsmith |make reprint sheets
drillsmith -|--help --version
drillsmith s|sheets
drillsmith r|reprint
drillsmith --version |
drillsmith m|make
drillsmith make |decimal fraction integer whole
drillsmith make w|whole
drillsmith make whole |add divide multiply subtract
drillsmith make fraction s|subtract
drillsmith make whole add --co|--copies --count
drillsmith make whole add --count 12 --co|--copies
drillsmith make whole add --count |$(echo {3..99..3} | tr ' ' '\n' | sort | xargs)
drillsmith make whole add --p|--printer
drillsmith make decimal add --p|--places --printer
drillsmith make fraction add --d|--duplex
drillsmith make fraction add --di|
drillsmith make fraction add --max|--max-denominator --max-numerator
drillsmith make whole add --printer |device pdf queue text
drillsmith make whole add --key --printer t|text
drillsmith make whole add --digits |2 3 4
drillsmith make integer add --digits |1 2 3 4
drillsmith make whole add --digits 3 |1 2 3
drillsmith make whole add --digits 3 2 --k|--key
drillsmith make decimal divide --places 3 --pl|
drillsmith make whole add --seed |
drillsmith make whole add --copies 30 --seed 5 --one|--one-file-per-sheet
drillsmith sheets |--csv --kind --number --since
drillsmith sheets --kind |decimal fraction integer whole
drillsmith sheets --kind f|fraction
drillsmith sheets --number |
drillsmith sheets --since |
drillsmith sheets --csv --|--kind --number --since
drillsmith sheets --number 417 --since 2026-09-01 --|--csv --kind
drillsmith sheets --kind whole --c|--csv
drillsmith reprint |
drillsmith reprint 417 |--id --key-only --printer --sheet-only
drillsmith reprint 417 --key-only --|--id --printer
drillsmith reprint 417 --sheet-only --|--id --printer
drillsmith reprint 417 --printer |device pdf queue text
drillsmith reprint 417 --printer q|queue
drillsmith reprint 417 --id |
drillsmith reprint 417 --id 3 --p|--printer
drillsmith reprint 417 --printer text --|--id --key-only --sheet-only"
for mode in plain loader; do
  while IFS='|' read -r line expected; do
    expect_eq "completion ($mode) of [$line]" "$expected" "$(complete_line "$mode" "$line")"
  done <<<"$completion_cases"
done

# The completion offers exactly the options --help lists: those of the
# program, over the four kinds those of make, and those of sheets and
# reprint, each command's own.
offered=$(for kind in whole integer decimal fraction; do
  complete_line loader "drillsmith make $kind add -"
done
complete_line loader "drillsmith -"
complete_line loader "drillsmith sheets -"
complete_line loader "drillsmith reprint 417 -")
for command in "sheets" "reprint 417"; do
  expect_eq "options the completion offers for drillsmith $command against --help" \
    "$(command_options "${command% *}" | xargs)" \
    "$(complete_line loader "drillsmith $command -" | tr ' ' '\n' | sort -u | xargs)"
done
expect_eq "options the completion offers against --help" "$(echo "$help_options" | xargs)" \
  "$(echo "$offered" | tr ' ' '\n' | sort -u | xargs)"

# --- A prefix install ----------------------------------------------------
prefix=$work/prefix
if cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
  installed_files=$(cd "$prefix" && find . -type f -printf '%P %m\n' | sort)
  expect_eq "files and modes of cmake --install --prefix" "$(sort <<<"$expected_files")" \
    "$installed_files"
  expect_eq "the prefix install's drillsmith --version" "$version_line" \
    "$("$prefix/bin/drillsmith" --version)"
else
  cat "$work/install.log" >&2
  fail "cmake --install --prefix failed"
fi

if [ "$failures" -gt 0 ]; then
  echo "install test: $failures check(s) failed" >&2
  exit 1
fi
echo "install test: package $(basename "$deb"), prefix install and completion all check out"
