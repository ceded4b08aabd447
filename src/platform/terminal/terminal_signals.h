// SPDX-License-Identifier: MIT
// Signals while the terminal is taken over: the terminal's part of the
// process's signal handling (process_signals owns the table).
//
// Every signal whose usual action would end the process with the terminal
// still raw (alternate screen on, cursor hidden, echo off) is taken care
// of:
//  - While the terminal is taken over, a stop signal only notes that the
//    run should end: the backend checks the note while it waits and ends
//    the run as the break key does, so the terminal is restored on the way
//    out. A second one before the first was acted on (the program is stuck,
//    for example on a printer that does not take its bytes) runs the
//    cleanups, this one among them, and exits at once with 128 + the
//    signal number.
//  - A crash runs the cleanups, which put the terminal back, and then lets
//    the signal take its usual course.
//  - SIGTSTP sent from outside (kill -TSTP) is noted as a request to
//    suspend, the same request as Ctrl+Z: the backend acts on it at its
//    next wait, never in the middle of a printer write. It is taken over
//    only when its action was the default one (a SIGTSTP ignored from the
//    start stays ignored).
//
// Putting the terminal back from a handler uses only async-signal-safe
// calls: the saved tty modes (tcsetattr) and a prepared byte string that
// leaves the screen modes the backend entered (write). It is a cleanup of
// process_signals while an emergency restore is set.
#ifndef DRILLSMITH_PLATFORM_TERMINAL_TERMINAL_SIGNALS_H_
#define DRILLSMITH_PLATFORM_TERMINAL_TERMINAL_SIGNALS_H_

#include <string>
#include <string_view>

struct termios;

namespace drillsmith::terminal {

// The terminal is taken over: makes sure the process's signal table is in
// place and has stop signals and SIGTSTP noted until RemoveSignalHandlers.
// Installing twice has no further effect.
void InstallSignalHandlers();

// The terminal is given back: stop signals are no longer noted for it (a
// note not yet taken is forgotten when nothing else notes them), SIGTSTP
// has its action from before again. The process's signal table stays.
void RemoveSignalHandlers();

// The number of the stop signal noted since the last call, or 0. Taking
// it clears it.
int TakeStopSignal();

// Whether SIGTSTP came since the last call. Taking it clears it.
bool TakeSuspendSignal();

// What an emergency restore does: writes `leave_bytes` to `output_fd` and,
// when `modes` is not null, sets those tty modes on `tty_fd`. At most 1 KiB
// of bytes is kept. Registers the restore as a cleanup, when it is not
// registered yet.
void SetEmergencyRestore(int output_fd, std::string_view leave_bytes, int tty_fd,
                         const termios* modes);

// Forgets the emergency restore (the terminal is back to normal) and
// deregisters its cleanup.
void ClearEmergencyRestore();

// The bytes a terminfo string capability sends, without its padding marks
// ("$<5>", "$<2*/>"): a handler writes them directly, without tputs.
std::string TerminfoBytes(std::string_view capability);

// Performs the emergency restore, if one is set; async-signal-safe.
void EmergencyRestore();

}  // namespace drillsmith::terminal

#endif  // DRILLSMITH_PLATFORM_TERMINAL_TERMINAL_SIGNALS_H_
