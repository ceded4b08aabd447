#!/usr/bin/env bash
# End-to-end test of the decimal job in a real terminal: an addition, a
# multiplication and a division of three problems each, run from the main
# menu in the built binary. The printed sheets are read back from the text
# stream (DRILLSMITH.PRN) and the answer keys from the screen.
#
# The building blocks are in e2e_lib.sh.
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh" "$@"

# The program with its printer writing the text stream, past the title
# screen.
start_at_menu() {
  start_app --text-printer
  pass_title_screen
}

# run_decimal_job OPERATION PLACES FIRST SECOND: from the menu, one decimal
# job of three problems. STATUS_COLUMN is where "Printing out worksheet..."
# showed; JOB_SCREEN and JOB_CAPTURE hold the screen while the answer key
# shows.
run_decimal_job() {
  local op=$1 places=$2 d1=$3 d2=$4 titles=("" "1. Add" "2. Subtract" "3. Multiply" "4. Divide")
  send 3
  sleep 0.2
  send "$op"  # cuts the highlight short and is the job's first key
  wait_for_text "      ${titles[op]} Decimals"
  wait_for_text "Decimal places ? (1 - 3)"
  send "$places" Enter
  wait_for_text "Digits of the first number: (2 - $([ "$places" = 3 ] && echo 3 || echo 4))"
  send "$d1"
  wait_for_text "Digits of the second number: (1 - $d1)"
  send "$d2"
  wait_for_text "Problems you want?"
  send 3 Enter
  wait_for_text " then press SPACE BAR "
  send Space
  wait_for_text "Printing out worksheet..."
  local row
  read -r row STATUS_COLUMN <<<"$(find_text "Printing out worksheet...")"
  # A division pauses 12 and 2 seconds after its worksheet: each key press
  # cuts one pause short (the menu drops the keys later).
  local i
  for i in $(seq 1 60); do
    capture
    [[ $TEXT == *"ANSWER KEY - "* ]] && break
    [ "$op" = 4 ] && send x
    sleep 0.5
  done
  wait_for_text "ANSWER KEY - " 1
  JOB_SCREEN=$TEXT
  JOB_CAPTURE=$CAPTURE
  sleep 0.3
  send x  # cuts the 12 seconds on the answer key short
  wait_for_gone "ANSWER KEY - " 10
  wait_for_text "Select the type of numbers:" 10
}

# sheet_answers OPERATION PLACES FILE: the answers of the three problems of
# a printed sheet, computed from its printed operands on whole numbers of
# place units: "a b c", each in units of the key's last decimal.
sheet_answers() {
  local op=$1 places=$2 file=$3
  tr -d '\r' <"$file" | awk -v op="$op" -v p="$places" '
    function units(s) { gsub(/[ ,.%]/, "", s); return s + 0 }
    function answer(a, b,   n, q, r) {
      if (op == 1) return a + b
      if (op == 2) return a - b
      if (op == 3) return a * b
      n = a * 10 ^ (2 * p); q = int(n / b); r = n - q * b
      while (r < 0) { q--; r += b }
      while (r >= b) { q++; r -= b }
      return 2 * r >= b ? q + 1 : q
    }
    BEGIN { L = 6 + p }
    op < 4 && /^1\./ { top = $0; getline; for (c = 0; c < 3; c++)
        printf "%d ", answer(units(substr(top, 7 + 28 * c, L)), units(substr($0, 7 + 28 * c, L)))
      exit }
    op == 4 && /^ 1\./ { getline; for (c = 0; c < 3; c++)
        printf "%d ", answer(units(substr($0, 16 + 28 * c, L)), units(substr($0, 14 - L + 28 * c, L)))
      exit }'
}

# screen_answers: the answers the key shows on the captured screen, in the
# same units.
screen_answers() {
  awk '/^1\./ { for (c = 0; c < 3; c++) { s = substr($0, 7 + 28 * c, 18); gsub(/[ ,.%]/, "", s)
      printf "%d ", s } exit }' <<<"$JOB_SCREEN"
}

# The row of the captured answer key that starts with problem 1.
key_row() { awk '/^1\./ { print NR; exit }' <<<"$JOB_SCREEN"; }

