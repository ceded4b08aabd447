// SPDX-License-Identifier: MIT
// What the tests of how the program meets the system share: running a
// piece of the test in a child process of its own (to be killed, limited
// or put in its own mount namespace), finding and running the built
// drillsmith binary (with its output in files, or in a terminal of its
// own), and telling whether a process still runs.
//
// The binary is the one beside the test binary (both are built into the
// same directory); DRILLSMITH_BINARY names another.
#ifndef DRILLSMITH_TESTS_PLATFORM_PROCESS_CHECKS_H_
#define DRILLSMITH_TESTS_PLATFORM_PROCESS_CHECKS_H_

#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace drillsmith::process_test {

// In a child about to run the binary: no home and no XDG directories, so
// that it finds its files and keeps its journal in the directory it runs
// in, and nothing of the machine's user is read or written.
inline void ForgetUsersPlaces() {
  unsetenv("HOME");
  unsetenv("XDG_CONFIG_HOME");
  unsetenv("XDG_STATE_HOME");
}

// In a child just forked: every signal at its default and none blocked (an
// ignored or blocked one would be inherited by the binary).
inline void DefaultSignalsInChild() {
  for (int n = 1; n < NSIG; ++n) signal(n, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
}

// In a child: runs `binary` with `args`, without the user's places; exits
// with status 127 when it cannot.
[[noreturn]] inline void ExecInChild(const std::string& binary,
                                     const std::vector<std::string>& args) {
  std::vector<char*> argv = {const_cast<char*>(binary.c_str())};
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  ForgetUsersPlaces();
  execv(binary.c_str(), argv.data());
  _exit(127);
}

// The drillsmith binary to run, or "" when there is none.
inline std::string DrillsmithBinary() {
  if (const char* named = std::getenv("DRILLSMITH_BINARY"); named != nullptr && *named != '\0') {
    return named;
  }
  std::error_code error;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return "";
  const auto binary = self.parent_path() / "drillsmith";
  return access(binary.c_str(), X_OK) == 0 ? binary.string() : "";
}

// A process that has not ended (a zombie has ended: only its parent has
// not yet read its status).
inline bool Alive(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), {});
  const size_t close = text.rfind(')');
  if (close == std::string::npos || close + 2 >= text.size()) return false;
  const char state = text[close + 2];
  return state != 'Z' && state != 'X';
}

// Waits up to `limit` for `pid` to end; true when it did.
inline bool EndsWithin(pid_t pid, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (Alive(pid)) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// True while `signal_number` waits to be delivered to `pid` (sent, not yet
// handled).
inline bool SignalPending(pid_t pid, int signal_number) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  const unsigned long long bit = 1ull << (signal_number - 1);
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("SigPnd:", 0) == 0 || line.rfind("ShdPnd:", 0) == 0) {
      if (std::stoull(line.substr(7), nullptr, 16) & bit) return true;
    }
  }
  return false;
}

