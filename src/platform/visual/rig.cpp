/*
 * Computes joint matrices from a clip name and a time, with no stored keyframes. ComputeLocals
 * writes a small rotation and offset for each joint, chosen by the rig's gait and the clip, and
 * Compose chains them from parent to child into model-space matrices. PoseRig does this for one
 * clip; PoseRigBlend mixes the locals of two clips before composing. No state is kept between
 * calls, so a pose depends on the arguments alone.
 */
#include "platform/visual/rig.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace eng {

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kTau = 2 * kPi;

float Smooth(float x) {
  x = glm::clamp(x, 0.f, 1.f);
  return x * x * (3 - 2 * x);
}
// Keeps the fractional part, also for negative times: 1.25 gives 0.25 and -0.25 gives 0.75.
float Wrap01(float t) {
  float w = t - std::floor(t);
  return w < 0 ? 0 : w;
}

struct Local {
  Vec3 euler{0};  // degrees: pitch (X), yaw (Y), roll (Z)
  Vec3 offset{0};
};

Mat4 JointLocal(const Vec3& pivot, const Local& l) {
  // Roll is applied first, then pitch, then yaw. Moving the pivot to the origin and back makes the
  // joint turn about its rest position, so vertices can stay in model space and a zero Local gives
  // the identity.
  Quat q = glm::angleAxis(glm::radians(l.euler.y), Vec3(0, 1, 0)) *
           glm::angleAxis(glm::radians(l.euler.x), Vec3(1, 0, 0)) *
           glm::angleAxis(glm::radians(l.euler.z), Vec3(0, 0, 1));
  return glm::translate(Mat4(1), pivot + l.offset) * glm::mat4_cast(q) * glm::translate(Mat4(1), -pivot);
}

void Legs(std::array<Local, kJointCount>& L, int upper, int lower, float swing, float bend) {
  L[upper].euler.x += swing;
  L[lower].euler.x += bend;
}

}  // namespace

Rig::Rig() {
  // Parents must have a lower index than their children, because Compose fills the matrices in
  // index order.
  parent.fill(kBody);
  parent[kRoot] = -1;
  parent[kBody] = kRoot;
  parent[kChest] = kBody;
  parent[kNeck] = kChest;
  parent[kHead] = kNeck;
  parent[kJaw] = kHead;
  parent[kTail0] = kBody;
  parent[kTail1] = kTail0;
  parent[kTail2] = kTail1;
  parent[kUpperFL] = kChest;
  parent[kLowerFL] = kUpperFL;
  parent[kUpperFR] = kChest;
  parent[kLowerFR] = kUpperFR;
  parent[kUpperBL] = kBody;
  parent[kLowerBL] = kUpperBL;
  parent[kUpperBR] = kBody;
  parent[kLowerBR] = kUpperBR;
  parent[kWingL] = kChest;
  parent[kWingTipL] = kWingL;
  parent[kWingR] = kChest;
  parent[kWingTipR] = kWingR;
  pivot.fill(Vec3(0));
}

