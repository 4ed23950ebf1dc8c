#pragma once
// Small shooting scenes built in the test: the gameplay controller and the objective tracker
// (both left disabled so that only the weapons code acts), creatures with a body and a head
// zone, a player with a view camera, a gun holder and a gun, and the bullet-time set-up.
// The creature components of the module above are stood in for by small recorders of the
// interfaces the shooting code reaches them through.
#include <memory>
#include <string>
#include <vector>

#include "gameplay/creature_control.h"
#include "gameplay/dino_count_script.h"
#include "gameplay/game_manager_script.h"
#include "gameplay/level_manager.h"
#include "platform/animation/animation.h"
#include "platform/animation/tween_path.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/navigation/nav_agent.h"
#include "platform/physics/physics.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/visual/camera.h"
#include "scenes/bullet_time_setup.h"
#include "state/game_fixture.h"
#include "state/game_modes.h"
#include "weapons/bullet.h"
#include "weapons/bullet_time_controller.h"
#include "weapons/character_damage.h"
#include "weapons/creature_camera_rig.h"
#include "weapons/creature_parts.h"
#include "weapons/damage_manager.h"
#include "weapons/game_layers.h"
#include "weapons/gun1.h"
#include "weapons/location_damage.h"
#include "weapons/mouse_look1.h"
#include "weapons/weapon_switching.h"

namespace stub {

// Records what the shooting code asks of a creature's locomotion.
class DinoAI : public eng::Component, public ShotCreature {
  ENG_COMPONENT(DinoAI)
 public:
  bool isWildAnimal = false;
  int playAnims = 0;
  bool frozen = false;
  void PlayAnim() override { ++playAnims; }
  void Freeze(bool f) override { frozen = f; }
  bool _isWildAnimal() const override { return isWildAnimal; }
};

class WayPointScript : public eng::Component, public CreatureWalker {
  ENG_COMPONENT(WayPointScript)
 public:
  bool canAttack = false;
  bool steadyAttack = false;
  bool _canAttack() const override { return canAttack; }
  void Set_MinAttackDist(float) override {}
  void Set_steadyAttack(bool on) override { steadyAttack = on; }
};

class MapMarker : public eng::Component, public CreatureMarker {
  ENG_COMPONENT(MapMarker)
 public:
  bool isActive = true;
  void Set_isActive(bool on) override { isActive = on; }
};

class BillBoard : public eng::Component, public HealthBarBoard {
  ENG_COMPONENT(BillBoard)
 public:
  void SetBoardEnabled(bool on) override { SetEnabled(on); }
};

// Counts the "OnHit" messages of the player's body.
class HitLog : public eng::Component {
  ENG_COMPONENT(HitLog)
 public:
  HitLog() {
    Expose("OnHit", [this] { ++hits; });
  }
  int hits = 0;
};

}  // namespace stub

struct Creature {
  eng::GameObject* root = nullptr;
  CharacterDamage* health = nullptr;
  eng::Animation* anim = nullptr;
  eng::GameObject* body = nullptr;  // body zone, multiplier 1
  eng::GameObject* head = nullptr;  // head zone, multiplier 2
  LocationDamage* bodyZone = nullptr;
  LocationDamage* headZone = nullptr;
  eng::Image* bar = nullptr;
  eng::Canvas* canvas = nullptr;
  stub::BillBoard* billboard = nullptr;
  stub::DinoAI* ai = nullptr;
  stub::WayPointScript* walker = nullptr;
  stub::MapMarker* marker = nullptr;
};

struct CreatureOptions {
  std::string tag = "Carnivorous";
  float hitPoints = 100;
  bool dinoAI = true;
  bool walker = true;
  bool canAttack = false;
  bool navAgent = false;
  bool pathTween = false;
};

class WeaponsTest : public GameTest {
 protected:
  WeaponsTest() {
    weapons::NameGameLayers();
    DinoCountScript::dinoCount = 0;
  }
  ~WeaponsTest() override { DinoCountScript::dinoCount = 0; }

  eng::InputSystem& In() { return E().Service<eng::InputSystem>(); }

