#include "platform/journal/sqlite_journal.h"

#include <errno.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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

namespace {

// Why the journal cannot be used: the fault Find ends with, the reason as
// it follows the journal's name («is locked by another program ...»), and
// whether it lasts (the file is not a usable journal at all) or may pass
// (a lock, a full disk).
class Failure {
 public:
  Failure(std::string fault, std::string reason, bool lasting)
      : fault_(std::move(fault)), reason_(std::move(reason)), lasting_(lasting) {}
  const std::string& fault() const { return fault_; }
  const std::string& reason() const { return reason_; }
  bool lasting() const { return lasting_; }

 private:
  std::string fault_;
  std::string reason_;
  bool lasting_;
};

constexpr char kLeftAsItIs[] = "; it is left as it is";

// `text` on one line: line ends become "; ", and a long text is cut short.
std::string OneLine(const std::string& text, size_t at_most) {
  std::string line;
  for (const char c : text) {
    if (c == '\n') {
      line += "; ";
    } else if (c != '\r') {
      line += c;
    }
  }
  if (line.size() > at_most) line = line.substr(0, at_most) + "...";
  return line;
}

std::string Duration(std::chrono::milliseconds time) {
  if (time.count() % 1000 == 0) return std::to_string(time.count() / 1000) + " s";
  return std::to_string(time.count()) + " ms";
}

// SQLite's words for the last error on `db`, with the system's when it has
// them.
std::string SqliteWords(sqlite3* db, int code) {
  std::string words = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
  const int primary = code & 0xff;
  const int system_error = db != nullptr ? sqlite3_system_errno(db) : 0;
  if (system_error != 0 && (primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR ||
                            primary == SQLITE_FULL || primary == SQLITE_READONLY)) {
    words += std::string(": ") + std::strerror(system_error);
  }
  return words;
}

// The failure that SQLite's result `code` on `db` stands for.
Failure FailureOf(sqlite3* db, int code, std::chrono::milliseconds busy_timeout) {
  const std::string words = SqliteWords(db, code);
  switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return {kFileAccessError,
              "is locked by another program (waited " + Duration(busy_timeout) + ")", false};
    case SQLITE_NOTADB:
      return {kBadFileData, "is not a sheet journal (" + words + ")" + kLeftAsItIs, true};
    case SQLITE_CORRUPT:
      return {kBadFileData, "is damaged (" + words + ")" + kLeftAsItIs, true};
    case SQLITE_READONLY:
      return {kFileAccessError, "cannot be written (" + words + ")", false};
    case SQLITE_FULL:
      return {kFileAccessError, "cannot grow: the disk is full (" + words + ")", false};
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
      return {kFileAccessError, "cannot be opened or created (" + words + ")", false};
    case SQLITE_IOERR:
      return {kFileAccessError, "cannot be read or written (" + words + ")", false};
    default:
      return {kFileAccessError, "cannot be used (" + words + ")", false};
  }
}

// Runs one statement of fixed text that gives at most one row; returns its
// first column as text ("" without a row).
std::string QueryText(sqlite3* db, const char* sql, std::chrono::milliseconds busy_timeout) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  std::string value;
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(raw);
    if (rc == SQLITE_ROW) {
      const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
      if (bytes != nullptr) value = bytes;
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
  return value;
}

// The same for a whole number (0 without a row or for NULL).
int64_t QueryWhole(sqlite3* db, const char* sql, std::chrono::milliseconds busy_timeout) {
  const std::string text = QueryText(db, sql, busy_timeout);
  return text.empty() ? 0 : std::stoll(text);
}

void Execute(sqlite3* db, const std::string& sql, std::chrono::milliseconds busy_timeout) {
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) throw FailureOf(db, rc, busy_timeout);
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
             OneLine(ColumnText(row, column), 40) + ")";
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
    fault = "operation is not add, subtract, multiply or divide (it holds " +
            OneLine(operation, 40) + ")";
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

// Reads the marks in the first 100 bytes of the file at `path` (an SQLite
// file's header: its magic text, the user version at byte 60 and the
// application id at byte 68, big-endian) and refuses the file as JudgeMarks
// does. SQLite is not used, so a file that is not a journal of ours is not
// given -wal and -shm companions. The marks of a journal whose last changes
// are still in its -wal file are judged again by SQLite before a write.
void CheckHeader(const std::string& path) {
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
  if (got == 0) return;                                // empty: a journal still to be laid out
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
}

}  // namespace

