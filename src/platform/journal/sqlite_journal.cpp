// SPDX-License-Identifier: MIT
#include "platform/journal/sqlite_journal.h"

#include <errno.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <thread>
#include <utility>

#include "platform/file_reader.h"
#include "platform/journal/journal_schema.h"
#include "platform/posix.h"
#include "runtime/fault.h"
#include "runtime/operation.h"

namespace drillsmith {

namespace schema = journal_schema;

namespace sqlite_journal_detail {

// How long a failure keeps the journal from taking records.
enum class Lasts {
  kRecord,   // this record only: the next one tries again (a full disk may be cleared)
  kWriting,  // every record of the run: a lock held past the busy timeout
  kFile,     // the file is not a usable journal: refused for the run, reading too
};

// Why the journal cannot be used: the fault Find ends with, the reason as
// it follows the journal's name («is locked by another program ...»), how
// long it lasts, and what SQLite and the system said (the result code, the
// errno and SQLite's words), from which a truer reason may be told.
class Failure {
 public:
  Failure(std::string fault, std::string reason, Lasts lasts, int code = 0, int system_error = 0,
          std::string words = "")
      : fault_(std::move(fault)),
        reason_(std::move(reason)),
        lasts_(lasts),
        code_(code),
        system_error_(system_error),
        words_(std::move(words)) {}
  Failure(std::string fault, std::string reason, bool lasting)
      : Failure(std::move(fault), std::move(reason), lasting ? Lasts::kFile : Lasts::kRecord) {}
  const std::string& fault() const { return fault_; }
  const std::string& reason() const { return reason_; }
  bool lasting() const { return lasts_ == Lasts::kFile; }
  Lasts lasts() const { return lasts_; }
  int code() const { return code_; }
  int system_error() const { return system_error_; }
  const std::string& words() const { return words_; }

 private:
  std::string fault_;
  std::string reason_;
  Lasts lasts_;
  int code_;
  int system_error_;
  std::string words_;
};

}  // namespace sqlite_journal_detail

namespace {

using sqlite_journal_detail::Failure;
using sqlite_journal_detail::Lasts;

constexpr char kLeftAsItIs[] = "; it is left as it is";

// At most this many bytes of a text from outside the program (SQLite's
// words, what the quick check found) go into a message.
constexpr size_t kOutsideTextAtMost = 200;

// At most this many sheet numbers are named in Problem's line.
constexpr size_t kNumbersNamed = 10;

// `text` fit for a message on one line: a line end becomes "; ", another
// control character (C0, DEL, or C1 written in UTF-8) shows as \xNN or
// \u00NN, and a text longer than `at_most` bytes is cut short, at a
// character's start, with "...".
std::string Shown(std::string_view text, size_t at_most = std::string::npos) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string line;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
    if (byte == '\n') {
      line += "; ";
    } else if (byte == '\r') {
      continue;
    } else if (byte < 0x20 || byte == 0x7f) {
      line += {'\\', 'x', kHex[byte >> 4], kHex[byte & 0xf]};
    } else if (byte == 0xc2 && next >= 0x80 && next <= 0x9f) {
      line += {'\\', 'u', '0', '0', kHex[next >> 4], kHex[next & 0xf]};
      ++i;
    } else {
      line += static_cast<char>(byte);
    }
  }
  if (line.size() > at_most) {
    size_t cut = at_most;
    while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xc0) == 0x80) --cut;
    line = line.substr(0, cut) + "...";
  }
  return line;
}

std::string Duration(std::chrono::milliseconds time) {
  if (time.count() % 1000 == 0) return std::to_string(time.count() / 1000) + " s";
  return std::to_string(time.count()) + " ms";
}

// The errno SQLite kept for its last error on `db`. It is kept for a failed
// open and an I/O error only; for other results it is an older one's.
int SystemErrorOf(sqlite3* db, int code) {
  const int primary = code & 0xff;
  if (db == nullptr || (primary != SQLITE_CANTOPEN && primary != SQLITE_IOERR)) return 0;
  return sqlite3_system_errno(db);
}

// SQLite's words for the last error on `db`, with the system's when it has
// them.
std::string SqliteWords(sqlite3* db, int code) {
  std::string words =
      Shown(db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code), kOutsideTextAtMost);
  if (const int system_error = SystemErrorOf(db, code); system_error != 0) {
    words += std::string(": ") + std::strerror(system_error);
  }
  return words;
}

// The failure that SQLite's result `code` on `db` stands for.
Failure FailureOf(sqlite3* db, int code, std::chrono::milliseconds busy_timeout) {
  const std::string words = SqliteWords(db, code);
  const int system_error = SystemErrorOf(db, code);
  const auto failure = [&](const char* fault, const std::string& reason, Lasts lasts) {
    return Failure(fault, reason, lasts, code, system_error, words);
  };
  switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return failure(kFileAccessError,
                     "is locked by another program (waited " + Duration(busy_timeout) + ")",
                     Lasts::kWriting);
    case SQLITE_NOTADB:
      return failure(kBadFileData, "is not a sheet journal (" + words + ")" + kLeftAsItIs,
                     Lasts::kFile);
    case SQLITE_CORRUPT:
      return failure(kBadFileData, "is damaged (" + words + ")" + kLeftAsItIs, Lasts::kFile);
    case SQLITE_READONLY:
      return failure(kFileAccessError, "cannot be written (" + words + ")", Lasts::kRecord);
    case SQLITE_FULL:
      return failure(kFileAccessError, "cannot grow: the disk is full (" + words + ")",
                     Lasts::kRecord);
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
      return failure(kFileAccessError, "cannot be opened or created (" + words + ")",
                     Lasts::kRecord);
    case SQLITE_IOERR:
      return failure(kFileAccessError, "cannot be read or written (" + words + ")", Lasts::kRecord);
    default:
      return failure(kFileAccessError, "cannot be used (" + words + ")", Lasts::kRecord);
  }
}

// The directory that holds `path`.
std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// The size of the file at `path`, or -1 when there is none.
off_t SizeOf(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 ? info.st_size : -1;
}

// The process's file-size limit (ulimit -f) when the journal at `path` or
// one of its companions has come within a few pages of it (so that it is
// what stopped the journal growing); 0 otherwise.
rlim_t SizeLimitReached(const std::string& path) {
  rlimit fsize;
  if (getrlimit(RLIMIT_FSIZE, &fsize) != 0 || fsize.rlim_cur == RLIM_INFINITY) return 0;
  constexpr off_t kPages = 65536;
  for (const char* companion : {"", "-wal", "-journal"}) {
    const off_t size = SizeOf(path + companion);
    if (size >= 0 && static_cast<rlim_t>(size + kPages) >= fsize.rlim_cur) return fsize.rlim_cur;
  }
  return 0;
}

// True when the file system of the journal at `path` (its directory
// exists) has no room left, for data or for a new file.
bool NoRoomLeft(const std::string& path) {
  struct stat directory;
  struct statvfs disk;
  if (stat(DirectoryOf(path).c_str(), &directory) != 0 || !S_ISDIR(directory.st_mode) ||
      statvfs(DirectoryOf(path).c_str(), &disk) != 0) {
    return false;
  }
  const auto blocks = geteuid() == 0 ? disk.f_bfree : disk.f_bavail;
  return blocks == 0 || disk.f_favail == 0;
}

// The errno that says why this process may not write `path` (a file or a
// directory), or 0 when it may.
int WhyNotWritable(const std::string& path) {
  return faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0 ? 0 : errno;
}

