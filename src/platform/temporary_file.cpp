#include "platform/temporary_file.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/random.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>

namespace drillsmith {
namespace {

// How many random names are tried before giving up (each clash is a
// one-in-billions chance, unless something makes names on purpose).
constexpr int kNameAttempts = 100;

// The temporary a signal handler removes: the path is written first, then
// the flag is set, so a handler never reads half a path.
char g_temporary_path[4096];
volatile sig_atomic_t g_temporary_set = 0;

// Signals whose usual action ends the process (SIGPIPE and SIGXFSZ are
// ignored by the program, so that a write fails instead).
constexpr int kEndingSignals[] = {
    SIGHUP,    SIGINT, SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2, SIGALRM, SIGXCPU, SIGVTALRM,
    SIGPROF,   SIGIO,  SIGSEGV, SIGBUS,  SIGFPE,  SIGILL,  SIGABRT, SIGTRAP, SIGSYS,
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};

std::string RandomSuffix() {
  static constexpr char kLetters[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char bytes[6] = {};
  if (getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
    // Without the system's random bytes, the process id, the time and a
    // count still make a clash unlikely, and a clash is only tried again.
    static unsigned long long count = 0;
    const unsigned long long mix = (static_cast<unsigned long long>(getpid()) << 32) ^
                                   ++count * 0x9E3779B97F4A7C15ull ^
                                   static_cast<unsigned long long>(
                                       std::chrono::steady_clock::now().time_since_epoch().count());
    for (size_t i = 0; i < sizeof bytes; ++i) bytes[i] = static_cast<unsigned char>(mix >> (8 * i));
  }
  std::string suffix;
  for (unsigned char byte : bytes) suffix += kLetters[byte % (sizeof kLetters - 1)];
  return suffix;
}

// «dir/.name.tmp-» and the suffix, beside `final_path`.
std::string TemporaryName(const std::string& final_path, const std::string& suffix) {
  const size_t slash = final_path.rfind('/');
  const size_t name_at = slash == std::string::npos ? 0 : slash + 1;
  return final_path.substr(0, name_at) + "." + final_path.substr(name_at) + ".tmp-" + suffix;
}

// Hard links are missing on some file systems (FAT on a USB stick); a
// rename that refuses to replace a file does the same there.
bool NoHardLinks(int error) { return error == EPERM || error == EOPNOTSUPP || error == ENOSYS; }

void RemoveAndEnd(int signal_number) {
  RemoveTemporaryFileNow();
  // SA_RESETHAND has put the usual action back; raising again ends the
  // process as the signal would have.
  raise(signal_number);
}

}  // namespace

TemporaryFile::TemporaryFile(const std::string& final_path) {
  for (int attempt = 0; attempt < kNameAttempts && !file_.valid(); ++attempt) {
    path_ = TemporaryName(final_path, RandomSuffix());
    file_ = posix::Open(path_, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (!file_.valid() && errno != EEXIST) return;
  }
  if (!file_.valid()) return;  // errno is EEXIST
  exists_ = true;
  if (!g_temporary_set && path_.size() < sizeof g_temporary_path) {
    std::memcpy(g_temporary_path, path_.c_str(), path_.size() + 1);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    g_temporary_set = 1;
    registered_ = true;
  }
}

TemporaryFile::~TemporaryFile() { Remove(); }

void TemporaryFile::Remove() {
  if (exists_) unlink(path_.c_str());
  exists_ = false;
  // Cleared only after the file is gone: a signal in between finds
  // nothing left to remove, which is harmless.
  if (registered_) {
    std::atomic_signal_fence(std::memory_order_seq_cst);
    g_temporary_set = 0;
    registered_ = false;
  }
}

int TemporaryFile::Publish(const std::string& final_path) {
  if (!exists_) return ENOENT;
  if (link(path_.c_str(), final_path.c_str()) != 0) {
    const int error = errno;
    if (!NoHardLinks(error)) return error;
    if (renameat2(AT_FDCWD, path_.c_str(), AT_FDCWD, final_path.c_str(), RENAME_NOREPLACE) != 0) {
      return errno == EINVAL || errno == ENOSYS ? error : errno;
    }
    exists_ = false;  // renamed: the temporary's name is gone already
  }
  Remove();
  return 0;
}

void RemoveTemporaryFileNow() {
  if (!g_temporary_set) return;
  unlink(g_temporary_path);
  g_temporary_set = 0;
}

void InstallTemporaryFileCleanup() {
  for (int signal_number : kEndingSignals) {
    struct sigaction current;
    if (sigaction(signal_number, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) {
      continue;  // ignored or handled by someone who knows better
    }
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = RemoveAndEnd;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND | SA_NODEFER;
    sigaction(signal_number, &action, nullptr);
  }
}

}  // namespace drillsmith
