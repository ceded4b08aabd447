// SPDX-License-Identifier: MIT
// The kinds of worksheet the program ships, in the main menu's order:
// whole numbers, integers, decimals, fractions.
#ifndef DRILLSMITH_KINDS_KINDS_H_
#define DRILLSMITH_KINDS_KINDS_H_

#include "worksheet/kind_registry.h"

namespace drillsmith {

const KindRegistry& ShippedKinds();

}  // namespace drillsmith

#endif  // DRILLSMITH_KINDS_KINDS_H_
