// SPDX-License-Identifier: MIT
// The layout of the sheet journal's SQLite file, in one place: the marks
// that say a file is a sheet journal and of which version, the table and
// its index, and the statements that write and read it.
//
// A journal is told apart from other SQLite files by its application id;
// its user_version says which layout it has. A version this program does
// not know (a newer one) is refused rather than written to. A new version
// adds its steps here and raises kJournalVersion.
#ifndef DRILLSMITH_PLATFORM_JOURNAL_JOURNAL_SCHEMA_H_
#define DRILLSMITH_PLATFORM_JOURNAL_JOURNAL_SCHEMA_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace drillsmith::journal_schema {

// PRAGMA user_version of the layout below. A journal of version 1 (the
// table without the columns after key_sha256) is read as it is, and upgraded in place, in one
// transaction, by the first run that writes to it.
inline constexpr int kJournalVersion = 2;

// PRAGMA application_id of a sheet journal: "DSJ1" in ASCII.
inline constexpr int32_t kApplicationId = 0x44534a31;

// A journal is laid out in steps, the same for a new journal and for one
// upgraded in place, so that both have the very same tables: the table of
// version 1 (kLayoutOfVersion1; a new journal makes it first), the columns
// version 2 added (kUpgradeFrom1) and the tables that summarise the
// records (kSummaryTables). Ids are given in the order sheets are
// recorded, so the highest id is the newest record (forget removes
// records, old ones, but never renumbers those that stay).

// The records' table of version 1, and its index by number.
inline constexpr char kLayoutOfVersion1[] = R"sql(
CREATE TABLE sheets (
  id              INTEGER PRIMARY KEY,
  printed_at      TEXT    NOT NULL,
  sheet_number    INTEGER NOT NULL,
  kind            TEXT    NOT NULL,
  operation       TEXT    NOT NULL,
  parameters      TEXT    NOT NULL,
  first_digits    INTEGER NOT NULL,
  second_digits   INTEGER NOT NULL,
  places          INTEGER NOT NULL,
  max_denominator INTEGER NOT NULL,
  max_numerator   INTEGER NOT NULL,
  problem_count   INTEGER NOT NULL,
  seed            INTEGER NOT NULL,
  origin          TEXT    NOT NULL,
  reprint_of      INTEGER,
  destination     TEXT    NOT NULL,
  received_by     TEXT    NOT NULL,
  finished        INTEGER NOT NULL,
  version         TEXT    NOT NULL,
  sheet_sha256    TEXT    NOT NULL,
  key_sha256      TEXT    NOT NULL
);
CREATE INDEX sheets_by_number ON sheets (sheet_number, printed_at);
)sql";

// The columns version 2 added, last, with their defaults: a record of
// version 1 holds no rules, the classic layout, no class, a set of its own
// and no keys' destination. No index is added: every one makes each record
// cost more, and the questions the new columns answer (a class, a set, a
// span of days) are asked seldom and read the table in a few milliseconds.
inline constexpr char kUpgradeFrom1[] = R"sql(
ALTER TABLE sheets ADD COLUMN rules TEXT NOT NULL DEFAULT '';
ALTER TABLE sheets ADD COLUMN layout TEXT NOT NULL DEFAULT '';
ALTER TABLE sheets ADD COLUMN class_name TEXT NOT NULL DEFAULT '';
ALTER TABLE sheets ADD COLUMN set_id INTEGER;
ALTER TABLE sheets ADD COLUMN keys_received_by TEXT NOT NULL DEFAULT '';
)sql";

