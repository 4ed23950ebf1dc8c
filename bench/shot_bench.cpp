// The cost of one shot in a busy level: the ray cast from the view (terrain, 200 props, 30
// creatures with a body and a head zone), the damage on a hit zone, and the effect it
// spawns; and the last shot of a level, which also spawns the slow bullet and chooses its
// cameras with clearance sweeps.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "gameplay/dino_count_script.h"
#include "gameplay/game_manager_script.h"
#include "gameplay/level_manager.h"
#include "platform/animation/animation.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/physics/physics.h"
#include "platform/storage/files.h"
#include "platform/storage/prefs.h"
#include "platform/visual/camera.h"
#include "scenes/bullet_time_setup.h"
#include "scenes/gun_templates.h"
#include "state/game_modes.h"
#include "weapons/character_damage.h"
#include "weapons/game_layers.h"
#include "weapons/gun1.h"
#include "weapons/location_damage.h"
#include "weapons/weapon_switching.h"

namespace {

// A complete level for one benchmark. It owns the engine, and the raw pointers refer to objects
// inside that engine, so they die with it. The folder name depends only on the process and
// DinoCountScript and GameManagerScript hold static state, so two of these must not exist at once.
struct ShotScene {
  std::filesystem::path folder;
  std::unique_ptr<eng::Engine> engine;
  GameManagerScript* gm = nullptr;
  LevelManager* lm = nullptr;
  DinoCountScript* tracker = nullptr;
  eng::GameObject* player = nullptr;
  eng::Camera* cam = nullptr;
  Gun1* gun = nullptr;
  BulletTimeController* btc = nullptr;
  std::vector<CharacterDamage*> creatures;

