// SPDX-License-Identifier: MIT
#include "platform/terminal/terminal_signals.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <optional>

#include "platform/process_signals.h"

namespace drillsmith::terminal {
namespace {

// Stop signals are noted for the terminal while this holds one.
std::optional<process_signals::NotingStops> g_noting;

// The emergency restore. `g_restore_ready` is cleared before the rest is
// changed and set after, so a handler never reads it half written; the
// restore runs at most once.
volatile sig_atomic_t g_restore_ready = 0;
int g_output_fd = -1;
int g_tty_fd = -1;
// A fixed buffer, filled ahead of time, so that the restore allocates nothing inside a handler.
char g_leave_bytes[1024];
size_t g_leave_length = 0;
struct termios g_modes;
bool g_have_modes = false;
process_signals::Cleanup g_restore_cleanup;

// Adapts EmergencyRestore to the cleanup's callback form; the argument is unused because the state
// is in the globals above.
void RestoreCleanup(const void*) { EmergencyRestore(); }

// SIGTSTP while the terminal is taken over: only noted. The action it had
// before is kept for RemoveSignalHandlers.
volatile sig_atomic_t g_suspend_signal = 0;
// True only while g_suspend_before holds an action that RemoveSignalHandlers must put back.
bool g_suspend_taken = false;
struct sigaction g_suspend_before;

void OnSuspendSignal(int) { g_suspend_signal = 1; }

}  // namespace

void InstallSignalHandlers() {
  process_signals::InstallSignalTable();
  if (!g_noting) g_noting.emplace();
  struct sigaction current;
  if (!g_suspend_taken && sigaction(SIGTSTP, nullptr, &current) == 0 &&
      current.sa_handler == SIG_DFL) {
    struct sigaction noting;
    std::memset(&noting, 0, sizeof noting);
    noting.sa_handler = OnSuspendSignal;
    sigemptyset(&noting.sa_mask);
    noting.sa_flags = SA_RESTART;
    // Cleared before the handler goes in, so that an old note is not taken for a new request.
    g_suspend_signal = 0;
    g_suspend_taken = sigaction(SIGTSTP, &noting, &g_suspend_before) == 0;
  }
}

void RemoveSignalHandlers() {
  g_noting.reset();
  if (g_suspend_taken) {
    sigaction(SIGTSTP, &g_suspend_before, nullptr);
    g_suspend_taken = false;
  }
  // Cleared after the old action is back, so a SIGTSTP noted just before the switch does not
  // linger.
  g_suspend_signal = 0;
}

int TakeStopSignal() { return process_signals::TakeStopSignal(); }

// Several SIGTSTPs between two calls count as one request.
bool TakeSuspendSignal() {
  const bool came = g_suspend_signal != 0;
  g_suspend_signal = 0;
  return came;
}

// The bytes and modes are copied, so the caller's buffers may go away afterwards. A later call
// replaces the contents but keeps the cleanup already registered.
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
  if (!g_restore_cleanup.registered()) {
    g_restore_cleanup = process_signals::Cleanup(RestoreCleanup, nullptr);
  }
}

void ClearEmergencyRestore() {
  // Disarmed before deregistering, so a cleanup that runs in between finds nothing to restore.
  g_restore_ready = 0;
  g_restore_cleanup.Deregister();
}

// Drops a mark only if it is closed and holds nothing but digits, '.', '*' and '/': "ab$<5>c"
// gives "abc", while "$<x>" or an unclosed "$<5" is copied as it stands.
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
  // Cleared before the work starts, so a second call, even from a signal during the restore,
  // returns at once.
  g_restore_ready = 0;
  size_t written = 0;
  while (written < g_leave_length) {
    const ssize_t n = write(g_output_fd, g_leave_bytes + written, g_leave_length - written);
    // A failed write ends only the loop; the tty modes are still set below. A partial write
    // carries on from where it stopped.
    if (n <= 0) break;
    written += static_cast<size_t>(n);
  }
  if (g_have_modes) tcsetattr(g_tty_fd, TCSANOW, &g_modes);
}

}  // namespace drillsmith::terminal
