#include "platform/terminal/terminal_signals.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace drillsmith::terminal {
namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr size_t kStopCount = std::size(kStopSignals);
constexpr size_t kFatalCount = std::size(kFatalSignals);

volatile sig_atomic_t g_stop_signal = 0;
bool g_installed = false;
struct sigaction g_previous_stop[kStopCount];
struct sigaction g_previous_fatal[kFatalCount];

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
    _exit(128 + signal_number);
  }
  g_stop_signal = signal_number;
}

void OnFatalSignal(int signal_number) {
  EmergencyRestore();
  // SA_RESETHAND has put the default action back; raising again ends the
  // process the way the crash would have.
  raise(signal_number);
}

void Install(int signal_number, void (*handler)(int), int flags, struct sigaction* previous) {
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  sigaction(signal_number, &action, previous);
}

}  // namespace

void InstallSignalHandlers() {
  if (g_installed) return;
  g_stop_signal = 0;
  // No SA_RESTART: a wait interrupted by the signal returns at once and
  // notices it.
  for (size_t i = 0; i < kStopCount; ++i) {
    Install(kStopSignals[i], OnStopSignal, 0, &g_previous_stop[i]);
  }
  for (size_t i = 0; i < kFatalCount; ++i) {
    Install(kFatalSignals[i], OnFatalSignal, SA_RESETHAND | SA_NODEFER, &g_previous_fatal[i]);
  }
  g_installed = true;
}

void RemoveSignalHandlers() {
  if (!g_installed) return;
  for (size_t i = 0; i < kStopCount; ++i) sigaction(kStopSignals[i], &g_previous_stop[i], nullptr);
  for (size_t i = 0; i < kFatalCount; ++i) {
    sigaction(kFatalSignals[i], &g_previous_fatal[i], nullptr);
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
