// The title screen and the site file it reads.
#ifndef DRILLSMITH_SCREENS_TITLE_SCREEN_H_
#define DRILLSMITH_SCREENS_TITLE_SCREEN_H_

#include "config/site_file.h"  // kSiteFileName, the file it reads
#include "runtime/context.h"

namespace drillsmith {

// Reads the site file through ctx.files, sets the site banner, draws the title screen and
// waits for RETURN on an empty entry.
void ShowTitleScreen(Context& ctx);

}  // namespace drillsmith

#endif  // DRILLSMITH_SCREENS_TITLE_SCREEN_H_