// The tables that summarise the records, kept by their triggers:
//  - `latest` holds, for each sheet number, its newest record's time and
//    id, so that make finds the numbers of the last days' sheets in a few
//    pages, however many records the journal holds;
//  - `longest` holds, in its one row, how long the longest text of each
//    column a listing shows has been (written only when a text is longer
//    than any before, so that a record costs no more writes), so that a
//    listing of the whole journal sizes its columns without reading every
//    record twice.
// A journal upgraded in place fills them with kMeasureSummaries; forget
// measures them again.
inline constexpr char kSummaryTables[] = R"sql(
CREATE TABLE longest (
  one        INTEGER PRIMARY KEY CHECK (one = 1),
  printed_at INTEGER NOT NULL,
  kind       INTEGER NOT NULL,
  operation  INTEGER NOT NULL,
  parameters INTEGER NOT NULL,
  rules      INTEGER NOT NULL,
  class_name INTEGER NOT NULL
);
INSERT INTO longest VALUES (1, 0, 0, 0, 0, 0, 0);
CREATE TRIGGER longest_after_insert AFTER INSERT ON sheets
WHEN length(NEW.printed_at) > (SELECT printed_at FROM longest)
  OR length(NEW.kind) > (SELECT kind FROM longest)
  OR length(NEW.operation) > (SELECT operation FROM longest)
  OR length(NEW.parameters) > (SELECT parameters FROM longest)
  OR length(NEW.rules) > (SELECT rules FROM longest)
  OR length(NEW.class_name) > (SELECT class_name FROM longest) BEGIN
  UPDATE longest SET printed_at = max(printed_at, length(NEW.printed_at)),
                     kind = max(kind, length(NEW.kind)),
                     operation = max(operation, length(NEW.operation)),
                     parameters = max(parameters, length(NEW.parameters)),
                     rules = max(rules, length(NEW.rules)),
                     class_name = max(class_name, length(NEW.class_name));
END;
CREATE TRIGGER longest_after_update
AFTER UPDATE OF printed_at, kind, operation, parameters, rules, class_name ON sheets BEGIN
  UPDATE longest SET printed_at = max(printed_at, length(NEW.printed_at)),
                     kind = max(kind, length(NEW.kind)),
                     operation = max(operation, length(NEW.operation)),
                     parameters = max(parameters, length(NEW.parameters)),
                     rules = max(rules, length(NEW.rules)),
                     class_name = max(class_name, length(NEW.class_name));
END;
CREATE TABLE latest (
  sheet_number INTEGER PRIMARY KEY,
  printed_at   TEXT    NOT NULL,
  record       INTEGER NOT NULL
);
CREATE TRIGGER latest_after_insert AFTER INSERT ON sheets BEGIN
  INSERT INTO latest VALUES (NEW.sheet_number, NEW.printed_at, NEW.id)
  ON CONFLICT (sheet_number) DO UPDATE SET printed_at = excluded.printed_at,
                                           record = excluded.record
  WHERE excluded.printed_at >= latest.printed_at;
END;
CREATE TRIGGER latest_after_update AFTER UPDATE OF sheet_number, printed_at ON sheets BEGIN
  INSERT INTO latest VALUES (NEW.sheet_number, NEW.printed_at, NEW.id)
  ON CONFLICT (sheet_number) DO UPDATE SET printed_at = excluded.printed_at,
                                           record = excluded.record
  WHERE excluded.printed_at >= latest.printed_at;
END;
)sql";

// Measures the records again into the tables `longest` and `latest`:
// after an upgrade, and after records were forgotten (which may leave the
// one too long and the other naming records that are gone).
inline constexpr char kMeasureSummaries[] = R"sql(
DELETE FROM latest;
INSERT INTO latest
SELECT sheet_number, printed_at, max(id) FROM sheets AS s
WHERE printed_at = (SELECT max(printed_at) FROM sheets WHERE sheet_number = s.sheet_number)
GROUP BY sheet_number;
UPDATE longest SET printed_at = (SELECT coalesce(max(length(printed_at)), 0) FROM sheets),
                   kind = (SELECT coalesce(max(length(kind)), 0) FROM sheets),
                   operation = (SELECT coalesce(max(length(operation)), 0) FROM sheets),
                   parameters = (SELECT coalesce(max(length(parameters)), 0) FROM sheets),
                   rules = (SELECT coalesce(max(length(rules)), 0) FROM sheets),
                   class_name = (SELECT coalesce(max(length(class_name)), 0) FROM sheets);
)sql";

// A database's marks, in one row: its application id, its user version
// and how many tables, indexes and triggers it holds.
inline constexpr char kMarks[] = R"sql(
SELECT (SELECT application_id FROM pragma_application_id),
       (SELECT user_version FROM pragma_user_version),
       (SELECT count(*) FROM sqlite_master)
)sql";

