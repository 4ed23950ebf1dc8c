#pragma once
// The bindings page (remapping) as a UI panel: built hidden under `parent`; the settings or
// the controls overlay show it. Named "BindingsPage" with rows "bindings_N".
#include "platform/core/engine.h"

namespace controls {
class BindingsPage;
}

namespace bindings_ui {

controls::BindingsPage* BuildBindingsPage(eng::Engine& e, eng::GameObject* parent);

}  // namespace bindings_ui
