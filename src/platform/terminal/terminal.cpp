// SPDX-License-Identifier: MIT
#include "platform/terminal/terminal.h"

// The pseudo-function macros of curses (clear, erase, move, timeout, ...)
// would rewrite ordinary member calls; the functions are used instead.
#define NCURSES_NOMACROS 1
#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <langinfo.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/cp437.h"
#include "runtime/fault.h"
#include "runtime/outside_text.h"
#include "platform/terminal/terminal_checks.h"
#include "platform/terminal/terminal_colors.h"
#include "platform/terminal/terminal_glyphs.h"
#include "platform/terminal/terminal_keys.h"
#include "platform/terminal/terminal_layout.h"
#include "platform/terminal/terminal_signals.h"

namespace drillsmith {
namespace {

using terminal::AcsSymbol;
using terminal::CellLook;
using terminal::ColorMode;
using terminal::ColorPlan;
using terminal::Glyph;
using terminal::KeyAction;
using terminal::Layout;
using terminal::NamedKey;

// The longest a single read waits, so that a stop signal is noticed soon
// even while the program waits for a key without limit.
constexpr int kSignalCheckMilliseconds = 100;

// Reads that report nothing long before their time-out mean the terminal is
// gone (its input is at end); this many in a row end the run.
constexpr int kLostTerminalReads = 50;

// Key codes given to the keypad sequences that curses is taught (above
// every code curses itself uses).
constexpr int kKeypadKeyBase = KEY_MAX + 1;

// curses is process-wide: one Terminal at a time, and the exit guard needs
// to know whether the screen is still taken over.
bool g_terminal_exists = false;
bool g_curses_running = false;
bool g_exit_guard_installed = false;

void RestoreAtExit() {
  if (!g_curses_running) return;
  g_curses_running = false;
  curs_set(1);
  endwin();
  terminal::ClearEmergencyRestore();
}

NamedKey NamedKeyOf(int code) {
  switch (code) {
    case KEY_ENTER:
      return NamedKey::kEnter;
    case KEY_BACKSPACE:
      return NamedKey::kBackspace;
    case KEY_BTAB:
      return NamedKey::kBackTab;
    case KEY_UP:
      return NamedKey::kUp;
    case KEY_DOWN:
      return NamedKey::kDown;
    case KEY_LEFT:
      return NamedKey::kLeft;
    case KEY_RIGHT:
      return NamedKey::kRight;
    case KEY_HOME:
    case KEY_A1:
      return NamedKey::kHome;
    case KEY_END:
    case KEY_C1:
      return NamedKey::kEnd;
    case KEY_PPAGE:
    case KEY_A3:
      return NamedKey::kPageUp;
    case KEY_NPAGE:
    case KEY_C3:
      return NamedKey::kPageDown;
    case KEY_IC:
      return NamedKey::kInsert;
    case KEY_DC:
      return NamedKey::kDelete;
    case KEY_B2:
      return NamedKey::kKeypadCentre;
    case KEY_RESIZE:
      return NamedKey::kResize;
    default:
      break;
  }
  if (code >= KEY_F(1) && code <= KEY_F(12)) return terminal::FunctionKey(code - KEY_F0);
  return NamedKey::kUnknown;
}

const cchar_t* WideAcs(AcsSymbol symbol) {
  switch (symbol) {
    case AcsSymbol::kHorizontalLine:
      return WACS_HLINE;
    case AcsSymbol::kVerticalLine:
      return WACS_VLINE;
    case AcsSymbol::kUpperLeftCorner:
      return WACS_ULCORNER;
    case AcsSymbol::kUpperRightCorner:
      return WACS_URCORNER;
    case AcsSymbol::kLowerLeftCorner:
      return WACS_LLCORNER;
    case AcsSymbol::kLowerRightCorner:
      return WACS_LRCORNER;
    case AcsSymbol::kLeftTee:
      return WACS_LTEE;
    case AcsSymbol::kRightTee:
      return WACS_RTEE;
    case AcsSymbol::kTopTee:
      return WACS_TTEE;
    case AcsSymbol::kBottomTee:
      return WACS_BTEE;
    case AcsSymbol::kPlus:
      return WACS_PLUS;
    case AcsSymbol::kBlock:
      return WACS_BLOCK;
    case AcsSymbol::kCheckerBoard:
      return WACS_CKBOARD;
    case AcsSymbol::kBoard:
      return WACS_BOARD;
    case AcsSymbol::kScanLine1:
      return WACS_S1;
    case AcsSymbol::kScanLine9:
      return WACS_S9;
    case AcsSymbol::kBullet:
      return WACS_BULLET;
    case AcsSymbol::kDiamond:
      return WACS_DIAMOND;
    case AcsSymbol::kDegree:
      return WACS_DEGREE;
    case AcsSymbol::kPlusMinus:
      return WACS_PLMINUS;
    case AcsSymbol::kLessEqual:
      return WACS_LEQUAL;
    case AcsSymbol::kGreaterEqual:
      return WACS_GEQUAL;
    case AcsSymbol::kPi:
      return WACS_PI;
    case AcsSymbol::kSterling:
      return WACS_STERLING;
    case AcsSymbol::kLeftArrow:
      return WACS_LARROW;
    case AcsSymbol::kRightArrow:
      return WACS_RARROW;
    case AcsSymbol::kUpArrow:
      return WACS_UARROW;
    case AcsSymbol::kDownArrow:
      return WACS_DARROW;
    case AcsSymbol::kNone:
      break;
  }
  return nullptr;
}

// Whether the locale can show `ch` as one narrow character.
bool UnicodeUsable(char32_t ch, bool utf8_locale) {
  const wchar_t wide = static_cast<wchar_t>(ch);
  if (!utf8_locale) {
    char bytes[MB_LEN_MAX];
    std::mbstate_t state{};
    if (std::wcrtomb(bytes, wide, &state) == static_cast<size_t>(-1)) return false;
  }
  return wcwidth(wide) == 1;
}

// A terminfo string capability, or "" when the terminal has none.
std::string Capability(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return "";
  return value;
}

// Whether Ctrl+Z can stop the program: not when SIGTSTP was ignored when it
// started (a parent without job control says so), as no shell would then
// continue it.
bool JobControlAvailable() {
  struct sigaction current;
  if (sigaction(SIGTSTP, nullptr, &current) != 0) return false;
  return current.sa_handler != SIG_IGN;
}

// Stops the program's whole process group, as Ctrl+Z on a cooked terminal
// does (so that a wrapper script stops too and the shell sees the job
// stopped), and returns once the group is continued (the shell's fg or bg,
// or SIGCONT). SIGTSTP takes its default action meanwhile, instead of
// being noted. In a process group that no shell controls (an orphaned
// one) the system discards the signal and this returns at once, so the
// program goes on instead of waiting for a SIGCONT that would never come.
void StopProcessGroup() {
  struct sigaction usual;
  std::memset(&usual, 0, sizeof usual);
  usual.sa_handler = SIG_DFL;
  sigemptyset(&usual.sa_mask);
  struct sigaction before;
  sigaction(SIGTSTP, &usual, &before);
  sigset_t just_this, mask_before;
  sigemptyset(&just_this);
  sigaddset(&just_this, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &just_this, &mask_before);
  kill(0, SIGTSTP);  // the signal to this process is acted on before kill returns
  sigprocmask(SIG_SETMASK, &mask_before, nullptr);
  sigaction(SIGTSTP, &before, nullptr);
}

}  // namespace

struct Terminal::Impl {
  explicit Impl(const ScreenModel& model) : screen(model) {}