// The journal at `path` cannot be written: the true reason, from the rights
// of the file and of its directory (SQLite makes its companions there), or
// else SQLite's `words`.
Failure NotWritable(const std::string& path, const std::string& words) {
  if (const int error = WhyNotWritable(path); error == EROFS) {
    return {kFileAccessError, "cannot be written (the file system is read-only)", Lasts::kRecord};
  } else if (error != 0) {
    return {kFileAccessError, "cannot be written (the file is read-only)", Lasts::kRecord};
  }
  if (const int error = WhyNotWritable(DirectoryOf(path)); error != 0) {
    return {kFileAccessError,
            std::string("cannot be written: no -wal or -shm file can be made beside it (") +
                std::strerror(error) + ")",
            Lasts::kRecord};
  }
  return {kFileAccessError, "cannot be written (" + words + ")", Lasts::kRecord};
}

// True when the name `path` itself is a symbolic link.
bool IsLink(const std::string& path) {
  struct stat link;
  return lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode);
}

// The line of a full disk or quota, in the printers' words.
Failure FullDisk(const std::string& words) {
  return {kOutOfPaper, std::string("is on a full disk: ") + kOutOfPaper + " (" + words + ")",
          Lasts::kRecord};
}

// `failure` with its true reason, where the journal at `path` can tell it
// better than SQLite's words: a full disk or quota, the file-size limit, a
// read-only file, file system or directory, a wait for a lock that a stop
// cut short (`wait_cut`).
Failure Explained(const Failure& failure, const std::string& path, bool wait_cut) {
  const int primary = failure.code() & 0xff;
  const int error = failure.system_error();
  if (wait_cut && (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)) {
    return {failure.fault(),
            "is locked by another program (the wait for it was cut short: the run is stopping)",
            Lasts::kWriting, failure.code()};
  }
  if (error == ENOSPC || error == EDQUOT) return FullDisk(std::strerror(error));
  // SQLite says "database or disk is full" for a write cut short, and
  // sometimes keeps no errno for one that failed: the size of the files
  // tells the limit apart.
  const bool maybe_limit = primary == SQLITE_FULL || (primary == SQLITE_IOERR && error == 0);
  if (const rlim_t limit = SizeLimitReached(path); error == EFBIG || (maybe_limit && limit != 0)) {
    return {kFileAccessError,
            "cannot grow past the file-size limit" +
                (limit != 0 ? " of " + std::to_string(limit) + " bytes" : std::string()) +
                " (ulimit -f: " + std::strerror(EFBIG) + ")",
            Lasts::kRecord};
  }
  if (primary == SQLITE_FULL) {
    return FullDisk(NoRoomLeft(path) ? std::strerror(ENOSPC) : "the disk or quota is full");
  }
  // A file SQLite cannot create for want of room it tries again read-only,
  // and keeps the errno of that try (ENOENT).
  if (primary == SQLITE_CANTOPEN && NoRoomLeft(path)) return FullDisk(std::strerror(ENOSPC));
  if (primary == SQLITE_READONLY) return NotWritable(path, failure.words());
  return failure;
}

// Runs one statement of fixed text that gives at most one row, and hands
// the row, when there is one, to `read`.
void QueryRow(sqlite3* db, const char* sql, std::chrono::milliseconds busy_timeout,
              const std::function<void(sqlite3_stmt*)>& read) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(raw);
    if (rc == SQLITE_ROW) {
      read(raw);
      rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
      rc = SQLITE_OK;
    }
  }
  if (rc != SQLITE_OK) {
    Failure failure = FailureOf(db, rc, busy_timeout);
    sqlite3_finalize(raw);
    throw failure;
  }
  sqlite3_finalize(raw);
}

// The first column of that row as text, whole ("" without a row).
std::string QueryText(sqlite3* db, const char* sql, std::chrono::milliseconds busy_timeout) {
  std::string value;
  QueryRow(db, sql, busy_timeout, [&value](sqlite3_stmt* row) {
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
    if (bytes != nullptr) value.assign(bytes, static_cast<size_t>(sqlite3_column_bytes(row, 0)));
  });
  return value;
}

// The same for a whole number (0 without a row or for NULL).
int64_t QueryWhole(sqlite3* db, const char* sql, std::chrono::milliseconds busy_timeout) {
  const std::string text = QueryText(db, sql, busy_timeout);
  return text.empty() ? 0 : std::stoll(text);
}

// The first `columns` columns of that row, as whole numbers (0 for NULL;
// all 0 without a row).
std::vector<int64_t> QueryWholes(sqlite3* db, const char* sql, int columns,
                                 std::chrono::milliseconds busy_timeout) {
  std::vector<int64_t> values(static_cast<size_t>(columns), 0);
  QueryRow(db, sql, busy_timeout, [&values](sqlite3_stmt* row) {
    for (size_t i = 0; i < values.size(); ++i) {
      values[i] = sqlite3_column_int64(row, static_cast<int>(i));
    }
  });
  return values;
}

void Execute(sqlite3* db, const std::string& sql, std::chrono::milliseconds busy_timeout) {
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) throw FailureOf(db, rc, busy_timeout);
}

// A reading connection reads the journal straight through or looks into
// it at a few pages (a record, a number, the tables of lengths and
// numbers): a small page cache serves it as well as SQLite's 2 MB, and a
// listing of many school years stays small.
void SmallCache(sqlite3* db) {
  sqlite3_exec(db, "PRAGMA cache_size = -256", nullptr, nullptr, nullptr);
}

// Ends an open transaction without its changes.
void RollBack(sqlite3* db) {
  if (sqlite3_get_autocommit(db) == 0) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
  const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  if (bytes == nullptr) return "";
  return std::string(bytes, static_cast<size_t>(sqlite3_column_bytes(statement, column)));
}

int BindText(sqlite3_stmt* statement, int index, const std::string& value) {
  return sqlite3_bind_text64(statement, index, value.data(), value.size(), SQLITE_TRANSIENT,
                             SQLITE_UTF8);
}

// A whole number stored in `column`, if it is one (an integer, not a real
// or a text) from `low` to `high`; else `fault` says what the column holds.
template <typename T>
T StoredWhole(sqlite3_stmt* row, int column, int64_t low, int64_t high, std::string* fault) {
  const int64_t value = sqlite3_column_int64(row, column);
  if (sqlite3_column_type(row, column) == SQLITE_INTEGER && value >= low && value <= high) {
    return static_cast<T>(value);
  }
  if (fault->empty()) {
    const char* name = sqlite3_column_name(row, column);
    *fault = std::string(name == nullptr ? "a column" : name) + " is not a whole number from " +
             std::to_string(low) + " to " + std::to_string(high) + " (it holds " +
             Shown(ColumnText(row, column), 40) + ")";
  }
  return 0;
}

