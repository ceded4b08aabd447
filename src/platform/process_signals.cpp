// SPDX-License-Identifier: MIT
#include "platform/process_signals.h"

#include <errno.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <iterator>
#include <string_view>

namespace drillsmith::process_signals {
namespace {

// Stop signals known by name; the real-time signals are added at run time
// (their numbers are not constants).
constexpr int kNamedStopSignals[] = {
    SIGINT,    SIGTERM, SIGHUP,    SIGQUIT, SIGUSR1, SIGUSR2,
    SIGALRM,   SIGXCPU, SIGVTALRM, SIGPROF, SIGIO,
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};
constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};

// The line a fatal signal leaves on standard error, written whole from the
// handler: prepared text, since strsignal is not async-signal-safe.
struct FatalLine {
  int signal_number;
  std::string_view line;
};
constexpr FatalLine kFatalLines[] = {
    {SIGSEGV, "drillsmith: ended by signal SIGSEGV (Segmentation fault)\n"},
    {SIGBUS, "drillsmith: ended by signal SIGBUS (Bus error)\n"},
    {SIGFPE, "drillsmith: ended by signal SIGFPE (Floating point exception)\n"},
    {SIGILL, "drillsmith: ended by signal SIGILL (Illegal instruction)\n"},
    {SIGABRT, "drillsmith: ended by signal SIGABRT (Aborted)\n"},
    {SIGTRAP, "drillsmith: ended by signal SIGTRAP (Trace/breakpoint trap)\n"},
    {SIGSYS, "drillsmith: ended by signal SIGSYS (Bad system call)\n"},
};
static_assert(std::size(kFatalLines) == std::size(kFatalSignals), "a line for every fatal signal");
constexpr int kWriteSignals[] = {SIGPIPE, SIGXFSZ};

// The note of a stop signal, and how many NotingStops exist.
volatile sig_atomic_t g_stop_signal = 0;
volatile sig_atomic_t g_noting = 0;

bool g_installed = false;
// The handlers in place before InstallSignalTable, by signal number, and
// which stop signals were ignored then (read by the handler, written only
// while the table is installed or removed).
struct sigaction g_previous[NSIG];
bool g_replaced[NSIG];
bool g_ignored_before[NSIG];

// The cleanups. A slot is `taken` by a Cleanup (normal code only) and
// `active` while the handler may run it: its function, data and order are
// written before `active` is set, so a handler never reads a slot half
// written.
struct Slot {
  CleanupFunction function = nullptr;
  const void* data = nullptr;
  unsigned long order = 0;  // the registration's count: the newest is the highest
  volatile sig_atomic_t active = 0;
  bool taken = false;
};
Slot g_slots[kMaxCleanups];
unsigned long g_registrations = 0;

// Ends the process as the stop signal's usual action does: the default
// action put back, the signal raised (it stays pending while its handler
// runs) and let through.
void EndAsUsual(int signal_number) {
  struct sigaction usual;
  std::memset(&usual, 0, sizeof usual);
  usual.sa_handler = SIG_DFL;
  sigemptyset(&usual.sa_mask);
  sigaction(signal_number, &usual, nullptr);
  raise(signal_number);
  sigset_t just_this;
  sigemptyset(&just_this);
  sigaddset(&just_this, signal_number);
  sigprocmask(SIG_UNBLOCK, &just_this, nullptr);
  _exit(128 + signal_number);  // not reached: every stop signal's usual action ends the process
}

void OnStopSignal(int signal_number) {
  if (g_noting == 0) {
    // Nothing would act on a note: the signal ends the process, unless it
    // was ignored before the program took it over.
    if (g_ignored_before[signal_number]) return;
    RunCleanups();
    EndAsUsual(signal_number);
  }
  if (g_stop_signal != 0) {
    // The first request was never acted on: the program is stuck.
    RunCleanups();
    _exit(128 + signal_number);
  }
  g_stop_signal = signal_number;
}

// Writes all of `text` to standard error, as far as it goes;
// async-signal-safe.
void WriteToStandardError(std::string_view text) {
  size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = write(STDERR_FILENO, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    written += static_cast<size_t>(n);
  }
}

void OnFatalSignal(int signal_number) {
  const int saved_errno = errno;
  RunCleanups();
  // Said once the terminal is back, so that the line stays on the screen.
  WriteToStandardError(FatalSignalLine(signal_number));
  errno = saved_errno;
  // SA_RESETHAND has put the default action back; raising again ends the
  // process the way the crash would have.
  raise(signal_number);
}

void Install(int signal_number, void (*handler)(int), int flags) {
  if (signal_number <= 0 || signal_number >= NSIG || g_replaced[signal_number]) return;
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  struct sigaction before;
  if (sigaction(signal_number, nullptr, &before) != 0) return;
  g_ignored_before[signal_number] = before.sa_handler == SIG_IGN;
  if (sigaction(signal_number, &action, &g_previous[signal_number]) == 0) {
    g_replaced[signal_number] = true;
  }
}

}  // namespace

