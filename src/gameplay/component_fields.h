#pragma once
// Reaching a component of another subsystem by its type name, fields and exposed methods.
// The creature and jeep components sit below the gameplay code in the build; the level set-up
// and the objective tracker talk to them through the fields every component lists anyway.
#include <any>
#include <optional>
#include <string_view>

#include "platform/core/component.h"

namespace eng {
class GameObject;
}

namespace fields {

// The component of that type name on the object; nullptr when none.
eng::Component* Find(const eng::GameObject* obj, std::string_view typeName);

// Write a listed field; false when the component lists no field of that name and type.
bool Set(eng::Component& c, std::string_view field, int value);
bool Set(eng::Component& c, std::string_view field, float value);
bool Set(eng::Component& c, std::string_view field, bool value);
std::optional<int> GetInt(eng::Component& c, std::string_view field);
std::optional<float> GetFloat(eng::Component& c, std::string_view field);
std::optional<bool> GetBool(eng::Component& c, std::string_view field);

// The same, throwing MissingReference when the field is not there (a wrongly built scene).
void Need(eng::Component& c, std::string_view field, int value);
void Need(eng::Component& c, std::string_view field, float value);
void Need(eng::Component& c, std::string_view field, bool value);

// Calls an exposed method; throws MissingReference when the component has none of that name.
void Call(eng::Component& c, std::string_view method, const std::any& arg = {});

}  // namespace fields
