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
// unpublished (a fault), and when a signal ends the process: each
// temporary registers a cleanup with process_signals. Only SIGKILL can
// leave a temporary behind.
#ifndef DRILLSMITH_PLATFORM_TEMPORARY_FILE_H_
#define DRILLSMITH_PLATFORM_TEMPORARY_FILE_H_

#include <string>

#include "platform/posix.h"
#include "platform/process_signals.h"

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
  bool exists_ = false;  // the temporary is on disk under path_
  // Removes path_ when a signal ends the process; declared after path_,
  // which it points into.
  process_signals::Cleanup cleanup_;
};

}  // namespace drillsmith

#endif  // DRILLSMITH_PLATFORM_TEMPORARY_FILE_H_
