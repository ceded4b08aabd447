// SPDX-License-Identifier: MIT
// The worksheet job skeleton that every kind of numbers follows.
//
// A job runs: operation bar and operation choice, the parameter screen, the
// drawing of the problems with the running count, the printer prompt, then
// the worksheet on the printer and the answer key on the screen.
// RunWorksheetJob holds that order once. A kind (whole numbers, integers,
// decimals, fractions) is a WorksheetKind: a few tables of values (its
// texts, the form of its parameter screen, the plan of its sheet) and three
// functions (make the problems, print a row, show a row of answers). A kind
// object is made fresh for every job, so nothing of one worksheet carries
// over to the next.
#ifndef DRILLSMITH_WORKSHEET_JOB_H_
#define DRILLSMITH_WORKSHEET_JOB_H_

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "runtime/context.h"
#include "runtime/operation.h"
#include "runtime/problem_data.h"
#include "runtime/sheet_value.h"
#include "worksheet/parameter_screen.h"
#include "worksheet/sheet_plan.h"

namespace drillsmith {

inline constexpr int kPoolSize = 101;  // indices 0 to 100; index 0 is never read
// Raw operands drawn for one worksheet. Singles, because the kinds' rules
// compare and divide them in single precision.
using OperandPool = std::array<float, kPoolSize>;

// What names a kind.
struct KindTexts {
  std::string_view bar_name;     // on the operation bar, e.g. "WHOLE NUMBERS"
  std::string_view slug;         // names printed files, e.g. "whole"
  std::string_view noun;         // in messages about printed sheets, e.g. "whole-number"
  std::string_view sample_rule;  // the answer line of the sample box (20 characters)
};

// The texts an operation of a kind shows and prints.
struct OperationLabels {
  std::string_view title_line;       // row 1 after the choice, e.g. "1. Add Whole Numbers"
  std::string_view operation_title;  // part of the page titles, e.g. " - WHOLE NUMBER ADDITION"
  std::string_view worksheet_symbol;
  std::string_view sample_symbol;
  // The operation clears the screen after the choice and draws its title
  // line there, instead of over the operation bar while the keys are polled.
  bool clears_screen = false;
};

// A kind's labels, one entry per operation in bar order.
using LabelTable = std::array<OperationLabels, kOperations.size()>;

// The entry of `operation` in `table`.
inline const OperationLabels& LabelsOf(const LabelTable& table, Operation operation) {
  return table[static_cast<size_t>(operation) - 1];
}

// The division sign of the sample box (CP437 246) as a text.
inline constexpr char kDivisionSampleSymbol[] = "\xf6";

// The job's inputs (what its parameter screen or make asked for) and what
// it drew: discarded when it ends.
struct Job {
  Operation operation = Operation::kAdd;
  // Parameters; each kind uses the ones its form asks for.
  int16_t decimal_places = 0;
  int16_t first_digits = 0;
  int16_t second_digits = 0;
  float max_denominator = 0;
  float max_numerator = 0;
  float problem_count = 0;  // a whole multiple of 3 from 3 to 99 once accepted
  int progress_row = 10;    // where the running problem number shows
  // The raw operands, created zero with the job.
  OperandPool first_pool{};
  OperandPool second_pool{};
  int32_t start_seconds = 0;
  uint32_t seed = 0;  // of the sheet's draws: the same seed makes the same sheet
  SheetRules rules;   // the rules the numbers keep; none for the kind's own draws
  float sheet_number = 0;
  std::string sheet_text;

  int Count() const;
};

// The job that makes the sheet of `spec`: its operation and parameters.
Job JobOf(const SheetSpec& spec);
// The parameters a job asked for, as a SheetSpec holds them.
SheetParameters ParametersOf(const Job& job);

// Sheet numbers run from 0 to 999: the number printed on a pupil's sheet
// and on its key. No two sheets of one set share one, so a set holds at
// most this many sheets.
inline constexpr int kSheetNumbers = 1000;

// Told the number of each problem as it is made (the screen's running
// count); empty for none.
using ProblemProgress = std::function<void(int problem)>;

// The order of a sheet's first draws after the seed; it decides which
// sheet a seed gives, so each kind keeps its own.
enum class DrawOrder {
  kSheetNumberThenPools,
  kPoolsThenSheetNumber,
};

class WorksheetKind {
 public:
  virtual ~WorksheetKind() = default;

