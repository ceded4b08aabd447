/*
 * Turns the words after "reprint" into a request, finds the journal record it means, rebuilds the
 * sheet from that record and replays it to a printer. Control passes through the four public
 * functions in the order they stand here, each taking what an earlier one returned. Bad arguments
 * come back as text in the parsed result, while a missing record or a sheet that no longer matches
 * is thrown as ReprintRefused. Nothing reaches the printer until the checksums have been compared.
 */
#include "app/journal_commands.h"

#include <charconv>
#include <exception>

#include "app/make_command.h"

namespace drillsmith {
namespace {

constexpr int kHighestSheetNumber = kSheetNumbers - 1;

// Accepts text only if the number uses all of it: for "41x" parsing stops at the x, so `end` falls
// short and the result is empty. A number too large for T is caught through `ec`, and one outside
// lowest to highest by the comparisons.
template <typename T>
std::optional<T> WholeOf(const std::string& text, T lowest, T highest) {
  T value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || end != text.data() + text.size() || ec != std::errc() || value < lowest ||
      value > highest) {
    return std::nullopt;
  }
  return value;
}

// The identity of the sheet a record names.
SheetIdentity IdentityOfRecord(const SheetRecord& record) {
  SheetIdentity identity;
  identity.kind = record.kind;
  identity.operation = record.operation;
  identity.problem_count = record.problem_count;
  identity.making = {record.first_digits,    record.second_digits, record.places,
                     record.max_denominator, record.max_numerator, record.seed};
  return identity;
}

}  // namespace

ReprintArgs ParseReprintArguments(const std::vector<std::string>& args) {
  ReprintArgs r;
  if (args.empty()) {
    r.error = "give the sheet number, e.g. drillsmith reprint 417";
    return r;
  }
  const std::optional<int> number = WholeOf(args[0], 0, kHighestSheetNumber);
  if (!number) {
    r.error = "the sheet number must be 0 to " + std::to_string(kHighestSheetNumber) + " (got \"" +
              args[0] + "\")";
    return r;
  }
  r.number = *number;
  // Options may come in any order, and a repeated --id or --printer keeps its last value.
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& option = args[i];
    if (option == "--key-only") {
      r.key_only = true;
    } else if (option == "--sheet-only") {
      r.sheet_only = true;
    } else if (option == "--id" || option == "--printer") {
      if (i + 1 >= args.size()) {
        r.error = option + " needs a value";
        return r;
      }
      // Steps past the value, so that the loop does not read it as an option next.
      const std::string& value = args[++i];
      if (option == "--id") {
        // T is named because the literal 1 and INT64_MAX differ in type and could not deduce it
        // together.
        r.id = WholeOf<int64_t>(value, 1, INT64_MAX);
        if (!r.id) {
          r.error = "--id needs a record's id, a whole number from 1 (got \"" + value + "\")";
          return r;
        }
      } else {
        r.printer = PrinterKindOfWord(value);
        if (!r.printer) {
          r.error = "--printer must be pdf, text, queue or device (got \"" + value + "\")";
          return r;
        }
      }
    } else {
      r.error = "unknown option \"" + option + "\"";
      return r;
    }
  }
  if (r.key_only && r.sheet_only) {
    r.error = "--key-only and --sheet-only exclude each other (give neither for both)";
  }
  return r;
}

ReprintChoice ChooseRecord(const ReprintArgs& args, SheetJournal& journal) {
  SheetQuery query;
  query.number = args.number;
  std::vector<SheetRecord> records = journal.Find(query);
  const std::string number = "sheet # " + std::to_string(args.number);
  if (records.empty()) {
    throw ReprintRefused{"the journal holds no " + number, 2};
  }
  ReprintChoice choice;
  if (args.id) {
    for (const SheetRecord& record : records) {
      if (record.id == *args.id) choice.record = record;
    }
    // An id still at 0 means nothing matched, since the parser takes ids only from 1.
    if (choice.record.id == 0) {
      throw ReprintRefused{"the journal holds no record " + std::to_string(*args.id) + " of " +
                               number + " (drillsmith sheets --number " +
                               std::to_string(args.number) + " lists them)",
                           2};
    }
    return choice;
  }
  // Relies on Find returning the newest record first.
  choice.record = records.front();
  choice.others.assign(records.begin() + 1, records.end());
  return choice;
}

RemadeSheet RemakeChecked(const SheetRecord& record, const KindRegistry& kinds,
                          const Settings& settings, FileReader& files,
                          const std::function<std::string(std::string_view)>& checksum) {
  const std::string which = "sheet # " + std::to_string(record.sheet_number) + " (record " +
                            std::to_string(record.id) + ")";
  RemadeSheet remade;
  try {
    remade = RemakeSheet(IdentityOfRecord(record), kinds, settings, files);
  } catch (const std::invalid_argument& error) {
    // Only std::invalid_argument becomes a refusal; other exceptions pass through to the caller.
    throw ReprintRefused{which + " cannot be made again: " + error.what()};
  }
  // Both streams are compared even when only one will be printed.
  const bool sheet_same = checksum(remade.sheet.bytes) == record.sheet_sha256;
  // A record with no key checksum leaves the decision to the sheet alone.
  const bool key_same =
      record.key_sha256.empty() || checksum(remade.key.bytes) == record.key_sha256;
  if (!sheet_same || !key_same) {
    throw ReprintRefused{which + " cannot be made again as it was printed: the " +
                         (sheet_same ? "key" : "sheet") + " this version (" + DRILLSMITH_VERSION +
                         ") makes from the record differs from the one printed by version " +
                         record.version + (record.finished ? "" : " (its printing was cut short)") +
                         " (its draws or the site file CDE.DAT differ); nothing was printed"};
  }
  return remade;
}

// With both flags set this would print nothing; the parser rejects that pair.
void PrintReprint(const RemadeSheet& remade, const ReprintArgs& args, PrinterDevice& printer) {
  if (!args.key_only) Replay(remade.sheet, printer);
  if (!args.sheet_only) Replay(remade.key, printer);
}

}  // namespace drillsmith
