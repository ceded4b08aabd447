#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package the way scripts/package.sh does (dpkg-buildpackage
# on a copy of the sources), twice in different directories, and checks that
# the two .debs are the same byte for byte; then checks the package: the
# versions agree with the project's, Debian's hardening flags reached the
# compiler and the binary (hardening-check), lintian --pedantic finds nothing
# that is not overridden with its reason, its fields, dependencies, files,
# modes and configuration files, the manual page (rendered without warnings,
# within 80 columns, naming exactly the options --help lists), the program
# unpacked into a temporary root (dpkg -x: nothing is installed) making
# sheets, reprinting the records of a journal made by version 2.3.0, and
# running the package's autopkgtest script, the bash completion, and a
# prefix install (cmake --install --prefix).
#
# The built package and its sources are left in BUILD-DIR/install-test for
# tests/install/autopkgtest_test.sh.
#
# Usage: install_test.sh BUILT-BINARY SOURCE-DIR BUILD-DIR
# Exits 77 (skipped) when dpkg-buildpackage is not installed.
set -euo pipefail
binary=$(realpath "$1")
top=$(realpath "$2")
build=$(realpath "$3")

if ! command -v dpkg-buildpackage >/dev/null; then
  echo "install test: SKIPPED: dpkg-buildpackage is missing, so no package can be built" \
    "(apt-get install dpkg-dev debhelper; ./test.sh installs them)"
  exit 77
fi
for tool in dpkg-deb dpkg-parsechangelog dh hardening-check lintian groff man readelf sha256sum; do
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

# --- The version, from its one home ---------------------------------------
# project() in CMakeLists.txt gives it; the changelog's top entry (and so
# the package), --version and the manual page's header must all say it.
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || { echo "FAIL: no project version in $build/CMakeCache.txt" >&2; exit 1; }
expect_eq "debian/changelog's top version (project() says it)" "$version" \
  "$(dpkg-parsechangelog -l "$top/debian/changelog" -S Version)"
version_text=$("$binary" --version)
version_line=$(head -n1 <<<"$version_text")
[[ $version_line == "drillsmith "* ]] || fail "--version's first line is [$version_line]"
expect_eq "the version --version's first line ends with" "$version" "${version_line##* }"
release_date=$(date -u -d "@$(dpkg-parsechangelog -l "$top/debian/changelog" -S Timestamp)" +%F)
expect_eq "the manual page's header" \
  ".TH DRILLSMITH 1 $release_date \"Drillsmith $version\" \"User Commands\"" \
  "$(grep -m1 '^\.TH ' "$build/doc/drillsmith.1")"
arch=$(dpkg --print-architecture)

# --- Two builds of the package --------------------------------------------
# Each is built the way scripts/package.sh builds it, without its tests
# (the unit tests run in this suite), in a directory of its own: the first
# with the source package, the second with the binary package alone.
jobs=2
build_package() { # DIR [--source]
  if ! DEB_BUILD_OPTIONS="nocheck parallel=$jobs" "$top/scripts/package.sh" --out "$@" \
    >"$1.log" 2>&1; then
    tail -n 40 "$1.log" >&2
    echo "FAIL: scripts/package.sh --out $* could not build the package" >&2
    exit 1
  fi
}
build_package "$work/first" --source
build_package "$work/second-in-another-directory"
deb=$work/first/drillsmith_${version}_${arch}.deb
again=$work/second-in-another-directory/drillsmith_${version}_${arch}.deb
for file in "$deb" "$again"; do
  [ -f "$file" ] || { ls "$(dirname "$file")" >&2; echo "FAIL: no $file" >&2; exit 1; }
done
# Reproducible: the same sources give the same bytes, wherever they are
# built and whenever.
for package in drillsmith drillsmith-dbgsym; do
  if ! cmp -s "$work/first/${package}_${version}_${arch}.deb" \
    "$work/second-in-another-directory/${package}_${version}_${arch}.deb"; then
    fail "two builds of the same sources gave different ${package}_${version}_${arch}.deb"
    diff <(dpkg-deb -c "$work/first/${package}_${version}_${arch}.deb") \
      <(dpkg-deb -c "$work/second-in-another-directory/${package}_${version}_${arch}.deb") >&2 ||
      true
  fi
done