  void Start();
  void StartColors();
  void BuildGlyphs(bool utf8_locale);
  void Present(bool force);
  void DrawScreen(const Layout& layout, bool paint_surround);
  void DrawTooSmall(int rows, int columns);
  void SetCursorShown(bool shown);
  cchar_t CellChar(uint8_t code, const CellLook& look) const;
  void Drain(std::deque<uint8_t>& queue);  // queues every key already typed
  enum class Event { kNone, kKey, kResize, kSuspend };
  Event ReadEvent(int timeout_ms, std::deque<uint8_t>& queue);
  void CheckStop();
  void SuspendIfAsked();  // acts on a Ctrl+Z unless a hold defers it
  void Suspend();
  void LeaveScreen();  // the terminal as it was, the curses state kept
  void SetEmergencyRestore();
  void Restore();

  struct GlyphChar {
    wchar_t ch = L' ';
    attr_t attrs = A_NORMAL;
  };

  const ScreenModel& screen;
  SCREEN* curses_screen = nullptr;
  bool active = false;
  bool has_alternate_screen = false;
  // What a crash handler writes to leave the screen modes entered here.
  std::string leave_bytes;
  // The tty modes before the program took the terminal (again), for it.
  struct termios shell_modes;
  bool have_shell_modes = false;
  // Ctrl+Z stops the program only when a shell can continue it.
  bool job_control = false;
  bool suspend_asked = false;  // Ctrl+Z was read and not acted on yet
  int suspension_holds = 0;
  ColorPlan plan;
  bool colors_started = false;
  std::array<GlyphChar, 256> glyphs{};

