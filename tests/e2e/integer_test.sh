#!/usr/bin/env bash
# End-to-end test of the integer job in the real binary: one job of each
# operation from the main menu, the printed worksheet read back from the
# byte stream and checked against the answer key the screen shows.
#
# The building blocks are in e2e_lib.sh.
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh" "$@"

# run_integer_job OPERATION FIRST SECOND: from the menu, one integer job of
# three problems with the given digit counts; the screen is captured into
# JOB_SCREEN while the answer key shows (the whole key is drawn before its
# pause begins).
run_integer_job() {
  local op=$1 first=$2 second=$3 titles=("" "1. Add" "2. Subtract" "3. Multiply" "4. Divide")
  send 2
  wait_for_text " INTEGERS "
  send "$op"
  wait_for_text "      ${titles[op]} Integers"
  wait_for_text "Digits of the first number: (1 - 4)"
  send "$first"
  wait_for_text "Digits of the second number: (1 - $first)"
  send "$second"
  wait_for_text "Problems you want?"
  send 3 Enter
  wait_for_text " then press SPACE BAR "
  send Space
  wait_for_text "ANSWER KEY - " 10
  wait_for_text "SHEET # " 5
  JOB_SCREEN=$TEXT
  sleep 0.3
  send x  # cuts the 12 seconds on the answer key short
  wait_for_gone "ANSWER KEY - " 10
  wait_for_text "Select the type of numbers:" 10
}

# The answers of the three problems of a printed sheet, worked out from its
# signed operands: "a b c" (division: "q r q r q r", the quotient truncated
# toward zero, the remainder of the dividend's sign). WIDTH is the operand
# field's width.
sheet_answers() {
  local op=$1 file=$2 width=$3
  tr -d '\r' <"$file" | awk -v op="$op" -v w="$width" '
    function num(s) { gsub(/[ ,]/, "", s); return s + 0 }
    op < 4 && /^1\./ { top = $0; getline; for (c = 0; c < 3; c++) {
        a = num(substr(top, 7 + 28 * c, w)); b = num(substr($0, 7 + 28 * c, w))
        printf "%d ", op == 1 ? a + b : op == 2 ? a - b : a * b }
      exit }
    op == 4 && /^ 1\./ { getline; for (c = 0; c < 3; c++) {
        d = num(substr($0, 14 - w + 28 * c, w)); n = num(substr($0, 16 + 28 * c, w))
        q = int(n / d); printf "%d %d ", q, n - q * d }
      exit }'
}

# The answers the answer key shows on the captured screen, in the same form.
screen_answers() {
  local op=$1 width=7
  [ "$op" = 3 ] && width=11
  if [ "$op" -lt 4 ]; then
    awk -v w="$width" '/^1\./ { for (c = 0; c < 3; c++) { s = substr($0, 7 + 28 * c, w)
        gsub(/[ ,]/, "", s); printf "%d ", s } exit }' <<<"$JOB_SCREEN"
  else
    grep -m 1 -E '^1\.' <<<"$JOB_SCREEN" |
      grep -oE -- '-?[0-9,]+; R =[ -][0-9]+' |
      awk '{ q = $1; sub(/;$/, "", q); gsub(/,/, "", q); r = substr($0, index($0, "=") + 1)
             printf "%d %d ", q, r }'
  fi
}

case_integer_jobs() {
  [ -f "$SRC/CDE.DAT" ] || fail "the source tree has no CDE.DAT"
  start_app --text-printer
  pass_title_screen
  local prn="$CASE_DIR/DRILLSMITH.PRN" op size=0 sheet banner
  local names=("" ADDITION SUBTRACTION MULTIPLICATION DIVISION)
  # Digit counts of each job and the width of its operand field.
  local firsts=("" 1 2 4 3) seconds=("" 1 2 3 2) widths=("" 3 3 6 5)
  banner=$(site_banner)
  for op in 1 2 3 4; do
    run_integer_job "$op" "${firsts[op]}" "${seconds[op]}"
    [ -s "$prn" ] || fail "job $op printed nothing to DRILLSMITH.PRN"
    sheet="$WORK/sheet$op"
    tail -c +$((size + 1)) "$prn" >"$sheet"
    size=$(stat -c %s "$prn")
    # The first page: an empty line, the banner and the title centred.
    local line2 line3 title="ARITHMETIC - ${names[op]} OF INTEGERS"
    line2=$(sed -n 2p "$sheet" | tr -d '\r')
    line3=$(sed -n 3p "$sheet" | tr -d '\r')
    assert_eq "$line2" "$(printf '%*s%s' $((39 - ${#banner} / 2)) '' "$banner")" "banner line of job $op"
    assert_eq "$line3" "$(printf '%*s%s' $((39 - ${#title} / 2)) '' "$title")" "title line of job $op"
    # The same sheet number on paper and on the screen.
    local sheet_line
    sheet_line=$(sed -n 7p "$sheet" | tr -d '\r')
    [[ $sheet_line =~ ^SHEET\ #\ \ [0-9]{1,3}\ -\ 1\ $ ]] || fail "sheet line of job $op: \"$sheet_line\""
    assert_contains "$JOB_SCREEN" "$sheet_line" "the key's sheet line of job $op"
    # Division rows start one line lower, under a line holding DC2.
    if [ "$op" = 4 ]; then
      assert_eq "$(sed -n 13p "$sheet" | od -An -c | tr -s ' ')" " 022 \r \n" "DC2 line of job $op"
    fi
    # One page eject, and nothing after it.
    assert_eq "$(tr -cd '\f' <"$sheet" | wc -c)" 1 "page ejects of job $op"
    assert_eq "$(tail -c 3 "$sheet" | od -An -c | tr -s ' ')" " \f \r \n" "end of the sheet of job $op"
    # The answer key on the screen agrees with the printed problems.
    local shown
    shown=$(screen_answers "$op")
    assert_eq "$(wc -w <<<"$shown")" "$([ "$op" = 4 ] && echo 6 || echo 3)" "answers shown for job $op"
    assert_eq "$shown" "$(sheet_answers "$op" "$sheet" "${widths[op]}")" "answers of job $op"
  done
  send 5
  wait_for_text "Additional copies of DRILLSMITH may be ordered from:"
  send x
  finish_app 0
}

run_cases
