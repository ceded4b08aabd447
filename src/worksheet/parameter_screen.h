// The parameter screen of the digit-count kinds: the digit prompts with a
// sample number of each size in the sample box, and the problem count.
#ifndef DRILLSMITH_WORKSHEET_PARAMETER_SCREEN_H_
#define DRILLSMITH_WORKSHEET_PARAMETER_SCREEN_H_

#include <string_view>

#include "shell/context.h"
#include "worksheet/job.h"

namespace drillsmith {

// One blank row of the sample box at the cursor: 20 spaces in black on
// white and the black shadow cell after them; black on white stays current.
void BoxBlank(ScreenModel& screen);

// The digits form: first digits from `min_first_digits` to 4, second digits
// from 1 to the first, the samples, then the count. Returns false when the
// count entry leaves the job.
bool ReadDigitParameters(Context& ctx, Job& job, int min_first_digits);

// The count entry at `row` (field in columns 44 to 47): reads until the
// entry is 0 or a whole multiple of 3 from 3 to 99; a refused entry blanks
// the field and is read again. Returns the count, or 0 to leave the job.
float ReadProblemCount(Context& ctx, int row);

// Whether a typed count is one the job takes (0 leaves the job and is not
// a count). Only whole counts are taken: a count such as 5.5 would round
// to a multiple of 3 that the problem loop never reaches.
bool IsAcceptedCount(float value);

}  // namespace drillsmith

#endif  // DRILLSMITH_WORKSHEET_PARAMETER_SCREEN_H_
