// A file that is written under a temporary name and given its final name
// only once it is complete, so that no file ever carries a final name
// while it holds half a document.
//
// The temporary sits in the final file's directory and is named plainly
// as one: ".sheet-417-whole-addition.pdf.tmp-Ab3xYz" for
// "sheet-417-whole-addition.pdf". Publish gives the complete file its
// final name only if no file has that name yet (a hard link, or where the
// file system has none a rename that refuses to replace), so nothing is
// ever overwritten. The temporary is removed when the TemporaryFile goes
// unpublished (a fault), and, for the one temporary that exists at a
// time, when a signal ends the process: the handlers call
// RemoveTemporaryFileNow. Only SIGKILL can leave a temporary behind.
#ifndef DRILLSMITH_PLATFORM_TEMPORARY_FILE_H_
#define DRILLSMITH_PLATFORM_TEMPORARY_FILE_H_

#include <string>

#include "platform/posix.h"

namespace drillsmith {

class TemporaryFile {
 public:
  // Creates the temporary for `final_path` (a path or a bare name), with
  // the mode a new file gets (0666 less the umask). Check valid(): when it
  // could not be created, errno says why.
  explicit TemporaryFile(const std::string& final_path);
  // Removes the temporary unless it was published.
  ~TemporaryFile();

  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  bool valid() const { return file_.valid(); }
  int fd() const { return file_.get(); }
  const std::string& path() const { return path_; }

  // Closes the file: 0, or the errno close reported.
  int Close() { return file_.Close(); }

  // Gives the temporary the name `final_path` when no file has that name:
  // 0 on success (the temporary's own name is gone then), EEXIST when the
  // name is taken, or the errno of the failure.
  int Publish(const std::string& final_path);

 private:
  void Remove();

  std::string path_;
  posix::OwnedFd file_;
  bool exists_ = false;      // the temporary is on disk under path_
  bool registered_ = false;  // a signal handler would remove it
};

// Removes the temporary file that exists now, if any. Async-signal-safe:
// for signal handlers that end the process.
void RemoveTemporaryFileNow();

// Makes every signal that would end the process (except SIGKILL, and
// those ignored or handled already) remove the temporary file first, then
// end the process as it would have.
void InstallTemporaryFileCleanup();

}  // namespace drillsmith

#endif  // DRILLSMITH_PLATFORM_TEMPORARY_FILE_H_
