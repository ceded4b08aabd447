// SPDX-License-Identifier: MIT
// What `drillsmith sheets` shows of the sheet journal: its options, and the
// records as an aligned table for reading or as CSV for a spreadsheet.
//
// A teacher holding a pupil's sheet finds it by its number (and by the day
// or kind when a number came up more than once) to make it again or reprint
// its key. These are pure functions of their inputs; the command reads the
// journal and prints what they give.
#ifndef DRILLSMITH_APP_SHEETS_LISTING_H_
#define DRILLSMITH_APP_SHEETS_LISTING_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/class_name.h"
#include "runtime/sheet_journal.h"
#include "worksheet/kind_registry.h"

namespace drillsmith {

struct SheetsArgs {
  SheetQuery query;   // --number, --since, --until, --kind, --operation, --class, --set
  bool csv = false;   // --csv
  bool help = false;  // --help: the command's help, nothing else
  std::string error;  // "" when the arguments are good; else what is wrong, naming the option
};

// The values of the journal commands' options, read for `option` (named in
// the error): a sheet number 0 to 999, also as the sheet prints it ("#345",
// "# 345"); a real calendar day written YYYY-MM-DD; a record id (from 1);
// an operation's word. A class name is read by ReadClassName
// (runtime/class_name.h).
std::optional<int> ReadSheetNumber(const std::string& text, const std::string& option,
                                   std::string* error);
std::optional<std::string> ReadDay(const std::string& text, const std::string& option,
                                   std::string* error);
std::optional<int64_t> ReadRecordId(const std::string& text, const std::string& option,
                                    std::string* error);
std::optional<std::string> ReadOperationWord(const std::string& text, const std::string& option,
                                             std::string* error);

// Parses the arguments that follow "sheets":
//   --number N        a sheet number, 0 to 999 ("#345" is 345)
//   --since DATE      a real calendar date written YYYY-MM-DD (sheets printed that day or later)
//   --until DATE      the same (sheets printed that day or before)
//   --kind KIND       the slug of one of `kinds`
//   --operation OP    add, subtract, multiply or divide
//   --class NAME      sheets made for that class
//   --set ID          the sheets of one set (the id of its first record)
//   --csv             CSV instead of the table
// An option given twice keeps its last value. A bad value is quoted in the
// error as it was typed.
SheetsArgs ParseSheetsArguments(const std::vector<std::string>& args, const KindRegistry& kinds);

// The records as a table: a header line, then one line per record in the
// order given, columns separated by two spaces and padded to their widest
// value (numbers to the right, texts to the left). The last column says
// where the sheet went (destination and what received it), followed by
// "(cut short)" for a sheet the run ended in and "(reprint of id N)" for a
// reprint. A control character (C0, DEL, C1) or a byte that is not UTF-8
// in a text shows as "?", and a text cell shows at most 40 characters (the
// last column 200), cut with "...". Lines end in LF; with no records only
// the header line is given.
std::string SheetsTable(const std::vector<SheetRecord>& records);

// The same table made in two passes over the records, so that it never
// holds them: Measure each record, then take the header line and each
// record's line in turn.
class SheetsTableLayout {
 public:
  SheetsTableLayout();
  void Measure(const SheetRecord& record);
  // The same for records whose longest values are `longest` (as the
  // journal tells them without the records being read): one pass then
  // prints the table.
  void Measure(const ListedLengths& longest);
  std::string HeaderLine() const;
  std::string Line(const SheetRecord& record) const;

 private:
  std::string Padded(const std::string_view* texts) const;

  size_t widths_[10];
};

// The records as CSV: a header row naming every field of a record (the id,
// the seed and the checksums included), then one row per record. Lines end
// in CR LF, as RFC 4180 has them; a field holding a comma, a double quote,
// CR or LF is put in double quotes with its quotes doubled. A text field is
// made safe first: a backslash is written "\\", a control character other
// than CR and LF "\xNN" (C1 ones "\u00NN"), a byte that is not UTF-8
// "\xNN", and a field that would begin with "=", "+", "-", "@" or "'" gets
// a "'" before it, so that no spreadsheet runs it as a formula. `finished`
// is true or false; `reprint_of` is empty when the sheet is not a reprint.
std::string SheetsCsv(const std::vector<SheetRecord>& records);
// Its header row and one record's row, for a listing that streams them.
std::string SheetsCsvHeader();
std::string SheetsCsvRow(const SheetRecord& record);

}  // namespace drillsmith

#endif  // DRILLSMITH_APP_SHEETS_LISTING_H_
