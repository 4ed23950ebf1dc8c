#pragma once
// The reading settings page (language, text size, captions, colour-blind-safe colours) as a UI
// panel: built hidden under `parent`; the settings' DISPLAY button shows it. Named "DisplayPage".
#include "platform/core/engine.h"

namespace display_ui {

eng::GameObject* BuildDisplayPage(eng::Engine& e, eng::GameObject* parent);

}  // namespace display_ui
