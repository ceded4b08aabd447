// SPDX-License-Identifier: MIT
// `drillsmith reprint`: a sheet of the journal made again, checked against
// its record, and printed.
//
// A teacher holding a pupil's sheet asks for its number. The newest record
// with that number is the one meant, unless --id picks another; when the
// number was printed more than once the others are listed, so that the
// teacher can tell them apart. The sheet is made again from its record and
// printed only if its printer stream, and its key's, are the very ones the
// record's checksums name: a sheet from a version whose draws differed
// (or printed under another site file) is refused rather than printed
// wrong.
#ifndef DRILLSMITH_APP_JOURNAL_COMMANDS_H_
#define DRILLSMITH_APP_JOURNAL_COMMANDS_H_

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/services.h"
#include "runtime/settings.h"
#include "runtime/sheet_journal.h"
#include "worksheet/kind_registry.h"
#include "worksheet/sheet_maker.h"

namespace drillsmith {

struct ReprintArgs {
  int number = 0;             // the sheet number (none with --set)
  std::optional<int64_t> id;  // --id: this record
  // --kind, --operation, --class: among the records of the number, those
  // of this kind, operation or class.
  std::optional<std::string> kind, operation, class_name;
  std::optional<int64_t> set;  // --set: every sheet of this set, in its order
  bool key_only = false;       // --key-only
  bool sheet_only = false;     // --sheet-only
  bool help = false;           // --help: the command's help, nothing else
  std::optional<PrinterKind> printer;
  // --layout: print the sheet in this layout (its record's checksums are
  // still proved in the layout it was printed in).
  std::optional<SheetLayout> layout;
  std::string error;  // "" when the arguments are good
};

// Parses the arguments that follow "reprint": the sheet number (0 to 999,
// "#417" too) or --set ID, then --id ID, --kind KIND, --operation OP,
// --class NAME, --key-only or --sheet-only (not both), --printer DEST,
// --layout classic|pupil.
ReprintArgs ParseReprintArguments(const std::vector<std::string>& args, const KindRegistry& kinds);

// Refused: the message, and the exit status (2 for a number or id the
// journal does not hold, 1 for a sheet that cannot be made again).
struct ReprintRefused {
  std::string message;
  int status = 1;
};

struct ReprintChoice {
  SheetRecord record;
  // The other records of the number, newest first, when it was printed
  // more than once and no --id chose.
  std::vector<SheetRecord> others;
};

// The record `args` asks for: the newest of its number that passes its
// filters, or its --id. Throws ReprintRefused when there is none (and a
// RunFault when the journal cannot be read).
ReprintChoice ChooseRecord(const ReprintArgs& args, SheetJournal& journal);

// The records of the set `args` asks for (--set), in the order they were
// printed. Throws ReprintRefused when the journal holds no such set.
std::vector<SheetRecord> ChooseSet(const ReprintArgs& args, SheetJournal& journal);

// A record's sheet made again: the kind object that holds its problems and
// the made sheet.
struct RemadeSheet {
  std::unique_ptr<WorksheetKind> kind;
  MadeSheet made;

  // The bytes of the sheet's job, and of a job of its key alone.
  const std::string& SheetBytes() const { return made.made_streams->sheet; }
  const std::string& KeyBytes() const { return made.made_streams->key; }
};

// The record with its rules' text read into its SheetSpec; a text that is
// not the rules' text form makes the record's fault instead. A record from
// before sheets had rules holds "": no rules.
SheetRecord WithRulesRead(SheetRecord record);

// Makes the record's sheet again from its SheetSpec and its rules, with the
// site banner read through `files`, and checks it against the record: its
// number and both checksums must be the record's (an empty checksum never
// matches). Throws ReprintRefused saying why when it is not the same, or
// when the record's stored values make no sheet.
//
// The sheet is made in the layout its record names (none: classic), a
// pupil one by `typesetter`, which must set pages on the record's paper
// (RecordedPaper); a layout this version does not make is refused. When
// `layout` asks for another layout than the record's, the sheet, once
// proved, is made again in it (a pupil one with the settings' options, by
// the same typesetter).
RemadeSheet RemakeChecked(const SheetRecord& record, const KindRegistry& kinds,
                          const Settings& settings, FileReader& files,
                          const std::function<std::string(std::string_view)>& checksum,
                          PupilTypesetter* typesetter = nullptr,
                          std::optional<SheetLayout> layout = std::nullopt);

// Whether `record` was printed in the pupil layout, and on which paper
// (the settings' for a classic one, `otherwise`).
bool RecordIsPupil(const SheetRecord& record);
PaperSize RecordedPaper(const SheetRecord& record, PaperSize otherwise);

// Prints the set of `records` again on `printer`, as make printed it: each
// record's sheet (made again and checked as RemakeChecked does, every one
// before the first is printed, so that a set that cannot be made again
// whole prints nothing), then their keys as one job, or one of the two as
// `args` asks. Each sheet's record notes, through `reprint_of`, which one
// it reprints. Pupil sheets, and sheets args.layout asks in the pupil
// layout, are set by `typesetter`, as for RemakeChecked.
void PrintSetReprint(const std::vector<SheetRecord>& records, const ReprintArgs& args,
                     const KindRegistry& kinds, const Settings& settings, FileReader& files,
                     PrinterDevice& printer,
                     const std::function<std::string(std::string_view)>& checksum,
                     const std::function<void(int64_t)>& reprint_of,
                     const std::function<bool()>& stopped = {},
                     PupilTypesetter* typesetter = nullptr);

// Prints what `args` asks for of `remade` on `printer`: the sheet, then its
// key as a job of its own, or one of them. `stopped` as for make.
void PrintReprint(const RemadeSheet& remade, const ReprintArgs& args, const Settings& settings,
                  FileReader& files, PrinterDevice& printer,
                  const std::function<bool()>& stopped = {});

}  // namespace drillsmith

#endif  // DRILLSMITH_APP_JOURNAL_COMMANDS_H_