// What the records' table of a database is: its kind and its columns
// (name, type, NOT NULL, primary key), "" when it has none.
inline constexpr char kTableShape[] = R"sql(
SELECT (SELECT type FROM sqlite_master WHERE name = 'sheets') || ': ' || group_concat(c, ', ')
FROM (SELECT name || ' ' || type || ' ' || "notnull" || ' ' || pk AS c
      FROM pragma_table_info('sheets') ORDER BY cid)
)sql";

// The steps that lay a journal of `version` (1 or kJournalVersion) out in
// an empty database.
inline std::vector<const char*> LayoutSteps(int64_t version) {
  if (version == 1) return {kLayoutOfVersion1};
  return {kLayoutOfVersion1, kUpgradeFrom1, kSummaryTables};
}

// What kTableShape says of the table that LayoutSteps(1) makes, and what
// kUpgradeFrom1 adds to it: a journal's table is judged by them without
// laying a journal out again on every open (a test lays both out and
// compares).
inline constexpr std::string_view kTableShapeOfVersion1 =
    "table: id INTEGER 0 1, printed_at TEXT 1 0, sheet_number INTEGER 1 0, kind TEXT 1 0, "
    "operation TEXT 1 0, parameters TEXT 1 0, first_digits INTEGER 1 0, second_digits INTEGER 1 0, "
    "places INTEGER 1 0, max_denominator INTEGER 1 0, max_numerator INTEGER 1 0, "
    "problem_count INTEGER 1 0, seed INTEGER 1 0, origin TEXT 1 0, reprint_of INTEGER 0 0, "
    "destination TEXT 1 0, received_by TEXT 1 0, finished INTEGER 1 0, version TEXT 1 0, "
    "sheet_sha256 TEXT 1 0, key_sha256 TEXT 1 0";
inline constexpr std::string_view kShapeAddedBy2 =
    ", rules TEXT 1 0, layout TEXT 1 0, class_name TEXT 1 0, set_id INTEGER 0 0, "
    "keys_received_by TEXT 1 0";
// What kTableShape says of a journal's table of `version` (1 or
// kJournalVersion).
inline std::string TableShapeOf(int64_t version) {
  return std::string(kTableShapeOfVersion1) + std::string(version == 1 ? "" : kShapeAddedBy2);
}

// The columns of a record, in the order kInsert binds them (?1 to ?25) and
// kSelect returns them after the id. A set's first sheet is stored with no
// set_id: its set is named by its own id.
inline constexpr char kInsert[] = R"sql(
INSERT INTO sheets (printed_at, sheet_number, kind, operation, parameters, first_digits,
                    second_digits, places, max_denominator, max_numerator, problem_count, seed,
                    origin, reprint_of, destination, received_by, finished, version,
                    sheet_sha256, key_sha256, rules, layout, class_name, set_id,
                    keys_received_by)
VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20,
        ?21, ?22, ?23, ?24, ?25)
)sql";

// The columns kSelect returns, in order: those of kInsert after the id, and
// the set a record belongs to (its own id for a set's first sheet).
inline constexpr char kSelectColumns[] = R"sql(
SELECT id, printed_at, sheet_number, kind, operation, parameters, first_digits, second_digits,
       places, max_denominator, max_numerator, problem_count, seed, origin, reprint_of,
       destination, received_by, finished, version, sheet_sha256, key_sha256, rules, layout,
       class_name, coalesce(set_id, id) AS set_of, keys_received_by)sql";
// The same without the checksums, which a listing does not show: they are
// read as "".
inline constexpr char kSelectListedColumns[] = R"sql(
SELECT id, printed_at, sheet_number, kind, operation, parameters, first_digits, second_digits,
       places, max_denominator, max_numerator, problem_count, seed, origin, reprint_of,
       destination, received_by, finished, version, '', '', rules, layout,
       class_name, coalesce(set_id, id) AS set_of, keys_received_by)sql";
