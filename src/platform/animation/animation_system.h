#pragma once
// Advances clip animations and animators on game time, in the frame's Advance phase.
#include <vector>

#include "platform/core/object.h"
#include "platform/core/system.h"

namespace eng {

class Animation;
class Animator;
class Engine;

class AnimationSystem : public System {
 public:
  AnimationSystem() = default;

  // Components add themselves while enabled and active.
  void Add(Animation* a);
  void Remove(Animation* a);
  void Add(Animator* a);
  void Remove(Animator* a);
  std::size_t count() const { return animations_.size() + animators_.size(); }

  void Advance(double dt) override;
  int Order() const override { return 100; }

 private:
  std::vector<Ref<Animation>> animations_;
  std::vector<Ref<Animator>> animators_;
};

}  // namespace eng
