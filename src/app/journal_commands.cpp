// SPDX-License-Identifier: MIT
#include "app/journal_commands.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <stdexcept>

#include "app/command_line.h"
#include "app/make_command.h"
#include "app/offscreen.h"
#include "app/sheets_listing.h"
#include "pupil/layout_text.h"
#include "runtime/fault.h"
#include "runtime/outside_text.h"
#include "runtime/version.h"

namespace drillsmith {
namespace {

// Turns a reprint request into printed pages, letting through only a sheet whose remake matches
// its record. The parsed arguments pick one record (ChooseRecord) or a whole set (ChooseSet);
// RemakeChecked makes a sheet again away from the printer and proves it. PrintReprint prints a
// sheet already proved, while PrintSetReprint calls RemakeChecked itself, twice for each record.
// Bad arguments come back in ReprintArgs::error; later refusals are thrown as ReprintRefused. A
// pupil record needs a typesetter on the paper RecordedPaper gives, or RemakeChecked throws a
// logic_error.
constexpr int kHighestSheetNumber = kSheetNumbers - 1;

// Gives the number when the whole text is digits and lies in lowest to highest, both included;
// otherwise nothing. Leading zeros pass, so "007" is 7.
template <typename T>
std::optional<T> WholeOf(const std::string& text, T lowest, T highest) {
  // Digits only: "-0" or "+5" is not a sheet number or an id as typed.
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  T value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // A number too long for T comes back from from_chars with an error in ec, so it is refused here
  // and not wrapped round.
  if (end != text.data() + text.size() || ec != std::errc() || value < lowest || value > highest) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

// Bare words are only collected in the loop and judged after it, so the sheet number may stand
// before or after the options: "--class 4B 417" reads like "417 --class 4B". The first error found
// ends the parsing.
ReprintArgs ParseReprintArguments(const std::vector<std::string>& args, const KindRegistry& kinds) {
  ReprintArgs r;
  const CommandLine line = ReadCommandLine(args, {{"id", 1},
                                                  {"kind", 1},
                                                  {"operation", 1},
                                                  {"class", 1},
                                                  {"set", 1},
                                                  {"key-only", 0},
                                                  {"sheet-only", 0},
                                                  {"printer", 1},
                                                  {"layout", 1},
                                                  {"help", 0}});
  if (!line.error.empty()) {
    r.error = line.error;
    return r;
  }
  std::vector<std::string> numbers;
  for (const CommandWord& word : line.words) {
    const std::string& option = word.name;
    if (!word.is_option) {
      numbers.push_back(option);
    } else if (option == "--help") {
      r.help = true;
      return r;
    } else if (option == "--key-only") {
      r.key_only = true;
    } else if (option == "--sheet-only") {
      r.sheet_only = true;
    } else if (!word.values[0]) {
      // The flags without values are handled above, so the branches below may read values[0]
      // without testing it again.
      r.error = option + " needs a value";
      return r;
    } else if (option == "--id") {
      const std::string& value = *word.values[0];
      // Ids start at 1, which lets ChooseRecord take a record id of 0 to mean that none was found.
      r.id = WholeOf<int64_t>(value, 1, INT64_MAX);
      if (!r.id) {
        r.error = "--id needs a record's id, a whole number from 1 (got \"" + value + "\")";
        return r;
      }
    } else if (option == "--printer") {
      r.printer = ReadPrinterOption(option, *word.values[0], &r.error);
      if (!r.printer) return r;
    } else if (option == "--layout") {
      const std::string& value = *word.values[0];
      if (value != "classic" && value != "pupil") {
        r.error = "--layout must be classic or pupil (got \"" + value + "\")";
        return r;
      }
      // Without --layout this stays empty, and the sheet is printed in the layout its record
      // names.
      r.layout = value == "pupil" ? SheetLayout::kPupil : SheetLayout::kClassic;
    } else if (option == "--kind") {
      // An unknown kind is refused here with the list of kinds, where a search would only report
      // that no record matches.
      if (kinds.Find(*word.values[0]) == nullptr) {
        r.error = "--kind must be " + kinds.SlugList() + " (got \"" + *word.values[0] + "\")";
        return r;
      }
      r.kind = *word.values[0];
    } else if (option == "--operation") {
      r.operation = ReadOperationWord(*word.values[0], option, &r.error);
      if (!r.operation) return r;
    } else if (option == "--class") {
      r.class_name = ReadClassName(*word.values[0], option, &r.error);
      if (!r.class_name) return r;
    } else if (option == "--set") {
      r.set = ReadRecordId(*word.values[0], option, &r.error);
      if (!r.set) return r;
    }
  }
  // Tested after the loop because the two flags may come in either order.
  if (r.key_only && r.sheet_only) {
    r.error = "--key-only and --sheet-only exclude each other (give neither for both)";
    return r;
  }
  // number stays 0 on this path, and 0 is also a valid sheet number, so a caller must look at set
  // first to tell a set from sheet 0.
  if (r.set) {
    // A set is named by its id alone.
    if (!numbers.empty()) {
      r.error = "give a sheet number or --set, not both";
    } else if (r.id || r.kind || r.operation || r.class_name) {
      r.error = "--set takes the whole set: --id, --kind, --operation and --class do not apply";
    }
    return r;
  }
  if (numbers.empty()) {
    r.error = "give the sheet number, e.g. drillsmith reprint 417, or --set ID";
    return r;
  }
  // As the sheet prints it: "#417" and "# 417" are 417.
  std::string typed = numbers[0];
  if (typed.starts_with('#')) {
    // Spaces are skipped only after a "#": in "# 417" the digits start at index 2. A lone "#"
    // becomes "", which WholeOf refuses, and the error still quotes what was typed.
    const size_t digits = typed.find_first_not_of(' ', 1);
    typed = digits == std::string::npos ? "" : typed.substr(digits);
  }
  const std::optional<int> number = WholeOf(typed, 0, kHighestSheetNumber);
  if (!number) {
    r.error = "the sheet number must be 0 to " + std::to_string(kHighestSheetNumber) + " (got \"" +
              numbers[0] + "\")";
    return r;
  }
  r.number = *number;
  // Reported only once the first number has proved good: "417 418" complains about 418, "abc 418"
  // about abc.
  if (numbers.size() > 1) {
    r.error = "unexpected argument \"" + numbers[1] + "\"";
    return r;
  }
  return r;
}

// The journal applies the number and the filters together; the same filters are then put in words
// for the refusals. Taking the front as the newest relies on Find giving the records newest first.
ReprintChoice ChooseRecord(const ReprintArgs& args, SheetJournal& journal) {
  SheetQuery query;
  query.number = args.number;
  query.kind = args.kind;
  query.operation = args.operation;
  query.class_name = args.class_name;
  std::vector<SheetRecord> records = journal.Find(query);
  std::string number = "sheet # " + std::to_string(args.number);
  // The first filter present brings " of " or " for " and later ones a comma: class 4B alone gives
  // " for class 4B", but after an operation it gives ", class 4B".
  std::string filters;
  if (args.kind) filters += " of kind " + *args.kind;
  if (args.operation)
    filters += (filters.empty() ? " of " : ", ") + std::string("operation ") + *args.operation;
  if (args.class_name)
    filters +=
        (filters.empty() ? " for " : ", ") + std::string("class ") + ShownText(*args.class_name);
  if (records.empty()) {
    throw ReprintRefused{"the journal holds no " + number + filters, 2};
  }
  number += filters;
  ReprintChoice choice;
  if (args.id) {
    // The id is looked for only among the records that passed the number and filters, so the id of
    // another sheet is refused even if the journal holds it.
    for (const SheetRecord& record : records) {
      if (record.id == *args.id) choice.record = record;
    }
    // The choice starts with id 0, and no id asked for is below 1, so 0 here means that nothing
    // matched.
    if (choice.record.id == 0) {
      throw ReprintRefused{"the journal holds no record " + std::to_string(*args.id) + " of " +
                               number + " (drillsmith sheets --number " +
                               std::to_string(args.number) + " lists them)",
                           2};
    }
    return choice;
  }
  choice.record = records.front();
  choice.others.assign(records.begin() + 1, records.end());
  return choice;
}

// Works on its own copy, so the caller's record is left as stored. A fault the record already has
// is kept, and the rules' error is noted only when there was none.
SheetRecord WithRulesRead(SheetRecord record) {
  std::string error;
  const std::optional<SheetRules> rules = ParseRulesText(record.rules, &error);
  if (rules) {
    record.spec.rules = *rules;
  } else if (record.fault.empty()) {
    record.fault = "its rules \"" + record.rules + "\" cannot be read: " + error;
  }
  return record;
}

// The record's own values are checked first, then the sheet is made, then its number and checksums
// are compared, so each refusal names the earliest cause. The result is returned unprinted;
// printing it is left to the caller.
RemadeSheet RemakeChecked(const SheetRecord& stored, const KindRegistry& kinds,
                          const Settings& settings, FileReader& files,
                          const std::function<std::string(std::string_view)>& checksum,
                          PupilTypesetter* typesetter, std::optional<SheetLayout> layout) {
  const SheetRecord record = WithRulesRead(stored);
  const std::string which = "sheet # " + std::to_string(record.sheet_number) + " (record " +
                            std::to_string(record.id) + ")";
  // Builds the refusal without throwing it, so that each place that gives up shows its own throw.
  // The exit status stays at the default 1.
  const auto cannot = [&which](const std::string& why) {
    return ReprintRefused{which + " cannot be made again: " + why};
  };
  if (!record.fault.empty()) throw cannot("its record was changed: " + ShownText(record.fault));
  const KindEntry* entry = kinds.Find(record.spec.kind);
  if (entry == nullptr) {
    throw cannot("no sheets of kind \"" + ShownText(record.spec.kind, 40) + "\" are made");
  }
  const std::optional<RecordedLayout> recorded = ParseLayoutText(record.layout);
  if (!recorded) {
    throw cannot("its record names a layout this version does not make (\"" +
                 ShownText(record.layout, 40) + "\")");
  }
  const LayoutChoice* printed_in = &recorded->layout;
  // The caller picks the typesetter, so a missing one or the wrong paper is a programming error
  // and not a refusal shown to the teacher. A classic record passes without a typesetter.
  if (printed_in->IsPupil() && (typesetter == nullptr || typesetter->Paper() != recorded->paper)) {
    throw std::logic_error("a pupil record remade without a typesetter on its paper");
  }
  // The run prints to a device that discards, so nothing reaches paper before the checks below
  // have passed.
  DiscardingPrinter nowhere(typesetter);
  Offscreen run(settings, files, nowhere);
  // The banner has to be read before the sheet is made: a changed site file then shows up as a
  // checksum that differs.
  run.ReadSiteBanner();
  RemadeSheet remade;
  remade.kind = entry->make();
  try {
    remade.made = MakeSheetFrom(run.ctx(), *remade.kind, record.spec, *printed_in);
  } catch (const std::invalid_argument& error) {
    throw cannot(error.what());
  }
  // Checked before the checksums so that a record whose seed and number disagree gets its own
  // message and is not blamed on the version.
  if (remade.made.sheet_number != record.sheet_number) {
    throw cannot("its record says sheet # " + std::to_string(record.sheet_number) +
                 ", but its seed draws sheet # " + std::to_string(remade.made.sheet_number) +
                 " (the record was changed)");
  }
  // A record names the sheet's pages; one written by an earlier version
  // names the whole job, what follows the key included.
  const std::string_view pages =
      std::string_view(remade.SheetBytes()).substr(0, remade.made.made_streams->pages);
  // Either form of the checksum is enough: the first `pages` bytes or the whole job. The test for
  // an empty one comes first, so a record without a checksum is never taken as proved.
  const bool sheet_same =
      !record.sheet_sha256.empty() && (checksum(pages) == record.sheet_sha256 ||
                                       checksum(remade.SheetBytes()) == record.sheet_sha256);
  const bool key_same =
      !record.key_sha256.empty() && checksum(remade.KeyBytes()) == record.key_sha256;
  if (!sheet_same || !key_same) {
    // When both differ the message names the sheet, because "key" is chosen only if the sheet
    // matched.
    throw ReprintRefused{
        which + " cannot be made again as it was printed: the " + (sheet_same ? "key" : "sheet") +
        " this version (" + std::string(kVersion) +
        ") makes from the record differs from the one printed by version " +
        ShownText(record.version, 40) + (record.finished ? "" : " (its printing was cut short)") +
        " (its draws or the site file CDE.DAT differ); nothing was printed"};
  }
  // This second making is not compared with any checksum, since the record has none for the other
  // layout; the proof above stands for the draws. Asking for the layout the record already has
  // skips it.
  if (layout && *layout != printed_in->layout) {
    // Proved as it was printed; now made in the layout asked for.
    LayoutChoice other{*layout, settings.layout.pupil};
    // A classic record gets past the earlier typesetter check without one, so a change to the
    // pupil layout has to ask again.
    if (other.IsPupil() && typesetter == nullptr) {
      throw std::logic_error("a sheet remade in the pupil layout without a typesetter");
    }
    // The settings' pupil options are dropped when the other layout is classic.
    if (!other.IsPupil()) other.pupil = PupilOptions{};
    // The kind object holds the problems of the sheet it made, so the second making starts with a
    // fresh one.
    remade.kind = entry->make();
    try {
      remade.made = MakeSheetFrom(run.ctx(), *remade.kind, record.spec, other);
    } catch (const std::invalid_argument& error) {
      throw cannot(error.what());
    }
  }
  return remade;
}

// A layout text that cannot be read counts as not pupil here; RemakeChecked is where such a record
// is refused.
bool RecordIsPupil(const SheetRecord& record) {
  const std::optional<RecordedLayout> recorded = ParseLayoutText(record.layout);
  return recorded && recorded->layout.IsPupil();
}

// A classic record and one whose layout cannot be read both give `otherwise`.
PaperSize RecordedPaper(const SheetRecord& record, PaperSize otherwise) {
  const std::optional<RecordedLayout> recorded = ParseLayoutText(record.layout);
  return recorded && recorded->layout.IsPupil() ? recorded->paper : otherwise;
}

// args.set must hold a value, since the refusal below reads it.
std::vector<SheetRecord> ChooseSet(const ReprintArgs& args, SheetJournal& journal) {
  SheetQuery query;
  query.set = args.set;
  std::vector<SheetRecord> records = journal.Find(query);
  if (records.empty()) {
    throw ReprintRefused{"the journal holds no set " + std::to_string(*args.set) +
                             " (drillsmith sheets lists each record's set)",
                         2};
  }
  // Found newest first; printed in the set's own order.
  std::reverse(records.begin(), records.end());
  return records;
}

// The records must not be empty, as the first one supplies the class, the key's job and the number
// given with it. A refusal in the first loop leaves the printer untouched; a stop in the second
// can come after some sheets are printed.
void PrintSetReprint(const std::vector<SheetRecord>& records, const ReprintArgs& args,
                     const KindRegistry& kinds, const Settings& settings, FileReader& files,
                     PrinterDevice& printer,
                     const std::function<std::string(std::string_view)>& checksum,
                     const std::function<void(int64_t)>& reprint_of,
                     const std::function<bool()>& stopped, PupilTypesetter* typesetter) {
  // Every sheet is made again and checked first, one at a time, so that a
  // set of a thousand never holds more than one; then made again to print.
  for (const SheetRecord& record : records) {
    if (stopped && stopped()) throw BreakRequested();
    // The result is dropped at once: this pass matters only for what it throws.
    RemakeChecked(record, kinds, settings, files, checksum, typesetter, args.layout);
  }
  Settings run_settings = settings;
  // One class name serves the whole run, taken from the set's first record and not from the
  // caller's settings.
  run_settings.class_name = records.front().class_name;
  Offscreen run(run_settings, files, printer, stopped);
  std::vector<KeptKey> keys;
  std::vector<std::shared_ptr<const PupilSheet>> pupil_keys;
  std::unique_ptr<WorksheetKind> key_kind;
  Job key_job;
  bool key_on_new_page = false;
  for (const SheetRecord& record : records) {
    if (stopped && stopped()) throw BreakRequested();
    const RemadeSheet remade =
        RemakeChecked(record, kinds, run_settings, files, checksum, typesetter, args.layout);
    if (!args.key_only) {
      // Called before the sheet is printed, so that the record made for the reprint can name the
      // one it repeats. With --key-only no sheet is printed and this is not called.
      reprint_of(record.id);
      PrintMadeSheet(run.ctx(), *remade.kind, remade.made);
    }
    if (!args.sheet_only && remade.made.pupil) {
      // The shared pointer keeps the pupil sheet alive after `remade` ends with this turn of the
      // loop.
      pupil_keys.push_back(remade.made.pupil);
    } else if (!args.sheet_only) {
      keys.emplace_back(remade.made.key);
    }
    if (!key_kind) {
      // The first record stands for the set in the key job. A new kind object is made because the
      // remade one is gone after this turn.
      key_kind = kinds.Find(record.spec.kind)->make();
      key_job = remade.made.job;
      key_on_new_page = EndsOnNewPage(remade.made.plan);
    }
  }
  if (!pupil_keys.empty()) {
    PrintPupilKeyJob(run.ctx(), *key_kind, std::move(pupil_keys), records.front().sheet_number);
    return;
  }
  // With --sheet-only neither list was filled, so the work ends here.
  if (keys.empty()) return;
  // Keys go in order of sheet number, and equal numbers keep the set's order: 417, 12, 417 becomes
  // 12, then the first 417, then the second.
  std::stable_sort(keys.begin(), keys.end(), [](const KeptKey& a, const KeptKey& b) {
    return a.sheet_number() < b.sheet_number();
  });
  std::vector<int> numbers;
  // Filled after the sort, so that numbers[i] and keys[i] speak of the same sheet when the key's
  // text is asked for by index.
  for (const KeptKey& key : keys) numbers.push_back(key.sheet_number());
  // The last argument is the number of the first sheet in the set's own order, which need not be
  // the lowest: 417 in the example above, not 12.
  PrintKeyJob(
      run.ctx(), *key_kind, key_job, std::move(numbers), key_on_new_page,
      [&keys](size_t i) { return keys[i].Text(); }, records.front().sheet_number);
}

// Makes no check of its own, so `remade` must come from RemakeChecked. The made sheet, and not the
// record, decides how the key is printed, so a layout changed by --layout is followed here too.
void PrintReprint(const RemadeSheet& remade, const ReprintArgs& args, const Settings& settings,
                  FileReader& files, PrinterDevice& printer, const std::function<bool()>& stopped) {
  Offscreen run(settings, files, printer, stopped);
  const MadeSheet& made = remade.made;
  if (!args.key_only) PrintMadeSheet(run.ctx(), *remade.kind, made);
  if (!args.sheet_only && made.pupil) {
    PrintPupilKeyJob(run.ctx(), *remade.kind, {made.pupil});
  } else if (!args.sheet_only) {
    PrintKeyJob(run.ctx(), *remade.kind, made.job, {made.key}, EndsOnNewPage(made.plan));
  }
}

}  // namespace drillsmith
