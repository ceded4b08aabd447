// SPDX-License-Identifier: MIT
#include "app/forget_command.h"

#include <algorithm>
#include <chrono>
#include <optional>

#include "app/command_line.h"
#include "app/sheets_listing.h"
#include "runtime/outside_text.h"

namespace drillsmith {
namespace {

// «records of class "4B" printed before 2026-09-01», the records a query
// picks; «record» for one.
std::string WhichRecords(const SheetQuery& query, int64_t count) {
  // Just a count of 1 takes the singular, so the "holds no records" line, with its count of 0,
  // reads as a plural.
  std::string which = count == 1 ? "record" : "records";
  if (query.class_name) which += " of class \"" + ShownText(*query.class_name) + "\"";
  return which + " printed before " + query.before.value_or("");
}

}  // namespace

// Words are taken in the order typed and the first bad one ends the reading. --help also returns
// at once, before the check for a missing --before, so "forget --help" alone is no error.
ForgetArgs ParseForgetArguments(const std::vector<std::string>& args) {
  ForgetArgs parsed;
  std::string& error = parsed.error;
  const CommandLine line =
      ReadCommandLine(args, {{"before", 1}, {"class", 1}, {"dry-run", 0}, {"help", 0}});
  if (!line.error.empty()) {
    error = line.error;
    return parsed;
  }
  for (const CommandWord& word : line.words) {
    const std::string& option = word.name;
    // A value that is missing, or is another option, is a value not given.
    const auto value = [&](const std::string& what) -> std::optional<std::string> {
      // The missing value is tested first because the second half looks inside it. In "--before
      // --dry-run" the date counts as not given; it also means that a class name starting with
      // "--" cannot be given.
      if (!word.values[0] || word.values[0]->starts_with("--")) {
        error = option + " needs a value: " + what;
        return std::nullopt;
      }
      return word.values[0];
    };
    if (!word.is_option) {
      error = "unexpected argument \"" + option + "\"";
      return parsed;
    } else if (option == "--before") {
      const auto text = value("a date written YYYY-MM-DD");
      if (!text) return parsed;
      parsed.query.before = ReadDay(*text, option, &error);
      if (!parsed.query.before) return parsed;
    } else if (option == "--class") {
      const auto text = value("the name of a class");
      if (!text) return parsed;
      // An empty name would pick the records made for no class: a class
      // is named, or the option left out.
      if (text->empty()) {
        error = "--class needs the name of a class (got \"\")";
        return parsed;
      }
      parsed.query.class_name = *text;
    } else if (option == "--dry-run") {
      parsed.dry_run = true;
    } else if (option == "--help") {
      parsed.help = true;
      return parsed;
    }
  }
  // Nothing is forgotten by default: the day is always the teacher's.
  if (!parsed.query.before) {
    error = "--before YYYY-MM-DD is needed: the records printed before that day are forgotten";
  }
  return parsed;
}

// A comma goes before a digit when the digits left, itself included, are a multiple of three: in
// 1234567 that is at i = 1 (6 left) and i = 4 (3 left), giving 1,234,567. The test i > 0 keeps 123
// from becoming ",123".
std::string CountText(int64_t count) {
  const std::string digits = std::to_string(count < 0 ? -count : count);
  std::string text;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
    text += digits[i];
  }
  // The sign is added after the grouping, since counted as a digit it would turn -123 into
  // "-,123".
  return count < 0 ? "-" + text : text;
}

// A count of 0 is answered first, dry run or not, so the ids are read just when a dry run found
// something.
std::string ForgottenLine(const SheetQuery& query, const std::string& name, int64_t count,
                          bool dry_run, int64_t lowest, int64_t highest) {
  if (count == 0) {
    return "Nothing to forget: " + name + " holds no " + WhichRecords(query, count) + ".\n";
  }
  if (!dry_run) {
    return "Forgot " + CountText(count) + " " + WhichRecords(query, count) + " from " + name +
           ".\n";
  }
  const std::string ids = lowest == highest
                              ? "id " + std::to_string(lowest)
                              : "ids " + std::to_string(lowest) + " to " + std::to_string(highest);
  return "Would forget " + CountText(count) + " " + WhichRecords(query, count) + " (" + ids +
         ") from " + name + " (--dry-run: nothing was changed).\n";
}

std::string ForgetRecords(const ForgetArgs& args, SheetJournal& journal, const std::string& name,
                          bool there, const std::function<void(const std::string&)>& out) {
  // Answered before the journal is touched, as a dry run or a real one would otherwise call into
  // it.
  if (!there) {
    out("Nothing to forget: there is no " + name + ".\n");
    return "";
  }
  if (!args.dry_run) {
    const Forgotten forgotten = journal.Forget(args.query);
    out(ForgottenLine(args.query, name, forgotten.records, false));
    if (forgotten.not_compacted.empty()) return "";
    return name + " " + forgotten.not_compacted +
           ": the file was not made smaller (the next forget tries again)";
  }
  // Listed as `drillsmith sheets` lists them, in two passes (the first
  // measures the columns), so that no more than a row is held at a time.
  SheetQuery listed = args.query;
  // Set on a copy: args.query still words the closing line.
  listed.listed_only = true;
  SheetsTableLayout layout;
  int64_t measured = 0;
  journal.Each(listed, [&](const SheetRecord& record) {
    layout.Measure(record);
    ++measured;
  });
  int64_t count = 0, lowest = 0, highest = 0;
  // With no rows the header is left out and count stays 0, which makes the closing line say
  // "Nothing to forget".
  if (measured > 0) {
    std::string block = layout.HeaderLine();
    journal.Each(listed, [&](const SheetRecord& record) {
      block += layout.Line(record);
      // The first row sets lowest, since a minimum taken from the starting 0 would stay 0. Ids 17,
      // 4, 9 end as 4 and 17.
      lowest = count == 0 ? record.id : std::min(lowest, record.id);
      highest = std::max(highest, record.id);
      ++count;
      // Rows gather until the block reaches 65,536 bytes, so out is not called for each row and
      // the text held stays bounded.
      if (block.size() >= 64 * 1024) {
        out(block);
        block.clear();
      }
    });
    out(block);
  }
  out(ForgottenLine(args.query, name, count, true, lowest, highest));
  return "";
}

}  // namespace drillsmith