# check_sheet OPERATION PLACES FILE TITLE BLANK_LINES EJECTS DATE_LINE
check_sheet() {
  local op=$1 places=$2 sheet=$3 title=$4 blank=$5 ejects=$6 date_line=$7 banner line
  banner=$(site_banner)
  assert_eq "$(sed -n 2p "$sheet" | tr -d '\r')" "$(printf '%*s%s' $((39 - ${#banner} / 2)) '' "$banner")" "banner line"
  assert_eq "$(sed -n 3p "$sheet" | tr -d '\r')" "$(printf '%*s%s' $((39 - ${#title} / 2)) '' "$title")" "title line"
  assert_eq "$(sed -n 5p "$sheet" | tr -d '\r')" "$date_line" "date line"
  line=$(sed -n 7p "$sheet" | tr -d '\r')
  [[ $line =~ ^SHEET\ #\ \ [0-9]{1,3}\ -\ 1\ $ ]] || fail "sheet line: \"$line\""
  local k
  for k in $(seq 8 $((7 + blank))); do
    assert_eq "$(sed -n "${k}p" "$sheet" | tr -d '\r')" "" "blank line $k under the header"
  done
  [ -n "$(sed -n "$((8 + blank))p" "$sheet" | tr -d '\r')" ] || fail "more than $blank blank lines under the header"
  assert_eq "$(tr -cd '\f' <"$sheet" | wc -c)" "$ejects" "page ejects"
  local shown
  shown=$(screen_answers)
  assert_eq "$(wc -w <<<"$shown")" 3 "answers shown"
  assert_eq "$shown" "$(sheet_answers "$op" "$places" "$sheet")" "answers of the key"
}

case_decimal_jobs() {
  [ -f "$SRC/CDE.DAT" ] || fail "the source tree has no CDE.DAT"
  start_at_menu
  local prn="$CASE_DIR/DRILLSMITH.PRN" size=0 sheet row
  local sums="DATE ___/___/___ PERIOD ____  UNIT______________  NAME ________________________"
  local products="DATE ___/___/___ PERIOD ____ UNIT______________  NAME _________________________"

  # Addition, 2 places, 3 and 2 digits: the status line one column to the
  # right, 3 blank lines under the header, an empty page after the key.
  run_decimal_job 1 2 3 2
  assert_eq "$STATUS_COLUMN" 7 "column of \"Printing out worksheet...\" (status line from column 2)"
  sheet="$WORK/add"
  tail -c +$((size + 1)) "$prn" >"$sheet"
  size=$(stat -c %s "$prn")
  check_sheet 1 2 "$sheet" "ARITHMETIC - ADDITION OF DECIMALS" 3 2 "$sums"
  grep -q '^     +' <(tr -d '\r' <"$sheet") || fail "no \"+\" in column 6 of the add sheet"
  CAPTURE=$JOB_CAPTURE
  row=$(key_row)
  assert_cell "$row" 8 "fg=0 bg=7" "answer key colours"

  # Multiplication, 1 place, 4 and 4 digits: 5 blank lines, one eject.
  run_decimal_job 3 1 4 4
  assert_eq "$STATUS_COLUMN" 6 "column of \"Printing out worksheet...\""
  sheet="$WORK/multiply"
  tail -c +$((size + 1)) "$prn" >"$sheet"
  size=$(stat -c %s "$prn")
  check_sheet 3 1 "$sheet" "ARITHMETIC - MULTIPLICATION OF DECIMALS" 5 1 "$products"
  assert_contains "$JOB_SCREEN" "SHEET # " "key heading"

  # Division, 3 places, 3 and 3 digits: no page break, the third problem
  # ends in column 80, the key in blinking bright white on green.
  run_decimal_job 4 3 3 3
  sheet="$WORK/divide"
  tail -c +$((size + 1)) "$prn" >"$sheet"
  check_sheet 4 3 "$sheet" "ARITHMETIC - DIVISION OF DECIMALS" 5 0 "$products"
  assert_eq "$(tr -d '\r' <"$sheet" | wc -l)" 14 "lines of the division sheet"
  local bars operands
  bars=$(sed -n 13p "$sheet" | tr -d '\r')
  operands=$(sed -n 14p "$sheet" | tr -d '\r')
  assert_eq "${#bars}" 80 "length of the bar line"
  assert_eq "${#operands}" 80 "length of the operand line"
  assert_eq "${bars:70:10}" "__________" "third bar, columns 71 to 80"
  assert_eq "${operands:13:2}${operands:41:2}${operands:69:2}" " ) ) )" "brackets in columns 15, 43, 71"
  CAPTURE=$JOB_CAPTURE
  row=$(key_row)
  assert_cell "$row" 8 "fg=15 bg=2 blink" "division key colours"
  [[ $(sed -n "$((row - 2))p" <<<"$JOB_SCREEN") =~ ^SHEET\ #\ [0-9]{1,3}\ -\ 1\ *$ ]] ||
    fail "the key heading reads \"SHEET #\" and the number"

  send 5
  wait_for_text "Additional copies of DRILLSMITH may be ordered from:"
  send x
  finish_app 0
}

run_cases
