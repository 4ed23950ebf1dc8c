#pragma once
// Static hand-overs between scenes that are not preference keys.
struct MenuFlags {
  // MenuHandler.skipToModes: the next menu load opens on the mode menu (set when a gameplay
  // scene returns to the menu).
  static inline bool skipToModes = false;
};