void SqliteJournal::CloseDatabase::operator()(sqlite3* db) const { sqlite3_close_v2(db); }
void SqliteJournal::FinalizeStatement::operator()(sqlite3_stmt* statement) const {
  sqlite3_finalize(statement);
}

SqliteJournal::SqliteJournal(std::string path, std::chrono::milliseconds busy_timeout)
    : path_(std::move(path)), busy_timeout_(busy_timeout) {
  // SQLite may read "file:..." as a URI and ":memory:" as no file at all; a
  // name that starts with "/" or "./" is always a file.
  sqlite_path_ = path_.starts_with('/') ? path_ : "./" + path_;
  name_ = "sheet journal " + SystemFileReader().Where(path_);
}

SqliteJournal::~SqliteJournal() { Close(); }

void SqliteJournal::Close() {
  // A statement goes before the connection it belongs to.
  insert_.reset();
  db_.reset();
}

void SqliteJournal::Refuse(const std::string& fault, const std::string& reason) {
  refused_fault_ = fault;
  refused_reason_ = reason;
  Close();
}

void SqliteJournal::Record(const SheetRecord& record) {
  std::string reason;
  try {
    Open(Access::kWrite);
    Insert(record);
    return;
  } catch (const Failure& failure) {
    if (failure.lasting()) Refuse(failure.fault(), failure.reason());
    reason = failure.reason();
  } catch (const std::exception& error) {
    reason = std::string("cannot be used (") + error.what() + ")";
  } catch (...) {
    reason = "cannot be used";
  }
  if (problem_.empty()) problem_ = reason;
  ++lost_records_;
  // The next record starts on a fresh connection and looks at the file again.
  Close();
}

std::string SqliteJournal::Problem() const {
  if (lost_records_ == 0) return "";
  return OneLine(name_ + " " + problem_, std::string::npos) + "; " + std::to_string(lost_records_) +
         (lost_records_ == 1 ? " sheet was" : " sheets were") + " not recorded";
}

std::vector<SheetRecord> SqliteJournal::Find(const SheetQuery& query) {
  try {
    if (!Open(Access::kRead)) return {};
    return Select(query);
  } catch (const Failure& failure) {
    if (failure.lasting()) Refuse(failure.fault(), failure.reason());
    throw RunFault(failure.fault(), OneLine(name_ + " " + failure.reason(), std::string::npos));
  }
}