// The record in the row of kSelect at `row`. Every stored value is read as
// its full 64-bit type and checked for its type and range, so that a value
// changed by hand is never wrapped into another sheet's: such a record is
// kept with its fault and never made again.
SheetRecord RecordOfRow(sqlite3_stmt* row) {
  SheetRecord r;
  std::string& fault = r.fault;
  constexpr int64_t kSmall = 1'000'000;  // far past every parameter's range
  r.id = StoredWhole<int64_t>(row, 0, 1, INT64_MAX, &fault);
  r.printed_at = ColumnText(row, 1);
  r.sheet_number = StoredWhole<int>(row, 2, 0, 999, &fault);
  r.spec.kind = ColumnText(row, 3);
  const std::string operation = ColumnText(row, 4);
  if (const std::optional<Operation> known = OperationOfWord(operation)) {
    r.spec.operation = *known;
  } else if (fault.empty()) {
    fault = "operation is not add, subtract, multiply or divide (it holds " + Shown(operation, 40) +
            ")";
  }
  r.parameters = ColumnText(row, 5);
  SheetParameters& p = r.spec.parameters;
  p.first_digits = StoredWhole<int>(row, 6, 0, kSmall, &fault);
  p.second_digits = StoredWhole<int>(row, 7, 0, kSmall, &fault);
  p.places = StoredWhole<int>(row, 8, 0, kSmall, &fault);
  p.max_denominator = StoredWhole<int>(row, 9, 0, kSmall, &fault);
  p.max_numerator = StoredWhole<int>(row, 10, 0, kSmall, &fault);
  r.spec.count = StoredWhole<int>(row, 11, 0, kSmall, &fault);
  r.spec.seed = StoredWhole<uint32_t>(row, 12, 0, kSeedCount - 1, &fault);
  r.origin = ColumnText(row, 13);
  if (sqlite3_column_type(row, 14) != SQLITE_NULL) {
    r.reprint_of = StoredWhole<int64_t>(row, 14, 1, INT64_MAX, &fault);
    if (fault.empty() && *r.reprint_of == r.id) fault = "reprint_of names the record itself";
  }
  r.destination = ColumnText(row, 15);
  r.received_by = ColumnText(row, 16);
  r.finished = StoredWhole<int>(row, 17, 0, 1, &fault) != 0;
  r.version = ColumnText(row, 18);
  r.sheet_sha256 = ColumnText(row, 19);
  r.key_sha256 = ColumnText(row, 20);
  r.rules = ColumnText(row, 21);
  r.layout = ColumnText(row, 22);
  r.class_name = ColumnText(row, 23);
  r.set_id = StoredWhole<int64_t>(row, 24, 1, INT64_MAX, &fault);
  r.keys_received_by = ColumnText(row, 25);
  return r;
}

// Refuses a database whose marks say it is not a sheet journal this program
// may use: another program's (another application id, or tables without
// the marks) or one of a newer layout. `objects` is the number of tables
// and indexes, or -1 when not known yet. Returns whether the journal is laid
// out (false: an empty database, or one whose tables are still to be seen).
bool JudgeMarks(int64_t application, int64_t version, int64_t objects) {
  const bool empty = application == 0 && version == 0 && objects <= 0;
  if (empty) return false;
  if (application != schema::kApplicationId) {
    throw Failure(kBadFileData,
                  std::string("is not a sheet journal (a database of another kind)") + kLeftAsItIs,
                  true);
  }
  if (version > schema::kJournalVersion) {
    throw Failure(kBadFileData,
                  "was written by a newer version of Drillsmith (journal version " +
                      std::to_string(version) + "; this one knows version " +
                      std::to_string(schema::kJournalVersion) + ")" + kLeftAsItIs,
                  true);
  }
  if (version < 1) {
    throw Failure(kBadFileData, std::string("is damaged (it has no journal version)") + kLeftAsItIs,
                  true);
  }
  return true;
}

// Refuses a database that has a journal's marks but not a journal's table
// of its version, which the records could neither go into nor be read from.
void JudgeLayout(sqlite3* db, int64_t version, std::chrono::milliseconds busy_timeout) {
  const std::string shape = QueryText(db, schema::kTableShape, busy_timeout);
  if (shape == schema::TableShapeOf(version)) return;
  throw Failure(kBadFileData,
                std::string("is not a sheet journal (it has a journal's marks but ") +
                    (shape.empty() ? "no table sheets" : "not a journal's table sheets") + ")" +
                    kLeftAsItIs,
                true);
}

// What the header says of a file that may be a journal.
struct Header {
  bool empty = false;  // a file of 0 bytes: a journal still to be laid out
  bool wal = false;    // in WAL mode (SQLite's read and write versions are 2)
  int64_t version = 0;  // its user version
};

// Reads the marks in the first 100 bytes of the file at `path` (an SQLite
// file's header: its magic text, the read and write versions at bytes 18
// and 19, the user version at byte 60 and the application id at byte 68,
// big-endian) and refuses the file as JudgeMarks does. SQLite is not used,
// so a file that is not a journal of ours is not given -wal and -shm
// companions. The marks of a journal whose last changes are still in its
// -wal file are judged again by SQLite before a write.
Header CheckHeader(const std::string& path) {
  const auto access_error = [](const char* what) {
    return Failure(kFileAccessError, std::string(what) + " (" + std::strerror(errno) + ")", false);
  };
  int fd;
  do {
    fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) throw access_error("cannot be opened for reading");
  unsigned char header[100];
  size_t got = 0;
  struct stat info;
  const bool regular = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  while (regular && got < sizeof header) {
    const ssize_t n = read(fd, header + got, sizeof header - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const Failure failure = access_error("cannot be read");
      close(fd);
      throw failure;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  close(fd);
  // The name may have been given to something else since it was looked at.
  if (!regular) throw Failure(kFileAccessError, "is not a regular file", true);
  if (got == 0) return {.empty = true};
  static constexpr char kMagic[] = "SQLite format 3";  // with its NUL: 16 bytes
  if (got < sizeof header || std::memcmp(header, kMagic, sizeof kMagic) != 0) {
    throw Failure(kBadFileData,
                  std::string("is not a sheet journal (file is not a database)") + kLeftAsItIs,
                  true);
  }
  const auto word = [&](size_t at) {
    return static_cast<int32_t>(uint32_t{header[at]} << 24 | uint32_t{header[at + 1]} << 16 |
                                uint32_t{header[at + 2]} << 8 | uint32_t{header[at + 3]});
  };
  JudgeMarks(word(68), word(60), -1);
  return {.wal = header[18] == 2 || header[19] == 2, .version = word(60)};
}

// True for SQLite's results that say a -shm file cannot be made or used
// beside a journal in WAL mode (or a -wal made for it): a read-only place,
// a full disk, a file system without shared memory maps.
bool NoSharedMemory(int code) {
  switch (code) {
    case SQLITE_READONLY_DIRECTORY:
    case SQLITE_READONLY_CANTINIT:
    case SQLITE_READONLY_CANTLOCK:
    case SQLITE_READONLY_RECOVERY:
    case SQLITE_IOERR_SHMOPEN:
    case SQLITE_IOERR_SHMSIZE:
    case SQLITE_IOERR_SHMMAP:
    case SQLITE_IOERR_SHMLOCK:
      return true;
    default:
      return (code & 0xff) == SQLITE_CANTOPEN;
  }
}

// True when `failure` says the file system cannot give WAL the shared
// memory it needs (the -shm cannot be mapped, as on some FUSE mounts), as
// opposed to a full disk or a place the process may not write, which a
// rollback journal would not mend.
bool WalCannotWork(const Failure& failure) {
  switch (failure.code()) {
    case SQLITE_IOERR_SHMMAP:
      return true;
    case SQLITE_IOERR_SHMOPEN:
    case SQLITE_IOERR_SHMSIZE:
    case SQLITE_IOERR_SHMLOCK:
      switch (failure.system_error()) {
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
        case EACCES:
        case EPERM:
        case EROFS:
          return false;
        default:
          return true;
      }
    default:
      return false;
  }
}

// Why no file on the file system of `path`, an existing file, can be
// mapped into memory shared (as SQLite maps a -shm for WAL), or "" when
// one can. A FUSE mount with direct_io refuses such maps (ENODEV); the map
// is asked for, read-only, and let go at once, so the file is not changed.
std::string WhyNoSharedMaps(const std::string& path) {
  const posix::OwnedFd file = posix::Open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (!file.valid()) return "";
  const size_t size = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  void* const map = mmap(nullptr, size, PROT_READ, MAP_SHARED, file.get(), 0);
  if (map != MAP_FAILED) {
    munmap(map, size);
    return "";
  }
  return errno == ENODEV ? std::string("shared memory maps: ") + std::strerror(ENODEV) : "";
}

// `path` as an SQLite URI ("file:" and the path, its special bytes
// %-escaped), for a connection with URI options.
std::string UriOf(const std::string& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = path.starts_with('/') ? "file://" : "file:";
  for (const char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                       (byte >= '0' && byte <= '9') || std::strchr("/._-~", c) != nullptr;
    if (plain && c != '\0') {
      uri += c;
    } else {
      uri += {'%', kHex[byte >> 4], kHex[byte & 0xf]};
    }
  }
  return uri;
}

// True when nothing has written to the file between `before` and `after`
// (its metadata may have changed).
bool SameContents(const struct stat& before, const struct stat& after) {
  return before.st_dev == after.st_dev && before.st_ino == after.st_ino &&
         before.st_size == after.st_size && before.st_mtim.tv_sec == after.st_mtim.tv_sec &&
         before.st_mtim.tv_nsec == after.st_mtim.tv_nsec;
}

// True when nothing has changed the file between `before` and `after`.
bool SameFile(const struct stat& before, const struct stat& after) {
  return before.st_dev == after.st_dev && before.st_ino == after.st_ino &&
         before.st_size == after.st_size && before.st_mtim.tv_sec == after.st_mtim.tv_sec &&
         before.st_mtim.tv_nsec == after.st_mtim.tv_nsec &&
         before.st_ctim.tv_sec == after.st_ctim.tv_sec &&
         before.st_ctim.tv_nsec == after.st_ctim.tv_nsec;
}

// The extended attribute in which a run that let the journal go cleanly
// notes what the file then was.
constexpr char kCleanCloseNote[] = "user.drillsmith.clean-close";

// The note of a file as `info` has it: which file, its size and the time
// it was last written, to the nanosecond the file system keeps.
std::string CloseNoteOf(const struct stat& info) {
  return std::to_string(info.st_dev) + " " + std::to_string(info.st_ino) + " " +
         std::to_string(info.st_size) + " " + std::to_string(info.st_mtim.tv_sec) + "." +
         std::to_string(info.st_mtim.tv_nsec);
}

// True when no companion holds changes that are not in the journal at
// `path` yet: no -wal or rollback journal, or empty ones (a reader that may
// not write leaves an empty -wal behind).
bool NoCompanions(const std::string& path) {
  return SizeOf(path + "-wal") <= 0 && SizeOf(path + "-journal") <= 0;
}

// True when the journal at `path` is as the last run that let it go
// cleanly noted it: nothing has written to it since, so what was found
// sound then is sound now.
bool NotedClean(const std::string& path) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0 || !NoCompanions(path)) return false;
  char note[128];
  const ssize_t got = getxattr(path.c_str(), kCleanCloseNote, note, sizeof note);
  return got > 0 && std::string_view(note, static_cast<size_t>(got)) == CloseNoteOf(info);
}

