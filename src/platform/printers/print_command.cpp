// SPDX-License-Identifier: MIT
#include "platform/printers/print_command.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <thread>
#include <utility>

#include "platform/posix.h"
#include "runtime/fault.h"
#include "runtime/outside_text.h"

extern char** environ;

namespace drillsmith {
namespace {

using posix::OwnedFd;
using SteadyClock = std::chrono::steady_clock;

// How much of the command's standard error is kept for the message.
constexpr size_t kKeptErrorBytes = 4096;
// How much of a document read from a file is held at a time.
constexpr size_t kFileChunk = 64 * 1024;
// The wait between looks at a command that has taken its document.
constexpr std::chrono::milliseconds kExitSlice{10};
// How long a command that is stopped has to end after SIGTERM before its
// process group gets SIGKILL.
constexpr std::chrono::milliseconds kStopGrace{2000};

void MakeCommandPipe(OwnedFd& read_end, OwnedFd& write_end) {
  if (const int error = posix::MakePipe(read_end, write_end); error != 0) {
    throw posix::SystemFault(error, posix::Step::kWrite, "print command: no pipe: ");
  }
}

void SetNonBlocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK); }

// Stops and reaps the command unless it has been reaped already.
//
// The command runs in a process group of its own, so that stopping it
// reaches whatever it started too (a script's sleep, a spooler's helper):
// the group gets SIGTERM, and SIGKILL once the command has ended or the
// grace period is over. The command is reaped only after that, so the
// group's number cannot have passed to another group in between.
class Child {
 public:
  explicit Child(pid_t pid) : pid_(pid) {}
  ~Child() { Stop(); }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  // True once the command has exited; `status` is then its wait status.
  bool Exited(int* status) {
    if (pid_ < 0) return true;
    if (posix::WaitPid(pid_, status, WNOHANG) == 0) return false;
    pid_ = -1;
    return true;
  }

