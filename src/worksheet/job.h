// The worksheet job skeleton that every kind of numbers follows.
//
// A job runs: operation bar and operation choice, the kind's parameter
// screen, problem generation with the running count, the printer prompt,
// then the kind's worksheet and answer key. RunWorksheetJob holds that
// order once; a kind (whole numbers, integers, ...) supplies only its
// labels, parameter screen, problem table, generator, formats and rows
// through the WorksheetKind interface. A kind object is made fresh for
// every job, so nothing of one worksheet carries over to the next.
#ifndef DRILLSMITH_WORKSHEET_JOB_H_
#define DRILLSMITH_WORKSHEET_JOB_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "shell/context.h"

namespace drillsmith {

// The texts an operation of a kind shows and prints.
struct OperationLabels {
  std::string_view title_line;       // row 1 after the choice, e.g. "1. Add Whole Numbers"
  std::string_view operation_title;  // part of the page titles, e.g. " - WHOLE NUMBER ADDITION"
  std::string_view worksheet_symbol;
  std::string_view sample_symbol;
};

// Values of one job, discarded when it ends.
struct Job {
  int16_t first_digits = 0;
  int16_t second_digits = 0;
  float problem_count = 0;  // a whole multiple of 3 from 3 to 99 once accepted
  int progress_row = 10;    // where the running problem number shows
  int32_t start_seconds = 0;
  float sheet_number = 0;
  std::string sheet_text;
  std::string operation_title;
  std::string worksheet_symbol;
  std::string sample_symbol;
  // The printed page frame.
  std::string sheet_title;
  std::string answer_key_title;
  std::string date_line;
  int16_t page_number = 1;

  int Count() const;
};

class WorksheetKind {
 public:
  virtual ~WorksheetKind() = default;

  // Shown on the operation bar, e.g. "WHOLE NUMBERS".
  virtual std::string_view KindName() const = 0;
  // Labels of operations 1 to 4.
  virtual OperationLabels Labels(int16_t operation) const = 0;
  // The answer line of the parameter screen's sample box (20 characters).
  virtual std::string_view SampleRule() const = 0;

  // Draws the parameter screen and takes the entries into `job`. Returns
  // false when the user leaves the job (a count of 0).
  virtual bool ReadParameters(Context& ctx, Job& job) = 0;

  // Makes the problem table empty with rows 0 to `count`.
  virtual void ResetProblems(int count) = 0;
  // Makes problem i (1 to count) from the operand pools.
  virtual void MakeProblem(Context& ctx, const Job& job, int i) = 0;
  // Fixes the print formats once all problems are made.
  virtual void BuildFormats(const Job& job) = 0;

  // Prints the worksheet and shows the answer key; the job ends after it.
  virtual void PrintAndShow(Context& ctx, Job& job) = 0;
};

// Runs one job of `kind` and returns to the caller (the main menu) in every
// case: after the answer key, or early on Menu, a count of 0 or Esc at the
// printer prompt, in which cases nothing is printed.
void RunWorksheetJob(Context& ctx, WorksheetKind& kind);

// The steps of the skeleton, for kinds that arrange them differently.

// Creates the pools anew, all zero.
void ResetOperandPools(Context& ctx);
// For k = 1 to 100: first pool k = floor(RandomFraction x 10^d1), then
// second pool k = floor(RandomFraction x 10^d2).
void FillOperandPools(Context& ctx, int first_digits, int second_digits);
// The title line of row 1: six spaces, the words, spaces up to 80.
std::string OperationTitleLine(std::string_view words);
// Polls for the operation; prints its title line over the bar. Returns the
// operation, 1 to 5.
int16_t ChooseOperation(Context& ctx, const WorksheetKind& kind, Job& job);
// The printer prompt and the wait for Space (true) or Esc (false).
bool AwaitPrinterGo(Context& ctx, const Job& job);

}  // namespace drillsmith

#endif  // DRILLSMITH_WORKSHEET_JOB_H_