  explicit ShotScene(Mode mode) {
    eng::Log::SetEcho(false, false);
    folder = std::filesystem::temp_directory_path() / ("primeval-shot-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // The data folder and the preference store are pointed at the scratch folder before the mode
    // flags are written.
    eng::SetDataFolder(folder);
    engine = std::make_unique<eng::Engine>();
    eng::Engine& e = *engine;
    e.SetService(std::make_unique<eng::PrefsSystem>(folder / "prefs.sqlite"));
    WriteModeFlags(mode);
    DinoCountScript::dinoCount = 0;  // a new level run
    weapons::NameGameLayers();
    // A fixed seed gives the same layout each time a benchmark rebuilds the scene, so timings can
    // be compared.
    eng::Random::Seed(7);
    {
      eng::Engine::BuildScope scope(e);
      eng::GameObject* o = e.CreateObject("GameManager");
      gm = o->AddComponent<GameManagerScript>();
      // The managers are disabled but still present, because the shot's code needs them to refer
      // to.
      gm->SetEnabled(false);
      lm = o->AddComponent<LevelManager>();
      lm->SetEnabled(false);
      tracker = e.CreateObject("LevelRoot")->AddComponent<DinoCountScript>();
      tracker->SetEnabled(false);
      lm->dinoCountScript = tracker;

      // A rolling 240 m terrain.
      eng::GameObject* t = e.CreateObject("Terrain");
      // 129 samples make 128 cells of 1.875 m, so the ground runs from -120 to 120 on x and z. The
      // offset of -2 cancels the 2 added to each height, leaving a surface between -1.5 and 1.5.
      t->transform().SetPosition({-120, -2, -120});
      auto* terrain = t->AddComponent<eng::TerrainCollider>();
      std::vector<float> h(129 * 129);
      for (int z = 0; z < 129; ++z)
        for (int x = 0; x < 129; ++x)
          h[std::size_t(z * 129 + x)] = 2 + 1.5f * std::sin(x * 0.2f) * std::cos(z * 0.15f);
      terrain->SetHeights(129, 129, 240.0f / 128, std::move(h));
      // Trees and rocks off the line of fire.
      for (int i = 0; i < 200; ++i) {
        eng::GameObject* prop = e.CreateObject("Prop");
        float a = eng::Random::Range(0.0f, 6.283f), r = eng::Random::Range(15.0f, 110.0f);
        // A ring of 15 to 110 m round z = 200: the nearest a prop's centre can come is z = 90,
        // behind the first creature at z = 60.
        prop->transform().SetPosition({r * std::cos(a), 1, r * std::sin(a) + 200});
        prop->AddComponent<eng::BoxCollider>()->size = {1, 4, 1};
      }
      // Creatures: the first straight ahead, the rest around it.
      for (int i = 0; i < 30; ++i) {
        eng::GameObject* root = e.CreateObject("Dino");
        root->tag = "Herbivorous";
        root->layer = weapons::kCreatureLayer;
        eng::Vec3 at =
            i == 0 ? eng::Vec3(0, 0, 60)
                   : eng::Vec3(eng::Random::Range(-60.0f, 60.0f), 0, eng::Random::Range(30.0f, 110.0f));
        root->transform().SetPosition(at);
        auto* anim = root->AddComponent<eng::Animation>();
        anim->AddClip({"die", 1, 1, false});
        // The body box spans 0.5 to 2.5 m above the root and the head box 2.8 to 3.6 m, so an aim
        // at y = 1.5 meets the middle of the body, whose multiplier is 1.
        for (auto [name, y, size, mult] :
             {std::tuple{"Body", 1.5f, 2.0f, 1.0f}, std::tuple{"Head", 3.2f, 0.8f, 2.0f}}) {
          eng::GameObject* z = e.CreateObject(name, root);
          z->tag = "Flesh";
          z->layer = weapons::kCreatureLayer;
          z->transform().localPosition = {0, y, 0};
          z->AddComponent<eng::BoxCollider>()->size = eng::Vec3(size);
          auto* zone = z->AddComponent<LocationDamage>();
          // Zones carry only a multiplier; the hit points are in the CharacterDamage on the root,
          // which the zone reaches through this pointer.
          zone->parent = root;
          zone->damageMultiplier = mult;
        }
        auto* health = root->AddComponent<CharacterDamage>();
        health->dinoAnim = anim;
        health->levelManager = lm;
        creatures.push_back(health);
      }

      player = e.CreateObject("Sniper_Controller");
      player->layer = weapons::kPlayerLayer;
      eng::GameObject* camObj = e.CreateObject("Main Camera", player);
      camObj->transform().localPosition = {0, 1.7f, 0};
      cam = camObj->AddComponent<eng::Camera>();
      eng::GameObject* holder = e.CreateObject("GunHolder", camObj);
      holder->AddComponent<WeaponSwitching>()->selectedWeapons = 6;
      // Slots are built in order from 0 to 6, so that the child at index 6 is the gun matching
      // selectedWeapons.
      for (int n = 0; n <= 6; ++n) guns::BuildGunSlot(e, holder, n);
      gun = holder->transform().GetChild(6).gameObject()->GetComponent<Gun1>();
      bullet_time::SceneRefs refs;
      refs.shootingController = player;
      refs.canvas = e.CreateObject("Canvas");
      btc = bullet_time::BuildBulletTimeSetup(e, refs);
      guns::ConnectGuns(holder, {.fpsCam = cam, .levelManager = lm, .bulletTimeController = btc});
    }
    gm->levelManager = lm;
    gm->lowEndDevice = false;
    // Set for each scene, since the previous scene's manager went away with its engine.
    GameManagerScript::Instance = gm;
    // Two frames let the new objects start up before anything is timed.
    e.Frame(1.0 / 60);
    e.Frame(1.0 / 60);
  }
  ~ShotScene() {
    // The engine goes first, as its preference store works on a file in the folder. The error_code
    // form keeps a failed removal from throwing out of the destructor.
    engine.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  void Aim(const eng::Vec3& p) { cam->transform().LookAt(p); }
  // Removes what shots spawned and lets a frame pass.
  void Sweep() {
    // The list has to name whatever a shot leaves behind; objects missing from it would pile up
    // and slow later iterations.
    for (const char* name : {"BloodEffect", "ImpactEffect", "Bullet", "BulletCart", "TargetCart"})
      for (eng::GameObject* o : engine->FindAllNamed(name)) engine->Destroy(o);
    engine->Frame(1.0 / 60);
  }
};

// The ray alone, with the gun's own range and from the camera's current pose. It spawns nothing,
// so no sweep is needed.
void BM_ShotRayCast(benchmark::State& state) {
  ShotScene s(Mode::Campaign);
  s.Aim({0, 1.5f, 60});
  eng::Transform& c = s.cam->transform();
  eng::RaycastHit hit;
  for (auto _ : state)
    benchmark::DoNotOptimize(eng::Physics::Raycast(c.position(), c.forward(), hit, s.gun->range));
}
BENCHMARK(BM_ShotRayCast)->Unit(benchmark::kMicrosecond);

// An ordinary hit on a creature: ray, zone, damage, startle, blood.
void BM_ShotOnCreature(benchmark::State& state) {
  ShotScene s(Mode::Campaign);
  s.tracker->thiscount = 5;  // not the last kill
  s.Aim({0, 1.5f, 60});
  long n = 0, wounds = 0;
  for (auto _ : state) {
    // Refilling ammunition and hit points before every shot keeps the gun from running dry and the
    // creature alive, so each iteration does the same work.
    s.gun->currentAmmo = 100;
    s.creatures[0]->hitPoints = 1000;
    s.gun->Shoot();
    wounds += s.creatures[0]->hitPoints < 1000;
    // Sweeping once in 256 shots keeps the cost of pausing the timer small while bounding how many
    // effects accumulate.
    if (++n % 256 == 0) {
      state.PauseTiming();
      s.Sweep();
      state.ResumeTiming();
    }
  }
  // A value of 1 confirms that every timed shot really wounded the creature.
  state.counters["woundsPerShot"] = double(wounds) / double(n);
}
BENCHMARK(BM_ShotOnCreature)->Unit(benchmark::kMicrosecond);

// A long shot into the terrain: ray over the heightfield, impact effect.
void BM_ShotOnTerrain(benchmark::State& state) {
  ShotScene s(Mode::Campaign);
  // The ray falls from 1.7 m at the eye towards -2. By z = 60 it is at y = 0.22 while the ground
  // there is at about 0.39, so it has met the terrain by then.
  s.Aim({-40, -2, 150});
  long n = 0;
  for (auto _ : state) {
    s.gun->currentAmmo = 100;
    s.gun->Shoot();
    if (++n % 256 == 0) {
      state.PauseTiming();
      s.Sweep();
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_ShotOnTerrain)->Unit(benchmark::kMicrosecond);

// The level's last shot: the slow bullet, its rail and cart, the camera set-up's sweeps.
void BM_LastShotStartsBulletTime(benchmark::State& state) {
  ShotScene s(Mode::Campaign);
  s.tracker->thiscount = 1;
  s.gun->damage = 1000;
  s.Aim({0, 1.5f, 60});
  long n = 0, sequences = 0;
  for (auto _ : state) {
    s.gun->currentAmmo = 100;
    s.gun->Shoot();
    // Only the refill and the shot are timed; the rest of the iteration puts the scene back for
    // the next shot.
    state.PauseTiming();
    ++n;
    // Counted before ResetState, while the controller still shows whether this shot started a
    // sequence.
    sequences += bool(s.btc->activeBullet);
    s.btc->ResetState();
    s.btc->cameraBrain->gameObject()->SetActive(false);
    s.player->SetActive(true);
    s.Sweep();
    state.ResumeTiming();
  }
  // Below 1, some of the timed shots did not start bullet time and the mean includes cheaper ones.
  state.counters["sequencesPerShot"] = double(sequences) / double(n);
}
BENCHMARK(BM_LastShotStartsBulletTime)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