  // The mode flags, the gameplay controller and the objective tracker (target `thiscount`).
  void Level(Mode m, int thiscount = 1, bool lowEnd = false) {
    WriteModeFlags(m);
    store::Set(keys::LowEndDevice, lowEnd ? 1 : 0);
    {
      eng::Engine::BuildScope scope(E());
      eng::GameObject* o = E().CreateObject("GameManager");
      gm = o->AddComponent<GameManagerScript>();
      gm->SetEnabled(false);
      lm = o->AddComponent<LevelManager>();
      lm->SetEnabled(false);
      eng::GameObject* root = E().CreateObject("LevelRoot");
      tracker = root->AddComponent<DinoCountScript>();
      tracker->SetEnabled(false);
      tracker->thiscount = thiscount;
      lm->dinoCountScript = tracker;
    }
    // After the controller's own creation step, which reads the store.
    gm->levelManager = lm;
    gm->gameMode = GameManagerScript::GameMode(Info(m).gameMode);
    gm->lowEndDevice = lowEnd;
    gm->showTutorial = false;
    GameManagerScript::Instance = gm;
  }

  // A creature standing at `pos` (feet), its zones at body height, facing -Z.
  Creature MakeCreature(const eng::Vec3& pos, const CreatureOptions& o = {}) {
    Creature c;
    eng::Engine::BuildScope scope(E());
    c.root = E().CreateObject("Dino");
    c.root->tag = o.tag;
    c.root->layer = weapons::kCreatureLayer;
    c.root->transform().SetPosition(pos);
    c.anim = c.root->AddComponent<eng::Animation>();
    for (const char* clip : {"walk", "run", "idle", "bite", "die"}) c.anim->AddClip({clip, 1, 1, false});
    c.anim->clip = "walk";
    if (o.dinoAI) c.ai = c.root->AddComponent<stub::DinoAI>();
    if (o.walker) {
      c.walker = c.root->AddComponent<stub::WayPointScript>();
      c.walker->canAttack = o.canAttack;
    }
    if (o.navAgent) c.root->AddComponent<eng::NavMeshAgent>();
    if (o.pathTween) c.root->AddComponent<eng::PathTween>()->autoPlay = false;
    c.marker = c.root->AddComponent<stub::MapMarker>();
    auto zone = [&](const char* name, float y, float size, float mult, LocationDamage*& out) {
      eng::GameObject* z = E().CreateObject(name, c.root);
      z->tag = "Flesh";
      z->layer = weapons::kCreatureLayer;
      z->transform().localPosition = {0, y, 0};
      z->AddComponent<eng::BoxCollider>()->size = eng::Vec3(size);
      out = z->AddComponent<LocationDamage>();
      out->parent = c.root;
      out->damageMultiplier = mult;
      return z;
    };
    c.body = zone("Body", 1.5f, 2.0f, 1, c.bodyZone);
    c.head = zone("Head", 3.2f, 0.8f, 2, c.headZone);
    eng::GameObject* cv = E().CreateObject("healthCanvas", c.root);
    cv->transform().localPosition = {0, 4.5f, 0};
    c.canvas = cv->AddComponent<eng::Canvas>();
    c.canvas->renderMode = eng::RenderMode::WorldSpace;
    c.billboard = cv->AddComponent<stub::BillBoard>();
    eng::GameObject* barObj = E().CreateObject("healthBar", cv);
    c.bar = barObj->AddComponent<eng::Image>();
    c.bar->type = eng::ImageType::Filled;
    c.health = c.root->AddComponent<CharacterDamage>();
    c.health->hitPoints = o.hitPoints;
    c.health->dinoAnim = c.anim;
    c.health->healthBar = c.bar;
    c.health->healthCanvas = c.canvas;
    c.health->levelManager = lm;
    c.health->kind = "Test";
    if (lm) lm->dinoList.push_back(c.root);
    return c;
  }

