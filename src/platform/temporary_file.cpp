// SPDX-License-Identifier: MIT
#include "platform/temporary_file.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <set>

namespace drillsmith {
namespace {

// How many random names are tried before giving up (each clash is a
// one-in-billions chance, unless something makes names on purpose).
constexpr int kNameAttempts = 100;

constexpr std::string_view kTemporaryMark = ".tmp-";
constexpr size_t kSuffixLength = 6;

std::string RandomSuffix() {
  static constexpr char kLetters[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char bytes[kSuffixLength] = {};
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

// Where the name of `path` starts (after its last '/').
size_t NameAt(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? 0 : slash + 1;
}

// «dir/.name.tmp-» and the suffix, beside `final_path`.
std::string TemporaryName(const std::string& final_path, const std::string& suffix) {
  const size_t name_at = NameAt(final_path);
  return final_path.substr(0, name_at) + "." + final_path.substr(name_at) +
         std::string(kTemporaryMark) + suffix;
}

// Hard links are missing on some file systems (FAT on a USB stick); a
// rename that refuses to replace a file does the same there.
bool NoHardLinks(int error) { return error == EPERM || error == EOPNOTSUPP || error == ENOSYS; }

enum class LockResult {
  kLocked,
  kHeld,         // someone else holds a lock that conflicts
  kUnsupported,  // this file system (or kernel) has no such locks
};

// Takes a lock of `type` (F_WRLCK, F_RDLCK) on the whole file, without
// waiting. The lock belongs to the open file description: it conflicts
// with the locks of every other opening, in this process too, and it goes
// when the last descriptor of the opening is closed.
LockResult LockWhole(int fd, short type) {
  struct flock lock;
  std::memset(&lock, 0, sizeof lock);
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 0;  // to the end, however far the file grows
  int result;
  do {
    result = fcntl(fd, F_OFD_SETLK, &lock);
  } while (result < 0 && errno == EINTR);
  if (result == 0) return LockResult::kLocked;
  return errno == EAGAIN || errno == EACCES ? LockResult::kHeld : LockResult::kUnsupported;
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// True while `path` names the file open on `fd`.
bool NamesFile(const std::string& path, int fd) {
  struct stat named, open;
  return lstat(path.c_str(), &named) == 0 && fstat(fd, &open) == 0 && SameFile(named, open);
}

void UnlinkPath(const void* path) { unlink(static_cast<const char*>(path)); }

// The directories this run has already tidied.
std::set<std::string>& TidiedDirectories() {
  static std::set<std::string> directories;
  return directories;
}

}  // namespace

TemporaryFile::TemporaryFile(const std::string& final_path) {
  for (int attempt = 0; attempt < kNameAttempts && !file_.valid(); ++attempt) {
    path_ = TemporaryName(final_path, RandomSuffix());
    posix::OwnedFd file =
        posix::Open(path_, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (!file.valid()) {
      if (errno != EEXIST) return;
      continue;
    }
    switch (LockWhole(file.get(), F_WRLCK)) {
      case LockResult::kLocked:
        // A run tidying the directory may have judged the file in the
        // instant before it was locked, and removed it: then it is no
        // longer ours to write.
        if (!NamesFile(path_, file.get())) continue;
        break;
      case LockResult::kHeld:
        // A run tidying the directory holds it, and removes it: another
        // name.
        continue;
      case LockResult::kUnsupported:
        break;  // unlocked; and no run can lock it to remove it either
    }
    const int lock = fcntl(file.get(), F_DUPFD_CLOEXEC, 0);
    if (lock < 0) {
      const int error = errno;
      unlink(path_.c_str());
      errno = error;
      return;
    }
    lock_.Reset(lock);
    file_ = std::move(file);
  }
  if (!file_.valid()) {
    errno = EEXIST;
    return;
  }
  exists_ = true;
  cleanup_ = process_signals::Cleanup(UnlinkPath, path_.c_str());

  const size_t name_at = NameAt(final_path);
  const std::string directory = name_at == 0 ? "." : final_path.substr(0, name_at);
  if (TidiedDirectories().insert(directory).second) {
    const int error = errno;
    RemoveStaleTemporaries(directory, std::string_view(final_path).substr(name_at));
    errno = error;
  }
}

TemporaryFile::~TemporaryFile() { Remove(); }

void TemporaryFile::Remove() {
  if (exists_) unlink(path_.c_str());
  exists_ = false;
  // Deregistered only after the file is gone: a signal in between finds
  // nothing left to remove, which is harmless. The lock goes last, once
  // no run can find the temporary by its name.
  cleanup_.Deregister();
  lock_.Reset();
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

bool IsTemporaryOfFamily(std::string_view name, std::string_view final_name) {
  // ".", the final name, ".tmp-", the suffix.
  if (name.size() < 1 + kTemporaryMark.size() + kSuffixLength || name[0] != '.') return false;
  const std::string_view suffix = name.substr(name.size() - kSuffixLength);
  for (char c : suffix) {
    const bool letter_or_digit =
        (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (!letter_or_digit) return false;
  }
  std::string_view named = name.substr(1, name.size() - 1 - kSuffixLength);
  if (!named.ends_with(kTemporaryMark)) return false;
  named.remove_suffix(kTemporaryMark.size());

  const size_t dot = final_name.rfind('.');
  const std::string_view extension =
      dot == std::string_view::npos || dot == 0 ? std::string_view() : final_name.substr(dot);
  const std::string_view stem = final_name.substr(0, final_name.size() - extension.size());
  const size_t dash = stem.find('-');
  const std::string_view beginning =
      dash == std::string_view::npos ? stem : stem.substr(0, dash + 1);
  return !beginning.empty() && named.size() >= beginning.size() + extension.size() &&
         named.starts_with(beginning) && named.ends_with(extension);
}

int RemoveStaleTemporaries(const std::string& directory, std::string_view final_name) {
  DIR* listing = opendir(directory.c_str());
  if (listing == nullptr) return 0;
  const int dir_fd = dirfd(listing);
  int removed = 0;
  for (errno = 0; const dirent* entry = readdir(listing); errno = 0) {
    const char* name = entry->d_name;
    if (!IsTemporaryOfFamily(name, final_name)) continue;
    // Looked at before it is opened: only a regular file is opened at all.
    struct stat named;
    if (fstatat(dir_fd, name, &named, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(named.st_mode)) {
      continue;
    }
    posix::OwnedFd file(
        openat(dir_fd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat open;
    if (!file.valid() || fstat(file.get(), &open) != 0 || !SameFile(named, open)) continue;
    // A writer holds its temporary locked until its name is gone; a lock
    // of our own keeps a writer from taking this one meanwhile.
    if (LockWhole(file.get(), F_RDLCK) != LockResult::kLocked) continue;
    // Still the same file under that name (not published and replaced in
    // the meantime).
    if (fstatat(dir_fd, name, &named, AT_SYMLINK_NOFOLLOW) != 0 || !SameFile(named, open)) continue;
    if (unlinkat(dir_fd, name, 0) == 0) ++removed;
  }
  closedir(listing);
  return removed;
}

}  // namespace drillsmith
