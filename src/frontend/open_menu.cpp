/*
 * Converts between a Mode and its menu number, using the mode table both ways.
 */
#include "frontend/open_menu.h"

#include "state/game_modes.h"

Selected_Mode SelectedModeOf(Mode m) { return Selected_Mode(Info(m).selectedMode); }

std::optional<Mode> ModeOfSelected(Selected_Mode s) {
  for (const ModeInfo& m : AllModes())
    if (m.selectedMode == int(s)) return m.mode;
  return std::nullopt;
}
