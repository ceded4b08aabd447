// SPDX-License-Identifier: MIT
#include "app/main_flow.h"

#include "screens/main_menu.h"
#include "screens/ordering_screen.h"
#include "screens/title_screen.h"

namespace drillsmith {

// Resets the shared state, then runs the screens strictly in turn, so a throw from one skips the
// rest; the shorter RunProgram reads the site file before any of this.
void InitProgramState(ProgramState& state) {
  state = ProgramState{};
  state.esc_key = std::string(1, '\x1b');
}

void RunProgram(Context& ctx, const KindRegistry& kinds, const SiteFields& site) {
  InitProgramState(ctx.state);
  ShowTitleScreen(ctx, site);
  RunMainMenu(ctx, kinds);
  ShowOrderingScreen(ctx);
}

void RunProgram(Context& ctx, const KindRegistry& kinds) {
  RunProgram(ctx, kinds, ReadSiteFile(ctx.files, kSiteFileName));
}

}  // namespace drillsmith
