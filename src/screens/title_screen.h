// SPDX-License-Identifier: MIT
// The title screen and the site file it reads.
#ifndef DRILLSMITH_SCREENS_TITLE_SCREEN_H_
#define DRILLSMITH_SCREENS_TITLE_SCREEN_H_

#include "config/site_file.h"  // SiteFields, kSiteFileName
#include "runtime/context.h"

namespace drillsmith {

// Sets the site banner from `site` (the site file's fields, read before the
// screen was taken), draws the title screen and waits for RETURN on an
// empty entry.
void ShowTitleScreen(Context& ctx, const SiteFields& site);

// The same, the site file read first through ctx.files; its faults end the
// run before anything is drawn.
void ShowTitleScreen(Context& ctx);

}  // namespace drillsmith

#endif  // DRILLSMITH_SCREENS_TITLE_SCREEN_H_
