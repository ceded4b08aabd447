// SPDX-License-Identifier: MIT
#include "cli/standard_output.h"

#include <errno.h>
#include <stdio_ext.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "cli/commands.h"
#include "platform/posix.h"

namespace drillsmith::cli {
namespace {

int first_error = 0;  // the errno of the first write to standard output that failed

void Note(int error) {
  if (first_error == 0) first_error = error != 0 ? error : EIO;
}

}  // namespace

bool WriteStandardOutput(std::string_view text) {
  if (std::fflush(stdout) != 0) Note(errno);
  const posix::WriteResult result = posix::WriteAll(STDOUT_FILENO, text);
  if (result.written == text.size()) return true;
  Note(result.error);
  return false;
}

int FinishStandardOutput(int status) {
  const bool pending = __fpending(stdout) != 0;
  if (pending && std::fflush(stdout) != 0) Note(errno);
  if (std::ferror(stdout)) Note(EIO);
  // fclose flushes what stdio still holds. A descriptor closed before the
  // program started fails with EBADF: that is a fault only when something
  // was to be written to it.
  errno = 0;
  if (std::fclose(stdout) != 0 && (pending || errno != EBADF)) Note(errno);
  if (first_error == 0) return status;
  const std::string line = std::string("drillsmith: standard output could not be written: ") +
                           std::strerror(first_error) + "\n";
  posix::WriteAll(STDERR_FILENO, line);
  return status == kExitOk ? kExitFault : status;
}

}  // namespace drillsmith::cli
