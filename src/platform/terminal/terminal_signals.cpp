#include "platform/terminal/terminal_signals.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <iterator>

#include "platform/temporary_file.h"

namespace drillsmith::terminal {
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
constexpr int kIgnoredSignals[] = {SIGXFSZ};

volatile sig_atomic_t g_stop_signal = 0;
bool g_installed = false;
// The handlers in place before InstallSignalHandlers, by signal number.
struct sigaction g_previous[NSIG];
bool g_replaced[NSIG];

// The emergency restore. `g_restore_ready` is cleared before the rest is
// changed and set after, so a handler never reads it half written; the
// restore runs at most once.
volatile sig_atomic_t g_restore_ready = 0;
int g_output_fd = -1;
int g_tty_fd = -1;
char g_leave_bytes[1024];
size_t g_leave_length = 0;
struct termios g_modes;
bool g_have_modes = false;

void OnStopSignal(int signal_number) {
  if (g_stop_signal != 0) {
    // The first request was never acted on: the program is stuck.
    EmergencyRestore();
    RemoveTemporaryFileNow();
    _exit(128 + signal_number);
  }
  g_stop_signal = signal_number;
}

void OnFatalSignal(int signal_number) {
  EmergencyRestore();
  RemoveTemporaryFileNow();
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

void InstallSignalHandlers() {
  if (g_installed) return;
  g_stop_signal = 0;
  // No SA_RESTART: a wait interrupted by the signal returns at once and
  // notices it.
  for (int n : StopSignals()) Install(n, OnStopSignal, 0);
  for (int n : kFatalSignals) Install(n, OnFatalSignal, SA_RESETHAND | SA_NODEFER);
  for (int n : kIgnoredSignals) Install(n, SIG_IGN, 0);
  g_installed = true;
}

void RemoveSignalHandlers() {
  if (!g_installed) return;
  for (int n = 1; n < NSIG; ++n) {
    if (!g_replaced[n]) continue;
    sigaction(n, &g_previous[n], nullptr);
    g_replaced[n] = false;
  }
  g_installed = false;
  g_stop_signal = 0;
}

int TakeStopSignal() {
  const int signal_number = g_stop_signal;
  g_stop_signal = 0;
  return signal_number;
}

void SetEmergencyRestore(int output_fd, std::string_view leave_bytes, int tty_fd,
                         const termios* modes) {
  g_restore_ready = 0;
  g_output_fd = output_fd;
  g_tty_fd = tty_fd;
  g_leave_length = std::min(leave_bytes.size(), sizeof g_leave_bytes);
  std::memcpy(g_leave_bytes, leave_bytes.data(), g_leave_length);
  g_have_modes = modes != nullptr;
  if (modes != nullptr) g_modes = *modes;
  g_restore_ready = 1;
}

void ClearEmergencyRestore() { g_restore_ready = 0; }

std::string TerminfoBytes(std::string_view capability) {
  std::string bytes;
  size_t i = 0;
  while (i < capability.size()) {
    if (capability[i] == '$' && i + 1 < capability.size() && capability[i + 1] == '<') {
      const size_t close = capability.find('>', i + 2);
      if (close != std::string_view::npos &&
          capability.substr(i + 2, close - i - 2).find_first_not_of("0123456789.*/") ==
              std::string_view::npos) {
        i = close + 1;
        continue;
      }
    }
    bytes += capability[i++];
  }
  return bytes;
}

void EmergencyRestore() {
  if (!g_restore_ready) return;
  g_restore_ready = 0;
  size_t written = 0;
  while (written < g_leave_length) {
    const ssize_t n = write(g_output_fd, g_leave_bytes + written, g_leave_length - written);
    if (n <= 0) break;
    written += static_cast<size_t>(n);
  }
  if (g_have_modes) tcsetattr(g_tty_fd, TCSANOW, &g_modes);
}

}  // namespace drillsmith::terminal