  // The player: a body, a view camera at eye height with its mouse look, a gun holder with
  // one gun (gun number `slot`, the holder's other slots empty), the HUD bits the gun turns
  // on and off, and the bullet-time set-up. The player looks along +Z from the origin.
  void MakePlayer(int slot = 6) {
    eng::Engine::BuildScope scope(E());
    player = E().CreateObject("Sniper_Controller");
    player->layer = weapons::kPlayerLayer;
    eng::GameObject* camObj = E().CreateObject("Main Camera", player);
    camObj->transform().localPosition = {0, 1.7f, 0};
    cam = camObj->AddComponent<eng::Camera>();
    camObj->tag = "MainCamera";
    look = camObj->AddComponent<MouseLook1>();
    look->playerBody = player;
    eng::GameObject* holder = E().CreateObject("GunHolder", camObj);
    switcher = holder->AddComponent<WeaponSwitching>();
    switcher->selectedWeapons = slot;
    hud = E().CreateObject("Canvas");
    hud->AddComponent<eng::Canvas>();
    switcher->btnZoom = E().CreateObject("btnZoom", hud);
    switcher->topBar = E().CreateObject("topBar", hud);
    crossHair = E().CreateObject("crossHair", hud);
    crossHairZoom = E().CreateObject("crossHairZoom", hud);
    crossHairZoom->SetActive(false);
    eng::GameObject* sliderObj = E().CreateObject("mainSlider", hud);
    slider = sliderObj->AddComponent<eng::Slider>();
    slider->minValue = 8;
    slider->maxValue = 30;
    slider->SetValueWithoutNotify(30);
    eng::GameObject* gunCamObj = E().CreateObject("GunCamera", camObj);
    gunCam = gunCamObj->AddComponent<eng::Camera>();
    for (int i = 0; i <= slot; ++i) {
      eng::GameObject* g = E().CreateObject("Gun_" + std::to_string(i), holder);
      if (i < slot) continue;
      eng::GameObject* muzzle = E().CreateObject("bulletSpawnTransform", g);
      muzzle->transform().localPosition = {0.2f, -0.2f, 0.5f};
      gun = g->AddComponent<Gun1>();
      gun->fpsCam = cam;
      gun->gunCamera = gunCam;
      gun->crossHair = crossHair;
      gun->crossHairZoom = crossHairZoom;
      gun->mainSlider = slider;
      gun->levelManager = lm;
      gun->bulletSpawnTransform = muzzle;
      gun->damage = 10;
      gun->fireRate = 15;
      gun->maxAmmo = 10;
      gun->reloadTime = 1;
      gun->range = 300;
      gun->shootingForce = 60;
      gun->minDistanceToPlayAnimation = 20;
      gun->bloodEffect = [this](eng::Engine& e) {
        ++bloodSpawned;
        return e.CreateObject("Blood");
      };
      gun->impactEffect = [this](eng::Engine& e) {
        ++impactsSpawned;
        return e.CreateObject("Impact");
      };
      gun->bulletTemplate = [](eng::Engine& e) {
        eng::GameObject* b = e.CreateObject("Bullet");
        b->AddComponent<Bullet>();
        return b;
      };
    }
    bullet_time::SceneRefs refs;
    refs.canvas = hud;
    refs.shootingController = player;
    btc = bullet_time::BuildBulletTimeSetup(E(), refs);
    gun->bulletTimeController = btc;
  }

  // Aims the view straight at a point (as the automation driver does).
  void AimAt(const eng::Vec3& p) {
    look->AimAt(p);
    cam->transform().LookAt(p);
  }

  // Fires one shot now (as the per-frame step does when "Fire1" is held).
  void ShootOnce() { gun->Shoot(); }

  Bullet* FlyingBullet() { return E().FindObjectOfType<Bullet>(); }

  GameManagerScript* gm = nullptr;
  LevelManager* lm = nullptr;
  DinoCountScript* tracker = nullptr;
  eng::GameObject* player = nullptr;
  eng::Camera* cam = nullptr;
  eng::Camera* gunCam = nullptr;
  MouseLook1* look = nullptr;
  WeaponSwitching* switcher = nullptr;
  Gun1* gun = nullptr;
  eng::GameObject* hud = nullptr;
  eng::GameObject* crossHair = nullptr;
  eng::GameObject* crossHairZoom = nullptr;
  eng::Slider* slider = nullptr;
  BulletTimeController* btc = nullptr;
  int bloodSpawned = 0;
  int impactsSpawned = 0;
};
