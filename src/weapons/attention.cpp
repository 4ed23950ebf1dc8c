/*
 * Finds the tween on the target and either enables and restarts it, so the hint plays from its
 * beginning, or kills it.
 */
#include "weapons/attention.h"

#include "platform/animation/tween.h"
#include "platform/core/errors.h"
#include "platform/core/game_object.h"

namespace weapons {

void Enable_Disable_Animation(eng::GameObject* target, bool isEnabled) {
  eng::CatchAll([&] {
    auto& tween = eng::Need(eng::Need(target, "animation target").GetComponent<eng::Tween>(), "tween");
    if (isEnabled) {
      tween.SetEnabled(true);
      tween.Restart();
    } else {
      tween.Kill();
    }
  });
}

}  // namespace weapons
