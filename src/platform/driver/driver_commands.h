#pragma once
// Driver commands that reach the world: state, aim, input, UI, ads and analytics.
#include "platform/driver/driver.h"

namespace eng {

void AddWorldCommands(Driver& driver);

// The first component of that type name on an active object (enabled ones first), or nullptr.
Component* FindActiveComponent(Engine& engine, const std::string& typeName);

}  // namespace eng
