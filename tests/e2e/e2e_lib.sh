# Building blocks of the end-to-end tests, sourced by every tests/e2e/*_test.sh:
#   source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh" "$@"
# then define case_* functions and end with run_cases. Every script is run as
#
#   NAME_test.sh PATH-TO-DRILLSMITH SOURCE-DIR
#
# Every case runs the built binary in its own detached tmux session (80x25,
# UTF-8 locale, tmux-256color unless the case says otherwise), in a fresh
# working directory that holds a copy of SOURCE-DIR/CDE.DAT when there is
# one. A small wrapper runs the program, keeps its standard error in a file,
# compares the tty modes before and after, prints a marker line with the
# exit status and then waits for Enter, so the state the program left the
# terminal in can be read before the pane closes.
#
# Building blocks for new cases: start_app, send, capture, screen_row,
# wait_for_text, wait_for_gone, assert_contains, assert_eq, cell_style,
# assert_cell, find_text, app_pid, finish_app. A case is a function named
# case_*; all of them run, in the order they are defined.
set -eEuo pipefail
export LC_ALL=C.UTF-8
# Any command that fails unexpectedly fails the test, saying where.
trap 'echo "FAIL [${CASE:-setup}]: line $LINENO: \"$BASH_COMMAND\" failed" >&2' ERR

if [ $# -ne 2 ]; then
  echo "usage: $0 PATH-TO-DRILLSMITH SOURCE-DIR" >&2
  exit 2
fi
BIN=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
SRC=$(cd "$2" && pwd)

if ! command -v tmux >/dev/null 2>&1; then
  echo "FAIL: tmux is not installed; the end-to-end test needs it (apt-get install tmux)" >&2
  exit 1
fi
[ -x "$BIN" ] || { echo "FAIL: $BIN is not an executable" >&2; exit 1; }

SOCKET="drillsmith-e2e-$$-$RANDOM"
WORK=$(mktemp -d "${TMPDIR:-/tmp}/drillsmith-e2e.XXXXXX")
CASE=""          # the case running, for messages
CASE_DIR=""      # its working directory
TARGET=""        # its tmux session
CAPTURE=""       # the last capture, with colour codes
TEXT=""          # the last capture, text only
POLL=0.05        # seconds between polls
TIMEOUT=5        # seconds to wait for a screen

cleanup() {
  tmux -L "$SOCKET" kill-server >/dev/null 2>&1 || true
  rm -rf "$WORK"
}
trap cleanup EXIT

t() { tmux -L "$SOCKET" -f /dev/null "$@"; }

fail() {
  echo "FAIL [$CASE]: $*" >&2
  if [ -n "$TARGET" ] && t has-session -t "$TARGET" 2>/dev/null; then
    echo "--- screen ---" >&2
    t capture-pane -p -N -t "$TARGET" >&2 || true
    echo "--------------" >&2
  fi
  if [ -n "$CASE_DIR" ] && [ -s "$CASE_DIR/.stderr" ]; then
    echo "--- stderr ---" >&2
    cat "$CASE_DIR/.stderr" >&2
  fi
  exit 1
}

# The wrapper: run-app DIR STDOUT TERM LOCALE PROGRAM [ARGS...]; STDOUT "-"
# is the tty.
cat >"$WORK/run-app" <<'EOF'
#!/bin/sh
dir=$1 out=$2
TERM=$3 LC_ALL=$4
export TERM LC_ALL
shift 4
cd "$dir" || exit 99
modes_before=$(stty -g)
if [ "$out" = "-" ]; then
  sh -c 'echo $$ >.pid; exec "$@"' sh "$@" 2>.stderr
else
  sh -c 'echo $$ >.pid; exec "$@"' sh "$@" 2>.stderr >"$out"
fi
status=$?
if [ "$(stty -g)" = "$modes_before" ]; then modes=restored; else modes=changed; fi
printf '[drillsmith exited: status=%d tty=%s]\n' "$status" "$modes"
read -r _
exit "$status"
EOF
chmod +x "$WORK/run-app"

# One server for all cases; a pane stays after its program ends, so that
# its exit status can be read.
t start-server \; set-option -g exit-empty off \; set-option -g remain-on-exit on

# --- running the program ---------------------------------------------------

# start_app [--empty] [--text-printer] [--term TERM] [--locale LOCALE]
#           [--size COLSxROWS] [--stdout FILE] [-- ARGS...]
# Starts the program in a new session and a new working directory
# ($CASE_DIR). --empty leaves CDE.DAT out; --text-printer writes a
# drillsmith.toml that prints the byte stream to DRILLSMITH.PRN.
start_app() {
  local copy_site=1 text_printer=0 term=tmux-256color locale=C.UTF-8 cols=80 rows=25 out=-
  while [ $# -gt 0 ]; do
    case $1 in
      --empty) copy_site=0 ;;
      --text-printer) text_printer=1 ;;
      --term) term=$2; shift ;;
      --locale) locale=$2; shift ;;
      --size) cols=${2%x*}; rows=${2#*x}; shift ;;
      --stdout) out=$2; shift ;;
      --) shift; break ;;
      *) fail "start_app: unknown option $1" ;;
    esac
    shift
  done
  CASE_DIR="$WORK/$CASE"
  mkdir -p "$CASE_DIR"
  if [ "$copy_site" = 1 ] && [ -f "$SRC/CDE.DAT" ]; then cp "$SRC/CDE.DAT" "$CASE_DIR/"; fi
  if [ "$text_printer" = 1 ]; then echo 'printer = "text"' >"$CASE_DIR/drillsmith.toml"; fi
  TARGET="$CASE"
  t new-session -d -s "$TARGET" -x "$cols" -y "$rows" \
    "$WORK/run-app" "$CASE_DIR" "$out" "$term" "$locale" "$BIN" "$@"
}

