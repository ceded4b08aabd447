#!/usr/bin/env bash
# End-to-end test of where printed worksheets go: a PDF file by default,
# the byte stream with printer = "text", the line on standard output that
# says where each sheet went, and a printer that stops taking data.
#
# The building blocks are in e2e_lib.sh.
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh" "$@"

command -v pdfinfo >/dev/null 2>&1 || {
  echo "FAIL: pdfinfo is not installed (scripts/setup.sh installs poppler-utils)" >&2
  exit 1
}

# pdf_field FIELD FILE: one field of what pdfinfo says of FILE.
pdf_field() { pdfinfo "$2" | sed -n "s/^$1: *//p"; }

# settings TEXT: the case's drillsmith.toml, written before start_app.
settings() {
  mkdir -p "$WORK/$CASE"
  printf '%s\n' "$1" >"$WORK/$CASE/drillsmith.toml"
}

# print_whole_job COUNT: from the menu, a whole-number addition job of COUNT
# problems with three- and two-digit numbers, up to the moment it prints.
print_whole_job() {
  send 1
  sleep 0.2
  send 1  # cuts the highlight short and chooses Add
  wait_for_text "      1. Add Whole Numbers"
  send 3 2
  wait_for_text "Problems you want?"
  send "$1" Enter
  wait_for_text " then press SPACE BAR "
  send Space
  wait_for_text "Printing out worksheet..."
}

# Lets the job run to its end and quits from the menu.
finish_job_and_quit() {
  wait_for_text "ANSWER KEY - WHOLE NUMBER" 90
  sleep 0.3
  send x  # cuts the 12 seconds on the answer key short
  wait_for_text "Select the type of numbers:" 60
  send 5
  wait_for_text "Additional copies of DRILLSMITH may be ordered from:"
  send x
}

# The line the run printed on standard output for its sheet, read from the
# terminal once the program has ended (-J joins what the terminal wrapped).
sheet_line() {
  wait_for_text "[drillsmith exited:" 15
  t capture-pane -p -J -t "$TARGET" | grep -m 1 '^drillsmith: sheet # ' ||
    fail "no line says where the sheet went"
}