# Debian's flags reached every compiler command of the program:
# CPPFLAGS' -D_FORTIFY_SOURCE=2 (which CMake does not read by itself) and
# the hardening CXXFLAGS.
compiles=$(grep -E -- ' -c /[^ ]*/src/[^ ]*\.cpp$' "$work/first.log" || true)
[ -n "$compiles" ] || fail "the build log shows no compiler commands (not verbose?)"
for flag in -D_FORTIFY_SOURCE=2 -fstack-protector-strong -O2 -ffile-prefix-map=; do
  without=$(grep -c -v -F -- "$flag" <<<"$compiles" || true)
  expect_eq "compiler commands without $flag" 0 "$without"
done

# --- The package's fields and dependencies ---------------------------------
field() { dpkg-deb -f "$deb" "$1"; }
expect_eq "Package" drillsmith "$(field Package)"
expect_eq "Version (the project's)" "$version" "$(field Version)"
expect_eq "Architecture" "$arch" "$(field Architecture)"
expect_eq "Section" education "$(field Section)"
[[ $(field Maintainer) =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] ||
  fail "Maintainer is not a name and an address: $(field Maintainer)"
[[ $(field Description | head -n1) == *worksheets* ]] ||
  fail "the description's summary does not say what the program is for"
[ "$(field Description | wc -l)" -gt 2 ] || fail "the package has no long description"

# Every shared library the binary links comes from a package it depends on
# (dpkg-shlibdeps ran); the font PDF pages load by name is there too, from
# the package that holds it on Debian 12 or the one on Debian 13. The
# journal's SHA-256 is Nettle's, with neither OpenSSL library linked.
depends=$(field Depends)
[[ ", $depends, " == *", fonts-dejavu-core | fonts-dejavu-mono, "* ]] ||
  fail "Depends lacks fonts-dejavu-core | fonts-dejavu-mono: $depends"
depended=" $(echo "$depends" | sed -E 's/ *\([^)]*\)//g; s/[,|]/ /g') "
root=$work/root
dpkg-deb -x "$deb" "$root"
needed=$(readelf -d "$root/usr/bin/drillsmith" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
while read -r soname; do
  owners=$(dpkg-query -S "*/$soname" 2>/dev/null | cut -d: -f1 | tr ',' ' ') || owners=
  found=no
  for owner in $owners; do
    [[ $depended == *" $owner "* ]] && found=yes
  done
  [ "$found" = yes ] || fail "Depends ($depends) names no package holding $soname (${owners:-none})"
done <<<"$needed"
for soname in libnettle.so.8 libfontconfig.so.1; do
  grep -qx "$soname" <<<"$needed" || fail "the program does not link $soname"
done
if grep -E '^lib(crypto|ssl)\.' <<<"$needed"; then
  fail "the program links a crypto library"
fi

# Debian's hardening, as hardening-check sees it in the packaged binary.
hardening-check "$root/usr/bin/drillsmith" >"$work/hardening" 2>&1 || true
for feature in "Position Independent Executable" "Stack protected" "Fortify Source functions" \
  "Read-only relocations" "Immediate binding"; do
  grep -q "^ $feature: yes" "$work/hardening" ||
    fail "hardening-check: $(grep "^ $feature:" "$work/hardening" || echo "no $feature line")"
done

# --- The package's files ----------------------------------------------------
# Exactly these files, owned by root, with their modes; every directory
# 755. The documents over 4 KiB are compressed by debhelper.
expected_package_files="etc/drillsmith/CDE.DAT -rw-r--r--
etc/drillsmith/drillsmith.toml -rw-r--r--
usr/bin/drillsmith -rwxr-xr-x
usr/share/bash-completion/completions/drillsmith -rw-r--r--
usr/share/doc/drillsmith/README.md.gz -rw-r--r--
usr/share/doc/drillsmith/changelog.gz -rw-r--r--
usr/share/doc/drillsmith/copyright -rw-r--r--
usr/share/doc/drillsmith/examples/CDE.DAT -rw-r--r--
usr/share/doc/drillsmith/examples/drillsmith.toml.example -rw-r--r--
usr/share/lintian/overrides/drillsmith -rw-r--r--
usr/share/man/man1/drillsmith.1.gz -rw-r--r--"
dpkg-deb -c "$deb" >"$work/contents"
files=$(awk '$1 !~ /^d/ {sub(/^\.\//, "", $6); print $6, $1}' "$work/contents" | sort)
expect_eq "files and modes in the package" "$expected_package_files" "$files"
awk '$2 != "root/root" {print "FAIL: not owned by root: " $0; bad = 1}
     $1 ~ /^d/ && $1 != "drwxr-xr-x" {print "FAIL: directory mode: " $0; bad = 1}
     $6 !~ /^\.\/(usr|etc)\// && $6 != "./" {print "FAIL: outside /usr and /etc: " $0; bad = 1}
     END {exit bad}' "$work/contents" >&2 || fail "owners, directory modes or places in the package"
# No time in the package but the changelog's.
stamps=$(awk '{print $4, $5}' "$work/contents" | sort -u)
expect_eq "the times of the package's files" \
  "$(date -u -d "@$(dpkg-parsechangelog -l "$top/debian/changelog" -S Timestamp)" '+%Y-%m-%d %H:%M')" \
  "$stamps"
expect_eq "the package's configuration files" \
  "$(printf '/etc/drillsmith/CDE.DAT\n/etc/drillsmith/drillsmith.toml')" \
  "$(dpkg-deb -I "$deb" conffiles)"
if readelf -S --wide "$root/usr/bin/drillsmith" | grep -qE '\.(symtab|debug_)'; then
  fail "the packaged binary is not stripped"
fi
# Nothing of the place or the machine it was built on.
if grep -rlF -e "$work" -e "$top" -e "$build" "$root"; then
  fail "the package names the directory it was built in"
fi
# Compressed with gzip -n: no file name and no time stamp in the header.
for gz in "$root/usr/share/man/man1/drillsmith.1.gz" "$root/usr/share/doc/drillsmith/changelog.gz" \
  "$root/usr/share/doc/drillsmith/README.md.gz"; do
  expect_eq "gzip header flags and time of ${gz#"$root"}" "0 0 0 0 0" \
    "$(od -An -tu1 -j3 -N5 "$gz" | xargs)"
done
doc=$root/usr/share/doc/drillsmith
for pair in "CDE.DAT examples/CDE.DAT" "drillsmith.toml.example examples/drillsmith.toml.example" \
  "debian/copyright copyright" "CDE.DAT ../../../../etc/drillsmith/CDE.DAT"; do
  cmp -s "$top/${pair% *}" "$doc/${pair#* }" || fail "${pair#* } differs from ${pair% *}"
done
cmp -s "$top/debian/changelog" <(gzip -dc "$doc/changelog.gz") ||
  fail "changelog.gz is not debian/changelog"
cmp -s "$top/README.md" <(gzip -dc "$doc/README.md.gz") || fail "README.md.gz is not README.md"

# The licence: debian/copyright is DEP-5, everything Expat, and its text is
# LICENSE's.
grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
  "$top/debian/copyright" || fail "debian/copyright is not in the DEP-5 format"
expect_eq "the licences of debian/copyright" "License: Expat
License: Expat" "$(grep '^License:' "$top/debian/copyright")"
licence_text() { sed -n '/^Permission is hereby granted/,$p' | tr -s ' \n' ' '; }
expect_eq "the Expat text of debian/copyright against LICENSE" \
  "$(licence_text <"$top/LICENSE")" \
  "$(sed -n '/^License: Expat$/,$ {/^License:/d; s/^ //; s/^\.$//; p}' "$top/debian/copyright" |
    licence_text)"

# --- lintian ------------------------------------------------------------------
# Source and binary package, every tag shown: none may be left but those
# debian/*lintian-overrides justify.
lintian --pedantic -I -E "$work/first/drillsmith_${version}_${arch}.changes" \
  >"$work/lintian.out" 2>&1 || true
if grep -vE '^(N: |O: |running with root privileges)' "$work/lintian.out" | grep -q .; then
  fail "lintian: $(grep -vE '^(N: |running with root privileges)' "$work/lintian.out")"
fi
grep -q "^Source: drillsmith$" "$work/first/drillsmith_${version}_${arch}.changes" ||
  fail "lintian was not given the source package"

# --- The manual page -----------------------------------------------------
page=$work/drillsmith.1
gzip -dc "$root/usr/share/man/man1/drillsmith.1.gz" >"$page"
cmp -s "$page" "$build/doc/drillsmith.1" ||
  fail "the packaged manual page is not the one CMake makes from doc/drillsmith.1.in"
for device in utf8 ascii; do
  if ! groff -man -T"$device" -ww -z "$page" >"$work/groff.err" 2>&1 || [ -s "$work/groff.err" ]; then
    fail "groff -T$device warns on the manual page: $(cat "$work/groff.err")"
  fi
done
LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$root/usr/share/man/man1/drillsmith.1.gz" >"$work/man.txt" \
  2>"$work/man.err" ||
  fail "man -l cannot render the page: $(cat "$work/man.err")"
if ! grep -q '^NAME' "$work/man.txt" || ! grep -q 'drillsmith make' "$work/man.txt"; then
  fail "man -l rendered no NAME section or no make command"
fi
for command in sheets reprint forget; do
  grep -q "^ *drillsmith $command " "$work/man.txt" || fail "the SYNOPSIS has no drillsmith $command"
done
# Every line fits a terminal of 80 columns (counted in characters: the
# page is rendered in UTF-8).
wide=$(LC_ALL=C.UTF-8 grep -E '^.{81}' "$work/man.txt" || true)
[ -z "$wide" ] || fail "lines of man -l at MANWIDTH=80 wider than 80 columns: $wide"
# The sections a Debian manual page has, and the environment the program
# reads.
sections=$(grep -E '^[A-Z][A-Z ]+$' "$work/man.txt" | xargs)
for section in NAME SYNOPSIS DESCRIPTION OPTIONS FILES ENVIRONMENT "EXIT STATUS" BUGS AUTHORS \
  COPYRIGHT "SEE ALSO"; do
  [[ " $sections " == *" $section "* ]] || fail "the manual page has no $section section: $sections"
done
environment=$(awk '/^ENVIRONMENT$/ {on = 1; next} /^[A-Z]/ {on = 0} on' "$work/man.txt")
for variable in TMPDIR XDG_CONFIG_HOME XDG_STATE_HOME PAPERSIZE; do
  grep -q "^ *$variable\b" <<<"$environment" || fail "ENVIRONMENT has no entry for $variable"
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
# A usage line goes on in the lines under it that begin with "[".
command_options() {
  "$binary" --help | awk -v command="drillsmith $1 " '
    /^ *(Usage: )?drillsmith / && index($0, command) {on = 1; print; next}
    on && /^ +\[/ {print; next}
    {on = 0}' | options
}
section_options() {
  awk -v title=".SH $1" '$0 == title {on = 1; next} /^\.SH/ {on = 0}
    on && term {print; term = 0} on && /^\.TP/ {term = 1}' "$page" | sed 's/\\-/-/g' |
    grep -oE -- '^\.[BIR]+ +--[A-Za-z0-9][A-Za-z0-9-]*' | options
}
for command in sheets reprint forget; do
  [ -n "$(command_options "$command")" ] || fail "--help lists no options of $command"
  title="THE $(echo "$command" | tr a-z A-Z) COMMAND"
  expect_eq "options of $command in --help against the entries of $title" \
    "$(command_options "$command" | xargs)" "$(section_options "$title" | xargs)"
done

# --- The packaged program ----------------------------------------------------
installed=$root/usr/bin/drillsmith
expect_eq "the packaged drillsmith --version" "$version_text" "$("$installed" --version)"
# The runs' own home: nothing of the tester's settings or journal is read.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_STATE_HOME=$work/home/.local/state
mkdir -p "$HOME"
# run_in DIR NAME COMMAND...: runs the command in DIR, its output in
# $work/NAME.out and .err; fails when it exits other than 0 or writes to
# standard error.
run_in() {
  local dir=$1 name=$2 status=0
  shift 2
  (cd "$dir" && "$@" </dev/null >"$work/$name.out" 2>"$work/$name.err") || status=$?
  expect_eq "exit status of ${*#"$root"} (in ${dir#"$work/"})" 0 "$status"
  [ ! -s "$work/$name.err" ] || fail "${*#"$root"} wrote to standard error: $(cat "$work/$name.err")"
}
sheet_dir=$work/sheet
mkdir "$sheet_dir"
cp "$root/usr/share/doc/drillsmith/examples/CDE.DAT" "$sheet_dir/"
run_in "$sheet_dir" make "$installed" make whole add --printer text
if [ -s "$sheet_dir/DRILLSMITH.PRN" ]; then
  banner=$(head -n1 "$sheet_dir/CDE.DAT" | cut -c9-)
  grep -qF "$banner" "$sheet_dir/DRILLSMITH.PRN" ||
    fail "DRILLSMITH.PRN does not carry the site banner [$banner]"
else
  fail "make whole add --printer text left no DRILLSMITH.PRN"
fi
grep -q 'DRILLSMITH.PRN' "$work/make.out" || fail "make did not say where the sheet went"

# /etc/drillsmith/drillsmith.toml changes nothing, and with its settings
# taken in it is still a settings file the program takes, the example's.
settings=$root/etc/drillsmith/drillsmith.toml
uncommented=$(sed -E 's/^# ([a-z_]+ = )/\1/' "$settings")
[ "$(grep -cE '^[a-z_]+ = ' <<<"$uncommented")" -ge 15 ] ||
  fail "$settings holds no commented settings to take in"
if grep -vE '^(#.*)?$' "$settings"; then
  fail "$settings sets something"
fi
for variant in commented uncommented; do
  dir=$work/settings-$variant
  mkdir "$dir"
  cp "$sheet_dir/CDE.DAT" "$dir/"
  if [ "$variant" = commented ]; then
    cp "$settings" "$dir/drillsmith.toml"
  else
    echo "$uncommented" >"$dir/drillsmith.toml"
  fi
  run_in "$dir" "settings-$variant" "$installed" make whole add --seed 7
  ls "$dir"/sheet-*-whole-addition.pdf >/dev/null 2>&1 ||
    fail "with the $variant /etc settings, make made no PDF in the current directory"
done

# The records of a journal made by version 2.3.0 (built with OpenSSL's
# SHA-256) reprint: their sheets and keys are made again with the very
# checksums stored, and the bytes printed have them.
journal_dir=$work/journal-2.3.0
cp -r "$top/tests/install/journal-2.3.0" "$journal_dir"
run_in "$journal_dir" old-records "$installed" sheets --csv
records=$(tr -d '\r' <"$work/old-records.out" |
  awk -F, 'NR == 1 {for (i = 1; i <= NF; ++i) at[$i] = i; next}
    {print $at["id"], $at["sheet_number"], $at["sheet_sha256"], $at["key_sha256"]}')
expect_eq "records in the 2.3.0 journal" 4 "$(wc -l <<<"$records")"
while read -r id number sheet_sha256 key_sha256; do
  for part in sheet key; do
    rm -f "$journal_dir/DRILLSMITH.PRN"
    run_in "$journal_dir" reprint "$installed" reprint "$number" --id "$id" --"$part"-only \
      --printer text
    expected=$sheet_sha256
    [ "$part" = key ] && expected=$key_sha256
    expect_eq "SHA-256 of the reprinted $part of record $id (sheet # $number)" "$expected" \
      "$(sha256sum <"$journal_dir/DRILLSMITH.PRN" | cut -d' ' -f1)"
  done
done <<<"$records"

# The package's autopkgtest, on the unpacked program (the installed one is
# tested by tests/install/autopkgtest_test.sh).
for script in $(sed -n 's/^Tests: *//p' "$top/debian/tests/control"); do
  mkdir "$work/autopkgtest-$script"
  status=0
  (cd "$top" && AUTOPKGTEST_TMP=$work/autopkgtest-$script PATH="$root/usr/bin:$PATH" \
    "debian/tests/$script" >"$work/autopkgtest.out" 2>&1) || status=$?
  expect_eq "exit status of debian/tests/$script on the unpacked package" 0 "$status"
  [ "$status" -eq 0 ] || cat "$work/autopkgtest.out" >&2
done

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
completion_cases="drillsmith |forget make reprint sheets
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
drillsmith make whole add --p|--per-page --printer
drillsmith make decimal add --p|--per-page --places --printer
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
drillsmith make whole add --no|--no-carry --no-repeats --no-trivial
drillsmith make whole subtract --carry --no|--no-repeats --no-trivial
drillsmith make whole multiply --table |10 11 12 2 3 4 5 6 7 8 9
drillsmith make integer divide --w|--whole-quotients
drillsmith make fraction add --p|--per-page --printer --proper
drillsmith make fraction add --l|--large --layout --like-denominators
drillsmith sheets |--class --csv --kind --number --operation --set --since --until
drillsmith sheets --kind |decimal fraction integer whole
drillsmith sheets --kind f|fraction
drillsmith sheets --number |
drillsmith sheets --since |
drillsmith sheets --csv --|--class --kind --number --operation --set --since --until
drillsmith sheets --number 417 --since 2026-09-01 --|--class --csv --kind --operation --set --until
drillsmith sheets --kind whole --cs|--csv
drillsmith sheets --kind whole --c|--class --csv
drillsmith sheets --operation |add divide multiply subtract
drillsmith reprint |
drillsmith reprint 417 |--class --id --key-only --kind --layout --operation --printer --sheet-only
drillsmith reprint 417 --key-only --|--class --id --kind --layout --operation --printer
drillsmith reprint 417 --sheet-only --|--class --id --kind --layout --operation --printer
drillsmith reprint --|--key-only --layout --printer --set --sheet-only
drillsmith reprint --set 41 --|--key-only --layout --printer --sheet-only
drillsmith reprint 417 --printer |device pdf queue text
drillsmith reprint 417 --printer q|queue
drillsmith reprint 417 --id |
drillsmith reprint 417 --id 3 --p|--printer
drillsmith reprint 417 --printer text --|--class --id --key-only --kind --layout --operation --sheet-only
drillsmith make whole add --layout |classic pupil
drillsmith reprint 417 --layout |classic pupil
drillsmith f|forget
drillsmith forget |--before --class --dry-run
drillsmith forget --before |
drillsmith forget --class |
drillsmith forget --before 2026-09-01 --|--class --dry-run
drillsmith forget --dry-run --class 4B --|--before"
for mode in plain loader; do
  while IFS='|' read -r line expected; do
    expect_eq "completion ($mode) of [$line]" "$expected" "$(complete_line "$mode" "$line")"
  done <<<"$completion_cases"
done

# The completion offers exactly the options --help lists: those of the
# program, over the four kinds those of make (addition and division
# between them take every number rule), and those of sheets, reprint and
# forget, each command's own.
offered=$(for kind in whole integer decimal fraction; do
  for operation in add divide; do
    complete_line loader "drillsmith make $kind $operation -"
  done
done
complete_line loader "drillsmith -"
complete_line loader "drillsmith sheets -"
complete_line loader "drillsmith reprint 417 -"
complete_line loader "drillsmith forget -")
for command in "sheets" "reprint 417" "forget"; do
  offered_here=$(complete_line loader "drillsmith $command -")
  # A set is reprinted without a number: its options are offered before one.
  [ "$command" = "reprint 417" ] && offered_here+=" $(complete_line loader "drillsmith reprint -")"
  expect_eq "options the completion offers for drillsmith $command against --help" \
    "$(command_options "${command% *}" | xargs)" \
    "$(echo "$offered_here" | tr ' ' '\n' | sort -u | xargs)"
done
expect_eq "options the completion offers against --help" "$(echo "$help_options" | xargs)" \
  "$(echo "$offered" | tr ' ' '\n' | sort -u | xargs)"

# --- A prefix install --------------------------------------------------------
expected_prefix_files="bin/drillsmith 755
etc/drillsmith/CDE.DAT 644
etc/drillsmith/drillsmith.toml 644
share/bash-completion/completions/drillsmith 644
share/doc/drillsmith/README.md 644
share/doc/drillsmith/changelog.gz 644
share/doc/drillsmith/copyright 644
share/doc/drillsmith/examples/CDE.DAT 644
share/doc/drillsmith/examples/drillsmith.toml.example 644
share/man/man1/drillsmith.1.gz 644"
prefix=$work/prefix
if cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
  installed_files=$(cd "$prefix" && find . -type f -printf '%P %m\n' | sort)
  expect_eq "files and modes of cmake --install --prefix" "$expected_prefix_files" \
    "$installed_files"
  expect_eq "the prefix install's drillsmith --version" "$version_text" \
    "$("$prefix/bin/drillsmith" --version)"
  cmp -s "$prefix/etc/drillsmith/drillsmith.toml" "$root/etc/drillsmith/drillsmith.toml" ||
    fail "the prefix install's settings file is not the package's"
else
  cat "$work/install.log" >&2
  fail "cmake --install --prefix failed"
fi

# The package and the sources it was built from, for the autopkgtest.
kept=$build/install-test
rm -rf "$kept"
mkdir -p "$kept/source"
cp "$deb" "$kept/"
tar -xJf "$work/first/drillsmith_${version}.tar.xz" -C "$kept/source" --strip-components=1

if [ "$failures" -gt 0 ]; then
  echo "install test: $failures check(s) failed" >&2
  exit 1
fi
echo "install test: package $(basename "$deb") (built twice, the same bytes), prefix install" \
  "and completion all check out"
