// SPDX-License-Identifier: MIT
#include "app/sheets_listing.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

#include "app/command_line.h"
#include "app/make_command.h"
#include "runtime/class_name.h"
#include "runtime/outside_text.h"

namespace drillsmith {
namespace {

// The operation's word, or "?" for a record whose stored operation is none
// of the four (a record changed by hand).
std::string OperationShown(const SheetRecord& r) {
  // rfind from position 0 tests only the start of the fault text; with such a fault the operation
  // in the spec is not shown.
  if (r.fault.rfind("operation ", 0) == 0) return "?";
  return std::string(OperationWord(r.spec.operation));
}

// Sheet numbers start at 0, so the highest is one below their count.
constexpr int kHighestSheetNumber = kSheetNumbers - 1;

}  // namespace

// Gives the number, or nothing with the reason in *error; on success *error is left alone. Syntax
// is judged before range, so each failure gets its own message.
std::optional<int> ReadSheetNumber(const std::string& typed, const std::string& option,
                                   std::string* error) {
  // As the sheet prints it: "#345" and "# 345" are 345.
  std::string_view text = typed;
  // Spaces are skipped only after a "#"; without one, a leading space fails below, because
  // from_chars skips no white space.
  if (text.starts_with('#')) {
    text.remove_prefix(1);
    while (text.starts_with(' ')) text.remove_prefix(1);
  }
  int64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // A number too large for 64 bits still has all its digits consumed, so it passes this test and
  // is reported as out of range rather than as no number. "12a" stops early at the "a" and fails
  // here.
  if (text.empty() || end != text.data() + text.size() ||
      (ec != std::errc() && ec != std::errc::result_out_of_range)) {
    *error = option + " needs a whole number (got \"" + typed + "\")";
    return std::nullopt;
  }
  // The error code must be tested again: on overflow from_chars leaves value at 0, which would
  // otherwise pass as sheet 0.
  if (ec != std::errc() || value < 0 || value > kHighestSheetNumber) {
    *error =
        option + " must be 0 to " + std::to_string(kHighestSheetNumber) + " (got " + typed + ")";
    return std::nullopt;
  }
  // The range check above makes the narrowing to int lossless.
  return static_cast<int>(value);
}

// Checks the shape first and the calendar second, then gives back the text as typed. In this
// fixed-width form the order of texts is the order of dates.
std::optional<std::string> ReadDay(const std::string& text, const std::string& option,
                                   std::string* error) {
  // Reads exactly count digits, so a sign or a space inside a part is refused; "2024-09-02" gives
  // 2024, 9 and 2.
  const auto digits = [&](size_t from, size_t count, int* value) {
    *value = 0;
    for (size_t k = from; k < from + count; ++k) {
      if (text[k] < '0' || text[k] > '9') return false;
      *value = *value * 10 + (text[k] - '0');
    }
    return true;
  };
  int year = 0, month = 0, day = 0;
  // The length is tested first, which keeps every index used after it, here and in the digits
  // helper, within the text.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-' || !digits(0, 4, &year) ||
      !digits(5, 2, &month) || !digits(8, 2, &day)) {
    *error = option + " must be a date written YYYY-MM-DD, e.g. 2024-09-02 (got \"" + text + "\")";
    return std::nullopt;
  }
  const std::chrono::year_month_day date{std::chrono::year(year),
                                         std::chrono::month(static_cast<unsigned>(month)),
                                         std::chrono::day(static_cast<unsigned>(day))};
  // Catches dates that are well formed but do not exist: 2023-02-29 is refused, 2024-02-29 is
  // accepted.
  if (!date.ok()) {
    *error = option + " must be a real calendar date (got " + text + ")";
    return std::nullopt;
  }
  return text;
}

std::optional<int64_t> ReadRecordId(const std::string& text, const std::string& option,
                                    std::string* error) {
  int64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Unlike a sheet number, an id has one message for every failure: "0", "-3", "7x" and a number
  // beyond 64 bits all end here.
  if (text.empty() || end != text.data() + text.size() || ec != std::errc() || value < 1) {
    *error = option + " needs a record id, a whole number from 1 (got \"" + text + "\")";
    return std::nullopt;
  }
  return value;
}

std::optional<std::string> ReadOperationWord(const std::string& text, const std::string& option,
                                             std::string* error) {
  // The word itself is kept, not the operation it stands for.
  if (OperationOfWord(text)) return text;
  *error = option + " must be add, subtract, multiply or divide (got \"" + text + "\")";
  return std::nullopt;
}