// How long, in characters, the longest value of each column a listing
// shows is, among the records a filter keeps: a listing sizes its columns
// by these, not by reading every record twice.
inline constexpr char kLongestColumns[] = R"sql(
SELECT max(length(id)), max(length(printed_at)), max(length(sheet_number)), max(length(kind)),
       max(length(operation)), max(length(parameters)), max(length(rules)),
       max(length(problem_count)), max(length(class_name)), max(length(coalesce(set_id, id))))sql";
// The same for every record, from the table `longest` and the highest id
// (the numbers a listing shows are never longer than their headers, and a
// set's id is never above the id of a record in it).
inline constexpr char kLongestOfAll[] = R"sql(
SELECT length(coalesce((SELECT max(id) FROM sheets), 0)), printed_at, 3, kind, operation,
       parameters, rules, 2, class_name, length(coalesce((SELECT max(id) FROM sheets), 0))
FROM longest)sql";
// Where the columns come from: the table, or for a journal of version 1
// that has not been upgraded yet, the table with version 2's columns at
// their defaults (SQLite flattens the subquery, so its indexes serve).
inline constexpr char kFromTable[] = " FROM sheets WHERE 1";
inline constexpr char kFromVersion1[] =
    " FROM (SELECT *, '' AS rules, '' AS layout, '' AS class_name, NULL AS set_id,"
    " '' AS keys_received_by FROM sheets) WHERE 1";
// Where a set's keys went, into each of its records: they are the set's
// first record and those after it that name it, so only the ids from the
// first on are read (the newest records), not the whole table.
inline constexpr char kNoteKeys[] =
    "UPDATE sheets SET keys_received_by = :keys WHERE id >= :set AND "
    "((id = :set AND set_id IS NULL) OR set_id = :set)";

// When each sheet number was last printed since a day, from the table
// `latest`, which its triggers keep: a record of each number, the newest
// (the latest time; of one second, the last recorded).
inline constexpr char kLatestSince[] =
    "SELECT sheet_number, printed_at, record FROM latest WHERE printed_at >= :since "
    "ORDER BY sheet_number";

// The same for a journal without that table (of version 1, not upgraded
// yet, or with the table dropped by hand): one look into the
// index by number for each of the numbers 0 to 999, which holds all it
// gives (the id, a space and the time), so that no record is read and it
// costs about the same on a journal of a term as of a week.
inline constexpr char kLastPrinted[] = R"sql(
WITH RECURSIVE numbers(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM numbers WHERE n < 999)
SELECT n, newest FROM (
  SELECT n, (SELECT id || ' ' || printed_at FROM sheets
             WHERE sheet_number = n AND printed_at >= :since
             ORDER BY printed_at DESC, id DESC LIMIT 1) AS newest
  FROM numbers)
WHERE newest IS NOT NULL)sql";

// The filters, each a fixed clause with its own parameter, then the order.
inline constexpr char kWhereNumber[] = " AND sheet_number = :number";
inline constexpr char kWhereSince[] = " AND printed_at >= :since";
// Before the day after :until ("YYYY-MM-DD"): every time of that day is in.
inline constexpr char kWhereUntil[] = " AND printed_at < date(:until, '+1 day')";
inline constexpr char kWhereKind[] = " AND kind = :kind";
inline constexpr char kWhereOperation[] = " AND operation = :operation";
inline constexpr char kWhereClass[] = " AND class_name = :class";
// A set's first record holds no set_id; the others hold its id.
inline constexpr char kWhereSet[] = " AND ((id = :set AND set_id IS NULL) OR set_id = :set)";
inline constexpr char kWhereId[] = " AND id = :id";
// Before the day :before ("YYYY-MM-DD"): a time of that day is after it.
inline constexpr char kWhereBefore[] = " AND printed_at < :before";
inline constexpr char kSelectOrder[] = " ORDER BY id DESC";

// Forgets the records the same filters pick, from the table itself: a
// journal is upgraded to this layout before anything is taken out of it.
inline constexpr char kDeleteFrom[] = "DELETE FROM sheets WHERE 1";

}  // namespace drillsmith::journal_schema

#endif  // DRILLSMITH_PLATFORM_JOURNAL_JOURNAL_SCHEMA_H_
