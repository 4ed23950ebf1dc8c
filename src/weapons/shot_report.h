#pragma once
// What a shot did, kept on the gun for everything that answers the player around it (hit
// marker, sounds, impact marks, the creature's flinch). A new shot bumps `serial`.
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

enum class ShotOutcome {
  Miss,        // nothing within range
  Scenery,     // ground, a rock, a tree
  Body,        // a creature's hit zone, the creature lives on
  WeakSpot,    // a zone that multiplies damage (the head), the creature lives on
  Kill,        // the shot killed
  BulletTime,  // the slow bullet takes over; it lands later
};

struct ShotReport {
  int serial = 0;
  ShotOutcome outcome = ShotOutcome::Miss;
  eng::Vec3 point{0}, normal{0, 1, 0};
  eng::Ref<eng::GameObject> creature;  // the creature's root on a hit zone
  bool scoped = false;
};
