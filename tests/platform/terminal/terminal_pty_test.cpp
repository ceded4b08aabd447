// SPDX-License-Identifier: MIT
// The real terminal on a real pseudo-terminal, in a child process of its
// own: what it does with keys typed before a wait, Ctrl+Z with and
// without a suspension hold, and how a crash gives the user's tty modes
// back.
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <deque>
#include <optional>
#include <string>

#include "platform/process_checks.h"
#include "platform/terminal/terminal.h"
#include "runtime/screen_model.h"

namespace drillsmith {
namespace {

using process_test::Child;
using process_test::Report;
using process_test::StatusText;

// Cooked modes a user might have, with settings no default has (Ctrl+X
// interrupts, Ctrl+H erases, IXANY), so that a restore to anything else
// shows.
termios KnownModes(int tty) {
  termios modes;
  tcgetattr(tty, &modes);
  modes.c_iflag = ICRNL | IXON | IXANY | IMAXBEL | IUTF8;
  modes.c_oflag = OPOST | ONLCR;
  modes.c_lflag = ISIG | ICANON | ECHO | ECHOE | ECHOK | IEXTEN | ECHOCTL | ECHOKE;
  modes.c_cc[VINTR] = 0x18;
  modes.c_cc[VERASE] = 0x08;
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  return modes;
}

std::string Differences(const termios& expected, const termios& actual) {
  std::string text;
  const auto flags = [&](const char* name, tcflag_t want, tcflag_t got) {
    if (want != got)
      text += std::string(" ") + name + " " + std::to_string(want) + "->" + std::to_string(got);
  };
  flags("iflag", expected.c_iflag, actual.c_iflag);
  flags("oflag", expected.c_oflag, actual.c_oflag);
  flags("cflag", expected.c_cflag, actual.c_cflag);
  flags("lflag", expected.c_lflag, actual.c_lflag);
  for (int i = 0; i < NCCS; ++i) {
    if (expected.c_cc[i] != actual.c_cc[i]) {
      text += " cc[" + std::to_string(i) + "] " + std::to_string(expected.c_cc[i]) + "->" +
              std::to_string(actual.c_cc[i]);
    }
  }
  return text;
}

// Reads and drops what the child draws, so that it never waits on a full
// terminal, until `child` reports `mark` or the time is over.
std::string DrainUntil(int master, Child& child, const std::string& mark) {
  std::string said;
  for (int i = 0; i < 200 && said.find(mark) == std::string::npos; ++i) {
    char buffer[4096];
    while (read(master, buffer, sizeof buffer) > 0) {
    }
    said = child.ReadUntil(mark, std::chrono::milliseconds(50));
  }
  return said;
}

// In the child: takes the pseudo-terminal `tty` over (as its standard
// input and output, with a known terminal type) and returns.
void UseAsTerminal(int tty) {
  setsid();
  ioctl(tty, TIOCSCTTY, 0);
  dup2(tty, STDIN_FILENO);
  dup2(tty, STDOUT_FILENO);
  setenv("TERM", "xterm-256color", 1);
  setenv("LC_ALL", "C.UTF-8", 1);
}

// A key typed just before a wait begins (while the frame was being drawn)
// ends a wait for a key, so the program never sits on a key it has
// queued; a timed pause still runs its full time despite keys typed ahead.
TEST(TerminalWait, AKeyTypedJustBeforeEndsAWaitForAKeyButNotAPause) {
  const struct {
    double seconds;
    const char* outcome;
  } kCases[] = {{-1, "ended by the key"}, {0.3, "ran its time"}};
  for (const auto& c : kCases) {
    int master = -1, tty = -1;
    winsize size = {};
    size.ws_row = 25;
    size.ws_col = 80;
    ASSERT_EQ(openpty(&master, &tty, nullptr, nullptr, &size), 0);
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    Child child([&](int report_fd) {
      close(master);
      close(go[1]);
      UseAsTerminal(tty);
      ScreenModel screen;
      Terminal terminal(screen);
      std::deque<uint8_t> queue;
      terminal.Wait(0, queue);  // the frame is shown; nothing typed yet
      Report(report_fd, "shown\n");
      char byte;
      (void)!read(go[0], &byte, 1);  // the key has been typed by now
      usleep(100000);                // and has reached the terminal
      const bool ended = terminal.Wait(c.seconds, queue);
      Report(report_fd, std::string(ended ? "ended by the key" : "ran its time") + ", queued " +
                            std::string(queue.begin(), queue.end()) + "\n");
    });
    close(go[0]);
    ASSERT_NE(DrainUntil(master, child, "shown\n").find("shown"), std::string::npos);
    (void)!write(master, "k", 1);
    (void)!write(go[1], "x", 1);
    const std::string said = DrainUntil(master, child, "queued");
    EXPECT_NE(said.find(std::string(c.outcome) + ", queued k"), std::string::npos)
        << "a wait of " << c.seconds << " seconds: " << said;
    close(go[1]);
    close(tty);
    close(master);
  }
}

// Keeps what the child draws, so that it never waits on a full terminal,
// until `child` reports `mark` or the time is over.
std::string CollectUntil(int master, Child& child, const std::string& mark, std::string& drawn) {
  std::string said;
  for (int i = 0; i < 200 && said.find(mark) == std::string::npos; ++i) {
    char buffer[4096];
    ssize_t n;
    while ((n = read(master, buffer, sizeof buffer)) > 0) drawn.append(buffer, n);
    said = child.ReadUntil(mark, std::chrono::milliseconds(50));
  }
  char buffer[4096];
  ssize_t n;
  while ((n = read(master, buffer, sizeof buffer)) > 0) drawn.append(buffer, n);
  return said;
}

// Ctrl+Z gives the terminal back (the alternate screen is left) and takes
// it again; a hold puts that off to the first wait after it, and where
// SIGTSTP was ignored from the start Ctrl+Z does nothing. The child's
// process group has no shell (it is orphaned), so the system does not
// stop it and the terminal is taken again at once.
TEST(TerminalSuspend, CtrlZLeavesTheScreenAtTheFirstWaitWithoutAHold) {
  const std::string kLeave = "\x1b[?1049l";  // xterm-256color's rmcup
  const std::string kEnter = "\x1b[?1049h";
  const struct {
    const char* name;
    bool held;
    bool sigtstp_ignored;
    bool left_in_the_held_wait;
    bool left_after;
  } kCases[] = {
      {"no hold", false, false, true, false},
      {"a hold", true, false, false, true},
      {"SIGTSTP ignored", false, true, false, false},
  };
  for (const auto& c : kCases) {
    int master = -1, tty = -1;
    winsize size = {};
    size.ws_row = 25;
    size.ws_col = 80;
    ASSERT_EQ(openpty(&master, &tty, nullptr, nullptr, &size), 0);
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    Child child([&](int report_fd) {
      close(master);
      close(go[1]);
      if (c.sigtstp_ignored) signal(SIGTSTP, SIG_IGN);
      UseAsTerminal(tty);
      ScreenModel screen;
      Terminal terminal(screen);
      std::deque<uint8_t> queue;
      terminal.Wait(0, queue);
      Report(report_fd, "shown\n");
      char byte;
      (void)!read(go[0], &byte, 1);  // Ctrl+Z has been typed
      usleep(100000);
      {
        std::optional<Terminal::SuspensionHold> hold;
        if (c.held) hold.emplace(terminal);
        terminal.Wait(0, queue);
        Report(report_fd, "read, queued " + std::to_string(queue.size()) + "\n");
        (void)!read(go[0], &byte, 1);
      }
      terminal.Wait(0, queue);
      Report(report_fd, "after\n");
      (void)!read(go[0], &byte, 1);  // the terminal is given back only now
    });
    close(go[0]);
    std::string drawn;
    ASSERT_NE(CollectUntil(master, child, "shown\n", drawn).find("shown"), std::string::npos)
        << c.name;
    ASSERT_EQ(drawn.find(kLeave), std::string::npos) << c.name;
    (void)!write(master, "\x1a", 1);
    (void)!write(go[1], "x", 1);
    drawn.clear();
    const std::string said = CollectUntil(master, child, "queued", drawn);
    EXPECT_NE(said.find("read, queued 0"), std::string::npos) << c.name << ": " << said;
    EXPECT_EQ(drawn.find(kLeave) != std::string::npos, c.left_in_the_held_wait) << c.name;
    if (c.left_in_the_held_wait) {
      EXPECT_NE(drawn.find(kEnter, drawn.find(kLeave)), std::string::npos)
          << c.name << ": the screen was not taken again";
    }
    (void)!write(go[1], "x", 1);
    drawn.clear();
    EXPECT_NE(CollectUntil(master, child, "after", drawn).find("after"), std::string::npos)
        << c.name;
    EXPECT_EQ(drawn.find(kLeave) != std::string::npos, c.left_after) << c.name;
    if (c.left_after) {
      EXPECT_NE(drawn.find(kEnter, drawn.find(kLeave)), std::string::npos)
          << c.name << ": the screen was not taken again";
    }
    close(go[1]);
    close(tty);
    close(master);
  }
}

TEST(TerminalCrash, ACrashPutsTheUsersTtyModesBack) {
  int master = -1, tty = -1;
  winsize size = {};
  size.ws_row = 25;
  size.ws_col = 80;
  ASSERT_EQ(openpty(&master, &tty, nullptr, nullptr, &size), 0);
  fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
  termios known = KnownModes(tty);
  ASSERT_EQ(tcsetattr(tty, TCSANOW, &known), 0);
  ASSERT_EQ(tcgetattr(tty, &known), 0);  // as the system keeps them
  int go[2];
  ASSERT_EQ(pipe(go), 0);

  Child child([&](int report_fd) {
    close(master);
    close(go[1]);
    UseAsTerminal(tty);
    const struct rlimit no_core = {0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    ScreenModel screen;
    Terminal terminal(screen);
    Report(report_fd, "taken over\n");
    char byte;
    (void)!read(go[0], &byte, 1);
    raise(SIGSEGV);
    Report(report_fd, "survived the crash\n");
  });
  close(go[0]);
  const std::string said = DrainUntil(master, child, "taken over\n");
  ASSERT_NE(said.find("taken over"), std::string::npos) << said;

  // The terminal really is raw now: the restore has something to undo.
  termios taken;
  ASSERT_EQ(tcgetattr(tty, &taken), 0);
  EXPECT_EQ(taken.c_lflag & (ICANON | ECHO | ISIG), 0u) << "not raw:" << Differences(known, taken);

  (void)!write(go[1], "x", 1);
  close(go[1]);
  const int status = child.Wait();
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV) << StatusText(status);
  termios after;
  ASSERT_EQ(tcgetattr(tty, &after), 0);
  EXPECT_EQ(Differences(known, after), "") << "the crash left the modes changed";
  close(tty);
  close(master);
}

}  // namespace
}  // namespace drillsmith
