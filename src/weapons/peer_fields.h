#pragma once
// Reading and writing listed fields of components from modules this one cannot include
// (the creatures, the minimap). A missing field or component reads as absent.
#include <optional>
#include <string_view>

#include "platform/core/component.h"

namespace eng {
class GameObject;
}

namespace weapons {

std::optional<bool> GetBool(eng::Component* c, std::string_view field);
std::optional<float> GetFloat(eng::Component* c, std::string_view field);
// False when the component lists no field of that name and type.
bool SetBool(eng::Component* c, std::string_view field, bool value);

// The component of that type name on the object (nullptr when none or no object).
eng::Component* Peer(const eng::GameObject* obj, std::string_view typeName);

}  // namespace weapons
