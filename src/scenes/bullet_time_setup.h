#pragma once
// The bullet-time camera set-up of a gameplay scene: the controller with its slow-motion
// clock, the camera brain, the bullet cameras (three rails per band of flight distances) and
// the target cameras (rails around the creature), each rail with its clearance box.
#include <vector>

#include "platform/core/engine.h"
#include "weapons/bullet_time_controller.h"

namespace bullet_time {

inline constexpr float kDistanceToChangeCamera = 6;
inline constexpr float kFinishingCameraDuration = 2.5f;  // real seconds
inline constexpr float kSlowTimeScale = 0.1f;

// Bands of flight distance (exclusive bounds); they overlap so that no distance between the
// first lower and the last upper bound falls between two bands.
struct Band {
  float minDistance, maxDistance;
  float scale;  // rail size: far shots get wider sweeps
};
inline constexpr Band kBands[] = {{3, 45, 0.7f}, {35, 130, 1.0f}, {110, 2000, 1.4f}};

enum class Side { Right, Left, High };

// Templates of the rails and carts.
eng::Template BulletRail(Side side, float scale);
eng::Template TargetRail(Side side);
eng::Template BulletCart();
eng::Template TargetCart();

std::vector<BulletTrackingSetup> BulletCameraSetups();
std::vector<TargetTrackingSetup> TargetCameraSetups();

struct SceneRefs {
  eng::GameObject* canvas = nullptr;              // the gameplay HUD, hidden during the sequence
  eng::GameObject* shootingController = nullptr;  // the default player controller
};

// A root object "BulletTimeController" with the controller, its TimeScaleController and audio
// source, and a child "cameraBrain" (camera + brain, inactive until a sequence starts).
BulletTimeController* BuildBulletTimeSetup(eng::Engine& e, const SceneRefs& refs = {});

}  // namespace bullet_time
