#pragma once
// A creature's body answers every hit: its model jerks away from the shot and settles back
// within a quarter of a second. Only the model child moves, so the creature's path, colliders
// and death are untouched.
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"

class Flinch : public eng::Component {
  ENG_COMPONENT(Flinch)
 public:
  eng::Ref<eng::GameObject> model;  // the creature's drawn model (a child of its root)
  float degrees = 7;                // peak lean of an ordinary hit
  float duration = 0.25f;           // seconds, game time

  // Starts a flinch away from `shotDirection` (world); `strength` 1 is an ordinary hit.
  void Hit(const eng::Vec3& shotDirection, float strength = 1);
  bool flinching() const { return start_ >= 0; }
  // Lean now in degrees (0 once settled).
  float Lean() const;

  void OnLateUpdate() override;
  void OnDisable() override;
  void VisitFields(eng::FieldVisitor& v) override;

 private:
  void Settle();
  double start_ = -1;
  float strength_ = 1;
  eng::Vec3 axis_{1, 0, 0};  // local to the creature's root
  eng::Quat base_{1, 0, 0, 0};
};