  // What the terminal shows now, to skip frames that would change nothing.
  uint64_t shown_version = 0;
  bool frame_shown = false;
  bool repaint = true;  // size changed: redraw everything
  int shown_border = -1;
  Layout shown_layout;
  int shown_rows = -1;
  int shown_columns = -1;
  int cursor_shown = -1;
  int early_reads = 0;
};

void Terminal::Impl::Start() {
  // A terminal that cannot show the screen is refused before curses writes
  // anything to it.
  const std::string refusal = terminal::TerminalRefusal(terminal::DescribeTerminal());
  if (!refusal.empty()) throw std::runtime_error(refusal);
  job_control = JobControlAvailable();

  // Before curses starts: it then leaves SIGTSTP to these handlers.
  terminal::InstallSignalHandlers();
  have_shell_modes = tcgetattr(STDIN_FILENO, &shell_modes) == 0;

  std::setlocale(LC_ALL, "");
  const bool utf8_locale = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;

  curses_screen = newterm(nullptr, stdout, stdin);
  if (curses_screen == nullptr) {
    terminal::RemoveSignalHandlers();
    const char* type = std::getenv("TERM");
    throw std::runtime_error(std::string("cannot use this terminal (TERM=") +
                             ShownText(type != nullptr ? type : "", 64) + ")");
  }
  set_term(curses_screen);
  active = true;
  g_curses_running = true;
  if (!g_exit_guard_installed) {
    std::atexit(RestoreAtExit);
    g_exit_guard_installed = true;
  }

  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  leaveok(stdscr, FALSE);
  scrollok(stdscr, FALSE);
  set_escdelay(25);
  const auto keypad_keys = terminal::KeypadSequences();
  for (size_t i = 0; i < keypad_keys.size(); ++i) {
    if (key_defined(keypad_keys[i].sequence) == 0) {
      define_key(keypad_keys[i].sequence, kKeypadKeyBase + static_cast<int>(i));
    }
  }

  StartColors();
  BuildGlyphs(utf8_locale);

  has_alternate_screen = !Capability("smcup").empty();
  // What a crash handler writes to leave the screen modes entered here:
  // attributes off, colours reset (when they were started: with NO_COLOR
  // no colour code ever reaches the terminal), cursor shown, keypad mode
  // and the alternate screen left.
  for (const char* name : {"sgr0", "op", "cnorm", "rmkx", "rmcup"}) {
    if (std::strcmp(name, "op") == 0 && !colors_started) continue;
    leave_bytes += terminal::TerminfoBytes(Capability(name));
  }
  SetEmergencyRestore();
}

void Terminal::Impl::SetEmergencyRestore() {
  terminal::SetEmergencyRestore(STDOUT_FILENO, leave_bytes, STDIN_FILENO,
                                have_shell_modes ? &shell_modes : nullptr);
}

void Terminal::Impl::BuildGlyphs(bool utf8_locale) {
  for (int code = 0; code < 256; ++code) {
    const char32_t unicode = Cp437ToUnicode(static_cast<uint8_t>(code));
    const Glyph glyph =
        terminal::ChooseGlyph(static_cast<uint8_t>(code), UnicodeUsable(unicode, utf8_locale));
    GlyphChar& out = glyphs[code];
    switch (glyph.kind) {
      case Glyph::kUnicode:
        out.ch = static_cast<wchar_t>(glyph.unicode);
        break;
      case Glyph::kAcs: {
        wchar_t text[CCHARW_MAX + 1] = {};
        attr_t attrs = A_NORMAL;
        short pair = 0;
        if (getcchar(WideAcs(glyph.acs), text, &attrs, &pair, nullptr) == OK && text[0] != 0) {
          out.ch = text[0];
          out.attrs = attrs & A_ALTCHARSET;
        } else {
          out.ch = static_cast<wchar_t>(glyph.ascii);
        }
        break;
      }
      case Glyph::kAscii:
        out.ch = static_cast<wchar_t>(glyph.ascii);
        break;
    }
  }
}

void Terminal::Impl::StartColors() {
  if (terminal::NoColorRequested(std::getenv("NO_COLOR"))) {
    // Colours are never started, so the terminal gets no colour codes at
    // all: the monochrome plan, as on a terminal without colours.
    plan = terminal::PlanColors(false, 0, 0);
    return;
  }
  colors_started = has_colors() && start_color() == OK;
  const bool colors = colors_started;
  // The best plan whose pairs all allocate; a terminal that refuses some
  // gets the next plan down.
  const ColorPlan plans[] = {
      terminal::PlanColors(colors, COLORS, COLOR_PAIRS),
      terminal::PlanColors(colors, std::min(COLORS, 8), COLOR_PAIRS),
      terminal::PlanColors(false, 0, 0),
  };
  for (const ColorPlan& candidate : plans) {
    bool allocated = true;
    for (const terminal::PairColors& p : terminal::PairsToAllocate(candidate)) {
      if (init_extended_pair(p.pair, p.foreground, p.background) == ERR) {
        allocated = false;
        break;
      }
    }
    if (allocated) {
      plan = candidate;
      return;
    }
  }
}

cchar_t Terminal::Impl::CellChar(uint8_t code, const CellLook& look) const {
  const GlyphChar& glyph = glyphs[code];
  attr_t attrs = A_NORMAL;
  if (look.bold) attrs |= A_BOLD;
  if (look.dim) attrs |= A_DIM;
  if (look.reverse) attrs |= A_REVERSE;
  if (look.blink) attrs |= A_BLINK;
  wchar_t text[2] = {L' ', 0};
  if (!look.blank_glyph) {
    text[0] = glyph.ch;
    attrs |= glyph.attrs;
  }
  // The pair goes through the extended argument: COLOR_PAIR() holds only
  // 8 bits.
  int pair = look.pair;
  cchar_t out;
  setcchar(&out, text, attrs, 0, &pair);
  return out;
}

void Terminal::Impl::SetCursorShown(bool shown) {
  if (cursor_shown == static_cast<int>(shown)) return;
  curs_set(shown ? 1 : 0);  // ERR on terminals that cannot hide it: no matter
  cursor_shown = shown;
}

void Terminal::Impl::DrawScreen(const Layout& layout, bool paint_surround) {
  const int rows = getmaxy(stdscr);
  const int columns = getmaxx(stdscr);
  if (paint_surround) {
    const cchar_t border = CellChar(' ', terminal::BorderLook(plan, screen.Border()));
    const std::vector<cchar_t> line(columns, border);
    const int right = layout.left + ScreenModel::kColumns;
    for (int y = 0; y < rows; ++y) {
      if (y < layout.top || y >= layout.top + ScreenModel::kRows) {
        mvwadd_wchnstr(stdscr, y, 0, line.data(), columns);
      } else {
        if (layout.left > 0) mvwadd_wchnstr(stdscr, y, 0, line.data(), layout.left);
        if (right < columns) mvwadd_wchnstr(stdscr, y, right, line.data(), columns - right);
      }
    }
  }
  std::array<cchar_t, ScreenModel::kColumns> row_chars;
  for (int row = 1; row <= ScreenModel::kRows; ++row) {
    for (int column = 1; column <= ScreenModel::kColumns; ++column) {
      const Cell& cell = screen.At(row, column);
      row_chars[column - 1] =
          CellChar(cell.code, terminal::LookOf(plan, cell.foreground, cell.background, cell.blink));
    }
    // Writing a whole row at once leaves the cursor alone, so even the
    // bottom-right cell of the window is written without scrolling.
    mvwadd_wchnstr(stdscr, layout.top + row - 1, layout.left, row_chars.data(),
                   ScreenModel::kColumns);
  }
  SetCursorShown(screen.CursorVisible());
  wmove(stdscr, layout.top + screen.CursorRow() - 1, layout.left + screen.CursorColumn() - 1);
}

void Terminal::Impl::DrawTooSmall(int rows, int columns) {
  const cchar_t blank = CellChar(' ', terminal::LookOf(plan, 7, 0, false));
  const std::vector<cchar_t> line(columns, blank);
  for (int y = 0; y < rows; ++y) mvwadd_wchnstr(stdscr, y, 0, line.data(), columns);
  const std::vector<std::string> message = terminal::TooSmallMessage(rows, columns);
  const CellLook look = terminal::LookOf(plan, 15, 0, false);
  for (size_t y = 0; y < message.size(); ++y) {
    std::vector<cchar_t> text;
    for (char c : message[y]) text.push_back(CellChar(static_cast<uint8_t>(c), look));
    mvwadd_wchnstr(stdscr, static_cast<int>(y), 0, text.data(), static_cast<int>(text.size()));
  }
  SetCursorShown(false);
  wmove(stdscr, 0, 0);
}

void Terminal::Impl::Present(bool force) {
  if (!active) return;
  const int rows = getmaxy(stdscr);
  const int columns = getmaxx(stdscr);
  const bool resized = rows != shown_rows || columns != shown_columns;
  if (!force && !repaint && !resized && frame_shown && screen.Version() == shown_version) return;
  if (repaint || resized) {
    // The terminal may have moved or lost what it showed: draw it all anew.
    clearok(curscr, TRUE);
  }
  const Layout layout = terminal::LayoutFor(rows, columns);
  if (layout.fits) {
    const bool paint_surround =
        repaint || resized || !(layout == shown_layout) || screen.Border() != shown_border;
    DrawScreen(layout, paint_surround);
    shown_border = screen.Border();
  } else {
    DrawTooSmall(rows, columns);
    shown_border = -1;
  }
  wnoutrefresh(stdscr);
  doupdate();
  shown_layout = layout;
  shown_rows = rows;
  shown_columns = columns;
  shown_version = screen.Version();
  frame_shown = true;
  repaint = false;
}

void Terminal::Impl::CheckStop() {
  if (terminal::TakeStopSignal() != 0) throw BreakRequested();
}

void Terminal::Impl::SuspendIfAsked() {
  if (terminal::TakeSuspendSignal()) suspend_asked = true;  // kill -TSTP
  if (!suspend_asked || suspension_holds > 0) return;
  suspend_asked = false;
  Suspend();
  // A stop signal sent while the program was stopped came with SIGCONT.
  CheckStop();
}

void Terminal::Impl::Suspend() {
  LeaveScreen();
  StopProcessGroup();
  // Continued: the shell has used the terminal meanwhile. Its modes now
  // are what the end of the run gives back (as a user's stty while stopped
  // should stay).
  def_shell_mode();
  have_shell_modes = tcgetattr(STDIN_FILENO, &shell_modes) == 0;
  SetEmergencyRestore();
  g_curses_running = true;
  // The screen is drawn anew from the model. Coming back from endwin,
  // curses enters its screen modes again first (tty modes, alternate
  // screen, keypad) and takes the window's size as it is now, so a window
  // resized while the program was stopped gets the screen laid out anew.
  repaint = true;
  Present(true);
}

Terminal::Impl::Event Terminal::Impl::ReadEvent(int timeout_ms, std::deque<uint8_t>& queue) {
  wtimeout(stdscr, timeout_ms);
  const auto started = std::chrono::steady_clock::now();
  wint_t ch = 0;
  const int status = wget_wch(stdscr, &ch);
  if (status == ERR) {
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now() - started)
                            .count();
    if (timeout_ms >= kSignalCheckMilliseconds / 2 && waited < timeout_ms / 4) {
      if (++early_reads >= kLostTerminalReads) throw BreakRequested();
    } else {
      early_reads = 0;
    }
    return Event::kNone;
  }
  early_reads = 0;
  KeyAction action;
  const auto keypad_keys = terminal::KeypadSequences();
  const int code = static_cast<int>(ch);
  if (status != KEY_CODE_YES && ch == 27) {
    // Escape and a character right behind it is Alt and that key.
    wtimeout(stdscr, terminal::kEscapeDelayMilliseconds);
    wint_t next = 0;
    const int next_status = wget_wch(stdscr, &next);
    if (next_status == ERR) {
      action = terminal::TranslateCharacter(27);
    } else if (next_status == KEY_CODE_YES) {
      action = {KeyAction::kNothing, ""};  // Alt and a key without a character
    } else {
      action = terminal::TranslateAltCharacter(static_cast<char32_t>(next));
    }
  } else if (status != KEY_CODE_YES) {
    action = terminal::TranslateCharacter(static_cast<char32_t>(ch));
  } else if (code >= kKeypadKeyBase &&
             code < kKeypadKeyBase + static_cast<int>(keypad_keys.size())) {
    action = terminal::TranslateCharacter(keypad_keys[code - kKeypadKeyBase].character);
  } else {
    action = terminal::TranslateNamedKey(NamedKeyOf(code));
  }
  switch (action.kind) {
    case KeyAction::kBreak:
      throw BreakRequested();
    case KeyAction::kSuspend:
      // Acted on by the wait that read it, or by the first one after a
      // hold; without job control Ctrl+Z does nothing.
      if (job_control) suspend_asked = true;
      return Event::kSuspend;
    case KeyAction::kResize:
      repaint = true;
      Present(true);
      return Event::kResize;
    case KeyAction::kQueue:
      for (char byte : action.bytes) queue.push_back(static_cast<uint8_t>(byte));
      return Event::kKey;
    case KeyAction::kNothing:
      return Event::kKey;
  }
  return Event::kNone;
}

