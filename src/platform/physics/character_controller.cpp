/*
 * Moves an upright capsule by sweeping its shape through the physics world and stopping a skin
 * width short of what it hits. SimpleMove turns a walking speed plus accumulated gravity into a
 * motion for Move, which hands it to PhysicsWorld::MoveCharacter. There a Mover pushes the capsule
 * out of overlaps, then slides it up, sideways and down, gathering collision flags on the way. The
 * grounded state left by one move decides whether the next may step up.
 */
#include "platform/physics/character_controller.h"

#include <algorithm>
#include <cmath>

#include "physics_internal.h"

namespace eng {
namespace {

constexpr int kSlideIterations = 4;
constexpr float kTiny = 1e-5f;

struct Mover {
  PhysicsWorld::Impl& im;
  const btConvexShape& shape;
  QueryFilter filter;
  float skin;
  float cosLimit;
  int flags = kCollidedNone;

  SweepHit Cast(const Vec3& from, const Vec3& dir, float len) {
    return im.Sweep(shape, Quat(1, 0, 0, 0), from, dir, len, filter, true, false);
  }

  // Moves along `motion`, sliding along what it meets. On the horizontal pass steep surfaces
  // count as walls: their normals are flattened so the capsule cannot ride up them.
  Vec3 Slide(Vec3 pos, const Vec3& motion, bool horizontal) {
    Vec3 rem = motion;
    Vec3 first;
    // Motion this small returns before the normalize below, which would give NaN for a zero
    // vector.
    if (!glm::any(glm::greaterThan(glm::abs(motion), Vec3(kTiny)))) return pos;
    first = glm::normalize(motion);
    for (int i = 0; i < kSlideIterations; ++i) {
      float len = glm::length(rem);
      if (len < kTiny) break;
      Vec3 dir = rem / len;
      SweepHit h = Cast(pos, dir, len + skin);
      if (!h.hit) {
        pos += rem;
        break;
      }
      // The cast reaches one skin further than the move so that the gap is kept. With skin 0.08, a
      // 0.5 move that hits at 0.3 travels 0.22 and leaves 0.28 to slide; a hit nearer than the
      // skin gives zero travel, not a step back.
      float travel = std::clamp(h.distance - skin, 0.0f, len);
      pos += dir * travel;
      rem = dir * (len - travel);
      Vec3 n = h.normal;
      // Walkable ground sets no flag here; kCollidedBelow comes only from Drop.
      if (n.y < -0.3f)
        flags |= kCollidedAbove;
      else if (!(n.y >= cosLimit && n.y > 0.05f))
        flags |= kCollidedSides;
      if (horizontal && n.y < cosLimit) {
        n.y = 0;
        float nl = glm::length(n);
        // A normal pointing straight down has no sideways part to slide along, so the pass ends.
        if (nl < kTiny) break;
        n /= nl;
      }
      rem -= n * glm::dot(rem, n);
      if (glm::dot(rem, first) <= kTiny) break;  // no bouncing back out of corners
    }
    return pos;
  }

  // Drops by up to `distance`, onto ground if there is any. Steep ground lets the capsule slide
  // down it. Returns the normal it landed on (zero when none).
  Vec3 Drop(Vec3& pos, float distance) {
    Vec3 down(0, -1, 0);
    SweepHit h = Cast(pos, down, distance + skin);
    if (!h.hit) {
      pos.y -= distance;
      return Vec3(0);
    }
    float travel = std::clamp(h.distance - skin, 0.0f, distance);
    pos.y -= travel;
    if (h.normal.y > 0.05f) flags |= kCollidedBelow;
    // On a 60 degree slope (normal.y 0.5) a leftover drop of 0.2 becomes about 0.17 along the
    // surface, 0.15 of it downward.
    if (h.normal.y < cosLimit) {
      Vec3 rem(0, -(distance - travel), 0);
      rem -= h.normal * glm::dot(rem, h.normal);
      pos = Slide(pos, rem, false);
    }
    return h.normal;
  }

  // Pushes the capsule out of anything it has sunk into (spawned inside, pushed by a mover).
  void Recover(Vec3& pos) {
    // Each pass undoes only the deepest overlap, since that push changes the others; what remains
    // after four passes stays.
    for (int iter = 0; iter < 4; ++iter) {
      btCollisionObject q;
      q.setCollisionShape(const_cast<btConvexShape*>(&shape));
      q.setWorldTransform(ToBt(pos, Quat(1, 0, 0, 0)));
      struct Cb : btCollisionWorld::ContactResultCallback {
        const btCollisionObject* self;
        const QueryFilter* f;
        float depth = 0;
        btVector3 push{0, 0, 0};
        bool needsCollision(btBroadphaseProxy* p) const override { return f->Accept(p); }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                                 const btCollisionObjectWrapper*, int, int) override {
          float d = cp.getDistance();
          if (d < -depth) {
            depth = -d;
            // Bullet's normal points from B towards A, so it is flipped when the capsule is the
            // second object.
            push = w0->getCollisionObject() == self ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
          }
          return 0;
        }
      } cb;
      cb.self = &q;
      cb.f = &filter;
      im.world.contactTest(&q, cb);
      if (cb.depth < 1e-3f) return;
      pos += ToEng(cb.push) * (cb.depth + 1e-3f);
    }
  }
};

}  // namespace

