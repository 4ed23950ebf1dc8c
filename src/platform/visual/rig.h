#pragma once
// A tiny rig shared by every creature model: a fixed set of joints with per-kind pivots, and
// poses computed from a clip name and a normalised clip time.
#include <array>
#include <string_view>

#include "platform/core/math.h"

namespace eng {

enum Joint : int {
  kRoot,   // whole body; the dying creature falls over about it
  kBody,   // pelvis: bobs while walking
  kChest,  // shoulders
  kNeck,
  kHead,
  kJaw,
  kTail0,
  kTail1,
  kTail2,
  kUpperFL,  // front legs (arms for two-legged kinds), left and right
  kLowerFL,
  kUpperFR,
  kLowerFR,
  kUpperBL,  // back legs
  kLowerBL,
  kUpperBR,
  kLowerBR,
  kWingL,
  kWingTipL,
  kWingR,
  kWingTipR,
  kJointCount
};
constexpr int kMaxJoints = 24;

// How a kind moves: which legs carry it and how a gait swings them.
enum class Gait { None, Quadruped, Biped, Flyer, Vehicle };

struct Rig {
  Gait gait = Gait::None;
  std::array<int, kJointCount> parent{};
  std::array<Vec3, kJointCount> pivot{};  // rest position of each joint, model space
  float hipHeight = 1;                    // for the size of strides and bobs
  float sideOffset = 0.5f;                // half the body width: the dying body rolls over this edge
  float neckReach = 1;                    // how far the bite lunges

  Rig();
};

// Joint matrices (model space, rest pose to posed) of a clip at normalised time t.
// Clip names: "walk", "run", "idle", "bite", "die", "fly"; anything else is held still.
// Looping clips wrap t; "die" runs once and holds its last pose from t = 1.
using JointMatrices = std::array<Mat4, kMaxJoints>;
void PoseRig(const Rig& rig, std::string_view clip, float t, JointMatrices& out);
// A cross-fade: weight w of `clip` over `fromClip`.
void PoseRigBlend(const Rig& rig, std::string_view fromClip, float fromT, std::string_view clip, float t,
                  float w, JointMatrices& out);

}  // namespace eng
