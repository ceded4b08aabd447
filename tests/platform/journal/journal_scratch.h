// SPDX-License-Identifier: MIT
// Helpers for the journal's tests: a scratch directory, reading files back
// byte for byte, running SQL on a journal from outside, a record with every
// field set, and running a step in a child process (as another run would,
// or as a user without root's rights).
#ifndef DRILLSMITH_TESTS_PLATFORM_JOURNAL_JOURNAL_SCRATCH_H_
#define DRILLSMITH_TESTS_PLATFORM_JOURNAL_JOURNAL_SCRATCH_H_

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <string>

#include "runtime/sheet_journal.h"

namespace drillsmith::testing {

// A directory of its own under the test's temporary directory, removed
// with all it holds (read-only parts included) when the object goes.
class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = ::testing::TempDir() + "journal_XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "no scratch directory";
    path_ = pattern;
  }
  ~ScratchDir() {
    const std::string command = "chmod -R u+rwx '" + path_ + "' && rm -rf '" + path_ + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::string& path() const { return path_; }
  std::string PathOf(const std::string& name) const { return path_ + "/" + name; }

  // The names of the entries in the directory.
  std::set<std::string> Names() const;

 private:
  std::string path_;
};

// The names of the entries in the directory at `path`.
inline std::set<std::string> NamesIn(const std::string& path) {
  std::set<std::string> names;
  if (DIR* dir = opendir(path.c_str())) {
    while (const dirent* entry = readdir(dir)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") names.insert(name);
    }
    closedir(dir);
  }
  return names;
}

inline std::set<std::string> ScratchDir::Names() const { return NamesIn(path_); }

// The bytes of the file at `path` ("" when it cannot be read).
inline std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

// Runs `sql` on the database at `path` through a connection of its own;
// returns SQLite's error message, or "" when it ran.
inline std::string RunSql(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  char* message = nullptr;
  std::string error;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
    error = message != nullptr ? message : sqlite3_errmsg(db);
  }
  sqlite3_free(message);
  sqlite3_close(db);
  return error;
}

// The first column of the first row `sql` gives ("" when none).
inline std::string QuerySql(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  std::string value;
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
      sqlite3_step(statement) == SQLITE_ROW) {
    if (const auto* text = sqlite3_column_text(statement, 0)) {
      value = reinterpret_cast<const char*>(text);
    }
  }
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return value;
}

// The directory that holds `path`.
inline std::string DirectoryOf(const std::string& path) { return path.substr(0, path.rfind('/')); }

// In a child process: a private tmpfs with `options` on `directory`, in a
// mount namespace of the child's own; "" when mounted, else why not
// («cannot mount: ...»).
inline std::string MountSmallDisk(const std::string& directory, const std::string& options) {
  if (unshare(CLONE_NEWNS) != 0 ||
      mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
      mount("drillsmith-test", directory.c_str(), "tmpfs", 0, options.c_str()) != 0) {
    return std::string("cannot mount: ") + std::strerror(errno);
  }
  return "";
}