// Notes the journal at `path` as it is now, every change in the file
// itself. Where the file system keeps no extended attributes, or the user
// may not set them, nothing is noted and the next run checks the file.
void NoteCleanClose(const std::string& path) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || !NoCompanions(path)) return;
  const std::string note = CloseNoteOf(info);
  setxattr(path.c_str(), kCleanCloseNote, note.data(), note.size(), 0);
}

// «sheet # 5 was not recorded», «sheets # 5, # 17 and # 30 were not
// recorded», «sheets # 1, # 2, ..., # 10 and 990 more were not recorded».
std::string NotRecorded(const std::vector<int>& numbers) {
  if (numbers.size() == 1) return "sheet # " + std::to_string(numbers[0]) + " was not recorded";
  const size_t named = std::min(numbers.size(), kNumbersNamed);
  std::string text = "sheets ";
  for (size_t i = 0; i < named; ++i) {
    if (i > 0) text += i + 1 == named && named == numbers.size() ? " and " : ", ";
    text += "# " + std::to_string(numbers[i]);
  }
  if (numbers.size() > named) text += " and " + std::to_string(numbers.size() - named) + " more";
  return text + " were not recorded";
}

// The filters of `query`, each a fixed clause with a parameter of its
// own, for a statement that goes on from " WHERE 1": the statement is put
// together from the program's own texts, and the values are bound.
std::string WhereOf(const SheetQuery& query) {
  std::string where;
  if (query.number) where += schema::kWhereNumber;
  if (query.since) where += schema::kWhereSince;
  if (query.until) where += schema::kWhereUntil;
  if (query.before) where += schema::kWhereBefore;
  if (query.kind) where += schema::kWhereKind;
  if (query.operation) where += schema::kWhereOperation;
  if (query.class_name) where += schema::kWhereClass;
  if (query.set) where += schema::kWhereSet;
  if (query.id) where += schema::kWhereId;
  return where;
}

// Binds the values of `query` to the parameters WhereOf gave `statement`:
// SQLITE_OK, or an error code whose words are on the connection.
int BindQuery(sqlite3_stmt* statement, const SheetQuery& query) {
  const auto index = [&](const char* name) {
    return sqlite3_bind_parameter_index(statement, name);
  };
  int bound = SQLITE_OK;
  if (query.number) bound |= sqlite3_bind_int(statement, index(":number"), *query.number);
  if (query.since) bound |= BindText(statement, index(":since"), *query.since);
  if (query.until) bound |= BindText(statement, index(":until"), *query.until);
  if (query.before) bound |= BindText(statement, index(":before"), *query.before);
  if (query.kind) bound |= BindText(statement, index(":kind"), *query.kind);
  if (query.operation) bound |= BindText(statement, index(":operation"), *query.operation);
  if (query.class_name) bound |= BindText(statement, index(":class"), *query.class_name);
  if (query.set) bound |= sqlite3_bind_int64(statement, index(":set"), *query.set);
  if (query.id) bound |= sqlite3_bind_int64(statement, index(":id"), *query.id);
  return bound;
}

}  // namespace

void SqliteJournal::CloseDatabase::operator()(sqlite3* db) const { sqlite3_close_v2(db); }
void SqliteJournal::FinalizeStatement::operator()(sqlite3_stmt* statement) const {
  sqlite3_finalize(statement);
}

SqliteJournal::SqliteJournal(std::string path, std::chrono::milliseconds busy_timeout,
                             StopCheck stopped)
    : path_(std::move(path)), busy_timeout_(busy_timeout), stopped_(std::move(stopped)) {
  // SQLite may read "file:..." as a URI and ":memory:" as no file at all; a
  // name that starts with "/" or "./" is always a file.
  sqlite_path_ = path_.starts_with('/') ? path_ : "./" + path_;
  name_ = "sheet journal " + SystemFileReader().Where(path_);
}

SqliteJournal::~SqliteJournal() { Close(); }

void SqliteJournal::Close() {
  // A statement goes before the connection it belongs to.
  insert_.reset();
  const bool open = db_ != nullptr;
  const bool fold_back = fold_back_ && open;
  fold_back_ = false;
  db_.reset();
  if (fold_back) FoldBackLog();
  // A connection that found the file sound and met no fault leaves a note,
  // so that the next run need not check the whole file again: if it wrote,
  // of what it wrote; if it only read, of the file it read, unchanged since.
  struct stat now;
  if (open && sound_ &&
      (access_ == Access::kWrite ||
       (stat(path_.c_str(), &now) == 0 && SameContents(opened_as_, now)))) {
    NoteCleanClose(path_);
  }
  sound_ = false;
}

void SqliteJournal::FoldBackLog() {
  if (SizeOf(path_ + "-wal") < 0) return;
  try {
    // A connection that may write, closing as the last one open,
    // checkpoints the log and removes it and the -shm; it must have read
    // for that. One that is not the last leaves them to the last.
    const Database db = Connect(SQLITE_OPEN_READWRITE);
    if (sqlite3_db_readonly(db.get(), "main") == 1) return;
    QueryText(db.get(), "PRAGMA schema_version", busy_timeout_);
  } catch (...) {
    // Left as they are: the next connection that writes folds them back.
  }
}