namespace {

// The most characters a cell of the table shows; the last column, where
// the sheet went, shows up to kShownTextLength.
constexpr size_t kCellLength = 40;

// A text field of the CSV, safe in a spreadsheet and on a terminal, and
// read back to the very text by whoever undoes the escapes:
//  - a backslash is written "\\", a control character other than CR and
//    LF (C0, DEL) and a byte that is not UTF-8 "\xNN", a C1 control
//    "\u00NN", so that a `cat` of the file sets no terminal's title;
//  - a field that would begin with "=", "+", "-" or "@" begins with "'"
//    instead, so that no spreadsheet takes it for a formula (and one that
//    would begin with "'" too, so that a leading "'" is always this one);
//  - a field holding a comma, a double quote, CR or LF is put in double
//    quotes with its quotes doubled.
std::string CsvField(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string field;
  // Writes the low eight bits as two upper-case digits, so byte 0x1B with the prefix "\x" becomes
  // "\x1B".
  const auto hex = [&](const char* prefix, unsigned value) {
    field += prefix;
    field += kHex[(value >> 4) & 0xf];
    field += kHex[value & 0xf];
  };
  // The step differs by case, one byte or a whole UTF-8 character, so each branch must move the
  // position itself or the loop would not end.
  for (size_t at = 0; at < text.size();) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte == '\\') {
      field += "\\\\";
      ++at;
    } else if ((byte < 0x20 && byte != '\r' && byte != '\n') || byte == 0x7f) {
      // Tab is among these and becomes "\x09"; CR and LF fall through to the next branch and are
      // dealt with by the quoting.
      hex("\\x", byte);
      ++at;
    } else if (byte < 0x80) {
      field += static_cast<char>(byte);
      ++at;
    } else {
      uint32_t code = 0;
      const size_t length = Utf8CharAt(text, at, &code);
      if (length == 0) {
        hex("\\x", byte);  // not UTF-8
        // Only the one bad byte is passed, so a valid character right after it is still read as
        // such.
        ++at;
      } else if (IsControlCharacter(code)) {
        hex("\\u00", code);  // a C1 control
        at += length;
      } else {
        field.append(text.substr(at, length));
        at += length;
      }
    }
  }
  // This must come before the quoting, so that the apostrophe stands inside the quotes: the text
  // =A1,B2 ends as "'=A1,B2".
  if (!field.empty() && std::string_view("=+-@'").find(field[0]) != std::string_view::npos) {
    field.insert(field.begin(), '\'');
  }
  if (field.find_first_of(",\"\r\n") == std::string::npos) return field;
  std::string quoted = "\"";
  // The text a"b,c becomes "a""b,c"; the line breaks inside a field are kept as they are.
  for (const char c : field) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

}  // namespace

// Stops at the first mistake with error filled, and at --help without looking at the words after
// it. The query may be half filled when error is set, so a caller has to test error first. An
// option given twice keeps its last value.
SheetsArgs ParseSheetsArguments(const std::vector<std::string>& args, const KindRegistry& kinds) {
  SheetsArgs parsed;
  std::string& error = parsed.error;
  // The number beside each name is how many values the option takes.
  const CommandLine line = ReadCommandLine(args, {{"number", 1},
                                                  {"since", 1},
                                                  {"until", 1},
                                                  {"kind", 1},
                                                  {"operation", 1},
                                                  {"class", 1},
                                                  {"set", 1},
                                                  {"csv", 0},
                                                  {"help", 0}});
  if (!line.error.empty()) {
    error = line.error;
    return parsed;
  }
  for (const CommandWord& word : line.words) {
    const std::string& option = word.name;
    // A value that is missing, or is another option, is a value not given.
    const auto value = [&](const std::string& choices) -> std::optional<std::string> {
      // With "--class --csv", --csv is therefore not taken for a class name, and the error names
      // --class.
      if (!word.values[0] || word.values[0]->starts_with("--")) {
        error = option + " needs a value" + (choices.empty() ? "" : ": " + choices);
        return std::nullopt;
      }
      return word.values[0];
    };
    if (!word.is_option) {
      error = "unexpected argument \"" + option + "\"";
      return parsed;
    } else if (option == "--number") {
      const auto text = value("");
      if (!text) return parsed;
      // The reader fills error itself, so a missing result needs nothing more than the return.
      parsed.query.number = ReadSheetNumber(*text, option, &error);
      if (!parsed.query.number) return parsed;
    } else if (option == "--since" || option == "--until") {
      const auto text = value("a date written YYYY-MM-DD");
      if (!text) return parsed;
      // Both ends of the span share one branch; the reference picks which one is written.
      std::optional<std::string>& day =
          option == "--since" ? parsed.query.since : parsed.query.until;
      day = ReadDay(*text, option, &error);
      if (!day) return parsed;
    } else if (option == "--operation") {
      const auto text = value("add, subtract, multiply or divide");
      if (!text) return parsed;
      parsed.query.operation = ReadOperationWord(*text, option, &error);
      if (!parsed.query.operation) return parsed;
    } else if (option == "--class") {
      const auto text = value("");
      if (!text) return parsed;
      parsed.query.class_name = ReadClassName(*text, option, &error);
      if (!parsed.query.class_name) return parsed;
    } else if (option == "--set") {
      const auto text = value("");
      if (!text) return parsed;
      parsed.query.set = ReadRecordId(*text, option, &error);
      if (!parsed.query.set) return parsed;
    } else if (option == "--kind") {
      const auto text = value(kinds.SlugList());
      if (!text) return parsed;
      // The slug is looked up in the registry, so the choices in the message are those of the
      // kinds registered.
      if (kinds.Find(*text) == nullptr) {
        error = "--kind must be " + kinds.SlugList() + " (got \"" + *text + "\")";
        return parsed;
      }
      parsed.query.kind = *text;
    } else if (option == "--csv") {
      parsed.csv = true;
    } else if (option == "--help") {
      parsed.help = true;
      return parsed;
    }
  }
  return parsed;
}

