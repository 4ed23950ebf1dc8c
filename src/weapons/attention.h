#pragma once
// Starts or stops a button's attention animation (the tween on it), as the gameplay
// controller's Enable_Disable_Animation does; the tutorial hints of the gun and the walking
// controls use it.
namespace eng {
class GameObject;
}

namespace weapons {

void Enable_Disable_Animation(eng::GameObject* target, bool isEnabled);

}  // namespace weapons
