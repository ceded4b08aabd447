// SPDX-License-Identifier: MIT
#include "kinds/kinds.h"

#include "kinds/decimal/decimal_job.h"
#include "kinds/fraction/fraction_job.h"
#include "kinds/integer/integer_job.h"
#include "kinds/whole/whole_job.h"

namespace drillsmith {

const KindRegistry& ShippedKinds() {
  // Built on the first call and kept for the whole run; every caller shares this one registry.
  static const KindRegistry kKinds = [] {
    KindRegistry kinds;
    // The numbers are part of the texts, so reordering these calls means renumbering them too.
    kinds.Add(" 1.        Whole Numbers ", MakeWholeNumberKind);
    kinds.Add(" 2.        Integers      ", MakeIntegerKind);
    kinds.Add(" 3.        Decimals      ", MakeDecimalKind);
    kinds.Add(" 4.        Fractions     ", MakeFractionKind);
    return kinds;
  }();
  return kKinds;
}

}  // namespace drillsmith
