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

namespace drillsmith::journal_schema {

// PRAGMA user_version of the layout below.
inline constexpr int kJournalVersion = 1;

// PRAGMA application_id of a sheet journal: "DSJ1" in ASCII.
inline constexpr int32_t kApplicationId = 0x44534a31;

// Makes the layout in an empty database, inside the transaction that then
// sets the two marks above. Ids are given in the order sheets are recorded (no
// record is ever deleted), so the highest id is the newest record.
inline constexpr char kCreateLayout[] = R"sql(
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

// The columns of a record, in the order kInsert binds them (?1 to ?20) and
// kSelect returns them after the id.
inline constexpr char kInsert[] = R"sql(
INSERT INTO sheets (printed_at, sheet_number, kind, operation, parameters, first_digits,
                    second_digits, places, max_denominator, max_numerator, problem_count, seed,
                    origin, reprint_of, destination, received_by, finished, version,
                    sheet_sha256, key_sha256)
VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20)
)sql";

// Followed by the filters (each a fixed clause with its own parameter) and
// kSelectOrder.
inline constexpr char kSelect[] = R"sql(
SELECT id, printed_at, sheet_number, kind, operation, parameters, first_digits, second_digits,
       places, max_denominator, max_numerator, problem_count, seed, origin, reprint_of,
       destination, received_by, finished, version, sheet_sha256, key_sha256
FROM sheets WHERE 1)sql";
inline constexpr char kWhereNumber[] = " AND sheet_number = :number";
inline constexpr char kWhereSince[] = " AND printed_at >= :since";
inline constexpr char kWhereKind[] = " AND kind = :kind";
inline constexpr char kWhereId[] = " AND id = :id";
inline constexpr char kSelectOrder[] = " ORDER BY id DESC";

}  // namespace drillsmith::journal_schema

#endif  // DRILLSMITH_PLATFORM_JOURNAL_JOURNAL_SCHEMA_H_
