// SPDX-License-Identifier: MIT
// Reading the program's small text files (the site file, the settings file)
// from the file system.
//
// Only regular files are read. A name that stands for a named pipe, a
// device, a socket or a directory is refused with "Bad file data" without
// a byte being read, so a named pipe called CDE.DAT cannot hang the start:
// the file is looked at first, opened with O_NONBLOCK (an open that would
// wait for a writer returns at once) and checked again with fstat before
// the first read. A file larger than the reader's limit is refused as well;
// the program's files are a few hundred bytes. A file that exists but
// cannot be opened or read is a "Path/File access error". Every fault
// names the file and the directory it was looked for in.
#ifndef DRILLSMITH_PLATFORM_FILE_READER_H_
#define DRILLSMITH_PLATFORM_FILE_READER_H_

#include <cstddef>
#include <optional>
#include <string>

#include "runtime/services.h"

namespace drillsmith {

class SystemFileReader : public FileReader {
 public:
  static constexpr size_t kDefaultMaxBytes = size_t{1} << 20;

  explicit SystemFileReader(size_t max_bytes = kDefaultMaxBytes) : max_bytes_(max_bytes) {}

  // Reads the file `name` (relative to the current directory, or absolute).
  std::optional<std::string> Read(const std::string& name) override;

  // «NAME in directory CWD» for a relative name, the name itself when it is
  // absolute.
  std::string Where(const std::string& name) override;

 private:
  size_t max_bytes_;
};

}  // namespace drillsmith

#endif  // DRILLSMITH_PLATFORM_FILE_READER_H_