case_pdf_by_default() {
  start_app
  pass_title_screen
  print_whole_job 15
  finish_job_and_quit
  local line sheet pdf
  line=$(sheet_line)
  [[ $line =~ ^drillsmith:\ sheet\ #\ ([0-9]+)\ \(whole-number\ addition,\ 15\ problems\):\ (sheet-[0-9]+-whole-addition\.pdf)$ ]] ||
    fail "the sheet's line reads \"$line\""
  sheet=${BASH_REMATCH[1]}
  pdf=${BASH_REMATCH[2]}
  assert_eq "$pdf" "sheet-$sheet-whole-addition.pdf" "the file named in the line"
  finish_app 0
  [ -s "$CASE_DIR/$pdf" ] || fail "no $pdf in the starting directory"
  assert_eq "$(pdf_field Pages "$CASE_DIR/$pdf")" 2 "pages of 15 problems"
  assert_eq "$(pdf_field Title "$CASE_DIR/$pdf")" \
    "ARITHMETIC - WHOLE NUMBER ADDITION, SHEET # $sheet" "title"
  assert_eq "$(pdf_field 'Page size' "$CASE_DIR/$pdf")" "612 x 792 pts (letter)" "paper"
  [ ! -e "$CASE_DIR/DRILLSMITH.PRN" ] || fail "the PDF printer left a printer file"
  assert_eq "$(cat "$CASE_DIR/.stderr")" "" "stderr"
}

case_text_stream() {
  settings 'printer = "text"'
  start_app
  pass_title_screen
  print_whole_job 3
  finish_job_and_quit
  local line prn="$CASE_DIR/DRILLSMITH.PRN"
  line=$(sheet_line)
  [[ $line =~ ^drillsmith:\ sheet\ #\ [0-9]+\ \(whole-number\ addition,\ 3\ problems\):\ DRILLSMITH\.PRN$ ]] ||
    fail "the sheet's line reads \"$line\""
  finish_app 0
  [ -s "$prn" ] || fail "nothing printed to DRILLSMITH.PRN"
  assert_eq "$(tr -cd '\f' <"$prn" | wc -c)" 1 "page ejects"
  assert_eq "$(tail -c 3 "$prn" | od -An -c | tr -s ' ')" " \f \r \n" "end of the stream"
  ls "$CASE_DIR"/*.pdf >/dev/null 2>&1 && fail "the text printer made a PDF"
  return 0
}

# The break key in the middle of a job: the pages printed so far are a PDF.
case_pdf_after_ctrl_c() {
  start_app
  pass_title_screen
  print_whole_job 15
  send C-c  # during the pause after printing, before the job's end
  local line
  line=$(sheet_line)
  assert_contains "$line" "(whole-number addition, 15 problems): sheet-" "the sheet's line"
  # Every page of the sheet was printed: it is complete, not unfinished.
  [[ $line != *unfinished* ]] || fail "a complete sheet is called unfinished: $line"
  finish_app 130
  assert_eq "$(cat "$CASE_DIR/.stderr")" "drillsmith: Break" "stderr"
  local pdf
  pdf=$(ls "$CASE_DIR"/sheet-*-whole-addition.pdf)
  assert_eq "$(pdf_field Pages "$pdf")" 2 "pages printed before Ctrl+C"
}

case_unusable_pdf_directory() {
  settings 'pdf_directory = "no/such/dir"'
  start_app
  pass_title_screen
  print_whole_job 3
  # The file is made when the job ends, after its answer key.
  wait_for_text "ANSWER KEY - WHOLE NUMBER" 10
  sleep 0.3
  send x
  finish_app 1
  local err
  err=$(cat "$CASE_DIR/.stderr")
  [[ $err =~ ^drillsmith:\ Device\ timeout:\ PDF\ file\ no/such/dir/sheet-[0-9]+-whole-addition\.pdf:\ No\ such\ file\ or\ directory$ ]] ||
    fail "stderr reads \"$err\""
}

# A named pipe as the printer file whose reader holds it open and reads
# nothing: the pipe is full before the job prints.
stalled_spool() {
  settings 'printer = "text"
printer_file = "spool"'
  mkfifo "$WORK/$CASE/spool"
  exec 3<>"$WORK/$CASE/spool"
  dd if=/dev/zero bs=4096 count=64 oflag=nonblock >&3 2>/dev/null || true
}

case_stalled_printer_and_ctrl_c() {
  stalled_spool
  start_app
  pass_title_screen
  print_whole_job 3
  # Three problems print in no time and show their answer key 2 seconds
  # later, unless the printer holds the first line.
  sleep 3
  capture
  [[ $TEXT != *"Printing out answer key..."* ]] || fail "the job went on past a stalled printer"
  kill -0 "$(app_pid)" || fail "the program ended while the printer took nothing"
  local started=$SECONDS
  send C-c
  finish_app 130
  ((SECONDS - started <= 3)) || fail "Ctrl+C took $((SECONDS - started)) seconds to end the run"
  assert_eq "$(cat "$CASE_DIR/.stderr")" "drillsmith: Break" "stderr after Ctrl+C"
  exec 3>&-
}

case_stalled_printer_and_a_stop_signal() {
  stalled_spool
  start_app
  pass_title_screen
  print_whole_job 3
  sleep 0.5
  kill -TERM "$(app_pid)"
  finish_app 130
  assert_eq "$(cat "$CASE_DIR/.stderr")" "drillsmith: Break" "stderr after SIGTERM"
  exec 3>&-
}

case_stalled_printer_times_out() {
  stalled_spool
  start_app
  pass_title_screen
  print_whole_job 3
  local started=$SECONDS
  wait_for_text "[drillsmith exited:" 45
  ((SECONDS - started >= 29)) || fail "the printer timed out after $((SECONDS - started)) seconds"
  finish_app 1
  assert_eq "$(cat "$CASE_DIR/.stderr")" \
    "drillsmith: Device timeout: printer file spool: took no data for 30 seconds" "stderr"
  exec 3>&-
}

run_cases