void SqliteJournal::Refuse(const std::string& fault, const std::string& reason) {
  refused_fault_ = fault;
  refused_reason_ = reason;
  // A refused file is not written, not even to fold a log back; a note
  // that called it sound goes (its bytes stay as they are).
  fold_back_ = false;
  sound_ = false;
  Close();
  removexattr(path_.c_str(), kCleanCloseNote);
}

sqlite_journal_detail::Failure SqliteJournal::WriteFailed(const Failure& caught) {
  Failure failure = Explained(caught, path_, wait_cut_);
  sound_ = false;
  if (failure.lasts() == Lasts::kFile) Refuse(failure.fault(), failure.reason());
  if (failure.lasts() == Lasts::kWriting) given_up_reason_ = failure.reason();
  return failure;
}

RunFault SqliteJournal::ReadFailed(const Failure& caught) {
  const Failure failure = Explained(caught, path_, wait_cut_);
  sound_ = false;
  if (failure.lasting()) Refuse(failure.fault(), failure.reason());
  return RunFault(failure.fault(), Shown(name_ + " " + failure.reason()));
}

void SqliteJournal::Prepare() {
  if (!given_up_reason_.empty() || !refused_reason_.empty()) return;
  // A journal that is not there yet is made with the first record: a sheet
  // that then fails to print makes no empty journal.
  struct stat info;
  if (lstat(path_.c_str(), &info) != 0) return;
  try {
    Open(Access::kWrite);
  } catch (const Failure& caught) {
    // Kept as Record keeps it; the records that then cannot be taken say why.
    WriteFailed(caught);
    Close();
  } catch (const std::exception&) {
    sound_ = false;
    Close();  // the first record tries again, and says why
  }
}

int64_t SqliteJournal::Record(const SheetRecord& record) {
  int64_t id = 0;
  Store(std::span(&record, 1), &id);
  return id;
}

std::vector<int64_t> SqliteJournal::RecordAll(const std::vector<SheetRecord>& records) {
  std::vector<int64_t> ids(records.size(), 0);
  if (!records.empty()) Store(records, ids.data());
  return ids;
}

void SqliteJournal::Store(std::span<const SheetRecord> records, int64_t* ids) {
  // A journal locked past its waiting time is not waited for again.
  if (!given_up_reason_.empty()) {
    for (const SheetRecord& record : records) Lose(record, given_up_reason_);
    return;
  }
  std::string reason;
  try {
    Open(Access::kWrite);
    InTransaction([&] {
      for (size_t i = 0; i < records.size(); ++i) {
        // The first record's id is its set's while the others go in: no
        // other run writes meanwhile.
        ids[i] = Insert(records[i], records[i].set_id == SheetRecord::kSetOfTheFirst && i > 0
                                        ? ids[0]
                                        : records[i].set_id);
      }
    });
    return;
  } catch (const Failure& caught) {
    reason = WriteFailed(caught).reason();
  } catch (const std::exception& error) {
    reason = "cannot be used (" + Shown(error.what(), kOutsideTextAtMost) + ")";
  } catch (...) {
    reason = "cannot be used";
  }
  // Rolled back: none of them is in the journal.
  std::fill(ids, ids + records.size(), int64_t{0});
  for (const SheetRecord& record : records) Lose(record, reason);
  // The next record starts on a fresh connection and looks at the file again.
  sound_ = false;
  Close();
}

void SqliteJournal::Lose(const SheetRecord& record, const std::string& reason) {
  if (problem_.empty()) problem_ = reason;
  lost_numbers_.push_back(record.sheet_number);
}

std::string SqliteJournal::Problem() const {
  std::string line;
  if (!lost_numbers_.empty()) line = name_ + " " + problem_ + "; " + NotRecorded(lost_numbers_);
  if (keys_not_noted_) {
    line += (line.empty() ? name_ + " " + problem_ + "; " : std::string("; ")) +
            "where the keys went was not noted in their sheets' records";
  }
  if (!no_wal_reason_.empty()) {
    line += (line.empty() ? name_ + " " : std::string("; it ")) +
            "keeps a rollback journal (journal_mode=DELETE) instead of a write-ahead log, which "
            "cannot work there (" +
            no_wal_reason_ + ")";
  }
  return Shown(line);
}

std::vector<SheetRecord> SqliteJournal::Find(const SheetQuery& query) {
  std::vector<SheetRecord> records;
  Each(query, [&records](const SheetRecord& record) { records.push_back(record); });
  return records;
}

void SqliteJournal::Each(const SheetQuery& query,
                         const std::function<void(const SheetRecord&)>& each) {
  try {
    if (!Open(Access::kRead)) return;
    Select(query, each);
  } catch (const Failure& caught) {
    throw ReadFailed(caught);
  }
}

std::vector<std::pair<int, LastPrint>> SqliteJournal::LastPrinted(const std::string& since) {
  std::vector<std::pair<int, LastPrint>> printed;
  try {
    if (!Open(Access::kRead)) return printed;
    sqlite3* db = db_.get();
    sqlite3_stmt* raw = nullptr;
    // The table of each number's newest record; a journal without it is
    // looked into number by number.
    const bool kept = version_ >= 2 &&
                      sqlite3_prepare_v2(db, schema::kLatestSince, -1, &raw, nullptr) == SQLITE_OK;
    int rc = SQLITE_OK;
    if (!kept) {
      sqlite3_finalize(raw);
      raw = nullptr;
      rc = sqlite3_prepare_v2(db, schema::kLastPrinted, -1, &raw, nullptr);
    }
    const Statement select(raw);
    if (rc != SQLITE_OK) throw FailureOf(db, rc, busy_timeout_);
    if (BindText(raw, sqlite3_bind_parameter_index(raw, ":since"), since) != SQLITE_OK) {
      throw FailureOf(db, sqlite3_errcode(db), busy_timeout_);
    }
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
      if (kept) {
        printed.emplace_back(sqlite3_column_int(raw, 0),
                             LastPrint{ColumnText(raw, 1), sqlite3_column_int64(raw, 2)});
        continue;
      }
      // "ID TIME": the id's digits, then the time as it is stored.
      const std::string newest = ColumnText(raw, 1);
      const size_t space = newest.find(' ');
      LastPrint print;
      print.id = std::strtoll(newest.c_str(), nullptr, 10);
      if (space != std::string::npos) print.printed_at = newest.substr(space + 1);
      printed.emplace_back(sqlite3_column_int(raw, 0), std::move(print));
    }
    if (rc != SQLITE_DONE) throw FailureOf(db, rc, busy_timeout_);
  } catch (const Failure& caught) {
    throw ReadFailed(caught);
  }
  return printed;
}

void SqliteJournal::NoteKeys(int64_t set, const std::string& received_by) {
  if (!given_up_reason_.empty() || !refused_reason_.empty()) return;
  std::string reason;
  try {
    Open(Access::kWrite);
    sqlite3* db = db_.get();
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, schema::kNoteKeys, -1, &raw, nullptr);
    const Statement update(raw);
    if (rc != SQLITE_OK) throw FailureOf(db, rc, busy_timeout_);
    int bound = BindText(raw, sqlite3_bind_parameter_index(raw, ":keys"), received_by);
    bound |= sqlite3_bind_int64(raw, sqlite3_bind_parameter_index(raw, ":set"), set);
    if (bound != SQLITE_OK) throw FailureOf(db, sqlite3_errcode(db), busy_timeout_);
    InTransaction([&] {
      rc = sqlite3_step(raw);
      if (rc != SQLITE_DONE) throw FailureOf(db, rc, busy_timeout_);
    });
    return;
  } catch (const Failure& caught) {
    reason = WriteFailed(caught).reason();
  } catch (const std::exception& error) {
    reason = "cannot be used (" + Shown(error.what(), kOutsideTextAtMost) + ")";
  }
  if (problem_.empty()) problem_ = reason;
  keys_not_noted_ = true;
  sound_ = false;
  Close();
}