ShapeDesc CharacterController::Describe() const {
  ShapeDesc d;
  d.kind = ShapeDesc::Kind::Capsule;
  d.center = center;
  d.radius = radius;
  d.height = height;
  d.direction = 1;
  return d;
}

void CharacterController::VisitFields(FieldVisitor& v) {
  v.Visit("slopeLimit", slopeLimit);
  v.Visit("stepOffset", stepOffset);
  v.Visit("skinWidth", skinWidth);
  v.Visit("minMoveDistance", minMoveDistance);
  v.Visit("center", center);
  v.Visit("radius", radius);
  v.Visit("height", height);
  v.Visit("isGrounded", grounded_);
}

int CharacterController::Move(const Vec3& motion) {
  if (!world_) {  // not in a world (disabled or inactive): just goes there
    transform().SetPosition(transform().position() + motion);
    grounded_ = false;
    flags_ = kCollidedNone;
    return flags_;
  }
  return world_->MoveCharacter(*this, motion);
}

bool CharacterController::SimpleMove(const Vec3& speed) {
  float dt = float(engine().time().deltaTime);
  float g = world_ ? world_->gravity().y : -9.81f;
  // Clearing before gravity is added stops fall speed building up on the ground, yet leaves one
  // frame's pull: at -9.81 and 0.02 s, about 0.004 m down, enough to make the move look for ground
  // again.
  if (grounded_) fallSpeed_ = 0;
  fallSpeed_ += g * dt;
  Move(Vec3(speed.x * dt, fallSpeed_ * dt, speed.z * dt));
  if (grounded_) fallSpeed_ = 0;
  return grounded_;
}

int PhysicsWorld::MoveCharacter(CharacterController& cc, const Vec3& motion) {
  Impl& im = *impl_;
  Transform& t = cc.transform();
  // An ignored move leaves flags, grounded state and velocity as they were.
  if (glm::length(motion) < cc.minMoveDistance) return cc.flags_;
  im.SyncIfStale();
  ColliderEntry* e = cc.entry_;
  if (!e || !e->valid || !e->inWorld) {
    t.SetPosition(t.position() + motion);
    cc.grounded_ = false;
    cc.flags_ = kCollidedNone;
    return cc.flags_;
  }
  Vec3 objPos = t.position();
  // Taken before Recover, so the delta applied to the object also includes the push out of
  // overlaps.
  Vec3 start = im.ColliderPosition(*e, objPos, t.rotation(), t.lossyScale());
  float limit = std::clamp(cc.slopeLimit, 0.0f, 90.0f);
  Mover m{im, static_cast<const btConvexShape&>(*e->shape),
          QueryFilter{CollisionMaskOf(LayerOf(e->object)), false, e->object}, std::max(cc.skinWidth, 1e-3f),
          std::cos(glm::radians(limit)) - 1e-4f};

  Vec3 origin = start;
  m.Recover(origin);
  Vec3 horiz(motion.x, 0, motion.z);
  float dy = motion.y;
  btVector3 mn, mx;
  e->shape->getAabb(btTransform::getIdentity(), mn, mx);
  float capsuleHeight = float(mx.y() - mn.y());

  // Each attempt restarts from origin with cleared flags, so a retry carries nothing over from the
  // first.
  auto attempt = [&](bool allowStep, Vec3& landed) {
    m.flags = kCollidedNone;
    Vec3 pos = origin;
    if (dy > 0) pos = m.Slide(pos, Vec3(0, dy, 0), false);
    float raise = 0;
    if (glm::length(horiz) > kTiny) {
      // grounded_ still holds the previous move's result here, so a capsule that was airborne or
      // is rising does not step.
      float step =
          allowStep && cc.grounded_ && dy <= 0 ? std::clamp(cc.stepOffset, 0.0f, capsuleHeight) : 0.0f;
      if (step > 0) {
        SweepHit up = m.Cast(pos, Vec3(0, 1, 0), step + m.skin);
        raise = up.hit ? std::clamp(up.distance - m.skin, 0.0f, step) : step;
        pos.y += raise;
      }
      pos = m.Slide(pos, horiz, true);
    }
    // The lift is taken back here: raised 0.3 with dy -0.01, the capsule drops up to 0.31. Without
    // lift or downward motion there is no drop, and the move ends ungrounded.
    float down = raise + std::max(0.0f, -dy);
    landed = Vec3(0);
    if (down > 0) landed = m.Drop(pos, down);
    return std::make_pair(pos, raise);
  };

  Vec3 landed;
  auto [pos, raise] = attempt(true, landed);
  // Stepping up then down must not walk the capsule up a slope too steep to climb.
  if (raise > 0 && landed != Vec3(0) && landed.y < m.cosLimit && pos.y > origin.y + 1e-4f)
    pos = attempt(false, landed).first;

  Vec3 delta = pos - start;
  t.SetPosition(objPos + delta);
  // Keep the Bullet capsule with it, so the next move (and queries) see where it is now.
  bool reparented = false;
  ChainChanged(t, e->chain, reparented);
  e->objPos = objPos + delta;
  e->objRot = t.rotation();
  e->objScale = t.lossyScale();
  im.PlaceCollider(*e);
  double dt = im.engine.time().deltaTime;
  // Based on the distance really covered, so walking into a wall reports less than was asked for.
  cc.velocity_ = dt > 0 ? delta / float(dt) : Vec3(0);
  cc.flags_ = m.flags;
  cc.grounded_ = (m.flags & kCollidedBelow) != 0;
  return cc.flags_;
}

}  // namespace eng
