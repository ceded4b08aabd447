#!/usr/bin/env bash
# End-to-end test of drillsmith in a real terminal.
#
# The building blocks are in e2e_lib.sh.
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh" "$@"

case_help_and_version() {
  local out status version
  version=$(sed -n 's/^project(drillsmith VERSION \([0-9.]*\).*/\1/p' "$SRC/CMakeLists.txt")
  out=$("$BIN" --version </dev/null 2>"$WORK/err") || fail "--version failed"
  assert_eq "$out" "drillsmith $version" "--version"
  out=$("$BIN" --help </dev/null 2>"$WORK/err") || fail "--help failed"
  assert_contains "$out" "Usage: drillsmith" "--help"
  assert_contains "$out" "DRILLSMITH.PRN" "--help names the printer file"
  assert_contains "$out" "Ctrl+C" "--help lists the keys"
  assert_eq "$(cat "$WORK/err")" "" "--help writes nothing to stderr"
  status=0
  "$BIN" --colour </dev/null >"$WORK/out" 2>"$WORK/err" || status=$?
  assert_eq "$status" 2 "status for an unknown argument"
  assert_contains "$(cat "$WORK/err")" "Usage: drillsmith" "usage for an unknown argument"
  assert_eq "$(cat "$WORK/out")" "" "stdout for an unknown argument"
}

case_needs_a_terminal() {
  local status=0
  "$BIN" </dev/null >"$WORK/out" 2>"$WORK/err" || status=$?
  assert_eq "$status" 1 "status without a terminal"
  assert_contains "$(cat "$WORK/err")" "needs a terminal" "message without a terminal"
  assert_eq "$(cat "$WORK/out")" "" "nothing drawn without a terminal"
  # Standard input a terminal, standard output a file: nothing is drawn.
  start_app --stdout "$WORK/drawn"
  finish_app 1
  assert_contains "$(cat "$CASE_DIR/.stderr")" "needs a terminal" "message with stdout redirected"
  assert_eq "$(cat "$WORK/drawn")" "" "nothing drawn with stdout redirected"
}

case_starts_draws_and_breaks() {
  start_app
  wait_for_drawing
  local pid
  pid=$(app_pid)
  kill -0 "$pid" 2>/dev/null || fail "the program is not running"
  local text
  while IFS= read -r text; do
    wait_for_text "$text"
  done < <(site_texts)
  # Half blocks draw as themselves under a UTF-8 locale.
  [[ $TEXT == *"▀▀▀▀"* || $TEXT == *"▄▄▄▄"* ]] || fail "no half-block bar on the screen"
  # Waiting for a key does not use the processor: a busy loop would use
  # all of the second.
  local ticks_before ticks_after hz
  hz=$(getconf CLK_TCK)
  ticks_before=$(awk '{ print $14 + $15 }' "/proc/$pid/stat")
  sleep 1
  ticks_after=$(awk '{ print $14 + $15 }' "/proc/$pid/stat")
  (((ticks_after - ticks_before) * 4 < hz)) ||
    fail "the program used $((ticks_after - ticks_before)) of $hz ticks in a second while waiting"
  send C-c
  finish_app 130
  assert_eq "$(cat "$CASE_DIR/.stderr")" "drillsmith: Break" "stderr after Ctrl+C"
  [ ! -e "$CASE_DIR/DRILLSMITH.PRN" ] || fail "a run that printed nothing left a printer file"
}

case_stop_signal_restores_the_terminal() {
  start_app
  wait_for_drawing
  kill -TERM "$(app_pid)"
  finish_app 130
  assert_eq "$(cat "$CASE_DIR/.stderr")" "drillsmith: Break" "stderr after SIGTERM"
}

case_missing_site_file() {
  start_app --empty
  finish_app 1
  local err
  err=$(cat "$CASE_DIR/.stderr")
  assert_contains "$err" "drillsmith: File not found" "stderr without CDE.DAT"
  assert_contains "$err" "CDE.DAT" "stderr without CDE.DAT"
}

case_colours_and_centring() {
  [ -f "$SRC/CDE.DAT" ] || { echo "  (no CDE.DAT in the source tree: colours not checked)"; return 0; }
  local text row col
  text=$(site_texts | tail -n 1)
  [ -n "$text" ] || return 0
  start_app
  wait_for_text "$text"
  read -r row col <<<"$(find_text "$text")"
  # The title screen is yellow on blue.
  assert_cell "$row" "$col" "fg=14 bg=1" "site text at 80x25"

  # Too small: a message with the sizes; then larger: the screen centred in
  # its blue border.
  t resize-window -t "$TARGET" -x 70 -y 20
  wait_for_text "70x20"
  assert_contains "$TEXT" "80x25" "message in a small window"
  t resize-window -t "$TARGET" -x 100 -y 31
  wait_for_text "$text"
  local big_row big_col
  read -r big_row big_col <<<"$(find_text "$text")"
  assert_eq "$big_row $big_col" "$((row + 3)) $((col + 10))" "site text centred at 100x31"
  assert_cell "$big_row" "$big_col" "fg=14 bg=1" "site text at 100x31"
  assert_cell 1 1 "fg=7 bg=1" "border above the screen"
  assert_cell 31 100 "fg=7 bg=1" "border below the screen"
  send C-c
  finish_app 130
}