Forgotten SqliteJournal::Forget(const SheetQuery& query) {
  Forgotten forgotten;
  // A journal that is not there holds nothing to forget: none is made.
  struct stat info;
  if (lstat(path_.c_str(), &info) != 0 && (errno == ENOENT || errno == ENOTDIR)) return forgotten;
  try {
    Open(Access::kWrite);
    forgotten.records = Delete(query);
  } catch (const Failure& caught) {
    const Failure failure = Explained(caught, path_, wait_cut_);
    if (failure.lasting()) Refuse(failure.fault(), failure.reason());
    Close();
    throw RunFault(failure.fault(), Shown(name_ + " " + failure.reason()));
  } catch (const std::exception& error) {
    Close();
    throw RunFault(kFileAccessError, Shown(name_ + " cannot be used (" +
                                           Shown(error.what(), kOutsideTextAtMost) + ")"));
  }
  forgotten.not_compacted = Compact();
  return forgotten;
}

int64_t SqliteJournal::Delete(const SheetQuery& query) {
  sqlite3* db = db_.get();
  const std::string sql = schema::kDeleteFrom + WhereOf(query);
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &raw, nullptr);
  const Statement remove(raw);
  if (rc != SQLITE_OK) throw FailureOf(db, rc, busy_timeout_);
  if (BindQuery(raw, query) != SQLITE_OK) throw FailureOf(db, sqlite3_errcode(db), busy_timeout_);
  // Taken for writing at once, so that a run recording meanwhile waits for
  // the whole removal rather than meeting half of it.
  Execute(db, "BEGIN IMMEDIATE", busy_timeout_);
  try {
    rc = sqlite3_step(raw);
    if (rc != SQLITE_DONE) throw FailureOf(db, rc, busy_timeout_);
    const int64_t removed = sqlite3_changes64(db);
    if (removed > 0 && version_ >= 2) Execute(db, schema::kMeasureSummaries, busy_timeout_);
    Execute(db, "COMMIT", busy_timeout_);
    return removed;
  } catch (...) {
    RollBack(db);
    throw;
  }
}

std::string SqliteJournal::Compact() {
  sqlite3* db = db_.get();
  try {
    // The pages the records took are free now; a forget whose VACUUM failed
    // left some too, and this one gives them back.
    if (QueryWhole(db, "PRAGMA freelist_count", busy_timeout_) == 0) return "";
    // VACUUM keeps every id: the table's ids are its INTEGER PRIMARY KEY.
    // In WAL mode the smaller file goes through the log, which is folded
    // back into the file when the last connection to it closes (this one,
    // unless a listing is still reading), as after every run.
    Execute(db, "VACUUM", busy_timeout_);
    return "";
  } catch (const Failure& caught) {
    return Shown(Explained(caught, path_, wait_cut_).reason());
  } catch (const std::exception& error) {
    return "cannot be used (" + Shown(error.what(), kOutsideTextAtMost) + ")";
  }
}

bool SqliteJournal::Open(Access access) {
  if (!refused_reason_.empty()) throw Failure(refused_fault_, refused_reason_, true);
  // A connection opened for writing serves reading too.
  if (db_ != nullptr && (access_ == Access::kWrite || access == Access::kRead)) return true;
  Close();

  // Looked at before it is opened: a named pipe or a device is never opened.
  for (bool created = false;;) {
    struct stat info;
    if (stat(path_.c_str(), &info) == 0) {
      if (!S_ISREG(info.st_mode)) {
        throw Failure(kFileAccessError,
                      "is " + std::string(posix::KindOfFile(info.st_mode)) + ", not a regular file",
                      true);
      }
      break;
    }
    if (errno != ENOENT && errno != ENOTDIR) {
      throw Failure(kFileAccessError,
                    std::string("cannot be looked at (") + std::strerror(errno) + ")", false);
    }
    if (access == Access::kRead) return false;
    if (IsLink(path_)) {
      throw Failure(kFileAccessError,
                    "is a symbolic link to a file that does not exist (a journal is not created "
                    "through a link)",
                    false);
    }
    // Made once (or by another run meanwhile); a name gone again at once is
    // given up.
    if (created) {
      throw Failure(kFileAccessError, "cannot be opened or created (it went as it was made)",
                    false);
    }
    CreateFile();
    created = true;
  }

  // The file is checked first from its header, then on a connection that
  // cannot write to it.
  const Header header = CheckHeader(path_);
  if (header.empty && access == Access::kWrite && IsLink(path_)) {
    throw Failure(kFileAccessError,
                  "is a symbolic link to an empty file (a journal is not created through a link)",
                  false);
  }
  // The whole file is checked before it is written to or read, as what is
  // read through a damaged index or page may be wrong without a word;
  // unless it is as the last run that let it go cleanly noted it, when
  // its header and its table are enough (SQLite's errors on use still
  // find a page damaged since without a write).
  if (stat(path_.c_str(), &opened_as_) != 0) opened_as_ = {};
  const bool noted = !header.empty && NotedClean(path_);
  // A file in WAL mode without a -wal is open in no run: it is judged
  // through a connection that makes no companions, so that a file that is
  // refused gets none. One as its last clean close noted it was judged
  // sound then and is the same file since: the connection that uses it
  // judges its marks and its table again.
  const bool quiet = header.wal && SizeOf(path_ + "-wal") < 0;
  const bool inspected = quiet && (noted || InspectQuietly(/*quick_check=*/true));
  if (access == Access::kRead || !inspected) {
    bool immutable = false;
    Database look = ConnectForReading(header.wal, immutable);
    const int64_t version = Inspect(look.get(), /*quick_check=*/!inspected && !noted);
    if (access == Access::kRead) {
      db_ = std::move(look);
      access_ = Access::kRead;
      fold_back_ = !immutable;
      version_ = version;
      if (version != 0) {
        sound_ = true;
        return true;
      }
      Close();
      return false;
    }
  }

  // Noted, open in no run and of this program's layout, the file needs no
  // laying out: its header, just read, is its own (no -wal holds newer
  // marks), and its table is as the note vouches.
  db_ = ConnectForWriting(/*checked=*/!header.empty,
                          /*laid_out=*/noted && quiet && header.version == schema::kJournalVersion);
  access_ = Access::kWrite;
  sound_ = true;
  return true;
}