# send KEYS...: tmux key names (Enter, Escape, C-c, Up) or literal text.
send() { t send-keys -t "$TARGET" "$@"; }

# The process id of the program (not of its wrapper).
app_pid() {
  local i
  for i in $(seq 1 100); do
    [ -s "$CASE_DIR/.pid" ] && { cat "$CASE_DIR/.pid"; return; }
    sleep "$POLL"
  done
  fail "the program did not start"
}

# finish_app STATUS: waits for the program to end with STATUS, checks that it
# left the terminal as it found it, and closes the pane.
finish_app() {
  local expected=$1
  wait_for_text "[drillsmith exited:"
  local marker
  marker=$(grep -o '\[drillsmith exited: [^]]*\]' <<<"$TEXT" | head -n 1 || true)
  [ -n "$marker" ] || fail "the line after the run is garbled (is the terminal still in raw mode?)"
  assert_contains "$marker" "status=$expected" "exit status"
  assert_contains "$marker" "tty=restored" "tty modes after the run"
  local state
  state=$(t display -p -t "$TARGET" '#{alternate_on} #{cursor_flag}')
  assert_eq "$state" "0 1" "alternate screen off and cursor shown after the run"
  # The marker is printed in the terminal's default colours.
  local row col
  read -r row col <<<"$(find_text "[drillsmith exited:")"
  assert_cell "$row" "$col" "fg=default bg=default" "colours after the run"
  send Enter
  # tmux marks the pane dead when its terminal closes and learns the status
  # when it reaps the process. The SIGCHLD for that can be lost while tmux
  # updates the login records for the closing pane (a known tmux and
  # libutempter interplay); another SIGCHLD makes it reap.
  local i ended=""
  for i in $(seq 1 100); do
    ended=$(t display -p -t "$TARGET" '#{pane_dead}:#{pane_dead_status}#{pane_dead_signal}')
    [[ $ended == 1:?* ]] && break
    [[ $ended == 1:* ]] && kill -CHLD "$(t display -p '#{pid}')" 2>/dev/null
    sleep "$POLL"
  done
  assert_eq "$ended" "1:$expected" "pane exit status"
  t kill-session -t "$TARGET"
  TARGET=""
}

# --- reading the screen ----------------------------------------------------

# capture: reads the screen into CAPTURE (with colour codes) and TEXT (the
# same screen without them: one capture, so the two always agree).
capture() {
  CAPTURE=$(t capture-pane -p -e -N -t "$TARGET")
  TEXT=$(sed -E $'s/\e\\[[0-9;:?]*[A-Za-z]//g; s/\e[()][0-9A-Za-z]//g; s/[\x0e\x0f]//g' <<<"$CAPTURE")
}

# screen_row N: the text of row N (from 1) of the last capture.
screen_row() { sed -n "${1}p" <<<"$TEXT"; }

# wait_until shows|gone TEXT SECONDS: polls the screen until it shows TEXT
# (or no longer shows it).
wait_until() {
  local want=$1 text=$2 limit=$3 waited=0 shown
  while :; do
    capture
    if [[ $TEXT == *"$text"* ]]; then shown=shows; else shown=gone; fi
    [ "$shown" = "$want" ] && return 0
    if (($(awk -v w="$waited" -v l="$limit" 'BEGIN { print (w >= l) }'))); then
      if [ "$want" = shows ]; then
        fail "the screen did not show \"$text\" within ${limit}s"
      fi
      fail "the screen still shows \"$text\" after ${limit}s"
    fi
    sleep "$POLL"
    waited=$(awk -v w="$waited" -v p="$POLL" 'BEGIN { print w + p }')
  done
}

# wait_for_text TEXT [SECONDS]: polls until the screen shows TEXT.
wait_for_text() { wait_until shows "$1" "${2:-$TIMEOUT}"; }

# wait_for_gone TEXT [SECONDS]: polls until the screen no longer shows TEXT.
wait_for_gone() { wait_until gone "$1" "${2:-$TIMEOUT}"; }

# find_text TEXT: "ROW COLUMN" (from 1) of the first place TEXT shows.
find_text() {
  local text=$1 row=0 line
  while IFS= read -r line; do
    row=$((row + 1))
    if [[ $line == *"$text"* ]]; then
      local before=${line%%"$text"*}
      echo "$row $((${#before} + 1))"
      return 0
    fi
  done <<<"$TEXT"
  fail "\"$text\" is not on the screen"
}

assert_contains() {
  [[ $1 == *"$2"* ]] || fail "${3:-text}: expected to contain \"$2\", got \"$1\""
}

assert_eq() {
  [ "$1" = "$2" ] || fail "${3:-value}: expected \"$2\", got \"$1\""
}

# PC colour number of an ANSI colour 0 to 7 (red and blue trade places).
pc_color() { echo $(((($1 & 1) << 2) | ($1 & 2) | (($1 & 4) >> 2))); }

# The SGR state, changed by apply_sgr.
SGR_FG=default SGR_BG=default SGR_BOLD=0 SGR_DIM=0 SGR_BLINK=0 SGR_REVERSE=0

sgr_reset() { SGR_FG=default SGR_BG=default SGR_BOLD=0 SGR_DIM=0 SGR_BLINK=0 SGR_REVERSE=0; }

# Colour numbers of 256-colour codes: the 16 basic ones as PC colours.
sgr_color256() {
  if (($1 < 8)); then pc_color "$1"; elif (($1 < 16)); then echo $(($(pc_color $(($1 - 8))) + 8)); else echo "x$1"; fi
}

apply_sgr() {
  local params=${1//:/;} codes i n
  IFS=';' read -r -a codes <<<"$params"
  [ ${#codes[@]} -eq 0 ] && codes=(0)
  for ((i = 0; i < ${#codes[@]}; i++)); do
    n=${codes[i]:-0}
    n=$((10#$n))
    case $n in
      0) sgr_reset ;;
      1) SGR_BOLD=1 ;;
      2) SGR_DIM=1 ;;
      5 | 6) SGR_BLINK=1 ;;
      7) SGR_REVERSE=1 ;;
      22) SGR_BOLD=0 SGR_DIM=0 ;;
      25) SGR_BLINK=0 ;;
      27) SGR_REVERSE=0 ;;
      3[0-7]) SGR_FG=$(pc_color $((n - 30))) ;;
      39) SGR_FG=default ;;
      4[0-7]) SGR_BG=$(pc_color $((n - 40))) ;;
      49) SGR_BG=default ;;
      9[0-7]) SGR_FG=$(($(pc_color $((n - 90))) + 8)) ;;
      10[0-7]) SGR_BG=$(($(pc_color $((n - 100))) + 8)) ;;
      38 | 48)
        local value
        if [ "${codes[i + 1]:-}" = 5 ]; then
          value=$(sgr_color256 "${codes[i + 2]:-0}")
          i=$((i + 2))
        else
          value="rgb(${codes[i + 2]:-0},${codes[i + 3]:-0},${codes[i + 4]:-0})"
          i=$((i + 4))
        fi
        if [ "$n" = 38 ]; then SGR_FG=$value; else SGR_BG=$value; fi
        ;;
    esac
  done
}