case_eight_colour_terminal() {
  [ -f "$SRC/CDE.DAT" ] || return 0
  local text row col
  text=$(site_texts | tail -n 1)
  [ -n "$text" ] || return 0
  start_app --term screen
  wait_for_text "$text"
  read -r row col <<<"$(find_text "$text")"
  # Eight colours: yellow is bold brown.
  assert_cell "$row" "$col" "fg=6 bg=1 bold" "site text under TERM=screen"
  send C-c
  finish_app 130
}

case_non_utf8_locale() {
  start_app --locale C
  wait_for_drawing
  # Every cell holds a printable ASCII character: no raw bytes, no blanks
  # where the half blocks are.
  if LC_ALL=C grep -q '[^ -~]' <<<"$TEXT"; then
    fail "characters outside printable ASCII under the C locale"
  fi
  # The half-block bars still show, as a run of line-drawing stand-ins.
  grep -Eq '([^ ])\1{19}' <<<"$TEXT" || fail "no bar drawn under the C locale"
  send C-c
  finish_app 130
}



case_title_menu_and_quit() {
  [ -f "$SRC/CDE.DAT" ] || fail "the source tree has no CDE.DAT"
  start_app
  pass_title_screen
  local banner row col
  banner=$(site_banner)
  # Row 1: the banner with a space each side, centred, yellow on red; the
  # rest of the row yellow on blue. Row 3: the program title, yellow on red.
  read -r row col <<<"$(find_text " $banner ")"
  assert_eq "$row $col" "1 $((40 - (${#banner} + 2) / 2))" "menu title position"
  assert_cell 1 "$col" "fg=14 bg=4" "menu title"
  assert_cell 1 $((col + 1)) "fg=14 bg=4" "menu title"
  assert_cell 1 1 "fg=14 bg=1" "row 1 beside the title"
  read -r row col <<<"$(find_text " Drillsmith 2.3 ")"
  assert_eq "$row $col" "3 32" "program title position"
  assert_cell 3 32 "fg=14 bg=4" "program title"
  assert_cell 3 31 "fg=14 bg=1" "row 3 beside the title"
  assert_cell 21 13 "fg=1 bg=7" "operations line"
  assert_contains "$(screen_row 18)" "Enter your choice  1 - 5 " "choice prompt"
  # Keys that are not choices change nothing.
  send 7 x
  sleep 0.3
  local before=$TEXT
  capture
  assert_eq "$TEXT" "$before" "screen after refused keys"
  send 5
  sleep 0.3
  capture
  assert_cell 16 28 "fg=0 bg=7" "Quit highlighted"
  wait_for_text "Additional copies of DRILLSMITH may be ordered from:"
  read -r row col <<<"$(find_text "Payment by check or money order for: ")"
  assert_eq "$row $col" "18 4" "payment line"
  assert_cell 18 41 "fg=8 bg=7" "price"
  send x
  finish_app 0
  [ ! -e "$CASE_DIR/DRILLSMITH.PRN" ] || fail "Quit without a job left a printer file"
}

# Alt and a key arrives as Escape and the character; it has no character on
# the PC keyboard, so neither the menu nor the printer prompt takes it.
case_alt_keys_are_not_choices() {
  start_app
  pass_title_screen
  send M-1 M-5
  sleep 0.4
  capture
  assert_contains "$TEXT" "Select the type of numbers:" "menu after Alt+1 and Alt+5"
  assert_cell 8 28 "fg=14 bg=1" "Whole Numbers not highlighted"
  send 1
  sleep 0.2
  send 1
  wait_for_text "      1. Add Whole Numbers"
  send 2 1
  wait_for_text "Problems you want?"
  send 3 Enter
  wait_for_text " then press SPACE BAR "
  send M-d M-Escape
  sleep 0.4
  capture
  assert_contains "$TEXT" " then press SPACE BAR " "printer prompt after Alt+D"
  sleep 0.1
  send Escape
  wait_for_text "Select the type of numbers:"
  send 5
  wait_for_text "Additional copies of DRILLSMITH may be ordered from:"
  send x
  finish_app 0
  [ ! -e "$CASE_DIR/DRILLSMITH.PRN" ] || fail "Alt+D at the printer prompt printed"
}

