#pragma once
// Driver commands that reach the world: state, aim, input, UI, ads and analytics.
#include "platform/driver/driver.h"

namespace eng {

// `aimTag`: children with this tag mark the point `aim` turns to (a body above the feet).
void AddWorldCommands(Driver& driver, const std::string& aimTag = "");

// What `state` tells of any scene: its name, the time scale and the clocks. A game adds its
// own fields by replacing `state` with a command that calls this first.
void EngineState(Engine& engine, Driver::Json& reply);
// A field of the first active component of a type, or null.
Driver::Json FieldOf(Engine& engine, const char* type, const char* field);
// A field of the nearest component of a type on the object or its parents, or null.
Driver::Json FieldOn(GameObject* obj, const char* type, const char* field);
// A static field of a type, or null.
Driver::Json StaticField(const char* type, const char* field);

// The first component of that type name on an active object (enabled ones first), or nullptr.
Component* FindActiveComponent(Engine& engine, const std::string& typeName);

}  // namespace eng
