#pragma once
// What the shooting code needs of a creature's locomotion (DinoAI), which lives in the
// creatures module above this one: its own bullet-time cameras, and its reactions to a shot.
#include "platform/core/engine.h"
#include "platform/core/game_object.h"

class CreatureCameraRig {
 public:
  virtual ~CreatureCameraRig() = default;
  // Optional own bullet-time cameras: a cart template (an object with a CameraCartController)
  // and a rail template (an object with a PathController). Empty: the scene's setups are used.
  eng::Template DollyCart;
  eng::Template DollyTrack;
};

class ShotCreature : public CreatureCameraRig {
 public:
  // A hit makes the creature break into a run.
  virtual void PlayAnim() = 0;
  // The bullet-time shot holds it still until the bullet lands.
  virtual void Freeze(bool isFreezed) = 0;
  // Its death clip lives on its first child.
  virtual bool _isWildAnimal() const = 0;
};

namespace weapons {

// The creature on the object or its nearest parent that has one; nullptr when none.
inline ShotCreature* ShotCreatureOf(eng::GameObject* obj) {
  return obj ? obj->GetComponentInParent<ShotCreature>() : nullptr;
}

}  // namespace weapons