// In a child process: `directory` mounted again read-only on itself, in a
// mount namespace of the child's own; "" when mounted, else why not.
inline std::string MountReadOnly(const std::string& directory) {
  if (unshare(CLONE_NEWNS) != 0 ||
      mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
      mount(directory.c_str(), directory.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
      mount(nullptr, directory.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
    return std::string("cannot mount: ") + std::strerror(errno);
  }
  return "";
}

// What FillDisk leaves no room for.
enum class Room { kData, kFiles };

// Fills the disk under `directory`: with one file, until no block is left
// (kData), or with empty files until no inode is (kFiles).
inline void FillDisk(const std::string& directory, Room room) {
  if (room == Room::kFiles) {
    for (int i = 0; i < 100000; ++i) {
      const std::string name = directory + "/filler-" + std::to_string(i);
      const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
      if (fd < 0) return;
      close(fd);
    }
    return;
  }
  const int fd = open((directory + "/filler").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
  static const std::string kBlock(4096, 'f');
  while (fd >= 0 && write(fd, kBlock.data(), kBlock.size()) > 0) {
  }
  while (fd >= 0 && write(fd, kBlock.data(), 1) > 0) {
  }
  if (fd >= 0) close(fd);
}

// A record with every field set; `n` makes it differ from other records.
inline SheetRecord SampleRecord(int n) {
  SheetRecord r;
  r.printed_at = "2024-09-02 08:15:" + std::string(n % 60 < 10 ? "0" : "") + std::to_string(n % 60);
  r.sheet_number = n % 1000;
  r.spec.kind = "whole";
  r.spec.operation = Operation::kAdd;
  r.parameters = "digits 3 2";
  r.spec.parameters.first_digits = 3;
  r.spec.parameters.second_digits = 2;
  r.spec.count = 24;
  r.spec.seed = 1000u + static_cast<uint32_t>(n);
  r.origin = "make";
  r.destination = "pdf";
  r.received_by = "sheet-" + std::to_string(n) + "-whole-addition.pdf";
  r.finished = true;
  r.version = "2.3.0";
  r.sheet_sha256 = std::string(64, 'a');
  r.key_sha256 = std::string(64, 'b');
  return r;
}

// A step running in a child process, as another run of the program would.
class Child {
 public:
  // Starts `step` in a child process. With `user`, the child first becomes
  // that user (and the group of the same number); when it cannot, its
  // result starts with "cannot run as".
  explicit Child(const std::function<std::string()>& step,
                 std::optional<uid_t> user = std::nullopt) {
    int ends[2];
    if (pipe(ends) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(ends[0]);
      std::string result;
      if (user && (setgroups(0, nullptr) != 0 || setgid(*user) != 0 || setuid(*user) != 0)) {
        result = "cannot run as user " + std::to_string(*user);
      } else {
        try {
          result = step();
        } catch (const std::exception& error) {
          result = std::string("threw: ") + error.what();
        }
      }
      for (size_t sent = 0; sent < result.size();) {
        const ssize_t n = write(ends[1], result.data() + sent, result.size() - sent);
        if (n <= 0) break;
        sent += static_cast<size_t>(n);
      }
      _exit(0);
    }
    close(ends[1]);
    output_ = ends[0];
  }
  ~Child() { (void)Result(0); }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  // What the step returned, or nullopt when it did not finish within
  // `seconds` (the child is then killed) or the child could not start.
  std::optional<std::string> Result(double seconds) {
    if (pid_ <= 0 || output_ < 0) return std::nullopt;
    std::string output;
    bool done = false;
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          give_up - std::chrono::steady_clock::now());
      if (left.count() <= 0) break;
      pollfd ready{output_, POLLIN, 0};
      if (poll(&ready, 1, static_cast<int>(left.count())) <= 0) continue;
      char buffer[4096];
      const ssize_t n = read(output_, buffer, sizeof buffer);
      if (n <= 0) {
        done = true;
      } else {
        output.append(buffer, static_cast<size_t>(n));
      }
    }
    close(output_);
    output_ = -1;
    if (!done) kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    if (!done) return std::nullopt;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      return "the child ended abnormally (status " + std::to_string(status) + ")";
    }
    return output;
  }

 private:
  pid_t pid_ = -1;
  int output_ = -1;
};

// Runs `step` in a child process and returns what it returned, or nullopt
// when it did not finish within `seconds`.
inline std::optional<std::string> InChild(const std::function<std::string()>& step,
                                          double seconds = 30,
                                          std::optional<uid_t> user = std::nullopt) {
  Child child(step, user);
  return child.Result(seconds);
}

}  // namespace drillsmith::testing

#endif  // DRILLSMITH_TESTS_PLATFORM_JOURNAL_JOURNAL_SCRATCH_H_