bool SqliteJournal::Open(Access access) {
  if (!refused_reason_.empty()) throw Failure(refused_fault_, refused_reason_, true);
  // A connection opened for writing serves reading too.
  if (db_ != nullptr && (access_ == Access::kWrite || access == Access::kRead)) return true;
  Close();

  // Looked at before it is opened: a named pipe or a device is never opened.
  bool exists = true;
  struct stat info;
  if (stat(path_.c_str(), &info) != 0) {
    if (errno != ENOENT && errno != ENOTDIR) {
      throw Failure(kFileAccessError,
                    std::string("cannot be looked at (") + std::strerror(errno) + ")", false);
    }
    exists = false;
  } else if (!S_ISREG(info.st_mode)) {
    throw Failure(kFileAccessError,
                  "is " + std::string(posix::KindOfFile(info.st_mode)) + ", not a regular file", true);
  }
  if (!exists && access == Access::kRead) return false;

  // An existing file is checked first from its header, then on a
  // connection that cannot write to it.
  if (exists) {
    CheckHeader(path_);
    Database look = Connect(SQLITE_OPEN_READONLY);
    // The whole file is checked before it is written to; reading meets
    // any damage in what it reads and reports it.
    const bool laid_out = Inspect(look.get(), /*quick_check=*/access == Access::kWrite);
    if (access == Access::kRead) {
      if (!laid_out) return false;
      db_ = std::move(look);
      access_ = Access::kRead;
      return true;
    }
  }

  Database db = Connect(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  // SQLite opens a file it may not write to for reading only, without a word.
  if (sqlite3_db_readonly(db.get(), "main") == 1) {
    throw Failure(kFileAccessError, "cannot be written (the file is read-only)", false);
  }
  SetUpForWriting(db.get(), /*checked=*/exists);
  db_ = std::move(db);
  access_ = Access::kWrite;
  return true;
}

SqliteJournal::Database SqliteJournal::Connect(int flags) const {
  sqlite3* raw = nullptr;
  // A journal is used by one thread: no locking of SQLite's own on every call.
  const int rc = sqlite3_open_v2(sqlite_path_.c_str(), &raw, flags | SQLITE_OPEN_NOMUTEX, nullptr);
  Database db(raw);
  if (rc != SQLITE_OK) throw FailureOf(raw, rc, busy_timeout_);
  sqlite3_extended_result_codes(raw, 1);
  sqlite3_busy_timeout(raw, static_cast<int>(busy_timeout_.count()));
  return db;
}

bool SqliteJournal::Inspect(sqlite3* db, bool quick_check) const {
  const bool laid_out =
      JudgeMarks(QueryWhole(db, "PRAGMA application_id", busy_timeout_),
                 QueryWhole(db, "PRAGMA user_version", busy_timeout_),
                 QueryWhole(db, "SELECT count(*) FROM sqlite_master", busy_timeout_));
  if (laid_out && quick_check) {
    const std::string verdict = QueryText(db, "PRAGMA quick_check", busy_timeout_);
    if (verdict != "ok") {
      throw Failure(kBadFileData,
                    "is damaged (quick check: " + OneLine(verdict, 160) + ")" + kLeftAsItIs, true);
    }
  }
  return laid_out;
}

void SqliteJournal::SetUpForWriting(sqlite3* db, bool checked) const {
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
          std::chrono::steady_clock::now() >= give_up) {
        throw;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  Execute(db, "PRAGMA synchronous = NORMAL", busy_timeout_);

  Execute(db, "BEGIN IMMEDIATE", busy_timeout_);
  try {
    // Another run may have laid the journal out since it was looked at.
    if (!Inspect(db, /*quick_check=*/!checked)) {
      Execute(db, schema::kCreateLayout, busy_timeout_);
      // The marks are the program's own constants: PRAGMA takes no parameters.
      Execute(db, "PRAGMA application_id = " + std::to_string(schema::kApplicationId),
              busy_timeout_);
      Execute(db, "PRAGMA user_version = " + std::to_string(schema::kJournalVersion),
              busy_timeout_);
    }
    Execute(db, "COMMIT", busy_timeout_);
  } catch (...) {
    RollBack(db);
    throw;
  }
}

void SqliteJournal::Insert(const SheetRecord& record) {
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

  try {
    if (bound != SQLITE_OK) throw FailureOf(db, sqlite3_errcode(db), busy_timeout_);
    Execute(db, "BEGIN IMMEDIATE", busy_timeout_);
    const int rc = sqlite3_step(insert);
    if (rc != SQLITE_DONE) throw FailureOf(db, rc, busy_timeout_);
    sqlite3_reset(insert);
    Execute(db, "COMMIT", busy_timeout_);
  } catch (...) {
    sqlite3_reset(insert);
    sqlite3_clear_bindings(insert);
    RollBack(db);
    throw;
  }
  sqlite3_clear_bindings(insert);
}

std::vector<SheetRecord> SqliteJournal::Select(const SheetQuery& query) {
  // The statement is put together from fixed clauses; the values are bound.
  std::string sql = schema::kSelect;
  if (query.number) sql += schema::kWhereNumber;
  if (query.since) sql += schema::kWhereSince;
  if (query.kind) sql += schema::kWhereKind;
  if (query.id) sql += schema::kWhereId;
  sql += schema::kSelectOrder;

  sqlite3* db = db_.get();
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &raw, nullptr);
  const Statement select(raw);
  if (rc != SQLITE_OK) throw FailureOf(db, rc, busy_timeout_);
  const auto index = [&](const char* name) { return sqlite3_bind_parameter_index(raw, name); };
  int bound = SQLITE_OK;
  if (query.number) bound |= sqlite3_bind_int(raw, index(":number"), *query.number);
  if (query.since) bound |= BindText(raw, index(":since"), *query.since);
  if (query.kind) bound |= BindText(raw, index(":kind"), *query.kind);
  if (query.id) bound |= sqlite3_bind_int64(raw, index(":id"), *query.id);
  if (bound != SQLITE_OK) throw FailureOf(db, sqlite3_errcode(db), busy_timeout_);

  std::vector<SheetRecord> records;
  while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
    records.push_back(RecordOfRow(raw));
  }
  if (rc != SQLITE_DONE) throw FailureOf(db, rc, busy_timeout_);
  return records;
}

}  // namespace drillsmith
