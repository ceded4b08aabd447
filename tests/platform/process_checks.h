// What the tests of how the program meets the system share: running a
// piece of the test in a child process of its own (to be killed, limited
// or put in its own mount namespace), finding the built drillsmith binary,
// and telling whether a process still runs.
//
// The binary is the one beside the test binary (both are built into the
// same directory); DRILLSMITH_BINARY names another.
#ifndef DRILLSMITH_TESTS_PLATFORM_PROCESS_CHECKS_H_
#define DRILLSMITH_TESTS_PLATFORM_PROCESS_CHECKS_H_

#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace drillsmith::process_test {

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
    for (int n = 1; n < NSIG; ++n) signal(n, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    const int in = open("/dev/null", O_RDONLY);
    if (in < 0 || chdir(directory.c_str()) != 0) _exit(126);
    dup2(in, STDIN_FILENO);
    dup2(out, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    if (prepare) prepare();
    std::vector<char*> argv = {const_cast<char*>(binary.c_str())};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(binary.c_str(), argv.data());
    _exit(127);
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

// Declares `binary`, the drillsmith binary; fails the test when there is
// none (build the drillsmith target too).
#define REQUIRE_DRILLSMITH_BINARY(binary)                                                     \
  const std::string binary = ::drillsmith::process_test::DrillsmithBinary();                  \
  if (binary.empty()) {                                                                       \
    GTEST_FAIL() << "no drillsmith binary beside the tests (build it, or DRILLSMITH_BINARY)"; \
  }

}  // namespace drillsmith::process_test

#endif  // DRILLSMITH_TESTS_PLATFORM_PROCESS_CHECKS_H_