# run_whole_job OPERATION: from the menu, one whole-number job of three
# problems with three- and two-digit numbers; the screen is captured while
# the answer key shows (the whole key is drawn before its pause begins).
run_whole_job() {
  local op=$1 titles=("" "1. Add" "2. Subtract" "3. Multiply" "4. Divide")
  send 1
  sleep 0.2
  send "$op"  # cuts the highlight short and is the job's first key
  wait_for_text "      ${titles[op]} Whole Numbers"
  send 3 2
  wait_for_text "Problems you want?"
  send 3 Enter
  wait_for_text " then press SPACE BAR "
  send Space
  wait_for_text "ANSWER KEY - WHOLE NUMBER" 10
  JOB_SCREEN=$TEXT
  sleep 0.3
  send x  # cuts the 12 seconds on the answer key short
  wait_for_gone "ANSWER KEY - WHOLE NUMBER" 10
  wait_for_text "Select the type of numbers:" 10
}

# The answers of the three problems of a printed sheet, computed from its
# operands: "a b c" (division: "q r q r q r").
sheet_answers() {
  local op=$1 file=$2
  tr -d '\r' <"$file" | awk -v op="$op" '
    function num(s) { gsub(/[ ,]/, "", s); return s + 0 }
    op < 4 && /^1\./ { top = $0; getline; for (c = 0; c < 3; c++) {
        a = num(substr(top, 7 + 28 * c, 5)); b = num(substr($0, 7 + 28 * c, 5))
        printf "%d ", op == 1 ? a + b : op == 2 ? a - b : a * b }
      exit }
    op == 4 && /^ 1\./ { getline; for (c = 0; c < 3; c++) {
        d = num(substr($0, 9 + 28 * c, 5)); n = num(substr($0, 16 + 28 * c, 5))
        printf "%d %d ", int(n / d), n % d }
      exit }'
}

# The answers the answer key shows on the captured screen, in the same form.
screen_answers() {
  local op=$1
  if [ "$op" -lt 4 ]; then
    awk '/^1\./ { for (c = 0; c < 3; c++) { s = substr($0, 9 + 28 * c, 9); gsub(/[ ,]/, "", s)
        printf "%d ", s } exit }' <<<"$JOB_SCREEN"
  else
    grep -m 1 -E '^ 1 \.' <<<"$JOB_SCREEN" |
      grep -oE '[0-9]+ ; R = [0-9]+' | awk '{ printf "%d %d ", $1, $5 }'
  fi
}

case_whole_number_jobs() {
  [ -f "$SRC/CDE.DAT" ] || fail "the source tree has no CDE.DAT"
  # The printer's byte stream, read back below.
  mkdir -p "$WORK/$CASE" && echo 'printer = "text"' >"$WORK/$CASE/drillsmith.toml"
  start_app
  pass_title_screen
  local prn="$CASE_DIR/DRILLSMITH.PRN" op size=0 sheet banner
  local names=("" ADDITION SUBTRACTION MULTIPLICATION DIVISION)
  banner=$(site_banner)
  for op in 1 2 3 4; do
    run_whole_job "$op"
    [ -s "$prn" ] || fail "job $op printed nothing to DRILLSMITH.PRN"
    sheet="$WORK/sheet$op"
    tail -c +$((size + 1)) "$prn" >"$sheet"
    size=$(stat -c %s "$prn")
    # The first page: an empty line, the banner and the title centred.
    local line2 line3 title="ARITHMETIC - WHOLE NUMBER ${names[op]}"
    line2=$(sed -n 2p "$sheet" | tr -d '\r')
    line3=$(sed -n 3p "$sheet" | tr -d '\r')
    assert_eq "$line2" "$(printf '%*s%s' $((39 - ${#banner} / 2)) '' "$banner")" "banner line of job $op"
    assert_eq "$line3" "$(printf '%*s%s' $((39 - ${#title} / 2)) '' "$title")" "title line of job $op"
    grep -q $'\r$' <(head -n 1 "$sheet") || fail "printer lines of job $op do not end in CR LF"
    assert_eq "$(tr -cd '\f' <"$sheet" | wc -c)" "$([ "$op" = 4 ] && echo 2 || echo 1)" "page ejects of job $op"
    if [ "$op" = 4 ]; then
      assert_eq "$(tail -c 7 "$sheet" | od -An -c | tr -s ' ')" " 033 : \r \n \f \r \n" "end of the division sheet"
    fi
    # The answer key on the screen agrees with the printed problems.
    local shown
    shown=$(screen_answers "$op")
    assert_eq "$(wc -w <<<"$shown")" "$([ "$op" = 4 ] && echo 6 || echo 3)" "answers shown for job $op"
    assert_eq "$shown" "$(sheet_answers "$op" "$sheet")" "answers of job $op"
  done
  send 5
  wait_for_text "Additional copies of DRILLSMITH may be ordered from:"
  send x
  finish_app 0
}

run_cases