namespace {

using Locals = std::array<Local, kJointCount>;

void ComputeLocals(const Rig& rig, std::string_view clip, float t, Locals& L) {
  // Starts from the rest pose, and the code below adds to it; a clip name that a gait does not
  // handle adds no motion of its own.
  L = Locals{};
  const float hip = rig.hipHeight;
  bool dying = clip == "die";
  float w = Wrap01(t);
  // The looping motions use whole multiples of p plus a constant phase, so the pose at the end of
  // a cycle meets the one at its start without a jump.
  float p = kTau * w;
  bool walk = clip == "walk", run = clip == "run", idle = clip == "idle", bite = clip == "bite";
  bool fly = clip == "fly";

  switch (rig.gait) {
    case Gait::Quadruped:
    case Gait::Biped: {
      bool quad = rig.gait == Gait::Quadruped;
      if (walk || run) {
        float A = run ? 38.f : 24.f;
        float bend = run ? 40.f : 26.f;
        auto leg = [&](int up, int lo, float ph) {
          float s = std::sin(p + ph);
          // The knee folds while the foot swings forward (s falling).
          float k = std::max(0.f, std::cos(p + ph));
          Legs(L, up, lo, A * s, bend * k);
        };
        if (quad) {
          if (run) {  // gallop: front pair together, back pair together
            leg(kUpperFL, kLowerFL, 0);
            leg(kUpperFR, kLowerFR, 0.35f);
            leg(kUpperBL, kLowerBL, kPi);
            leg(kUpperBR, kLowerBR, kPi + 0.35f);
            L[kBody].euler.x += 5 * std::sin(p);
          } else {  // walk: diagonal pairs
            leg(kUpperFL, kLowerFL, 0);
            leg(kUpperBR, kLowerBR, 0);
            leg(kUpperFR, kLowerFR, kPi);
            leg(kUpperBL, kLowerBL, kPi);
          }
          L[kBody].offset.y += hip * (run ? 0.06f : 0.02f) * std::cos(2 * p);
        } else {
          leg(kUpperBL, kLowerBL, 0);
          leg(kUpperBR, kLowerBR, kPi);
          // Arms swing a little against the legs.
          L[kUpperFL].euler.x += 12 * std::sin(p + kPi);
          L[kUpperFR].euler.x += 12 * std::sin(p);
          // Highest when the legs pass each other (p = 0) and lowest when they are furthest apart
          // (p = a quarter turn), so the body bobs twice per cycle, once for each step.
          L[kBody].offset.y += hip * (run ? 0.07f : 0.035f) * std::fabs(std::cos(p));
          L[kBody].euler.z += (run ? 3.f : 2.f) * std::sin(p);
          if (run) L[kBody].euler.x += 8;  // leaning into the run
        }
        L[kNeck].euler.x += (run ? 5.f : 3.f) * std::sin(2 * p);
        L[kTail0].euler.y += (run ? 6.f : 10.f) * std::sin(p);
        // Each tail joint runs 0.6 radians behind the one before and swings wider, so a wave
        // travels to the tip.
        L[kTail1].euler.y += (run ? 8.f : 12.f) * std::sin(p - 0.6f);
        L[kTail2].euler.y += (run ? 10.f : 14.f) * std::sin(p - 1.2f);
        L[kJaw].euler.x -= run ? 8.f : 0.f;  // panting
      } else if (idle) {
        L[kNeck].euler.y += 18 * std::sin(p);
        L[kHead].euler.x += 6 * std::sin(2 * p);
        L[kTail0].euler.y += 8 * std::sin(p + 1);
        L[kTail1].euler.y += 10 * std::sin(p);
        L[kChest].offset.y += hip * 0.01f * std::sin(2 * p);  // breathing
      } else if (bite) {
        // Lunge forward and down while the jaw opens wide, then snap shut.
        float lunge = std::sin(kPi * Smooth(w / 0.7f));
        // The jaw is fully open at w = 0.45 and shut again by 0.6, before the lunge has fully
        // withdrawn.
        float open = w < 0.45f ? Smooth(w / 0.45f) : 1 - Smooth((w - 0.45f) / 0.15f);
        L[kNeck].euler.x += 18 * lunge;
        L[kHead].euler.x -= 10 * open;
        L[kJaw].euler.x += 40 * open;
        L[kBody].offset.z += 0.12f * rig.neckReach * lunge;
        L[kBody].euler.x += 4 * lunge;
        if (!quad) {
          L[kUpperFL].euler.x -= 30 * lunge;
          L[kUpperFR].euler.x -= 30 * lunge;
        }
      }
      break;
    }
    case Gait::Flyer: {
      bool flapping = walk || run || fly || idle;
      if (flapping) {
        float A = run ? 40.f : (idle ? 12.f : 30.f);
        float s = std::sin(p * (run ? 2.f : 1.f));
        // The wing tips follow 0.7 radians late, which makes the wing flex; left and right take
        // opposite signs to mirror each other.
        float lag = std::sin(p * (run ? 2.f : 1.f) - 0.7f);
        L[kWingR].euler.z += A * s;
        L[kWingL].euler.z -= A * s;
        L[kWingTipR].euler.z += 0.6f * A * lag;
        L[kWingTipL].euler.z -= 0.6f * A * lag;
        L[kBody].offset.y -= 0.1f * hip * s;
        L[kNeck].euler.x += 4 * std::sin(p);
      } else if (bite) {
        float open = w < 0.45f ? Smooth(w / 0.45f) : 1 - Smooth((w - 0.45f) / 0.15f);
        L[kJaw].euler.x += 35 * open;
        L[kNeck].euler.x += 15 * open;
      }
      // Legs trail behind in the air.
      L[kUpperBL].euler.x -= 60;
      L[kUpperBR].euler.x -= 60;
      break;
    }
    case Gait::Vehicle: {
      if (walk || run) {
        // Whole turns per cycle, one for walk and two for run, so the wheels do not jump when the
        // time wraps. The leg joints serve as wheels here.
        float spin = 360.f * w * (run ? 2.f : 1.f);
        for (int j : {kUpperFL, kUpperFR, kUpperBL, kUpperBR}) L[j].euler.x += spin;
      }
      break;
    }
    case Gait::None:
      break;
  }

  if (dying && rig.gait != Gait::Vehicle && rig.gait != Gait::None) {
    // Uses the unwrapped t, so the pose is held once t reaches 0.8 instead of starting over. At t
    // = 0.4, u is 0.5 and a legged body has rolled 44 degrees.
    float u = Smooth(t / 0.8f);
    if (rig.gait == Gait::Flyer) {
      // Wings fold and the body tips nose down.
      L[kWingR].euler.z -= 50 * u;
      L[kWingL].euler.z += 50 * u;
      L[kWingTipR].euler.z -= 40 * u;
      L[kWingTipL].euler.z += 40 * u;
      L[kBody].euler.x += 35 * u;
      L[kNeck].euler.x += 30 * u;
    } else {
      // The legs stiffen and the body rolls over onto its left side.
      for (int j : {kUpperFL, kUpperFR, kUpperBL, kUpperBR}) L[j].euler.x = glm::mix(L[j].euler.x, -12.f, u);
      for (int j : {kLowerFL, kLowerFR, kLowerBL, kLowerBR}) L[j].euler.x = glm::mix(L[j].euler.x, 10.f, u);
      L[kNeck].euler.x += 25 * u;
      L[kJaw].euler.x += 20 * u;
      L[kTail1].euler.y += 15 * u;
      // Roll about the ground edge under the left flank: offset = e - R e + R drop.
      float roll = 88.f * u;
      Quat r = glm::angleAxis(glm::radians(roll), Vec3(0, 0, 1));
      // JointLocal turns the root about its own pivot. Adding edge - r * edge moves the centre of
      // that turn to the ground edge at x = -sideOffset, so a point on the edge stays put while
      // the body tips over it.
      Vec3 edge = Vec3{-rig.sideOffset, 0, rig.pivot[kBody].z} - rig.pivot[kRoot];
      Vec3 drop{0, -0.15f * rig.sideOffset * u, 0};
      L[kRoot].euler.z += roll;
      L[kRoot].offset += edge - r * edge + r * drop;
    }
  }
}

void Compose(const Rig& rig, const Locals& L, JointMatrices& out) {
  std::array<Mat4, kJointCount> world;
  for (int j = 0; j < kJointCount; ++j) {
    Mat4 local = JointLocal(rig.pivot[j], L[j]);
    // The parent's matrix is already complete here. The child first turns about its rest pivot and
    // is then carried along by the parent.
    world[j] = rig.parent[j] < 0 ? local : world[rig.parent[j]] * local;
  }
  // Slots beyond the last joint get the identity, so the whole array is defined.
  for (int j = 0; j < kMaxJoints; ++j) out[j] = j < kJointCount ? world[j] : Mat4(1);
}

}  // namespace

void PoseRig(const Rig& rig, std::string_view clip, float t, JointMatrices& out) {
  Locals L;
  ComputeLocals(rig, clip, t, L);
  Compose(rig, L, out);
}

void PoseRigBlend(const Rig& rig, std::string_view fromClip, float fromT, std::string_view clip, float t,
                  float w, JointMatrices& out) {
  Locals a, b;
  ComputeLocals(rig, fromClip, fromT, a);
  ComputeLocals(rig, clip, t, b);
  w = glm::clamp(w, 0.f, 1.f);
  // Angles and offsets are mixed before composing, not the finished matrices, since averaged
  // rotation matrices would shrink and skew the limbs. A w of 0 gives fromClip and 1 gives clip.
  for (int j = 0; j < kJointCount; ++j) {
    b[j].euler = glm::mix(a[j].euler, b[j].euler, w);
    b[j].offset = glm::mix(a[j].offset, b[j].offset, w);
  }
  Compose(rig, b, out);
}

}  // namespace eng