void Terminal::Impl::Drain(std::deque<uint8_t>& queue) {
  while (ReadEvent(0, queue) != Event::kNone) {
  }
}

void Terminal::Impl::LeaveScreen() {
  if (!has_alternate_screen) {
    // Without an alternate screen the program's last frame would stay
    // behind the shell prompt: leave a blank screen in the default colours.
    wbkgdset(stdscr, ' ');
    wattrset(stdscr, A_NORMAL);
    werase(stdscr);
    wrefresh(stdscr);
  }
  curs_set(1);
  cursor_shown = -1;  // set again by the next frame, if there is one
  endwin();
  g_curses_running = false;
  terminal::ClearEmergencyRestore();
  std::fflush(stdout);
}

void Terminal::Impl::Restore() {
  if (!active) return;
  active = false;
  LeaveScreen();
  terminal::RemoveSignalHandlers();
  delscreen(curses_screen);
  curses_screen = nullptr;
}

Terminal::Terminal(const ScreenModel& screen) : impl_(std::make_unique<Impl>(screen)) {
  if (g_terminal_exists) throw std::runtime_error("the terminal is already in use");
  try {
    impl_->Start();
  } catch (...) {
    impl_->Restore();
    throw;
  }
  g_terminal_exists = true;
}

Terminal::~Terminal() {
  Restore();
  g_terminal_exists = false;
}