std::vector<int> StopSignals() {
  std::vector<int> signals(std::begin(kNamedStopSignals), std::end(kNamedStopSignals));
  for (int n = SIGRTMIN; n <= SIGRTMAX; ++n) signals.push_back(n);
  return signals;
}

std::vector<int> FatalSignals() { return {std::begin(kFatalSignals), std::end(kFatalSignals)}; }

std::vector<int> WriteSignals() { return {std::begin(kWriteSignals), std::end(kWriteSignals)}; }

std::string_view FatalSignalLine(int signal_number) {
  for (const FatalLine& entry : kFatalLines) {
    if (entry.signal_number == signal_number) return entry.line;
  }
  return "drillsmith: ended by a signal\n";
}

std::vector<TableEntry> SignalTable() {
  std::vector<TableEntry> table;
  for (int n : StopSignals()) table.push_back({n, Action::kStop});
  for (int n : FatalSignals()) table.push_back({n, Action::kFatal});
  for (int n : WriteSignals()) table.push_back({n, Action::kIgnore});
  return table;
}

void InstallSignalTable() {
  if (g_installed) return;
  g_stop_signal = 0;
  for (const TableEntry& entry : SignalTable()) {
    switch (entry.action) {
      case Action::kStop:
        // No SA_RESTART: a wait interrupted by the signal returns at once
        // and notices it.
        Install(entry.signal_number, OnStopSignal, 0);
        break;
      case Action::kFatal:
        Install(entry.signal_number, OnFatalSignal, SA_RESETHAND | SA_NODEFER);
        break;
      case Action::kIgnore:
        Install(entry.signal_number, SIG_IGN, 0);
        break;
    }
  }
  g_installed = true;
}

void RemoveSignalTable() {
  if (!g_installed) return;
  for (int n = 1; n < NSIG; ++n) {
    if (!g_replaced[n]) continue;
    sigaction(n, &g_previous[n], nullptr);
    g_replaced[n] = false;
    g_ignored_before[n] = false;
  }
  g_installed = false;
  g_stop_signal = 0;
}

NotingStops::NotingStops() {
  if (g_noting == 0) g_stop_signal = 0;
  g_noting = g_noting + 1;
}

NotingStops::~NotingStops() {
  g_noting = g_noting - 1;
  if (g_noting == 0) g_stop_signal = 0;
}

int StopSignalNoted() { return g_stop_signal; }

int TakeStopSignal() {
  const int signal_number = g_stop_signal;
  g_stop_signal = 0;
  return signal_number;
}

Cleanup::Cleanup(CleanupFunction function, const void* data) {
  if (function == nullptr) return;
  for (int i = 0; i < kMaxCleanups; ++i) {
    Slot& slot = g_slots[i];
    if (slot.taken) continue;
    slot.taken = true;
    slot.function = function;
    slot.data = data;
    slot.order = ++g_registrations;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    slot.active = 1;
    slot_ = i;
    return;
  }
}

Cleanup& Cleanup::operator=(Cleanup&& other) noexcept {
  if (this != &other) {
    Deregister();
    slot_ = other.slot_;
    other.slot_ = -1;
  }
  return *this;
}

void Cleanup::Deregister() {
  if (slot_ < 0) return;
  Slot& slot = g_slots[slot_];
  slot.active = 0;
  // The slot is given up only once the handler can no longer run it.
  std::atomic_signal_fence(std::memory_order_seq_cst);
  slot.taken = false;
  slot_ = -1;
}

void RunCleanups() {
  for (;;) {
    Slot* newest = nullptr;
    for (Slot& slot : g_slots) {
      if (slot.active && (newest == nullptr || slot.order > newest->order)) newest = &slot;
    }
    if (newest == nullptr) return;
    // Taken off first: a signal that comes while it runs does not run it
    // again.
    newest->active = 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    newest->function(newest->data);
  }
}

}  // namespace drillsmith::process_signals
