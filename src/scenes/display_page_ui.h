#pragma once
// The reading settings page (language, text size, captions, colour-blind-safe colours) as a UI
// panel: built hidden under `parent`; the settings' DISPLAY button shows it. Named "DisplayPage".
#include <functional>
#include <string>

#include "platform/core/engine.h"
#include "platform/ui/graphic.h"

namespace display_ui {

eng::GameObject* BuildDisplayPage(eng::Engine& e, eng::GameObject* parent);

// A row of the page (`index` from the top): its label on the left, a button showing the value on
// the right (named "btn" + name); returns the value text.
eng::Text* Row(eng::Engine& e, eng::GameObject* page, const std::string& name, int index, const char* label,
               std::function<void()> press);

}  // namespace display_ui
