#pragma once
// The notice that progress is not being saved: shown for the whole session, over every screen,
// when the preference store could not use its file (it cannot be opened, or only read).
#include "platform/core/engine.h"

namespace game {

inline constexpr const char* kSaveNoticeName = "SaveNotice";
inline constexpr const char* kSaveNoticeText = "Progress cannot be saved: playing on memory only";

// Creates the notice (once, kept across scene loads) when the store runs on memory; else nothing.
void ShowSaveNoticeIfNeeded(eng::Engine& engine);

}  // namespace game
