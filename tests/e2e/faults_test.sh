#!/usr/bin/env bash
# End-to-end test of the faults that live in the platform: signals that end
# the run, a file-size limit while printing, and site and settings files
# that are not what they should be (a named pipe, a control character, a
# settings file no real one looks like). Each run must end with its message
# and exit status, and leave the terminal as it found it.
#
# The building blocks are in e2e_lib.sh.
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh" "$@"

# The working directory a case's program runs in, as the program names it.
run_directory() { (cd "$WORK/$CASE" && pwd -P); }

# stopped_by_signal SIGNAL: the signal, sent while the title screen waits,
# ends the run as the break key does: the terminal is restored, the exit
# status is 130 and the message is "Break".
stopped_by_signal() {
  start_app
  wait_for_text "Press RETURN to continue"
  assert_eq "$(t display -p -t "$TARGET" '#{alternate_on}')" 1 "alternate screen while running"
  kill -s "$1" "$(app_pid)"
  finish_app 130
  assert_eq "$(cat "$CASE_DIR/.stderr")" "drillsmith: Break" "stderr after SIG$1"
}

case_sigquit_restores_the_terminal() { stopped_by_signal QUIT; }
case_sigusr1_restores_the_terminal() { stopped_by_signal USR1; }
case_sigalrm_restores_the_terminal() { stopped_by_signal ALRM; }
case_sigxcpu_restores_the_terminal() { stopped_by_signal XCPU; }
case_sigrtmin_restores_the_terminal() { stopped_by_signal RTMIN; }

# A printer file that reaches the file-size limit: the write fails and the
# run ends with a Device fault naming the file, instead of SIGXFSZ killing
# the program with the terminal raw.
case_file_size_limit_while_printing() {
  command -v prlimit >/dev/null 2>&1 || { echo "  (no prlimit: file-size limit not checked)"; return 0; }
  # The printer's byte stream, into DRILLSMITH.PRN.
  mkdir -p "$WORK/$CASE" && echo 'printer = "text"' >"$WORK/$CASE/drillsmith.toml"
  start_app
  pass_title_screen
  prlimit --pid "$(app_pid)" --fsize=100:100
  send 1
  sleep 0.2
  send 1
  wait_for_text "      1. Add Whole Numbers"
  send 3 2
  wait_for_text "Problems you want?"
  send 3 Enter
  wait_for_text " then press SPACE BAR "
  send Space
  finish_app 1
  local err
  err=$(cat "$CASE_DIR/.stderr")
  assert_contains "$err" "drillsmith: Device fault: " "stderr at the file-size limit"
  assert_contains "$err" "DRILLSMITH.PRN" "stderr names the printer file"
}

# A named pipe called CDE.DAT is refused at once: nothing waits for a
# writer that never comes.
case_site_file_that_is_a_named_pipe() {
  mkdir -p "$WORK/$CASE"
  mkfifo "$WORK/$CASE/CDE.DAT"
  start_app --empty
  wait_for_text "[drillsmith exited:" 3
  finish_app 1
  assert_eq "$(cat "$CASE_DIR/.stderr")" \
    "drillsmith: Bad file data: CDE.DAT in directory $(run_directory) is a named pipe, not a regular file" \
    "stderr for a named pipe"
}

case_settings_file_that_is_a_named_pipe() {
  mkdir -p "$WORK/$CASE"
  mkfifo "$WORK/$CASE/drillsmith.toml"
  start_app
  wait_for_text "[drillsmith exited:" 3
  finish_app 1
  assert_eq "$(cat "$CASE_DIR/.stderr")" \
    "drillsmith: Bad file data: drillsmith.toml in directory $(run_directory) is a named pipe, not a regular file" \
    "stderr for a named pipe"
}

# A form feed in the banner would eject a page on the printer: refused.
case_site_file_with_a_form_feed() {
  mkdir -p "$WORK/$CASE"
  printf 'SCHOOL01Oak\fHill School\r\nRoom 4\r\n' >"$WORK/$CASE/CDE.DAT"
  start_app --empty
  finish_app 1
  assert_eq "$(cat "$CASE_DIR/.stderr")" \
    "drillsmith: Bad file data: CDE.DAT, line 1: control character 12 (form feed)" \
    "stderr for a form feed"
}

# A dotted key of 40,000 parts (80 KB) is refused before parsing, not a
# crash of the parser.
case_settings_key_of_forty_thousand_parts() {
  mkdir -p "$WORK/$CASE"
  awk 'BEGIN { printf "a"; for (i = 1; i < 40000; i++) printf ".a"; print " = \"x\"" }' \
    >"$WORK/$CASE/drillsmith.toml"
  start_app
  finish_app 1
  assert_eq "$(cat "$CASE_DIR/.stderr")" \
    "drillsmith: Bad file data: drillsmith.toml: file of 80006 bytes is too large for a settings file; at most 65536" \
    "stderr for an 80 KB key"
  # Under the size limit, the key's depth is refused.
  awk 'BEGIN { printf "a"; for (i = 1; i < 30000; i++) printf ".a"; print " = \"x\"" }' \
    >"$CASE_DIR/drillsmith.toml"
  start_app
  finish_app 1
  assert_eq "$(cat "$CASE_DIR/.stderr")" \
    "drillsmith: Bad file data: drillsmith.toml, line 1: a key or table name of more than 4 dotted parts; a setting's key is one name" \
    "stderr for a 60 KB key"
}

run_cases
