/*
 * Resets the context's state, then passes that one context through the screens in order.
 */
#include "app/main_flow.h"

#include "screens/main_menu.h"
#include "screens/ordering_screen.h"
#include "screens/title_screen.h"

namespace drillsmith {

void InitProgramState(ProgramState& state) {
  state = ProgramState{};
  // Must follow the reset above, which would overwrite it.
  state.esc_key = std::string(1, '\x1b');
}

void RunProgram(Context& ctx, const KindRegistry& kinds) {
  InitProgramState(ctx.state);
  ShowTitleScreen(ctx);
  RunMainMenu(ctx, kinds);
  ShowOrderingScreen(ctx);
}

}  // namespace drillsmith
