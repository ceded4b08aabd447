#include "platform/temporary_file.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/random.h>
#include <unistd.h>

#include <chrono>

namespace drillsmith {
namespace {

// How many random names are tried before giving up (each clash is a
// one-in-billions chance, unless something makes names on purpose).
constexpr int kNameAttempts = 100;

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

void UnlinkPath(const void* path) { unlink(static_cast<const char*>(path)); }

}  // namespace

TemporaryFile::TemporaryFile(const std::string& final_path) {
  for (int attempt = 0; attempt < kNameAttempts && !file_.valid(); ++attempt) {
    path_ = TemporaryName(final_path, RandomSuffix());
    file_ = posix::Open(path_, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (!file_.valid() && errno != EEXIST) return;
  }
  if (!file_.valid()) return;  // errno is EEXIST
  exists_ = true;
  cleanup_ = process_signals::Cleanup(UnlinkPath, path_.c_str());
}

TemporaryFile::~TemporaryFile() { Remove(); }

void TemporaryFile::Remove() {
  if (exists_) unlink(path_.c_str());
  exists_ = false;
  // Deregistered only after the file is gone: a signal in between finds
  // nothing left to remove, which is harmless.
  cleanup_.Deregister();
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

}  // namespace drillsmith