namespace {

// The order here is the order on the line. The headers, the alignments and the measured lengths
// are listed by position, so a new column has to be put at the same place in each, before kPadded,
// which serves as their count.
enum Column {
  kId,
  kPrinted,
  kSheet,
  kKind,
  kOperation,
  kParameters,
  kRules,
  kCount,
  kClass,
  kSet,
  kPadded
};
constexpr std::string_view kHeaders[kPadded] = {
    "id", "printed", "sheet", "kind", "operation", "parameters", "rules", "count", "class", "set"};
// True sets a column to the right: id, count and set. The sheet number starts with "#" and stays
// on the left.
constexpr bool kRight[kPadded] = {true,  false, false, false, false,
                                  false, false, true,  false, true};
// Kept apart from the padded headers because the last column is never padded and so has no width
// to measure.
constexpr std::string_view kLastHeader = "sent to";

// A record's padded cells, as shown.
struct Cells {
  std::string text[kPadded];
};

// Measuring a record and writing its line both take the cells from here, so the width is that of
// the very text shown, after any shortening.
Cells CellsOf(const SheetRecord& r) {
  Cells cells;
  cells.text[kId] = std::to_string(r.id);
  cells.text[kPrinted] = ShownText(r.printed_at, kCellLength);
  cells.text[kSheet] = "#" + std::to_string(r.sheet_number);
  cells.text[kKind] = ShownText(r.spec.kind, kCellLength);
  cells.text[kOperation] = ShownText(OperationShown(r), kCellLength);
  cells.text[kParameters] = ShownText(r.parameters, kCellLength);
  cells.text[kRules] = ShownText(r.rules, kCellLength);
  cells.text[kCount] = std::to_string(r.spec.count);
  cells.text[kClass] = ShownText(r.class_name, kCellLength);
  cells.text[kSet] = std::to_string(r.set_id);
  return cells;
}

}  // namespace

SheetsTableLayout::SheetsTableLayout() {
  // Starting from the headers keeps each column at least as wide as its title, even with no
  // records.
  for (int c = 0; c < kPadded; ++c) widths_[c] = ShownLength(kHeaders[c]);
}

void SheetsTableLayout::Measure(const SheetRecord& record) {
  const Cells cells = CellsOf(record);
  for (int c = 0; c < kPadded; ++c) {
    // Widths only grow, so records can be measured in any order.
    widths_[c] = std::max(widths_[c], ShownLength(cells.text[c]));
  }
}

// Does in one step what measuring each record does, from the longest length of each field, so the
// records need not be gone through first.
void SheetsTableLayout::Measure(const ListedLengths& longest) {
  // A text cell shows at most kCellLength characters, then "...".
  const auto cell = [](size_t length) { return length > kCellLength ? kCellLength + 3 : length; };
  // Listed in the order of Column. The sheet number gets one more for its "#", and numbers are
  // never shortened; a class name of 60 characters counts as 43, one of 40 as 40.
  const size_t lengths[kPadded] = {longest.id,
                                   cell(longest.printed_at),
                                   longest.sheet_number + 1,
                                   cell(longest.kind),
                                   cell(longest.operation),
                                   cell(longest.parameters),
                                   cell(longest.rules),
                                   longest.count,
                                   cell(longest.class_name),
                                   longest.set};
  for (int c = 0; c < kPadded; ++c) widths_[c] = std::max(widths_[c], lengths[c]);
}

