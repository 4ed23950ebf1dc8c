#include "scenes/bullet_time_setup.h"

#include "art/art.h"
#include "platform/animation/camera_rig.h"
#include "platform/animation/smooth_path.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/collider.h"
#include "platform/physics/layers.h"
#include "platform/visual/camera.h"
#include "weapons/game_layers.h"

namespace bullet_time {

namespace {

float Mirror(Side s) { return s == Side::Left ? -1.0f : 1.0f; }

// A rail object: the path, its clearance box (disabled: a volume to test, not a body) and the
// controller of the given kind.
template <class Controller>
Controller* MakeRail(eng::Engine& e, const char* name, std::vector<eng::Vec3> points, eng::Vec3 boxCenter,
                     eng::Vec3 boxSize) {
  eng::GameObject* o = e.CreateObject(name);
  auto* path = o->AddComponent<eng::SmoothPath>();
  path->waypoints = std::move(points);
  auto* box = o->AddComponent<eng::BoxCollider>();
  box->center = boxCenter;
  box->size = boxSize;
  box->SetEnabled(false);
  auto* pc = o->AddComponent<Controller>();
  pc->path = path;
  pc->boxCollider = box;
  return pc;
}

eng::GameObject* MakeCart(eng::Engine& e, const char* name, float speed, bool realTime, float fov,
                          int priority) {
  eng::GameObject* o = e.CreateObject(name);
  auto* cart = o->AddComponent<eng::DollyCart>();
  cart->speed = speed;
  cart->useRealTime = realTime;
  eng::GameObject* camObj = e.CreateObject("virtualCamera", o);
  auto* vc = camObj->AddComponent<eng::VirtualCamera>();
  vc->fieldOfView = fov;
  vc->priority = priority;
  o->AddComponent<CameraCartController>()->followTarget = true;
  return o;
}

}  // namespace

eng::Template BulletRail(Side side, float scale) {
  return [side, scale](eng::Engine& e) {
    float m = Mirror(side);
    std::vector<eng::Vec3> points;
    eng::Vec3 boxCenter, boxSize;
    // In the bullet's frame (+Z along the flight): from behind and beside the bullet to just
    // ahead of it. The box covers the start of the sweep and ends short of the bullet's nose,
    // so the sweep along the flight stops before it reaches the target's surface.
    if (side == Side::High) {
      points = {{0, 1.2f, -3.0f}, {0.3f, 0.9f, -1.0f}, {0.5f, 0.5f, 1.0f}};
      boxCenter = {0.2f, 1.0f, -1.5f};
      boxSize = {1.0f, 0.9f, 1.0f};
    } else {
      points = {{m * 1.4f, 0.3f, -3.0f}, {m * 1.2f, 0.3f, -1.0f}, {m * 0.8f, 0.2f, 1.2f}};
      boxCenter = {m * 1.2f, 0.3f, -1.5f};
      boxSize = {0.9f, 0.9f, 1.0f};
    }
    for (auto& p : points) p *= scale;
    boxCenter *= scale;
    const char* name = side == Side::High   ? "BulletRailHigh"
                       : side == Side::Left ? "BulletRailLeft"
                                            : "BulletRailRight";
    auto* pc = MakeRail<BulletPathController>(e, name, points, boxCenter, boxSize);
    // The sweep looks past the target creature, the player and effects.
    pc->mask = (1 << weapons::kCreatureLayer) | (1 << eng::kIgnoreRaycastLayer) |
               (1 << eng::kTransparentFXLayer) | (1 << eng::kUILayer);
    return pc->gameObject();
  };
}

eng::Template TargetRail(Side side) {
  return [side](eng::Engine& e) {
    float m = Mirror(side);
    std::vector<eng::Vec3> points;
    eng::Vec3 boxCenter, boxSize;
    // In the bullet's heading at the hit zone: from the shooter's side round the creature.
    if (side == Side::High) {
      points = {{-3, 4, -6}, {0, 5, -7}, {3, 4, -6}};
      boxCenter = {0, 4.5f, 0};
      boxSize = {14, 2, 14};
    } else {
      points = {{m * 3.5f, 1.2f, -4.5f}, {m * 5.0f, 1.5f, -1.0f}, {m * 4.0f, 1.8f, 2.5f}};
      boxCenter = {0, 1.6f, 0};
      boxSize = {11, 1.2f, 11};
    }
    const char* name = side == Side::High   ? "TargetRailHigh"
                       : side == Side::Left ? "TargetRailLeft"
                                            : "TargetRailRight";
    auto* pc = MakeRail<EnemyPathController>(e, name, points, boxCenter, boxSize);
    pc->excludedMasks = {eng::kDefaultLayer};  // scenery: terrain, trees, rocks, buildings
    return pc->gameObject();
  };
}

eng::Template BulletCart() {
  // Game time: the cart keeps pace with the bullet (its speed is set per shot).
  return [](eng::Engine& e) { return MakeCart(e, "BulletCart", 0, false, 50, 20); };
}

eng::Template TargetCart() {
  // Real time: the camera keeps moving while the game runs slowly.
  return [](eng::Engine& e) { return MakeCart(e, "TargetCart", 1.2f, true, 45, 30); };
}

std::vector<BulletTrackingSetup> BulletCameraSetups() {
  std::vector<BulletTrackingSetup> out;
  for (const Band& b : kBands)
    for (Side s : {Side::Right, Side::Left, Side::High}) {
      BulletTrackingSetup setup;
      setup.avaliableTrack = BulletRail(s, b.scale);
      setup.avaliableDolly = BulletCart();
      setup.minDistance = b.minDistance;
      setup.maxDistance = b.maxDistance;
      out.push_back(std::move(setup));
    }
  return out;
}

std::vector<TargetTrackingSetup> TargetCameraSetups() {
  std::vector<TargetTrackingSetup> out;
  for (Side s : {Side::Right, Side::Left, Side::High}) {
    TargetTrackingSetup setup;
    setup.avaliableTrack = TargetRail(s);
    setup.avaliableDolly = TargetCart();
    out.push_back(std::move(setup));
  }
  return out;
}

BulletTimeController* BuildBulletTimeSetup(eng::Engine& e, const SceneRefs& refs) {
  weapons::NameGameLayers();
  eng::Engine::BuildScope scope(e);
  eng::GameObject* root = e.CreateObject("BulletTimeController");
  auto* source = root->AddComponent<eng::AudioSource>();
  source->playOnAwake = false;
  auto* slow = root->AddComponent<TimeScaleController>();
  slow->slowTimeScale = kSlowTimeScale;

  eng::GameObject* brainObj = e.CreateObject("cameraBrain", root);
  auto* cam = brainObj->AddComponent<eng::Camera>();
  cam->depth = 10;  // over the player's cameras while it shows
  auto* brain = brainObj->AddComponent<eng::CameraBrain>();
  brain->outputCamera = cam;
  brainObj->SetActive(false);

  auto* btc = root->AddComponent<BulletTimeController>();
  btc->canvas = refs.canvas;
  btc->shootingController = refs.shootingController;
  btc->cameraBrain = brain;
  btc->timeScaleController = slow;
  btc->audioSource = source;
  btc->distanceToChangeCamera = kDistanceToChangeCamera;
  btc->finishingCameraDuration = kFinishingCameraDuration;
  btc->bulletTackingSetup = BulletCameraSetups();
  btc->enemyTrackingSetup = TargetCameraSetups();
  btc->shootSound = art::FindSound("sniper_shot");
  btc->bulletFly = art::FindSound("bullet_fly");
  btc->bulletHit = art::FindSound("bullet_hit");
  return btc;
}

}  // namespace bullet_time
