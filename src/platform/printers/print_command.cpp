#include "platform/printers/print_command.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "shell/fault.h"

extern char** environ;

namespace drillsmith {
namespace {

using SteadyClock = std::chrono::steady_clock;

// How much of the command's standard error is kept for the message.
constexpr size_t kKeptErrorBytes = 4096;
// The wait between looks at a command that has taken its document.
constexpr std::chrono::milliseconds kExitSlice{10};

class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() { Close(); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  void Reset(int fd) {
    Close();
    fd_ = fd;
  }
  void Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

void MakePipe(Fd& read_end, Fd& write_end) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) < 0) {
    throw RunFault(kDeviceFault, std::string("print command: no pipe: ") + std::strerror(errno));
  }
  read_end.Reset(fds[0]);
  write_end.Reset(fds[1]);
}

void SetNonBlocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK); }

// Stops and reaps the command unless it has been reaped already.
class Child {
 public:
  explicit Child(pid_t pid) : pid_(pid) {}
  ~Child() { Stop(); }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  // True once the command has exited; `status` is then its wait status.
  bool Exited(int* status) {
    if (pid_ < 0) return true;
    pid_t r;
    do {
      r = waitpid(pid_, status, WNOHANG);
    } while (r < 0 && errno == EINTR);
    if (r == 0) return false;
    pid_ = -1;
    return true;
  }

  void Stop() {
    if (pid_ < 0) return;
    kill(pid_, SIGKILL);
    while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
  }

 private:
  pid_t pid_;
};

// The first line the command wrote to standard error, without control
// characters, or "".
std::string FirstLine(const std::string& text) {
  std::string line;
  for (char c : text) {
    if (c == '\n') {
      if (line.find_first_not_of(' ') != std::string::npos) break;
      line.clear();
      continue;
    }
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) line += c;
  }
  const size_t first = line.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  line = line.substr(first, line.find_last_not_of(' ') - first + 1);
  if (line.size() > 200) line = line.substr(0, 200) + "...";
  return line;
}

std::string ExitReason(int status, const std::string& errors) {
  std::string reason;
  if (WIFEXITED(status)) {
    reason = "exited with status " + std::to_string(WEXITSTATUS(status));
  } else if (WIFSIGNALED(status)) {
    reason = "was ended by signal " + std::to_string(WTERMSIG(status)) + " (" +
             strsignal(WTERMSIG(status)) + ")";
  } else {
    reason = "ended with wait status " + std::to_string(status);
  }
  const std::string said = FirstLine(errors);
  if (!said.empty()) reason += ": " + said;
  return reason;
}

pid_t Spawn(const std::vector<std::string>& command, int input_fd, int error_fd,
            const std::string& shown) {
  Fd null_output(open("/dev/null", O_WRONLY | O_CLOEXEC));
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input_fd, STDIN_FILENO);
  if (null_output.get() >= 0) {
    posix_spawn_file_actions_adddup2(&actions, null_output.get(), STDOUT_FILENO);
  }
  posix_spawn_file_actions_adddup2(&actions, error_fd, STDERR_FILENO);
  // Nothing else of the program's (the terminal, a printer file) goes along.
  posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
  // The command starts with every signal at its default and none blocked:
  // the program's own choices (SIGPIPE ignored) are not the command's.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigfillset(&defaults);
  sigdelset(&defaults, SIGKILL);
  sigdelset(&defaults, SIGSTOP);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  std::vector<char*> argv;
  for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int error = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (error != 0) {
    throw RunFault(kDeviceTimeout, shown + ": cannot be run" +
                                       (error == ENOENT ? " (not found)" : "") + ": " +
                                       std::strerror(error));
  }
  return pid;
}

// Appends what the command has written to standard error so far (up to
// kKeptErrorBytes in all); closes `from` at its end.
void ReadErrors(Fd& from, std::string& errors) {
  while (from.get() >= 0) {
    char buffer[1024];
    const ssize_t n = read(from.get(), buffer, sizeof buffer);
    if (n > 0) {
      const size_t room = kKeptErrorBytes - std::min(kKeptErrorBytes, errors.size());
      errors.append(buffer, std::min(static_cast<size_t>(n), room));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      if (n == 0) from.Close();
      return;
    }
  }
}

}  // namespace

