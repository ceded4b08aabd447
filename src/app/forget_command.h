// SPDX-License-Identifier: MIT
// `drillsmith forget`: old records taken out of the sheet journal, so that
// a journal kept for a school term, or for years, holds what is still of
// use and stays small.
//
// A teacher names the day before which records go (--before), and may
// keep the other classes' (--class). --dry-run lists what would go, as
// `drillsmith sheets` lists it, and changes nothing, so that the choice can
// be checked first. The records that stay keep their ids, so that an id
// noted from a listing still names its sheet. These routines read the
// arguments and say what was done; the journal does the forgetting.
#ifndef DRILLSMITH_APP_FORGET_COMMAND_H_
#define DRILLSMITH_APP_FORGET_COMMAND_H_

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "runtime/sheet_journal.h"

namespace drillsmith {

struct ForgetArgs {
  SheetQuery query;      // --before (always set when error is ""), --class
  bool dry_run = false;  // --dry-run
  bool help = false;     // --help: the command's help, nothing else
  std::string error;     // "" when the arguments are good; else what is wrong, naming the option
};

// Parses the arguments that follow "forget":
//   --before DATE   a real calendar date written YYYY-MM-DD: the records
//                   printed before that day go (needed)
//   --class NAME    only the records of the class NAME (not empty)
//   --dry-run       list and count them, change nothing
// An option given twice keeps its last value. A bad value is quoted in the
// error as it was typed.
ForgetArgs ParseForgetArguments(const std::vector<std::string>& args);

// Forgets what `args` picks out of `journal` or, with --dry-run, lists it
// (the table of `drillsmith sheets`, then the count and the ids) and
// changes nothing. `name` is how messages name the journal («sheet journal
// NAME in directory DIR»); `there` says whether its file exists (a journal
// that is not there has nothing to forget, and none is made). What it says
// goes to `out`, a part at a time, so that a long listing is never held
// whole. Returns a line for standard error, or "" for none: why the file
// could not be made smaller (the records are gone all the same). Throws
// the RunFault of a journal that cannot be used.
std::string ForgetRecords(const ForgetArgs& args, SheetJournal& journal, const std::string& name,
                          bool there, const std::function<void(const std::string&)>& out);

// What forget says when it is done: «Forgot 1,234 records printed before
// 2026-09-01 from sheet journal ...», «Would forget 3 records (ids 4 to
// 17) of class "4B" printed before ... (--dry-run: nothing was changed)»,
// «Nothing to forget: ... holds no records printed before ...». `lowest`
// and `highest` are the ids a dry run found.
std::string ForgottenLine(const SheetQuery& query, const std::string& name, int64_t count,
                          bool dry_run, int64_t lowest = 0, int64_t highest = 0);

// `count` with a comma between each three digits: «1,234,567».
std::string CountText(int64_t count);

}  // namespace drillsmith

#endif  // DRILLSMITH_APP_FORGET_COMMAND_H_
