#pragma once
// Static hand-overs between scenes that are not preference keys.
#include "platform/core/fields.h"

struct MenuFlags {
  // MenuHandler.skipToModes: the next menu load opens on the mode menu (set when a gameplay
  // scene returns to the menu).
  static inline bool skipToModes = false;
};

ENG_RESET_WITH_ENGINE(MenuFlags, skipToModes, false);