  virtual KindTexts Texts() const = 0;
  // Labels of an operation (read from the kind's LabelTable).
  virtual OperationLabels Labels(Operation operation) const = 0;
  // The questions of the parameter screen for an operation, with their
  // ranges and the defaults make takes.
  virtual ParameterForm Form(Operation operation) const = 0;
  // How the sheet of an operation is laid out and paced.
  virtual SheetPlan Plan(Operation operation) const = 0;
  // Whether the sheet number is drawn before or after the pools.
  virtual DrawOrder Order(Operation) const { return DrawOrder::kSheetNumberThenPools; }

  // The number rules the kind takes for an operation; none by default.
  virtual RuleSet RulesTaken(Operation) const { return {}; }
  // How many different problems the ranges of `job` hold under its rules
  // (no-repeats aside), counted up to `enough` and no further: 0 when the
  // rules cannot be met together. Asked only of rules the kind takes.
  virtual int ProblemsUnderRules(const Job&, int enough) const { return enough; }

  // The steps of making a sheet, which MakeProblems runs in order: start
  // (make room for the count's problems; no draws), the seed, the sheet
  // number and the pools in the kind's Order, problems 1 to the count with
  // the running number after each, then finish (the print formats).
  virtual void StartSheet(const Job&) {}
  // The default fills both operand pools by the job's digit counts.
  virtual void FillPools(Context& ctx, Job& job);
  virtual void MakeProblem(Context& ctx, Job& job, int i) = 0;
  virtual void FinishSheet(const Job&) {}

  // Prints the lines of the row of problems i, i + 1, i + 2; the frame
  // prints the blank lines after it.
  virtual void PrintRow(Printer& printer, const Job& job, int i) = 0;
  // Shows the answers of that row on the screen.
  virtual void ShowAnswerRow(ScreenModel& screen, const Job& job, int i) = 0;

  // The problems made, 1 to the count, as exact values: the operands as
  // the sheet prints them and the answers as the key shows them.
  virtual SheetProblems Problems(const Job& job) const = 0;
};

// Makes everything the sheet needs through the kind's steps, drawing from
// the random source seeded with job.seed, in the order of draws that
// decides the sheet a seed gives. `progress` is told each problem made.
void MakeProblems(Context& ctx, WorksheetKind& kind, Job& job, const ProblemProgress& progress = {});

// The sheet number that the seed of `job` gives, drawn as MakeProblems
// draws it (after the pools for a kind that draws them first), without the
// problems: a set checks a copy's number before it makes the copy.
int DrawnSheetNumber(Context& ctx, WorksheetKind& kind, Job& job);

// Runs one job of `kind` and returns to the caller (the main menu) in every
// case: after the answer key, or early on Menu, a count of 0 or Esc at the
// printer prompt, in which cases nothing is printed.
void RunWorksheetJob(Context& ctx, WorksheetKind& kind);

// Steps the kinds call while they make their problems.

// For k = 1 to 100: first pool k = floor(RandomFraction x 10^d1), then
// second pool k = floor(RandomFraction x 10^d2).
void FillOperandPools(Context& ctx, Job& job, int first_digits, int second_digits);
// floor(RandomFraction x kSheetNumbers) and its text.
void DrawSheetNumber(Context& ctx, Job& job);
// The running problem number i in the count field of `row`.
void ShowProgress(Context& ctx, int row, int i);
// A pool draw: the entry at RandomWhole(100).
float DrawFromPool(Context& ctx, const OperandPool& pool);

// Whether some entry 1 to 100 of `pool` passes `fits`. A draw loop asks
// this before it starts: a pool that cannot serve would keep it waiting
// forever, one that can is drawn from by the rule alone.
template <typename Fits>
bool PoolCanServe(const OperandPool& pool, Fits fits) {
  for (int k = 1; k < kPoolSize; ++k) {
    if (fits(pool[k])) return true;
  }
  return false;
}

// Pool draws until an entry passes `fits`; the caller has made sure, from
// the entries, that one can come.
template <typename Fits>
float DrawUntil(Context& ctx, const OperandPool& pool, Fits fits) {
  for (;;) {
    const float entry = DrawFromPool(ctx, pool);
    if (fits(entry)) return entry;
  }
}

// The title line of row 1: six spaces, the words, spaces up to 80.
std::string OperationTitleLine(std::string_view words);

}  // namespace drillsmith

#endif  // DRILLSMITH_WORKSHEET_JOB_H_