std::string CommandText(const std::vector<std::string>& command) {
  std::string text;
  for (const std::string& word : command) {
    if (!text.empty()) text += ' ';
    const bool plain = !word.empty() && word.find_first_not_of(
                                            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                            "0123456789@%+=:,./_-") == std::string::npos;
    if (plain) {
      text += word;
      continue;
    }
    text += '\'';
    for (char c : word) text += c == '\'' ? std::string("'\\''") : std::string(1, c);
    text += '\'';
  }
  return text;
}

void RunPrintCommand(const std::vector<std::string>& command, std::string_view input,
                     const WaitOptions& waits) {
  const std::string shown = "print command " + CommandText(command);
  if (command.empty()) throw RunFault(kDeviceTimeout, "print command: none is set");
  Fd input_read, input_write, error_read, error_write;
  MakePipe(input_read, input_write);
  MakePipe(error_read, error_write);
  Child child(Spawn(command, input_read.get(), error_write.get(), shown));
  error_write.Close();
  // The program keeps the reading end of the input pipe too: it tells how
  // much of the document still waits in the pipe, unread.
  SetNonBlocking(input_write.get());
  SetNonBlocking(error_read.get());

  std::string errors;
  size_t written = 0;
  size_t taken = 0;  // bytes the command has read
  auto deadline = SteadyClock::now() + waits.timeout;
  int status = 0;
  for (;;) {
    while (input_write.get() >= 0 && written < input.size()) {
      const ssize_t n = write(input_write.get(), input.data() + written, input.size() - written);
      if (n > 0) {
        written += static_cast<size_t>(n);
      } else if (n < 0 && errno == EINTR) {
        continue;
      } else {
        break;  // the pipe is full; the command reads on, or has exited
      }
    }
    if (input_write.get() >= 0 && written == input.size()) input_write.Close();
    int unread = 0;
    if (ioctl(input_read.get(), FIONREAD, &unread) < 0) unread = 0;
    if (written - static_cast<size_t>(unread) > taken) {
      taken = written - static_cast<size_t>(unread);
      deadline = SteadyClock::now() + waits.timeout;
    }

    ReadErrors(error_read, errors);
    if (child.Exited(&status)) {
      ReadErrors(error_read, errors);  // what it wrote just before it exited
      break;
    }
    if (SteadyClock::now() >= deadline) {
      child.Stop();
      if (taken < input.size()) {
        throw RunFault(kDeviceTimeout, shown + ": did not take the data within " +
                                           TimeoutText(waits.timeout) + " (it took " +
                                           std::to_string(taken) + " of " +
                                           std::to_string(input.size()) + " bytes)");
      }
      throw RunFault(kDeviceTimeout, shown + ": took the data but did not finish within " +
                                         TimeoutText(waits.timeout));
    }

    pollfd targets[2];
    nfds_t count = 0;
    if (input_write.get() >= 0) targets[count++] = {input_write.get(), POLLOUT, 0};
    if (error_read.get() >= 0) targets[count++] = {error_read.get(), POLLIN, 0};
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now());
    // Once the command has the whole document, only its exit is awaited.
    const auto slice = taken == input.size() ? kExitSlice : kWaitSlice;
    poll(targets, count, static_cast<int>(std::max<long>(0, std::min(left, slice).count())));
    if (waits.while_waiting) waits.while_waiting();
  }

  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw RunFault(kDeviceTimeout, shown + ": " + ExitReason(status, errors));
  }
  int unread = 0;
  if (ioctl(input_read.get(), FIONREAD, &unread) < 0) unread = 0;
  taken = written - static_cast<size_t>(unread);
  if (taken < input.size()) {
    throw RunFault(kDeviceTimeout, shown + ": exited before it took all the data (it took " +
                                       std::to_string(taken) + " of " +
                                       std::to_string(input.size()) + " bytes)");
  }
}

}  // namespace drillsmith