// Sends `signal_number` and waits (a few seconds at most) until the
// process has taken it, so that a second one is not merged into it.
inline void SendAndWaitDelivered(pid_t pid, int signal_number) {
  kill(pid, signal_number);
  for (int i = 0; i < 500 && SignalPending(pid, signal_number); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// A child process running part of a test. The child runs `body` with the
// writing end of a pipe to tell the parent what it saw, then exits 0 (or
// with the status `body` gives _exit itself).
class Child {
 public:
  explicit Child(const std::function<void(int report_fd)>& body) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
    std::fflush(nullptr);
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("no fork");
    if (pid_ == 0) {
      close(fds[0]);
      body(fds[1]);
      _exit(0);
    }
    close(fds[1]);
    report_ = fds[0];
  }
  ~Child() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      Wait();
    }
    if (report_ >= 0) close(report_);
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  pid_t pid() const { return pid_; }

  // Reads what the child reports until `mark` has arrived (or the child
  // closed its end, or `limit` passed); returns all it reported so far.
  std::string ReadUntil(const std::string& mark,
                        std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (said_.find(mark) == std::string::npos) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) break;
      pollfd target = {report_, POLLIN, 0};
      if (poll(&target, 1, static_cast<int>(left.count())) <= 0) break;
      char buffer[512];
      const ssize_t n = read(report_, buffer, sizeof buffer);
      if (n <= 0) break;
      said_.append(buffer, static_cast<size_t>(n));
    }
    return said_;
  }

  // Waits up to `limit` for the child to end: its wait status, or nullopt
  // when it was still running (it is killed then, so that a test never
  // hangs on a child that does not end).
  std::optional<int> WaitWithin(std::chrono::milliseconds limit) {
    if (pid_ > 0 && !EndsWithin(pid_, limit)) {
      kill(pid_, SIGKILL);
      Wait();
      return std::nullopt;
    }
    return Wait();
  }

  // Waits for the child to end; its wait status.
  int Wait() {
    if (pid_ <= 0) return status_;
    while (waitpid(pid_, &status_, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    return status_;
  }

 private:
  pid_t pid_ = -1;
  int report_ = -1;
  int status_ = 0;
  std::string said_;
};

// Tells the parent `text` from inside a child.
inline void Report(int fd, const std::string& text) { (void)!write(fd, text.data(), text.size()); }

// «exited with status 1», «killed by signal 15»: a wait status for messages.
inline std::string StatusText(int status) {
  if (WIFEXITED(status)) return "exited with status " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return "killed by signal " + std::to_string(WTERMSIG(status));
  return "wait status " + std::to_string(status);
}

// How a run of the binary ended.
struct BinaryRun {
  int status = 0;
  std::string out, err;  // standard output and error
};

// Runs `binary` with `args` in `directory`, standard input from
// /dev/null, every signal at its default (an ignored one would be
// inherited), after `prepare` (in the child, just before exec: limits).
inline BinaryRun RunBinary(const std::string& binary, const std::vector<std::string>& args,
                           const std::string& directory,
                           const std::function<void()>& prepare = {}) {
  char out_path[] = "/tmp/drillsmith-out-XXXXXX";
  char err_path[] = "/tmp/drillsmith-err-XXXXXX";
  const int out = mkstemp(out_path);
  const int err = mkstemp(err_path);
  BinaryRun run;
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    DefaultSignalsInChild();
    const int in = open("/dev/null", O_RDONLY);
    if (in < 0 || chdir(directory.c_str()) != 0) _exit(126);
    dup2(in, STDIN_FILENO);
    dup2(out, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    if (prepare) prepare();
    ExecInChild(binary, args);
  }
  while (pid > 0 && waitpid(pid, &run.status, 0) < 0 && errno == EINTR) {
  }
  const auto contents = [](const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  run.out = contents(out_path);
  run.err = contents(err_path);
  close(out);
  close(err);
  unlink(out_path);
  unlink(err_path);
  return run;
}

// Starts `binary` with `args` in `directory` as RunBinary does, but with
// standard output on `out_fd`, standard error on /dev/null and no other
// descriptor of the test's, and does not wait: the process id, for the
// caller to end and reap.
inline pid_t StartBinary(const std::string& binary, const std::vector<std::string>& args,
                         const std::string& directory, int out_fd) {
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    DefaultSignalsInChild();
    const int in = open("/dev/null", O_RDONLY);
    const int err = open("/dev/null", O_WRONLY);
    if (in < 0 || err < 0 || chdir(directory.c_str()) != 0) _exit(126);
    dup2(in, STDIN_FILENO);
    dup2(out_fd, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    closefrom(STDERR_FILENO + 1);
    ExecInChild(binary, args);
  }
  return pid;
}

// Declares `binary`, the drillsmith binary; fails the test when there is
// none (build the drillsmith target too).
#define REQUIRE_DRILLSMITH_BINARY(binary)                                                     \
  const std::string binary = ::drillsmith::process_test::DrillsmithBinary();                  \
  if (binary.empty()) {                                                                       \
    GTEST_FAIL() << "no drillsmith binary beside the tests (build it, or DRILLSMITH_BINARY)"; \
  }

// The built binary running in a terminal of its own (a pseudo-terminal of
// 80x25, TERM=xterm-256color, a UTF-8 locale), with standard error kept in
// a file. The test types keys and waits for texts to be drawn.
class PtyProgram {
 public:
  PtyProgram(const std::string& binary, const std::vector<std::string>& args,
             const std::string& directory) {
    char err_path[] = "/tmp/drillsmith-pty-err-XXXXXX";
    const int err = mkstemp(err_path);
    err_path_ = err_path;
    winsize size = {};
    size.ws_row = 25;
    size.ws_col = 80;
    std::fflush(nullptr);
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      DefaultSignalsInChild();
      if (chdir(directory.c_str()) != 0) _exit(126);
      dup2(err, STDERR_FILENO);
      setenv("TERM", "xterm-256color", 1);
      setenv("LC_ALL", "C.UTF-8", 1);
      ExecInChild(binary, args);
    }
    close(err);
  }
  ~PtyProgram() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
    unlink(err_path_.c_str());
  }
  PtyProgram(const PtyProgram&) = delete;
  PtyProgram& operator=(const PtyProgram&) = delete;

  bool started() const { return pid_ > 0 && master_ >= 0; }
  pid_t pid() const { return pid_; }

  void Type(const std::string& keys) { (void)!write(master_, keys.data(), keys.size()); }

  // Waits until `text` has been drawn since the last text waited for.
  bool WaitForText(const std::string& text,
                   std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
      const size_t at = shown_.find(text, searched_);
      if (at != std::string::npos) {
        searched_ = at + text.size();
        return true;
      }
      if (std::chrono::steady_clock::now() >= deadline || !ReadOutput(50)) return false;
    }
  }

  // Waits up to `limit` for the program to end (reading what it draws
  // meanwhile); its wait status, or -1 while it still runs.
  int WaitForExit(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (pid_ > 0) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return status;
      }
      if (std::chrono::steady_clock::now() >= deadline) return -1;
      if (!ReadOutput(20)) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
  }

  // What it wrote to standard error.
  std::string Errors() const {
    std::ifstream in(err_path_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // What it drew, escape sequences left out.
  const std::string& shown() const { return shown_; }

 private:
  // Reads what the program wrote, waiting up to `ms`; false when the
  // terminal is closed.
  bool ReadOutput(int ms) {
    pollfd target = {master_, POLLIN, 0};
    if (poll(&target, 1, ms) < 0) return errno == EINTR;
    if (!(target.revents & (POLLIN | POLLHUP))) return true;
    char buffer[4096];
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n <= 0) return false;
    for (ssize_t i = 0; i < n; ++i) Take(buffer[i]);
    return true;
  }

  // Keeps text bytes, drops escape sequences (CSI, OSC, character sets).
  void Take(char c) {
    switch (state_) {
      case State::kText:
        if (c == '\x1b') {
          state_ = State::kEscape;
        } else if (static_cast<unsigned char>(c) >= 0x20 || c == '\n') {
          shown_ += c;
        }
        return;
      case State::kEscape:
        state_ = c == '['                                         ? State::kCsi
                 : c == ']'                                       ? State::kOsc
                 : (c == '(' || c == ')' || c == '*' || c == '+') ? State::kCharset
                                                                  : State::kText;
        return;
      case State::kCsi:
        if (c >= 0x40 && c <= 0x7E) state_ = State::kText;
        return;
      case State::kOsc:
        if (c == '\a') state_ = State::kText;
        if (c == '\x1b') state_ = State::kEscape;
        return;
      case State::kCharset:
        state_ = State::kText;
        return;
    }
  }

  enum class State { kText, kEscape, kCsi, kOsc, kCharset };
  pid_t pid_ = -1;
  int master_ = -1;
  std::string err_path_;
  std::string shown_;
  size_t searched_ = 0;
  State state_ = State::kText;
};

}  // namespace drillsmith::process_test

#endif  // DRILLSMITH_TESTS_PLATFORM_PROCESS_CHECKS_H_
