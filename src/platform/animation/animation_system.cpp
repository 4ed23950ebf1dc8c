/*
 * Steps every live registered animation and then every live animator by the frame's time.
 * Components enter and leave through Add and Remove, which keep one entry per component. An
 * entry's Ref can turn null, so Advance skips such entries and drops them at the end.
 */
#include "platform/animation/animation_system.h"

#include <algorithm>

#include "platform/animation/animation.h"
#include "platform/animation/animator.h"

namespace eng {

template <class T>
static void AddOnce(std::vector<Ref<T>>& list, T* c) {
  for (auto& r : list)
    if (r.get() == c) return;
  list.emplace_back(c);
}

template <class T>
static void RemoveFrom(std::vector<Ref<T>>& list, T* c) {
  // Null entries go too, whichever component is being removed.
  std::erase_if(list, [c](const Ref<T>& r) { return !r || r.get() == c; });
}

void AnimationSystem::Add(Animation* a) { AddOnce(animations_, a); }
void AnimationSystem::Remove(Animation* a) { RemoveFrom(animations_, a); }
void AnimationSystem::Add(Animator* a) { AddOnce(animators_, a); }
void AnimationSystem::Remove(Animator* a) { RemoveFrom(animators_, a); }

void AnimationSystem::Advance(double dt) {
  // Stepping runs no game code, so the lists cannot change under the loop.
  bool stale = false;
  for (auto& r : animations_) {
    if (Animation* a = r.get())
      a->Step(float(dt));
    else
      stale = true;
  }
  for (auto& r : animators_) {
    if (Animator* a = r.get())
      a->Step(float(dt));
    else
      stale = true;
  }
  // Erasing waits until both loops are done, because doing it inside them would invalidate their
  // iterators.
  if (stale) {
    std::erase_if(animations_, [](const Ref<Animation>& r) { return !r; });
    std::erase_if(animators_, [](const Ref<Animator>& r) { return !r; });
  }
}

}  // namespace eng
