// Signals while the terminal is taken over.
//
// Every signal whose usual action would end the process with the terminal
// still raw (alternate screen on, cursor hidden, echo off) is caught:
//  - A stop signal only notes that the run should end: the backend checks
//    the note while it waits and ends the run as the break key does, so the
//    terminal is restored on the way out. The stop signals are SIGINT,
//    SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGXCPU,
//    SIGVTALRM, SIGPROF, SIGIO, SIGPWR, SIGSTKFLT and the real-time signals.
//    If a second one comes before the first was acted on (the program is
//    stuck, for example on a printer that does not take its bytes), the
//    handler puts the terminal back itself, removes the temporary file of
//    a PDF being written and exits at once with 128 + the signal number.
//  - A crash (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS)
//    puts the terminal back, removes that temporary file and then lets the
//    signal take its usual course.
//  - SIGXFSZ (a write beyond the file-size limit) is ignored: the write then
//    fails with EFBIG and the printer reports it as a fault, instead of the
//    signal killing the program in the middle of a line.
// SIGPIPE is ignored by main for the whole run. The signals whose usual
// action is not to end the process (SIGCHLD, SIGWINCH, SIGCONT, SIGURG, the
// job-control stops) are left alone; curses handles SIGWINCH and SIGTSTP.
//
// Putting the terminal back from a handler uses only async-signal-safe
// calls: the saved tty modes (tcsetattr) and a prepared byte string that
// leaves the screen modes the backend entered (write).
#ifndef DRILLSMITH_PLATFORM_TERMINAL_TERMINAL_SIGNALS_H_
#define DRILLSMITH_PLATFORM_TERMINAL_TERMINAL_SIGNALS_H_

#include <string>
#include <string_view>
#include <vector>

struct termios;

namespace drillsmith::terminal {

// The stop signals listed above, in the order they are installed.
std::vector<int> StopSignals();

// Installs the handlers; the previous ones are kept for RemoveSignalHandlers.
// Installing twice has no further effect.
void InstallSignalHandlers();

// Puts the previous handlers back and forgets any pending stop signal.
void RemoveSignalHandlers();

// The number of the stop signal received since the last call, or 0. Taking
// it clears it.
int TakeStopSignal();

// What an emergency restore does: writes `leave_bytes` to `output_fd` and,
// when `modes` is not null, sets those tty modes on `tty_fd`. At most 1 KiB
// of bytes is kept.
void SetEmergencyRestore(int output_fd, std::string_view leave_bytes, int tty_fd,
                         const termios* modes);

// Forgets the emergency restore (the terminal is back to normal).
void ClearEmergencyRestore();

// The bytes a terminfo string capability sends, without its padding marks
// ("$<5>", "$<2*/>"): a handler writes them directly, without tputs.
std::string TerminfoBytes(std::string_view capability);

// Performs the emergency restore, if one is set; async-signal-safe.
void EmergencyRestore();

}  // namespace drillsmith::terminal

#endif  // DRILLSMITH_PLATFORM_TERMINAL_TERMINAL_SIGNALS_H_
