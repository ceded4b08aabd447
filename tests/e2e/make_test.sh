#!/usr/bin/env bash
# End-to-end test of `drillsmith make`: worksheets from the command line,
# with standard input and output redirected (no terminal).
#
# The building blocks are in e2e_lib.sh.
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh" "$@"

# make_in DIR ARGS...: runs make in DIR (a copy of CDE.DAT there), standard
# output in DIR/out, standard error in DIR/err; sets STATUS.
make_in() {
  local dir=$1
  shift
  mkdir -p "$dir"
  [ -f "$dir/CDE.DAT" ] || cp "$SRC/CDE.DAT" "$dir/"
  STATUS=0
  (cd "$dir" && "$BIN" make "$@" </dev/null >out 2>err) || STATUS=$?
}

text_printer() { printf 'printer = "text"\n' >"$1/drillsmith.toml"; }

case_a_class_set_on_the_text_stream() {
  local dir="$WORK/$CASE"
  mkdir -p "$dir"
  text_printer "$dir"
  make_in "$dir" whole add --digits 3 2 --count 24 --copies 30 --seed 417 --printer text
  assert_eq "$STATUS" 0 "exit status"
  assert_eq "$(wc -l <"$dir/out")" 30 "one line per sheet on standard output"
  assert_contains "$(head -n 1 "$dir/out")" "(whole-number addition, 24 problems): DRILLSMITH.PRN" "first line"
  # 30 sheets of two pages: 60 page ejects, 30 first-page headers.
  assert_eq "$(tr -cd '\f' <"$dir/DRILLSMITH.PRN" | wc -c)" 60 "page ejects"
  assert_eq "$(grep -c 'ARITHMETIC - WHOLE NUMBER ADDITION' "$dir/DRILLSMITH.PRN")" 60 "titles (first and second pages)"
  assert_eq "$(grep -a -c '^SHEET # ' "$dir/DRILLSMITH.PRN")" 30 "first-page sheet lines"
  # The same command and seed again gives the same bytes.
  local again="$WORK/$CASE-again"
  mkdir -p "$again"
  text_printer "$again"
  make_in "$again" whole add --digits 3 2 --count 24 --copies 30 --seed 417 --printer text
  cmp -s "$dir/DRILLSMITH.PRN" "$again/DRILLSMITH.PRN" || fail "the same seed gave different sheets"
}

case_keys_on_paper() {
  local dir="$WORK/$CASE"
  make_in "$dir" whole multiply --count 12 --key --seed 5 --printer text
  assert_eq "$STATUS" 0 "exit status"
  assert_eq "$(grep -c 'ANSWER KEY - WHOLE NUMBER MULTIPLICATION' "$dir/DRILLSMITH.PRN")" 1 "the key is printed"
  assert_eq "$(tr -cd '\f' <"$dir/DRILLSMITH.PRN" | wc -c)" 2 "the worksheet's page and the key's page"
}

case_copies_to_pdf() {
  local dir="$WORK/$CASE"
  make_in "$dir" whole subtract --count 24 --copies 3 --key --seed 9
  assert_eq "$STATUS" 0 "exit status"
  local files keys
  files=$(cd "$dir" && ls *.pdf | grep -v -- '-keys\.pdf$')
  keys=$(cd "$dir" && ls *-keys.pdf)
  assert_eq "$(wc -l <<<"$files")" 1 "all copies in one PDF"
  assert_eq "$(wc -l <<<"$keys")" 1 "all keys in one PDF of their own"
  assert_eq "$(wc -l <"$dir/out")" 4 "one line per sheet and one for the keys"
  assert_contains "$(head -n 3 "$dir/out")" ": $files" "the lines name the file"
  assert_contains "$(tail -n 1 "$dir/out")" "answer keys of sheets # " "the keys' line"
  assert_contains "$(tail -n 1 "$dir/out")" ": $keys" "the keys' line names their file"
  # Three sheets of two pages; the three keys packed on one page.
  assert_eq "$(pdfinfo "$dir/$files" | sed -n 's/^Pages: *//p')" 6 "pages of the sheets"
  assert_eq "$(pdfinfo "$dir/$keys" | sed -n 's/^Pages: *//p')" 1 "pages of the keys"
  local each="$WORK/$CASE-each"
  make_in "$each" whole subtract --count 24 --copies 3 --seed 9 --one-file-per-sheet
  assert_eq "$STATUS" 0 "exit status with --one-file-per-sheet"
  assert_eq "$(cd "$each" && ls *.pdf | wc -l)" 3 "one PDF per sheet"
  # The same seed again: the same file, byte for byte.
  local again="$WORK/$CASE-again"
  make_in "$again" whole subtract --count 24 --copies 3 --key --seed 9
  cmp -s "$dir/$files" "$again/$files" || fail "the same seed gave a different PDF"
  cmp -s "$dir/$keys" "$again/$keys" || fail "the same seed gave different keys"
}

case_every_kind_and_operation() {
  local kind op params
  for kind in whole integer decimal fraction; do
    case $kind in
      whole) params="--digits 3 2" ;;
      integer) params="--digits 2 2" ;;
      decimal) params="--places 2 --digits 3 1" ;;
      fraction) params="--max-denominator 30 --max-numerator 20" ;;
    esac
    for op in add subtract multiply divide; do
      local dir="$WORK/$CASE/$kind-$op"
      # shellcheck disable=SC2086
      make_in "$dir" "$kind" "$op" $params --count 15 --seed 3 --printer text
      assert_eq "$STATUS" 0 "exit status of make $kind $op"
      assert_eq "$(wc -l <"$dir/out")" 1 "one line for make $kind $op"
      [ -s "$dir/DRILLSMITH.PRN" ] || fail "make $kind $op printed nothing"
    done
  done
}

case_bad_input_prints_nothing() {
  local args
  for args in "wholes add" "whole plus" "whole add --count 13" "whole add --digits 5 1" \
              "whole add --digits 2 3" "whole add --count x" "whole add --count" \
              "decimal add --places 4" "decimal add --digits 4 1 --places 3" \
              "fraction add --max-numerator 60 --max-denominator 50"; do
    local dir="$WORK/$CASE/$(tr ' ' _ <<<"$args")"
    # shellcheck disable=SC2086
    make_in "$dir" $args --printer text
    assert_eq "$STATUS" 2 "exit status of make $args"
    assert_contains "$(cat "$dir/err")" "drillsmith make: " "message of make $args"
    [ ! -e "$dir/DRILLSMITH.PRN" ] || fail "make $args printed"
    [ -z "$(ls "$dir"/*.pdf 2>/dev/null)" ] || fail "make $args wrote a PDF"
  done
}

run_cases
