// SPDX-License-Identifier: MIT
#include "app/offscreen.h"

#include <stdexcept>

#include "app/main_flow.h"
#include "config/site_file.h"
#include "runtime/fault.h"
#include "screens/title_screen.h"

namespace drillsmith {

// The queue is left as it is and false comes back at once, however long the pause.
bool Offscreen::NoKeys::Wait(double seconds, std::deque<uint8_t>&) {
  if (seconds < 0) throw std::logic_error("a run without a terminal waited for a key");
  // An empty function is passed over, because calling one would throw std::bad_function_call; this
  // check runs at pauses alone, so a stop takes effect there.
  if (stopped_ && stopped_()) throw BreakRequested();
  return false;
}

Offscreen::Offscreen(const Settings& settings, FileReader& files, PrinterDevice& printer,
                     std::function<bool()> stopped)
    : keys_(std::move(stopped)),
      keyboard_(keys_),
      printer_(printer),
      ctx_{screen_, keyboard_, printer_, clock_, random_, settings, files, {}} {
  InitProgramState(ctx_.state);
}

void Offscreen::ReadSiteBanner() {
  ctx_.state.site_banner = SiteBanner(ReadSiteFile(ctx_.files, kSiteFileName));
}

}  // namespace drillsmith
