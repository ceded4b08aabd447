// SPDX-License-Identifier: MIT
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
// temporary registers a cleanup with process_signals.
//
// Only SIGKILL (or a power cut) can leave a temporary behind. So that such
// a temporary does not stay forever, each temporary is locked (an open
// file description lock, F_OFD_SETLK) from the moment it is created until
// its name is gone, and the first temporary a run makes in a directory
// removes the temporaries of the same family (see RemoveStaleTemporaries)
// that nobody holds locked: their writer is gone. A temporary a live run
// writes is locked, so it is never removed. On a file system without
// locks nothing is removed.
#ifndef DRILLSMITH_PLATFORM_TEMPORARY_FILE_H_
#define DRILLSMITH_PLATFORM_TEMPORARY_FILE_H_

#include <string>
#include <string_view>

#include "platform/posix.h"
#include "platform/process_signals.h"

namespace drillsmith {

class TemporaryFile {
 public:
  // Creates the temporary for `final_path` (a path or a bare name), with
  // the mode a new file gets (0666 less the umask), locked. Check valid():
  // when it could not be created, errno says why.
  explicit TemporaryFile(const std::string& final_path);
  // Removes the temporary unless it was published.
  ~TemporaryFile();

  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  bool valid() const { return file_.valid(); }
  int fd() const { return file_.get(); }
  const std::string& path() const { return path_; }

  // Closes the file for writing: 0, or the errno close reported. The
  // temporary stays locked until Publish or the end of the TemporaryFile.
  int Close() { return file_.Close(); }

  // Gives the temporary the name `final_path` when no file has that name:
  // 0 on success (the temporary's own name is gone then), EEXIST when the
  // name is taken, or the errno of the failure.
  int Publish(const std::string& final_path);

 private:
  void Remove();

  std::string path_;
  posix::OwnedFd file_;
  // Another descriptor of the same open file, so that the lock outlives
  // Close: it goes only once the temporary's name is gone.
  posix::OwnedFd lock_;
  bool exists_ = false;  // the temporary is on disk under path_
  // Removes path_ when a signal ends the process; declared after path_,
  // which it points into.
  process_signals::Cleanup cleanup_;
};

// True when `name` (a name in a directory, without a path) is a temporary
// of the family of `final_name`: ".", a final name, ".tmp-" and 6 letters
// or digits, where the final name begins as `final_name` does up to its
// first '-' (all of its name before the extension when it has none) and
// has its extension. ".sheet-5-fraction-division.pdf.tmp-Q1w2E3" is of the
// family of "sheet-417-whole-addition.pdf"; ".notes.pdf.tmp-Q1w2E3" and
// ".sheet-417-whole-addition.pdf.tmp-Q1w2" are not.
bool IsTemporaryOfFamily(std::string_view name, std::string_view final_name);

// Removes from `directory` the temporaries of the family of `final_name`
// whose writer is gone: regular files (a link is not followed, another
// kind of file not opened) that no one holds locked. Returns how many it
// removed. Failures are skipped: this only tidies up.
int RemoveStaleTemporaries(const std::string& directory, std::string_view final_name);

}  // namespace drillsmith

#endif  // DRILLSMITH_PLATFORM_TEMPORARY_FILE_H_