void Terminal::Restore() { impl_->Restore(); }

Terminal::SuspensionHold::SuspensionHold(Terminal& terminal) : terminal_(terminal) {
  ++terminal_.impl_->suspension_holds;
}

Terminal::SuspensionHold::~SuspensionHold() { --terminal_.impl_->suspension_holds; }

void Terminal::Present() { impl_->Present(false); }

bool Terminal::Wait(double seconds, std::deque<uint8_t>& queue) {
  Impl& t = *impl_;
  if (!t.active) throw std::logic_error("the terminal is read after it was restored");
  t.CheckStop();
  t.SuspendIfAsked();
  t.Present(false);
  // Keys typed while the program was busy are queued now; they went down
  // before this wait, so they do not end a pause (it runs its full time
  // even if the user typed ahead). A wait without limit is a wait for a
  // key to be queued: one queued now ends it, or a key typed while the
  // frame was being shown would sit in the queue while the program waits.
  const size_t queued_before = queue.size();
  t.Drain(queue);
  t.CheckStop();
  t.SuspendIfAsked();
  if (seconds == 0) return false;
  if (seconds < 0 && queue.size() > queued_before) return true;

  using Clock = std::chrono::steady_clock;
  const Clock::time_point started = Clock::now();
  for (;;) {
    int timeout_ms = kSignalCheckMilliseconds;
    if (seconds > 0) {
      const double left = seconds - std::chrono::duration<double>(Clock::now() - started).count();
      if (left <= 0) return false;
      timeout_ms = std::min(timeout_ms, static_cast<int>(std::ceil(left * 1000)));
    }
    const Impl::Event event = t.ReadEvent(timeout_ms, queue);
    t.CheckStop();
    t.SuspendIfAsked();
    if (event == Impl::Event::kKey) {
      t.Drain(queue);
      t.CheckStop();
      return true;
    }
  }
}

}  // namespace drillsmith
