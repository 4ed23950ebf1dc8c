#pragma once
// Walks, runs and jumps the walking controller, and advances its first-run tutorial:
// drag to move -> tap to run -> fire button shown.
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/physics/character_controller.h"

class PlayerMovement : public eng::Component {
  ENG_COMPONENT(PlayerMovement)
 public:
  eng::Ref<eng::CharacterController> controller;
  float speed = 12;  // set every frame: 10 running, 5 walking
  float gravity = -9.81f;
  float jumpHeight = 3;
  eng::Ref<eng::GameObject> groundCheck;  // at the feet
  float groundDistance = 0.4f;
  int groundMask = ~0;
  eng::Vec3 velocity{0, 0, 0};  // y: vertical fall speed
  bool isGrounded = false;

  static constexpr float kRunSpeed = 10;
  static constexpr float kWalkSpeed = 5;

  void OnUpdate() override;
  void VisitFields(eng::FieldVisitor& v) override;
};
