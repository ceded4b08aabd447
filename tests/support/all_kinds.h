// SPDX-License-Identifier: MIT
// Every kind of worksheet the program ships, for the tests that run the
// same job behaviour on each kind: the registry's entries, in menu order.
#ifndef DRILLSMITH_TESTS_SUPPORT_ALL_KINDS_H_
#define DRILLSMITH_TESTS_SUPPORT_ALL_KINDS_H_

#include <ostream>
#include <vector>

#include "kinds/kinds.h"
#include "worksheet/kind_registry.h"

namespace drillsmith {

// Names a kind in test messages and parameterised test names.
inline void PrintTo(const KindEntry& kind, std::ostream* out) { *out << kind.slug; }

namespace testing {

using KindUnderTest = KindEntry;

// The kinds in the order of the main menu.
inline const std::vector<KindEntry>& AllKinds() { return ShippedKinds().Entries(); }

}  // namespace testing
}  // namespace drillsmith

#endif  // DRILLSMITH_TESTS_SUPPORT_ALL_KINDS_H_
