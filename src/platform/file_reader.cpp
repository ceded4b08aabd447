// SPDX-License-Identifier: MIT
#include "platform/file_reader.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string_view>

#include "platform/posix.h"
#include "runtime/fault.h"

namespace drillsmith {
namespace {

bool IsMissing(int error) { return error == ENOENT || error == ENOTDIR; }

}  // namespace

std::string SystemFileReader::Where(const std::string& name) {
  if (name.starts_with('/')) return name;
  char directory[4096];
  if (getcwd(directory, sizeof directory) == nullptr) return name + " in the current directory";
  return name + " in directory " + directory;
}

std::optional<std::string> SystemFileReader::Read(const std::string& name) {
  const auto access_error = [&](std::string_view what, int error) {
    return RunFault(kFileAccessError,
                    Where(name) + " " + std::string(what) + " (" + std::strerror(error) + ")");
  };
  const auto check_kind = [&](const struct stat& info) {
    if (S_ISREG(info.st_mode)) return;
    throw RunFault(kBadFileData, Where(name) + " is " + std::string(posix::KindOfFile(info.st_mode)) +
                                     ", not a regular file");
  };
  const auto check_size = [&](unsigned long long size) {
    if (size <= max_bytes_) return;
    throw RunFault(kBadFileData, Where(name) + " is too large: " + std::to_string(size) +
                                     " bytes; at most " + std::to_string(max_bytes_));
  };

  // Looked at before it is opened: a device is never opened at all.
  struct stat info;
  if (stat(name.c_str(), &info) != 0) {
    if (IsMissing(errno)) return std::nullopt;
    throw access_error("cannot be looked at", errno);
  }
  check_kind(info);

  const posix::OwnedFd file = posix::Open(name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (!file.valid()) {
    if (IsMissing(errno)) return std::nullopt;  // removed in the meantime
    throw access_error("cannot be opened for reading", errno);
  }
  // The name may have been given to another file since it was looked at.
  if (fstat(file.get(), &info) != 0) throw access_error("cannot be looked at", errno);
  check_kind(info);
  check_size(static_cast<unsigned long long>(info.st_size));

  std::string bytes;
  char buffer[8192];
  for (;;) {
    const ssize_t n = posix::Read(file.get(), buffer, sizeof buffer);
    if (n < 0) throw access_error("cannot be read", errno);
    if (n == 0) break;
    bytes.append(buffer, static_cast<size_t>(n));
    // A file that grows while it is read stops at the limit too.
    check_size(bytes.size());
  }
  return bytes;
}

}  // namespace drillsmith