bool SqliteJournal::CreateFile() const {
  // O_EXCL creates nothing through a symbolic link, and 0666 less the umask
  // gives the journal the rights the user's other new files get (SQLite
  // gives 0644, whatever the umask). SQLite makes the -wal and -shm with
  // the rights of the file.
  const posix::OwnedFd file =
      posix::Open(path_, O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
  if (file.valid()) return true;
  const int error = errno;
  if (error == EEXIST) return false;
  if (error == ENOSPC || error == EDQUOT) throw FullDisk(std::strerror(error));
  throw Failure(kFileAccessError,
                std::string("cannot be opened or created (unable to open database file: ") +
                    std::strerror(error) + ")",
                Lasts::kRecord, SQLITE_CANTOPEN, error);
}

SqliteJournal::Database SqliteJournal::Connect(int flags, bool immutable) {
  sqlite3* raw = nullptr;
  const std::string name = immutable ? UriOf(sqlite_path_) + "?immutable=1" : sqlite_path_;
  // A journal is used by one thread: no locking of SQLite's own on every call.
  flags |= SQLITE_OPEN_NOMUTEX | (immutable ? SQLITE_OPEN_URI : 0);
  const int rc = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
  Database db(raw);
  if (rc != SQLITE_OK) throw FailureOf(raw, rc, busy_timeout_);
  sqlite3_extended_result_codes(raw, 1);
  sqlite3_busy_handler(raw, &SqliteJournal::WaitForLock, this);
  return db;
}

SqliteJournal::Database SqliteJournal::ConnectForReading(bool wal_mode, bool& immutable) {
  immutable = false;
  try {
    Database db = Connect(SQLITE_OPEN_READONLY);
    // The first read opens the -wal and the -shm of a file in WAL mode.
    QueryText(db.get(), "PRAGMA schema_version", busy_timeout_);
    SmallCache(db.get());
    return db;
  } catch (const Failure& failure) {
    if (!wal_mode || !NoSharedMemory(failure.code())) throw;
    // Without a -shm, a -wal that holds records cannot be read; with none
    // (or an empty one), the file alone holds every record.
    if (SizeOf(path_ + "-wal") > 0) {
      const int error = WhyNotWritable(DirectoryOf(path_));
      throw Failure(kFileAccessError,
                    "cannot be read here: its -wal file holds records not yet in it, and no -shm "
                    "file can be made beside it (" +
                        (error != 0 ? std::string(std::strerror(error)) : failure.words()) + ")",
                    Lasts::kRecord);
    }
  }
  immutable = true;
  Database db = Connect(SQLITE_OPEN_READONLY, /*immutable=*/true);
  SmallCache(db.get());
  return db;
}

bool SqliteJournal::InspectQuietly(bool quick_check) {
  struct stat before;
  if (stat(path_.c_str(), &before) != 0) return false;
  try {
    const Database db = Connect(SQLITE_OPEN_READONLY, /*immutable=*/true);
    Inspect(db.get(), quick_check);
    return true;
  } catch (const Failure& failure) {
    if (!failure.lasting()) throw;
    // Read without locks: a run that opened the journal and wrote to it
    // meanwhile may have made it look damaged. The verdict stands for a
    // file that did not change and is still open in no run.
    struct stat after;
    if (stat(path_.c_str(), &after) == 0 && SameFile(before, after) && SizeOf(path_ + "-wal") < 0) {
      throw;
    }
    return false;
  }
}

int64_t SqliteJournal::Inspect(sqlite3* db, bool quick_check) const {
  // One read transaction, so that every answer is of the same moment: read
  // one by one, the marks and the tables of a journal another run is
  // laying out could come from before and after its commit.
  const bool own_transaction = sqlite3_get_autocommit(db) != 0;
  if (own_transaction) Execute(db, "BEGIN", busy_timeout_);
  try {
    const std::vector<int64_t> marks = QueryWholes(db, schema::kMarks, 3, busy_timeout_);
    const int64_t version = marks[1];
    const bool laid_out = JudgeMarks(marks[0], version, marks[2]);
    if (laid_out) JudgeLayout(db, version, busy_timeout_);
    if (laid_out && quick_check) {
      const std::string verdict = QueryText(db, "PRAGMA quick_check", busy_timeout_);
      if (verdict != "ok") {
        throw Failure(kBadFileData,
                      "is damaged (quick check: " + Shown(verdict, 160) + ")" + kLeftAsItIs, true);
      }
    }
    if (own_transaction) Execute(db, "COMMIT", busy_timeout_);
    return laid_out ? version : 0;
  } catch (...) {
    if (own_transaction) RollBack(db);
    throw;
  }
}

SqliteJournal::Database SqliteJournal::ConnectForWriting(bool checked, bool laid_out) {
  // Never created by SQLite: the file is there.
  Database db = Connect(SQLITE_OPEN_READWRITE);
  // SQLite opens a file it may not write to for reading only, without a word.
  if (sqlite3_db_readonly(db.get(), "main") == 1) throw NotWritable(path_, "the file is read-only");
  // Where WAL cannot work, a run that switched the file to WAL would
  // break the rollback journal the other runs keep: it is found out first,
  // on the file itself.
  if (no_wal_reason_.empty()) no_wal_reason_ = WhyNoSharedMaps(path_);
  if (no_wal_reason_.empty()) {
    try {
      SetUpWal(db.get());
    } catch (const Failure& failure) {
      if (!WalCannotWork(failure)) throw;
      // This connection has met the log already: a fresh one keeps a
      // rollback journal, this run long.
      no_wal_reason_ = failure.words();
      db.reset();
      db = Connect(SQLITE_OPEN_READWRITE);
    }
  }
  if (!no_wal_reason_.empty()) KeepRollbackJournal(db.get());
  if (laid_out) {
    version_ = schema::kJournalVersion;
  } else {
    LayOut(db.get(), checked);
  }
  return db;
}

void SqliteJournal::SetUpWal(sqlite3* db) {
  // Changing to WAL takes the file for a moment, and a run that opens the
  // same new journal just then may be told "busy" at once: it tries again
  // until the busy timeout is over.
  const auto give_up = std::chrono::steady_clock::now() + busy_timeout_;
  for (;;) {
    try {
      QueryText(db, "PRAGMA journal_mode = WAL", busy_timeout_);
      break;
    } catch (const Failure&) {
      const int primary = sqlite3_errcode(db) & 0xff;
      if ((primary != SQLITE_BUSY && primary != SQLITE_LOCKED) ||
          std::chrono::steady_clock::now() >= give_up || Stopped()) {
        throw;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  // The first read maps the -shm: where that cannot work, it fails here,
  // before anything is written through the log.
  QueryText(db, "PRAGMA schema_version", busy_timeout_);
  Execute(db, "PRAGMA synchronous = NORMAL", busy_timeout_);
}

void SqliteJournal::KeepRollbackJournal(sqlite3* db) const {
  // In EXCLUSIVE locking mode SQLite keeps a log's index in the process's
  // own memory, without a -shm: a file left in WAL mode can then be read
  // and taken out of it. The read takes the file for this connection alone.
  Execute(db, "PRAGMA locking_mode = EXCLUSIVE", busy_timeout_);
  QueryText(db, "PRAGMA schema_version", busy_timeout_);
  if (QueryText(db, "PRAGMA journal_mode", busy_timeout_) == "wal") {
    const std::string mode = QueryText(db, "PRAGMA journal_mode = DELETE", busy_timeout_);
    if (mode != "delete") {
      throw Failure(kFileAccessError,
                    "cannot keep a write-ahead log or a rollback journal (journal mode " +
                        Shown(mode, kOutsideTextAtMost) + ")",
                    Lasts::kRecord);
    }
    // The -shm the try at WAL left is nobody's: while this connection
    // holds the file, no other has it open in WAL mode.
    unlink((path_ + "-shm").c_str());
  }
  // The lock goes with the next read.
  Execute(db, "PRAGMA locking_mode = NORMAL", busy_timeout_);
  QueryText(db, "PRAGMA schema_version", busy_timeout_);
  // Without WAL, only FULL keeps a power cut from damaging the file.
  Execute(db, "PRAGMA synchronous = FULL", busy_timeout_);
}

void SqliteJournal::LayOut(sqlite3* db, bool checked) {
  Execute(db, "BEGIN IMMEDIATE", busy_timeout_);
  try {
    // Another run may have laid the journal out, or upgraded it, since it
    // was looked at.
    const int64_t version = Inspect(db, /*quick_check=*/!checked);
    // The marks are the program's own constants: PRAGMA takes no parameters.
    const std::string mark_version =
        "PRAGMA user_version = " + std::to_string(schema::kJournalVersion);
    if (version == 0) {
      for (const char* step : schema::LayoutSteps(schema::kJournalVersion))
        Execute(db, step, busy_timeout_);
      Execute(db, "PRAGMA application_id = " + std::to_string(schema::kApplicationId),
              busy_timeout_);
      Execute(db, mark_version, busy_timeout_);
    } else if (version == 1) {
      // In the same transaction as the marks: a run stopped meanwhile
      // leaves the journal of version 1, whole.
      Execute(db, schema::kUpgradeFrom1, busy_timeout_);
      Execute(db, schema::kSummaryTables, busy_timeout_);
      Execute(db, schema::kMeasureSummaries, busy_timeout_);
      Execute(db, mark_version, busy_timeout_);
    }
    Execute(db, "COMMIT", busy_timeout_);
    version_ = schema::kJournalVersion;
  } catch (...) {
    RollBack(db);
    throw;
  }
}

int SqliteJournal::WaitForLock(void* journal, int attempt) {
  return static_cast<SqliteJournal*>(journal)->KeepWaiting(attempt) ? 1 : 0;
}

bool SqliteJournal::KeepWaiting(int attempt) {
  const auto now = std::chrono::steady_clock::now();
  if (attempt == 0) wait_started_ = now;
  if (Stopped()) return false;
  const auto left = wait_started_ + busy_timeout_ - now;
  if (left <= std::chrono::steady_clock::duration::zero()) return false;
  // Short steps, so that a stop is seen within a few milliseconds.
  static constexpr std::chrono::milliseconds kSteps[] = {
      std::chrono::milliseconds(1), std::chrono::milliseconds(2), std::chrono::milliseconds(5),
      std::chrono::milliseconds(10)};
  const std::chrono::steady_clock::duration step = kSteps[std::min(attempt, 3)];
  std::this_thread::sleep_for(std::min(left, step));
  return true;
}

bool SqliteJournal::Stopped() {
  if (wait_cut_ || !stopped_) return wait_cut_;
  try {
    wait_cut_ = stopped_();
  } catch (...) {
    wait_cut_ = true;
  }
  return wait_cut_;
}

int64_t SqliteJournal::Insert(const SheetRecord& record, int64_t set_id) {
  sqlite3* db = db_.get();
  if (insert_ == nullptr) {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v2(db, schema::kInsert, -1, &raw, nullptr);
    insert_.reset(raw);
    if (rc != SQLITE_OK) throw FailureOf(db, rc, busy_timeout_);
  }
  sqlite3_stmt* insert = insert_.get();
  // Each bind gives SQLITE_OK (0) or an error code; any error leaves its
  // words on the connection.
  int bound = BindText(insert, 1, record.printed_at);
  bound |= sqlite3_bind_int(insert, 2, record.sheet_number);
  const SheetSpec& spec = record.spec;
  bound |= BindText(insert, 3, spec.kind);
  bound |= BindText(insert, 4, std::string(OperationWord(spec.operation)));
  bound |= BindText(insert, 5, record.parameters);
  bound |= sqlite3_bind_int(insert, 6, spec.parameters.first_digits);
  bound |= sqlite3_bind_int(insert, 7, spec.parameters.second_digits);
  bound |= sqlite3_bind_int(insert, 8, spec.parameters.places);
  bound |= sqlite3_bind_int(insert, 9, spec.parameters.max_denominator);
  bound |= sqlite3_bind_int(insert, 10, spec.parameters.max_numerator);
  bound |= sqlite3_bind_int(insert, 11, spec.count);
  bound |= sqlite3_bind_int64(insert, 12, spec.seed);
  bound |= BindText(insert, 13, record.origin);
  bound |= record.reprint_of ? sqlite3_bind_int64(insert, 14, *record.reprint_of)
                             : sqlite3_bind_null(insert, 14);
  bound |= BindText(insert, 15, record.destination);
  bound |= BindText(insert, 16, record.received_by);
  bound |= sqlite3_bind_int(insert, 17, record.finished ? 1 : 0);
  bound |= BindText(insert, 18, record.version);
  bound |= BindText(insert, 19, record.sheet_sha256);
  bound |= BindText(insert, 20, record.key_sha256);
  bound |= BindText(insert, 21, record.rules);
  bound |= BindText(insert, 22, record.layout);
  bound |= BindText(insert, 23, record.class_name);
  bound |= set_id > 0 ? sqlite3_bind_int64(insert, 24, set_id) : sqlite3_bind_null(insert, 24);
  bound |= BindText(insert, 25, record.keys_received_by);

  int64_t id = 0;
  try {
    if (bound != SQLITE_OK) throw FailureOf(db, sqlite3_errcode(db), busy_timeout_);
    const int rc = sqlite3_step(insert);
    if (rc != SQLITE_DONE) throw FailureOf(db, rc, busy_timeout_);
    id = sqlite3_last_insert_rowid(db);
  } catch (...) {
    sqlite3_reset(insert);
    sqlite3_clear_bindings(insert);
    throw;
  }
  sqlite3_reset(insert);
  sqlite3_clear_bindings(insert);
  return id;
}

void SqliteJournal::InTransaction(const std::function<void()>& work) {
  sqlite3* db = db_.get();
  Execute(db, "BEGIN IMMEDIATE", busy_timeout_);
  try {
    work();
    Execute(db, "COMMIT", busy_timeout_);
  } catch (...) {
    RollBack(db);
    throw;
  }
}

SqliteJournal::Statement SqliteJournal::PrepareQuery(const char* columns, const SheetQuery& query,
                                                     bool ordered) {
  // The statement is put together from fixed clauses; the values are bound.
  std::string sql = columns;
  sql += version_ == 1 ? schema::kFromVersion1 : schema::kFromTable;
  sql += WhereOf(query);
  if (ordered) sql += schema::kSelectOrder;

  sqlite3* db = db_.get();
  sqlite3_stmt* raw = nullptr;
  const int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &raw, nullptr);
  Statement statement(raw);
  if (rc != SQLITE_OK) throw FailureOf(db, rc, busy_timeout_);
  if (BindQuery(raw, query) != SQLITE_OK) throw FailureOf(db, sqlite3_errcode(db), busy_timeout_);
  return statement;
}

void SqliteJournal::Select(const SheetQuery& query,
                           const std::function<void(const SheetRecord&)>& each) {
  const Statement select = PrepareQuery(
      query.listed_only ? schema::kSelectListedColumns : schema::kSelectColumns, query, true);
  // One record at a time: a listing of many school years holds one row.
  int rc;
  while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) each(RecordOfRow(select.get()));
  if (rc != SQLITE_DONE) throw FailureOf(db_.get(), rc, busy_timeout_);
}

ListedLengths SqliteJournal::Longest(const SheetQuery& query) {
  ListedLengths longest;
  try {
    if (!Open(Access::kRead)) return longest;
    const bool everything = !query.number && !query.since && !query.until && !query.kind &&
                            !query.operation && !query.class_name && !query.set && !query.id;
    Statement lengths;
    if (everything && version_ >= 2) {
      // A journal whose table of lengths was dropped by hand is measured
      // record by record.
      sqlite3_stmt* raw = nullptr;
      if (sqlite3_prepare_v2(db_.get(), schema::kLongestOfAll, -1, &raw, nullptr) == SQLITE_OK) {
        lengths.reset(raw);
      } else {
        sqlite3_finalize(raw);
      }
    }
    if (lengths == nullptr) lengths = PrepareQuery(schema::kLongestColumns, query, false);
    const int rc = sqlite3_step(lengths.get());
    if (rc != SQLITE_ROW) throw FailureOf(db_.get(), rc, busy_timeout_);
    size_t* const fields[] = {&longest.id,    &longest.printed_at, &longest.sheet_number,
                              &longest.kind,  &longest.operation,  &longest.parameters,
                              &longest.rules, &longest.count,      &longest.class_name,
                              &longest.set};
    for (int c = 0; c < static_cast<int>(std::size(fields)); ++c) {
      *fields[c] =
          static_cast<size_t>(std::max<int64_t>(0, sqlite3_column_int64(lengths.get(), c)));
    }
  } catch (const Failure& caught) {
    throw ReadFailed(caught);
  }
  return longest;
}

}  // namespace drillsmith
