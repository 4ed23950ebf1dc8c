/*
 * Levels the body once at start, then each frame integrates a fall until it meets the terrain
 * height, after which updates return early.
 */
#include "weapons/body_settle.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/errors.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"

void BodySettle::VisitFields(eng::FieldVisitor& v) {
  v.Visit("gravity", gravity);
  bool settled = settled_;  // read only
  v.Visit("settled", settled);
}

void BodySettle::OnStart() {
  eng::CatchAll([&] {
    // Level, keeping the way it faced: a biter looked up or down at the player.
    eng::Vec3 f = transform().forward();
    // Facing straight up or down leaves no horizontal heading to turn to, so the rotation stays.
    if (std::abs(f.x) + std::abs(f.z) > 1e-4f)
      transform().SetRotation(eng::LookRotation(eng::Vec3{f.x, 0, f.z}));
  });
}

void BodySettle::OnUpdate() {
  eng::CatchAll([&] {
    if (settled_) return;
    auto* ground = engine().FindObjectOfType<eng::TerrainCollider>();
    if (!ground || !ground->valid()) {
      settled_ = true;  // nothing to land on
      return;
    }
    eng::Vec3 p = transform().position();
    float floor = ground->SampleHeight(p);
    speed_ += gravity * float(engine().time().deltaTime);
    // Clamping stops a long step passing through the terrain and lifts a body that starts below
    // it.
    p.y = std::max(floor, p.y - speed_ * float(engine().time().deltaTime));
    settled_ = p.y <= floor;
    transform().SetPosition(p);
  });
}
