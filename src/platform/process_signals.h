// SPDX-License-Identifier: MIT
// The one owner of the process's signals: which signals the program takes
// over, what each does, and the cleanups a signal that ends the process
// runs first.
//
// main installs one table, the same for every command (the screens, make,
// sheets, reprint), before anything else:
//  - The stop signals (SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2,
//    SIGALRM, SIGXCPU, SIGVTALRM, SIGPROF, SIGIO, SIGPWR, SIGSTKFLT and the
//    real-time signals) ask the run to end. While some part of the program
//    acts on them (a NotingStops exists: the terminal while it is taken
//    over, the make and reprint commands), the first one is only noted;
//    that part takes the note (TakeStopSignal) and ends the run in order.
//    A second one before the first was taken means the program is stuck:
//    the cleanups run and the process exits at once with 128 + the signal
//    number. While nothing acts on them, a stop signal runs the cleanups
//    and ends the process as its usual action would (one that was ignored
//    when the table was installed, as under nohup, stays ignored then).
//  - The fatal signals (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP,
//    SIGSYS) run the cleanups (which put the terminal back), write one line
//    naming the signal on standard error («drillsmith: ended by signal
//    SIGSEGV (Segmentation fault)») and then take their usual course (a
//    core dump, the crash's wait status).
//  - The write signals (SIGPIPE, SIGXFSZ) are ignored, so that a write to
//    a pipe whose reader went away, or past the file-size limit, fails
//    (EPIPE, EFBIG) and is reported as a fault instead of killing the
//    program in the middle of a line.
// Every other signal keeps its usual action: those that do not end the
// process (SIGCHLD, SIGWINCH, SIGCONT, SIGURG, the job-control stops;
// curses handles SIGWINCH, and SIGTSTP sent from outside while it runs)
// and SIGKILL and SIGSTOP, which nothing can catch. Ctrl+Z on the screens
// is a key (the terminal is read raw): the terminal gives itself back and
// sends SIGTSTP with its default action (see terminal.h).
//
// A cleanup is registered by whoever leaves something behind that a signal
// must not: a PDF's temporary file (removed), the terminal (put back). The
// cleanups run in the reverse order of their registration, each at most
// once, from the signal handler, so a cleanup may use async-signal-safe
// calls only (unlink, write, tcsetattr, ...) and data that stays put while
// it is registered.
#ifndef DRILLSMITH_PLATFORM_PROCESS_SIGNALS_H_
#define DRILLSMITH_PLATFORM_PROCESS_SIGNALS_H_

#include <string_view>
#include <vector>

namespace drillsmith::process_signals {

// What the table does with a signal.
enum class Action {
  kStop,    // noted, or ends the process after the cleanups (see above)
  kFatal,   // the cleanups, then the signal's usual action
  kIgnore,  // ignored: the failed call reports it
};

struct TableEntry {
  int signal_number;
  Action action;
};

// Each list in the order it is installed.
std::vector<int> StopSignals();  // the real-time signals last
std::vector<int> FatalSignals();
std::vector<int> WriteSignals();  // the ignored ones

// The table: the stop, fatal and write signals with their actions.
std::vector<TableEntry> SignalTable();

// The line, ended by a line feed, that a fatal signal writes on standard
// error: «drillsmith: ended by signal SIGSEGV (Segmentation fault)\n». The
// texts are fixed in a table, so the handler writes them without any call
// that is not async-signal-safe.
std::string_view FatalSignalLine(int signal_number);

// Installs the table; the handlers in place before are kept for
// RemoveSignalTable. Installing again has no further effect.
void InstallSignalTable();

// Puts the previous handlers back, forgets the note of a stop signal and
// the signals that were ignored. The cleanups stay registered.
void RemoveSignalTable();

// While one of these exists, a first stop signal is only noted (see
// above). They nest; when the last one goes, a note not yet taken is
// forgotten.
class NotingStops {
 public:
  NotingStops();
  ~NotingStops();
  NotingStops(const NotingStops&) = delete;
  NotingStops& operator=(const NotingStops&) = delete;
};

// The number of the stop signal noted since the last call, or 0. Taking it
// clears it.
int TakeStopSignal();
// The same, leaving the note for whoever ends the run on it.
int StopSignalNoted();

// A cleanup: a function and the data it is called with.
using CleanupFunction = void (*)(const void* data);

// How many cleanups can be registered at once; past that a Cleanup is not
// registered.
constexpr int kMaxCleanups = 32;

// A registered cleanup: registered when made with a function, deregistered
// when it goes (or by Deregister), so a cleanup whose owner has gone never
// runs. It can be moved, not copied.
class Cleanup {
 public:
  Cleanup() = default;
  // Registers `function`, to be called with `data`.
  Cleanup(CleanupFunction function, const void* data);
  ~Cleanup() { Deregister(); }
  Cleanup(Cleanup&& other) noexcept : slot_(other.slot_) { other.slot_ = -1; }
  Cleanup& operator=(Cleanup&& other) noexcept;
  Cleanup(const Cleanup&) = delete;
  Cleanup& operator=(const Cleanup&) = delete;

  // False when nothing is registered (made empty, deregistered, or no room
  // was left).
  bool registered() const { return slot_ >= 0; }

  void Deregister();

 private:
  int slot_ = -1;
};

// Runs the registered cleanups, the newest first, each at most once (a run
// cleanup is deregistered). Async-signal-safe: the handlers call it.
void RunCleanups();

}  // namespace drillsmith::process_signals

#endif  // DRILLSMITH_PLATFORM_PROCESS_SIGNALS_H_
