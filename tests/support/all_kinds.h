// Every kind of worksheet, made by its factory, for the tests that run the
// same job behaviour on each kind: the one list of kinds the tests know.
#ifndef DRILLSMITH_TESTS_SUPPORT_ALL_KINDS_H_
#define DRILLSMITH_TESTS_SUPPORT_ALL_KINDS_H_

#include <memory>
#include <ostream>
#include <string_view>
#include <vector>

#include "kinds/decimal/decimal_job.h"
#include "kinds/fraction/fraction_job.h"
#include "kinds/integer/integer_job.h"
#include "kinds/whole/whole_job.h"
#include "worksheet/job.h"

namespace drillsmith::testing {

struct KindUnderTest {
  std::string_view name;  // names the test cases: letters only
  std::unique_ptr<WorksheetKind> (*make)();
};

inline void PrintTo(const KindUnderTest& kind, std::ostream* out) { *out << kind.name; }

// The kinds in the order of the main menu.
inline const std::vector<KindUnderTest>& AllKinds() {
  static const std::vector<KindUnderTest> kinds = {
      {"whole", MakeWholeNumberKind},
      {"integer", MakeIntegerKind},
      {"decimal", MakeDecimalKind},
      {"fraction", MakeFractionKind},
  };
  return kinds;
}

}  // namespace drillsmith::testing

#endif  // DRILLSMITH_TESTS_SUPPORT_ALL_KINDS_H_