  void Stop() {
    if (pid_ < 0) return;
    SignalGroup(SIGTERM);
    SignalGroup(SIGCONT);  // a stopped member takes SIGTERM once it runs again
    const auto deadline = SteadyClock::now() + kStopGrace;
    while (!posix::HasEnded(pid_) && SteadyClock::now() < deadline) {
      std::this_thread::sleep_for(kExitSlice);
    }
    SignalGroup(SIGKILL);
    posix::WaitPid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  void SignalGroup(int signal_number) {
    if (kill(-pid_, signal_number) != 0) kill(pid_, signal_number);
  }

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
  // C1 controls (U+009B is a terminal's CSI) and bytes that are not UTF-8
  // show as "?", and a long line is cut.
  return ShownText(line, 200);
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

// What the command's descriptors become: the document's pipe on standard
// input, the output pipe on standard output, the error pipe on standard
// error, and nothing else of the program's (the terminal, a printer file).
class SpawnFiles {
 public:
  SpawnFiles(int input_fd, int output_fd, int error_fd) {
    posix_spawn_file_actions_init(&actions_);
    posix_spawn_file_actions_adddup2(&actions_, input_fd, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions_, output_fd, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions_, error_fd, STDERR_FILENO);
    posix_spawn_file_actions_addclosefrom_np(&actions_, STDERR_FILENO + 1);
  }
  ~SpawnFiles() { posix_spawn_file_actions_destroy(&actions_); }
  SpawnFiles(const SpawnFiles&) = delete;
  SpawnFiles& operator=(const SpawnFiles&) = delete;
  const posix_spawn_file_actions_t* get() const { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
};

// The command starts in a process group of its own (the group can be
// stopped as a whole), with every signal at its default and none blocked:
// the program's own choices (SIGPIPE ignored) are not the command's.
class SpawnAttributes {
 public:
  SpawnAttributes() {
    posix_spawnattr_init(&attributes_);
    sigset_t defaults;
    sigfillset(&defaults);
    sigdelset(&defaults, SIGKILL);
    sigdelset(&defaults, SIGSTOP);
    posix_spawnattr_setsigdefault(&attributes_, &defaults);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes_, &none);
    posix_spawnattr_setpgroup(&attributes_, 0);
    posix_spawnattr_setflags(
        &attributes_, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);
  }
  ~SpawnAttributes() { posix_spawnattr_destroy(&attributes_); }
  SpawnAttributes(const SpawnAttributes&) = delete;
  SpawnAttributes& operator=(const SpawnAttributes&) = delete;
  const posix_spawnattr_t* get() const { return &attributes_; }

 private:
  posix_spawnattr_t attributes_;
};

// The document the command gets: its size, and its bytes from an offset
// on, a part at a time.
class CommandInput {
 public:
  virtual ~CommandInput() = default;
  virtual size_t size() const = 0;
  // Bytes from `offset` (below size()) on: at least one.
  virtual std::string_view From(size_t offset) = 0;
};

class BytesInput : public CommandInput {
 public:
  explicit BytesInput(std::string_view bytes) : bytes_(bytes) {}
  size_t size() const override { return bytes_.size(); }
  std::string_view From(size_t offset) override { return bytes_.substr(offset); }

 private:
  std::string_view bytes_;
};

// A file read with pread, kFileChunk at a time.
class FileInput : public CommandInput {
 public:
  FileInput(int fd, const std::string& shown) : fd_(fd), shown_(shown) {
    struct stat info;
    if (fstat(fd_, &info) != 0) Fail(errno);
    size_ = static_cast<size_t>(info.st_size);
  }
  size_t size() const override { return size_; }
  std::string_view From(size_t offset) override {
    if (offset < chunk_at_ || offset >= chunk_at_ + chunk_.size()) {
      chunk_.resize(std::min(kFileChunk, size_ - offset));
      size_t got = 0;
      while (got < chunk_.size()) {
        const ssize_t n =
            pread(fd_, chunk_.data() + got, chunk_.size() - got, static_cast<off_t>(offset + got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) Fail(errno);
        if (n == 0) Fail(EIO);  // the file is shorter than it was
        got += static_cast<size_t>(n);
      }
      chunk_at_ = offset;
    }
    return std::string_view(chunk_).substr(offset - chunk_at_);
  }

 private:
  [[noreturn]] void Fail(int error) {
    throw posix::SystemFault(error, posix::Step::kWrite, shown_ + ": cannot read the document: ");
  }

  int fd_;
  const std::string& shown_;
  size_t size_ = 0;
  std::string chunk_;
  size_t chunk_at_ = 0;
};

// Starts the command (looked up on PATH) with the document's pipe on its
// standard input, the output pipe on its standard output and the error
// pipe on its standard error.
pid_t Spawn(const std::vector<std::string>& command, int input_fd, int output_fd, int error_fd,
            const std::string& shown) {
  const SpawnFiles files(input_fd, output_fd, error_fd);
  const SpawnAttributes attributes;
  std::vector<char*> argv;
  for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int error =
      posix_spawnp(&pid, argv[0], files.get(), attributes.get(), argv.data(), environ);
  if (error != 0) {
    throw posix::SystemFault(
        error, posix::Step::kOpen,
        shown + ": cannot be run" + (error == ENOENT ? " (not found)" : "") + ": ");
  }
  // The child has done so already; done here too, the group exists for
  // certain before anything signals it (it fails harmlessly once the
  // command runs).
  setpgid(pid, pid);
  return pid;
}

// Appends what the command has written to `from` so far (up to `keep`
// bytes in all; the rest is read and dropped, and `*cut` set if given);
// closes `from` at its end.
void ReadKept(OwnedFd& from, std::string& kept, size_t keep, bool* cut) {
  while (from.valid()) {
    char buffer[4096];
    const ssize_t n = posix::Read(from.get(), buffer, sizeof buffer);
    if (n > 0) {
      const size_t room = keep - std::min(keep, kept.size());
      kept.append(buffer, std::min(static_cast<size_t>(n), room));
      if (cut != nullptr && static_cast<size_t>(n) > room) *cut = true;
    } else {
      if (n == 0) from.Reset();
      return;
    }
  }
}

// One run of the command: it is started with the document's pipe on its
// standard input, fed as fast as it reads, and watched until it exits.
class CommandRun {
 public:
  CommandRun(const std::vector<std::string>& command, CommandInput& input,
             const WaitOptions& waits);

  // Feeds the command and waits for its exit; returns its wait status.
  // Throws "Device timeout" when it makes no progress for the timeout.
  int AwaitExit();
  // Throws unless the command exited with status 0 after taking all of
  // the document.
  void CheckSucceeded(int status);
  // Stops the command if it still runs and reads what it said last; true
  // when it had taken the whole document.
  bool StopHavingTakenAll();
  // What the command wrote to standard output (the first kKeptOutputBytes).
  const std::string& output() const { return output_; }
  // It wrote more than kKeptOutputBytes to standard output.
  bool output_cut() const { return output_cut_; }

 private:
  // Writes what the pipe takes now; closes it after the document's end.
  void Feed();
  // The bytes the command has read: what went into the pipe less what
  // still waits there. The program keeps the pipe's reading end open for
  // this.
  size_t Taken() const;
  // Notes what the command has read since the last look; progress moves
  // the deadline on.
  void NoteProgress();
  // Stops the command and throws once the deadline has passed.
  void CheckDeadline();
  // Waits one slice for the pipes (or, once the command has the whole
  // document, a shorter one for its exit), then lets the program collect
  // its keys.
  void WaitSlice();
  // Reads what the command has said on standard output and error so far.
  void ReadSaid();

  const std::string shown_;
  CommandInput& input_;
  const WaitOptions& waits_;
  OwnedFd input_read_, input_write_, output_read_, output_write_, error_read_, error_write_;
  std::optional<Child> child_;
  std::string output_;
  bool output_cut_ = false;
  std::string errors_;
  size_t written_ = 0;
  size_t taken_ = 0;
  SteadyClock::time_point deadline_;
};

CommandRun::CommandRun(const std::vector<std::string>& command, CommandInput& input,
                       const WaitOptions& waits)
    : shown_("print command " + CommandText(command)), input_(input), waits_(waits) {
  MakeCommandPipe(input_read_, input_write_);
  MakeCommandPipe(output_read_, output_write_);
  MakeCommandPipe(error_read_, error_write_);
  child_.emplace(
      Spawn(command, input_read_.get(), output_write_.get(), error_write_.get(), shown_));
  output_write_.Reset();
  error_write_.Reset();
  SetNonBlocking(input_write_.get());
  SetNonBlocking(output_read_.get());
  SetNonBlocking(error_read_.get());
  deadline_ = SteadyClock::now() + waits_.timeout;
}

void CommandRun::Feed() {
  while (input_write_.valid() && written_ < input_.size()) {
    const std::string_view part = input_.From(written_);
    const posix::WriteResult result = posix::WriteAll(input_write_.get(), part);
    written_ += result.written;
    if (!result.Complete(part.size())) break;  // the pipe is full for now
  }
  if (written_ == input_.size()) input_write_.Reset();
}

void CommandRun::ReadSaid() {
  ReadKept(output_read_, output_, kKeptOutputBytes, &output_cut_);
  ReadKept(error_read_, errors_, kKeptErrorBytes, nullptr);
}

size_t CommandRun::Taken() const {
  int unread = 0;
  if (ioctl(input_read_.get(), FIONREAD, &unread) < 0) unread = 0;
  return written_ - static_cast<size_t>(unread);
}

void CommandRun::NoteProgress() {
  const size_t taken = Taken();
  if (taken > taken_) {
    taken_ = taken;
    deadline_ = SteadyClock::now() + waits_.timeout;
  }
}

void CommandRun::CheckDeadline() {
  if (SteadyClock::now() < deadline_) return;
  child_->Stop();
  if (taken_ < input_.size()) {
    throw RunFault(kDeviceTimeout, shown_ + ": did not take the data within " +
                                       TimeoutText(waits_.timeout) + " (it took " +
                                       std::to_string(taken_) + " of " +
                                       std::to_string(input_.size()) + " bytes)");
  }
  throw RunFault(kDeviceTimeout, shown_ + ": took the data but did not finish within " +
                                     TimeoutText(waits_.timeout));
}

void CommandRun::WaitSlice() {
  pollfd targets[3];
  nfds_t count = 0;
  if (input_write_.valid()) targets[count++] = {input_write_.get(), POLLOUT, 0};
  if (output_read_.valid()) targets[count++] = {output_read_.get(), POLLIN, 0};
  if (error_read_.valid()) targets[count++] = {error_read_.get(), POLLIN, 0};
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - SteadyClock::now());
  const auto slice = taken_ == input_.size() ? kExitSlice : kWaitSlice;
  poll(targets, count, static_cast<int>(std::max<long>(0, std::min(left, slice).count())));
  if (waits_.while_waiting) waits_.while_waiting();
}

int CommandRun::AwaitExit() {
  for (;;) {
    Feed();
    NoteProgress();
    ReadSaid();
    int status = 0;
    if (child_->Exited(&status)) {
      ReadSaid();  // what it wrote just before it exited
      return status;
    }
    CheckDeadline();
    WaitSlice();
  }
}

void CommandRun::CheckSucceeded(int status) {
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw RunFault(kDeviceTimeout, shown_ + ": " + ExitReason(status, errors_));
  }
  const size_t taken = Taken();
  if (taken < input_.size()) {
    throw RunFault(kDeviceTimeout, shown_ + ": exited before it took all the data (it took " +
                                       std::to_string(taken) + " of " +
                                       std::to_string(input_.size()) + " bytes)");
  }
}

bool CommandRun::StopHavingTakenAll() {
  child_->Stop();
  ReadSaid();  // what it wrote before it was stopped
  return Taken() == input_.size();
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

namespace {

// A break or a timeout that stops the command is thrown on unless the
// command had taken the whole document: it is in the outcome then.
PrintCommandOutcome Hand(const std::vector<std::string>& command, CommandInput& input,
                         const WaitOptions& waits) {
  CommandRun run(command, input, waits);
  PrintCommandOutcome outcome;
  int status = 0;
  try {
    status = run.AwaitExit();
  } catch (const BreakRequested&) {
    if (!run.StopHavingTakenAll()) throw;
    outcome.stopped = std::current_exception();
  } catch (const RunFault&) {
    if (!run.StopHavingTakenAll()) throw;
    outcome.stopped = std::current_exception();
  }
  if (!outcome.stopped) run.CheckSucceeded(status);
  outcome.output = run.output();
  outcome.output_cut = run.output_cut();
  return outcome;
}

std::string Run(const std::vector<std::string>& command, CommandInput& input,
                const WaitOptions& waits) {
  PrintCommandOutcome outcome = Hand(command, input, waits);
  if (outcome.stopped) std::rethrow_exception(outcome.stopped);
  return std::move(outcome.output);
}

void CheckCommand(const std::vector<std::string>& command) {
  if (command.empty()) throw RunFault(kDeviceTimeout, "print command: none is set");
}

}  // namespace

std::string RunPrintCommand(const std::vector<std::string>& command, std::string_view input,
                            const WaitOptions& waits) {
  CheckCommand(command);
  BytesInput bytes(input);
  return Run(command, bytes, waits);
}

std::string RunPrintCommand(const std::vector<std::string>& command, int input_fd,
                            const WaitOptions& waits) {
  CheckCommand(command);
  const std::string shown = "print command " + CommandText(command);
  FileInput file(input_fd, shown);
  return Run(command, file, waits);
}

PrintCommandOutcome HandToPrintCommand(const std::vector<std::string>& command,
                                       std::string_view input, const WaitOptions& waits) {
  CheckCommand(command);
  BytesInput bytes(input);
  return Hand(command, bytes, waits);
}

PrintCommandOutcome HandToPrintCommand(const std::vector<std::string>& command, int input_fd,
                                       const WaitOptions& waits) {
  CheckCommand(command);
  const std::string shown = "print command " + CommandText(command);
  FileInput file(input_fd, shown);
  return Hand(command, file, waits);
}

}  // namespace drillsmith
