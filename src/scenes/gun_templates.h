#pragma once
// The fourteen guns of a gun holder, built from content/guns/*.json (one file per gun: its
// numbers, model and sounds), and the templates a shot spawns: the slow-motion bullet, the
// blood and the impact effects. A broken gun file throws content::ContentError naming the
// file and the field.
#include <array>
#include <filesystem>
#include <string>

#include "platform/core/engine.h"
#include "platform/ui/selectable.h"
#include "platform/visual/camera.h"

class BulletTimeController;
class LevelManager;
class Gun1;

namespace guns {

inline constexpr int kGunCount = 14;

// One gun's numbers, as its file gives them.
struct GunDef {
  int number = -1;  // the holder slot and the "Gun" preference: 0-5 other guns, 6-11 sniper
                    // rifles, 12 the Safari gun, 13 the daily-mission gun
  std::string name;
  std::string model;  // model kind drawn by the gun camera ("gun:6")
  float damage = 0;
  float range = 0;
  float fireRate = 0;
  float impactForce = 0;
  int maxAmmo = 0;
  float reloadTime = 0;
  float shootingForce = 0;
  float minDistanceToPlayAnimation = 0;
  std::string fireSound;
  std::string reloadSound;
  float muzzleSmoke = 0;  // size of the puff a hip shot leaves at the muzzle; 0 for none (a bow)
  std::string file;       // where it came from, for messages
};

// Parses one gun file; `name` is how errors name it.
GunDef ParseGunFile(const std::string& text, const std::string& name);
// Every *.json of the folder; together they must define each gun number 0-13 exactly once.
std::array<GunDef, kGunCount> LoadGuns(const std::filesystem::path& folder);
// The guns of the content folder, loaded once and kept (cleared with ReloadGuns).
const std::array<GunDef, kGunCount>& Guns();
void ReloadGuns();

// What the guns of one holder share with the rest of the gameplay scene. Any may be null when
// the slot is built and be filled in later with ConnectGuns.
struct GunSceneRefs {
  eng::Camera* fpsCam = nullptr;     // the view camera: shots start at it along its forward axis
  eng::Camera* gunCamera = nullptr;  // draws the gun model; off while scoped
  eng::GameObject* crossHair = nullptr;
  eng::GameObject* crossHairZoom = nullptr;  // the scope overlay
  eng::Slider* mainSlider = nullptr;         // scope zoom: its value is the field of view
  LevelManager* levelManager = nullptr;
  BulletTimeController* bulletTimeController = nullptr;
};

// Fills slot `gunNumber` of a holder (the object carrying WeaponSwitching): a child named
// "Gun_<n>" with a Gun1 set from the gun's file, its model, muzzle point and flash. Slots must
// be built in order 0..13 so that the child index is the gun number. The gun starts inactive;
// the holder's WeaponSwitching activates the selected one.
eng::GameObject* BuildGunSlot(eng::Engine& e, eng::GameObject* holder, int gunNumber,
                              const GunSceneRefs& refs = {});
// All fourteen slots in order.
void BuildGunHolder(eng::Engine& e, eng::GameObject* holder, const GunSceneRefs& refs = {});
// Sets the shared references on every gun of a holder (those given as non-null).
void ConnectGuns(eng::GameObject* holder, const GunSceneRefs& refs);
// Sets one gun's numbers from its definition.
void ApplyGunDef(Gun1& gun, const GunDef& def);

// The templates a shot spawns.
eng::Template BulletTemplate();
eng::Template BloodEffect();
eng::Template ImpactEffect();

// The scope slider's range of fields of view (the gun sets 30 on each toggle).
inline constexpr float kScopeMinFieldOfView = 8;
inline constexpr float kScopeMaxFieldOfView = 30;

}  // namespace guns