// Expects kPadded texts in column order. The line it gives ends with the two-space gap, after
// which the last column is added.
std::string SheetsTableLayout::Padded(const std::string_view* texts) const {
  std::string line;
  for (int c = 0; c < kPadded; ++c) {
    // A record longer than measured (written between the passes) pushes
    // its line along rather than losing text.
    const size_t length = ShownLength(texts[c]);
    // The lengths are unsigned, so a plain subtraction would wrap to a huge padding for a text
    // wider than its column. A width of 5 and a text of 3 give 2 spaces.
    const size_t padding = widths_[c] > length ? widths_[c] - length : 0;
    if (kRight[c]) line.append(padding, ' ');
    line.append(texts[c]);
    if (!kRight[c]) line.append(padding, ' ');
    line += "  ";
  }
  return line;
}

std::string SheetsTableLayout::HeaderLine() const {
  return Padded(kHeaders) + std::string(kLastHeader) + "\n";
}

std::string SheetsTableLayout::Line(const SheetRecord& r) const {
  const Cells cells = CellsOf(r);
  std::string_view texts[kPadded];
  // These views point into cells, which therefore has to live until Padded has copied the texts
  // into the line.
  for (int c = 0; c < kPadded; ++c) texts[c] = cells.text[c];
  std::string line = Padded(texts);
  // Where it went, then its notes; the line has no spaces at its end.
  const size_t last = line.size();
  line += ShownText(r.destination, kCellLength);
  if (!r.received_by.empty()) {
    // The space only parts the two texts, so it is left out when there is no destination before
    // it.
    if (!r.destination.empty()) line += ' ';
    line += ShownText(r.received_by);
  }
  if (!r.finished) line += " (cut short)";
  if (r.reprint_of) line += " (reprint of id " + std::to_string(*r.reprint_of) + ")";
  if (!r.layout.empty()) line += " (layout " + ShownText(r.layout, kCellLength) + ")";
  if (!r.keys_received_by.empty()) line += " (keys: " + ShownText(r.keys_received_by) + ")";
  // Nothing was added after the padded columns, so the gap of two spaces is taken off again. The
  // column before it is set to the right, so no other padding stands at the end.
  if (line.size() == last) line.resize(last - 2);
  return line + "\n";
}

std::string SheetsTable(const std::vector<SheetRecord>& records) {
  // Two passes are needed: the header and the first line already depend on the widest cell of all
  // the records.
  SheetsTableLayout layout;
  for (const SheetRecord& r : records) layout.Measure(r);
  std::string table = layout.HeaderLine();
  for (const SheetRecord& r : records) table += layout.Line(r);
  return table;
}

std::string SheetsCsvHeader() {
  // These 26 names match the fields of SheetsCsvRow by position alone; a column added to one must
  // be added at the same place in the other.
  return "id,printed_at,sheet_number,kind,operation,parameters,first_digits,second_digits,places,"
         "max_denominator,max_numerator,problem_count,seed,origin,reprint_of,destination,"
         "received_by,finished,version,sheet_sha256,key_sha256,rules,layout,class,set_id,"
         "keys_received_by\r\n";
}

std::string SheetsCsvRow(const SheetRecord& r) {
  // Text goes through CsvField and is not shortened as in the table. Numbers are written directly,
  // so they get no escapes, and a record that is no reprint has an empty field rather than a 0.
  const std::string fields[] = {
      std::to_string(r.id),
      CsvField(r.printed_at),
      std::to_string(r.sheet_number),
      CsvField(r.spec.kind),
      CsvField(OperationShown(r)),
      CsvField(r.parameters),
      std::to_string(r.spec.parameters.first_digits),
      std::to_string(r.spec.parameters.second_digits),
      std::to_string(r.spec.parameters.places),
      std::to_string(r.spec.parameters.max_denominator),
      std::to_string(r.spec.parameters.max_numerator),
      std::to_string(r.spec.count),
      std::to_string(r.spec.seed),
      CsvField(r.origin),
      r.reprint_of ? std::to_string(*r.reprint_of) : "",
      CsvField(r.destination),
      CsvField(r.received_by),
      r.finished ? "true" : "false",
      CsvField(r.version),
      CsvField(r.sheet_sha256),
      CsvField(r.key_sha256),
      CsvField(r.rules),
      CsvField(r.layout),
      CsvField(r.class_name),
      std::to_string(r.set_id),
      CsvField(r.keys_received_by),
  };
  std::string row;
  for (size_t k = 0; k < std::size(fields); ++k) {
    // The comma goes before each field but the first, so an empty last field still leaves its
    // comma and each row keeps the same number of columns.
    if (k > 0) row += ',';
    row += fields[k];
  }
  return row + "\r\n";
}

std::string SheetsCsv(const std::vector<SheetRecord>& records) {
  // With no records the result is the header line alone.
  std::string csv = SheetsCsvHeader();
  for (const SheetRecord& r : records) csv += SheetsCsvRow(r);
  return csv;
}

}  // namespace drillsmith
