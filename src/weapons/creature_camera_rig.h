#pragma once
// What the shooting code needs of a creature's locomotion (DinoAI), which lives in the
// creatures module above this one. DinoAI derives from CreatureCameraRig as well as from
// eng::Component, and exposes by name:
//   "PlayAnim"  (no argument)      a hit makes the creature break into a run
//   "Freeze"    (std::any(bool))   the bullet-time shot freezes it
// and lists the bool field "isWildAnimal" (its death clip lives on its first child).
// The shooting code finds it with GetComponentByTypeName("DinoAI").
#include "platform/core/component.h"
#include "platform/core/engine.h"

class CreatureCameraRig {
 public:
  virtual ~CreatureCameraRig() = default;
  // Optional own bullet-time cameras: a cart template (an object with a CameraCartController)
  // and a rail template (an object with a PathController). Empty: the scene's setups are used.
  eng::Template DollyCart;
  eng::Template DollyTrack;
};

namespace weapons {

inline constexpr const char* kDinoAIType = "DinoAI";

// The DinoAI on the object or its nearest parent that has one; nullptr when none.
eng::Component* FindDinoAI(eng::GameObject* obj);
// Its camera rig part (nullptr when the component is not a rig).
CreatureCameraRig* RigOf(eng::Component* dinoAI);

}  // namespace weapons