# cell_style ROW COLUMN: the look of one cell (from 1) of the last capture,
# as "fg=F bg=B" followed by the attributes that are on (bold, dim, blink,
# reverse). Colours are PC numbers (0 black, 1 blue, ... 14 yellow, 15
# bright white) or "default". tmux carries colour codes across lines, so
# the codes are followed from the top of the screen.
cell_style() {
  local want_row=$1 want_col=$2 row=0 line
  local sgr_re=$'^\e\\[([0-9;:]*)m' esc=$'\e'
  sgr_reset
  while IFS= read -r line; do
    row=$((row + 1))
    local i=0 col=0 len=${#line} rest
    while ((i < len)); do
      if [[ ${line:i:1} == "$esc" ]]; then
        rest=${line:i}
        if [[ $rest =~ $sgr_re ]]; then
          apply_sgr "${BASH_REMATCH[1]}"
          i=$((i + ${#BASH_REMATCH[0]}))
        else
          i=$((i + 1))  # another escape: no cell
        fi
        continue
      fi
      col=$((col + 1))
      if ((row == want_row && col == want_col)); then
        local style="fg=$SGR_FG bg=$SGR_BG"
        ((SGR_BOLD)) && style+=" bold"
        ((SGR_DIM)) && style+=" dim"
        ((SGR_BLINK)) && style+=" blink"
        ((SGR_REVERSE)) && style+=" reverse"
        echo "$style"
        return 0
      fi
      i=$((i + 1))
    done
  done <<<"$CAPTURE"
  fail "cell $want_row,$want_col is off the captured screen"
}

# assert_cell ROW COLUMN STYLE [WHAT]
assert_cell() { assert_eq "$(cell_style "$1" "$2")" "$3" "${4:-cell $1,$2}"; }

# The texts the title screen shows from the site file: its lines when they
# are plain fields (no commas or quotes).
site_texts() {
  [ -f "$SRC/CDE.DAT" ] || return 0
  tr -d '\r' <"$SRC/CDE.DAT" | grep -v '^$' | grep -v '[,"]' || true
}

# Waits until the program has drawn something.
wait_for_drawing() {
  local i
  for i in $(seq 1 100); do
    capture
    [[ $TEXT =~ [^[:space:]] ]] && return 0
    sleep "$POLL"
  done
  fail "the program drew nothing"
}

# The site banner: the first field of CDE.DAT from its 9th character on.
site_banner() { tr -d '\r' <"$CASE_DIR/CDE.DAT" | head -n 1 | cut -c9-; }

# Leaves the title screen: typed text is dropped, RETURN alone goes on.
pass_title_screen() {
  wait_for_text "Press RETURN to continue"
  send "abc" Enter
  sleep 0.2
  capture
  assert_contains "$TEXT" "Press RETURN to continue" "title screen after text and RETURN"
  [[ $TEXT != *"Select the type of numbers:"* ]] || fail "typed text and RETURN left the title screen"
  send Enter
  wait_for_text "Select the type of numbers:"
}

# Runs every case_* function of the calling script, in the order of definition.
run_cases() {
  cases=$(declare -F | awk '{ print $3 }' | grep '^case_' || true)
  # declare -F sorts by name; run in the order of definition instead.
  ordered=$(grep -o '^case_[a-z0-9_]*()' "$0" | tr -d '()')
  for c in $ordered; do
    grep -qx "$c" <<<"$cases" || continue
    CASE=${c#case_}
    CASE_DIR=""
    TARGET=""
    "$c"
    echo "ok $CASE"
  done
  echo "PASS: all end-to-end cases of $(basename "$0")"
}
