#!/usr/bin/env bash
# End-to-end test of the fraction job in a real terminal: one job of each
# operation in the built program, the printed sheet read back from
# DRILLSMITH.PRN and the answer key read from the screen.
#
# The building blocks are in e2e_lib.sh.
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh" "$@"

FRACTION_DATE_LINE="DATE ___/___/___  PERIOD ____  UNIT______________  NAME _______________________"

# run_fraction_job OPERATION: from the menu, one fraction job of three
# problems with maxima 50 and 30; a maximum that is not whole (12.5) and
# one above the denominator (51) are refused on the way. The screen is
# captured while the answer key shows.
run_fraction_job() {
  local op=$1 titles=("" "1. Add" "2. Subtract" "3. Multiply" "4. Divide")
  send 4
  sleep 0.2
  send "$op"  # cuts the highlight short and is the job's first key
  wait_for_text "      ${titles[op]} Fractions"
  wait_for_text "Enter maximum denominator (10 - 50)"
  send 1 2 . 5 Enter
  sleep 0.3
  capture
  assert_eq "$(screen_row 5 | cut -c44-47)" "    " "denominator field after 12.5"
  [[ $TEXT != *"Enter maximum numerator"* ]] || fail "12.5 was taken as the maximum denominator"
  send 5 0 Enter
  wait_for_text "Enter maximum numerator (10 -  50 )"
  send 5 1 Enter
  sleep 0.3
  capture
  assert_eq "$(screen_row 7 | cut -c44-47)" "    " "numerator field after 51"
  [[ $TEXT != *"Problems you want?"* ]] || fail "51 was taken as the maximum numerator"
  send 3 0 Enter
  wait_for_text "Problems you want?"
  # The sample fraction: a numerator, four dashes, a denominator, never 0.
  local top rule bottom
  top=$(screen_row 5 | cut -c63-64)
  rule=$(screen_row 6 | cut -c55-74)
  bottom=$(screen_row 7 | cut -c63-64)
  assert_eq "$rule" "       ----         " "sample rule"
  ((top >= 1 && top < 30)) || fail "sample numerator \"$top\""
  ((bottom >= 1 && bottom < 50)) || fail "sample denominator \"$bottom\""
  send 3 Enter
  wait_for_text " then press SPACE BAR "
  send Space
  wait_for_text "ANSWER KEY - " 10
  JOB_SCREEN=$TEXT
  local row col
  read -r row col <<<"$(find_text "1. ")"
  assert_cell "$row" 1 "fg=0 bg=7" "answer key of job $op"
  sleep 0.3
  send x  # cuts the 12 seconds on the answer key short
  wait_for_gone "ANSWER KEY - " 10
  wait_for_text "Select the type of numbers:" 10
}

# The answers of the three problems of a printed sheet, computed in lowest
# terms from its fractions: "n/d n/d n/d".
sheet_fraction_answers() {
  local op=$1 file=$2
  tr -d '\r' <"$file" | awk -v op="$op" '
    function num(s) { gsub(/[ ,]/, "", s); return s + 0 }
    function gcd(a, b,  t) { while (b) { t = a % b; a = b; b = t } return a }
    /^1\./ { top = $0; getline; getline
      for (c = 0; c < 3; c++) {
        col = c == 0 ? 5 : c == 1 ? 33 : 63
        a = num(substr(top, col, 5)); b = num(substr($0, col, 5))
        p = num(substr(top, col + 8, 5)); q = num(substr($0, col + 8, 5))
        if (op == 1) { n = a * q + p * b; m = b * q }
        else if (op == 2) { n = a * q - p * b; m = b * q }
        else if (op == 3) { n = a * p; m = b * q }
        else { n = a * q; m = b * p }
        g = gcd(n, m); printf "%d/%d ", n / g, m / g }
      exit }'
}

# The answers the key shows on the captured screen, in the same form.
screen_fraction_answers() {
  awk 'function num(s) { gsub(/[ ,]/, "", s); return s + 0 }
    /^1\. / { top = $0; getline; bar = $0; getline
      for (c = 0; c < 3; c++) {
        col = c == 0 ? 6 : c == 1 ? 35 : 66
        if (substr(bar, col, 7) != "------ ") { print "no six-dash bar at column " col; exit }
        printf "%d/%d ", num(substr(top, col, 5)), num(substr($0, col, 5)) }
      exit }' <<<"$JOB_SCREEN"
}

case_fraction_jobs() {
  [ -f "$SRC/CDE.DAT" ] || fail "the source tree has no CDE.DAT"
  start_app --text-printer
  pass_title_screen
  local prn="$CASE_DIR/DRILLSMITH.PRN" op size=0 sheet banner signs=("" "+" "-" "x" "%")
  local names=("" ADDITION SUBTRACTION MULTIPLICATION DIVISION)
  banner=$(site_banner)
  for op in 1 2 3 4; do
    run_fraction_job "$op"
    [ -s "$prn" ] || fail "job $op printed nothing to DRILLSMITH.PRN"
    sheet="$WORK/sheet$op"
    tail -c +$((size + 1)) "$prn" >"$sheet"
    size=$(stat -c %s "$prn")
    local title="ARITHMETIC - ${names[op]} OF FRACTIONS"
    assert_eq "$(sed -n 2p "$sheet" | tr -d '\r')" \
      "$(printf '%*s%s' $((39 - ${#banner} / 2)) '' "$banner")" "banner line of job $op"
    assert_eq "$(sed -n 3p "$sheet" | tr -d '\r')" \
      "$(printf '%*s%s' $((39 - ${#title} / 2)) '' "$title")" "title line of job $op"
    assert_eq "$(sed -n 5p "$sheet" | tr -d '\r')" "$FRACTION_DATE_LINE" "date line of job $op"
    # Two empty lines under the sheet line, then the DC2 line and the rows.
    assert_contains "$(sed -n 7p "$sheet")" "SHEET # " "sheet line of job $op"
    assert_eq "$(sed -n 8,10p "$sheet" | od -An -tx1 | tr -d ' \n')" "0d0a0d0a120d0a" \
      "lines 8 to 10 of job $op"
    assert_eq "$(sed -n 12p "$sheet" | tr -d '\r' | cut -c1-18)" \
      "     ----- ${signs[op]} -----" "bar line of job $op"
    assert_eq "$(tr -cd '\f' <"$sheet" | wc -c)" 1 "page ejects of job $op"
    local shown
    shown=$(screen_fraction_answers)
    assert_eq "$(wc -w <<<"$shown")" 3 "answers shown for job $op: $shown"
    assert_eq "$shown" "$(sheet_fraction_answers "$op" "$sheet")" "answers of job $op"
  done
  send 5
  wait_for_text "Additional copies of DRILLSMITH may be ordered from:"
  send x
  finish_app 0
}

run_cases
