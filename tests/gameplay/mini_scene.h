/*
 * Builds a playable level out of code, with real gameplay components where the tests exercise them
 * and recorders where the gameplay code only calls out. A test first picks a mode and level with
 * ChooseLevel, then constructs MiniScene, which resets the static counters, creates the objects
 * and wires them into the GameManagerScript and LevelManager. Nothing is set up for the chosen
 * level until the first frame runs, so a test can still alter lists, trackers and timers in
 * between. Calls made through the interfaces end in the recorders' public fields, which the tests
 * read back.
 */
#pragma once
// A small gameplay scene built in the test: the controller, the level set-up with a root per
// level of every mode, the heads-up display, both player controllers with their gun holders,
// the countdown and a jeep. The components of the modules above that the gameplay code reaches
// through its interfaces are stood in for by the small recorders below.
#include <array>
#include <string>
#include <vector>

#include "gameplay/combine_escape_count.h"
#include "gameplay/creature_control.h"
#include "gameplay/dino_count_script.h"
#include "gameplay/game_manager_script.h"
#include "gameplay/game_status.h"
#include "gameplay/gun_selection.h"
#include "gameplay/jeep_control.h"
#include "gameplay/level_manager.h"
#include "gameplay/timer.h"
#include "gameplay/trigger_game_over.h"
#include "platform/animation/tween_attention.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/navigation/nav_agent.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "scenes/level_content.h"
#include "state/game_fixture.h"
#include "state/game_modes.h"

namespace stub {

class WeaponSwitching : public eng::Component, public GunSelection {
  ENG_COMPONENT(WeaponSwitching)
 public:
  // Stays -1 until a gun is handed over, so "never set" can be told from gun 0.
  int selectedWeapons = -1;
  void Set_selectedWeapons(int gun) override { selectedWeapons = gun; }
};

class JeepAi : public eng::Component, public JeepControl {
  ENG_COMPONENT(JeepAi)
 public:
  std::vector<eng::Vec3> points;
  int stoppingPoint = 0;
  bool continueAgain = false;
  bool dontStop = false;
  // Copies the world positions of the route's children at the time of the call. It appends and
  // never clears, so a second call would show up as extra points.
  void Set_WayPoint(eng::Transform* t) override {
    for (auto* c : t->children()) points.push_back(c->transform().position());
  }
  void Set_stoppingPoint(int point) override { stoppingPoint = point; }
  void Set_continueAgain(bool on) override { continueAgain = on; }
  void Set_dontStop(bool on) override { dontStop = on; }
};

class WayPointScript : public eng::Component, public CreatureWalker {
  ENG_COMPONENT(WayPointScript)
 public:
  bool canAttack = false;
  // The starting distance differs from the ones set after a death, 100 and 45, so a test can tell
  // an untouched creature from one that was told to attack.
  float MinAttackDist = 20;
  bool steadyAttack = false;
  bool _canAttack() const override { return canAttack; }
  void Set_MinAttackDist(float d) override { MinAttackDist = d; }
  void Set_steadyAttack(bool on) override { steadyAttack = on; }
};

class DinoAI : public eng::Component, public CreatureLocomotion {
  ENG_COMPONENT(DinoAI)
 public:
  // A count and not a flag, so that a creature made to run twice for one death would be noticed.
  int runs = 0;
  void PlayRunAnim() override { ++runs; }
};

class playertoRotateAgain : public eng::Component, public JeepSeatTurn {
  ENG_COMPONENT(playertoRotateAgain)
 public:
  bool Now = false;
  void Set_Now(bool on) override { Now = on; }
};

}  // namespace stub

// Holds plain pointers to objects created through the engine and declares no destructor, so
// destroying a MiniScene drops the pointers and not the objects. Once a result scene has replaced
// this one, the pointers must not be followed.
struct MiniScene {
  eng::Engine& e;
  GameManagerScript* gm = nullptr;
  LevelManager* lm = nullptr;
  Timer* timer = nullptr;
  eng::Text* counterText = nullptr;
  eng::Text* killText = nullptr;
  eng::GameObject *walker = nullptr, *sniper = nullptr, *nonSniper = nullptr;
  stub::WeaponSwitching *walkerGuns = nullptr, *sniperGuns = nullptr;
  eng::AudioSource* music = nullptr;
  eng::GameObject* jeep = nullptr;
  stub::JeepAi* jeepAi = nullptr;
  eng::NavMeshAgent* jeepAgent = nullptr;
  eng::GameObject* sceneStuff = nullptr;  // one of all_SceneObjects
  // Indexed by mode, then by level - 1, in the same order as the level roots.
  std::array<std::vector<DinoCountScript*>, kModeCount> trackers;

  // Registers empty scenes under the real names so hand-overs have somewhere to go.
  static void RegisterScenes(eng::Engine& e) {
    // Names that are already registered are skipped, so several MiniScenes can be built on one
    // engine. The builders are empty, because the tests look only at which scene became active.
    for (const char* s :
         {scenes::kMenu, scenes::kMenu1GB, scenes::kJungleDay, scenes::kJungleSnow, scenes::kJungleDesert,
          scenes::kJungleNight, scenes::kSafariEscape, scenes::kGameComplete})
      if (!e.scenes().Find(s)) e.scenes().Add(s, [](eng::Engine&) {});
  }

  eng::GameObject* Obj(const std::string& name, eng::GameObject* parent = nullptr, bool active = true) {
    auto* o = e.CreateObject(name, parent);
    o->SetActive(active);
    return o;
  }

  explicit MiniScene(eng::Engine& engine, int target = 3) : e(engine) {
    // Statics outlive scenes by design; every test starts from a fresh run.
    DinoCountScript::dinoCount = 0;
    CombineEscapeCount::updateCount = false;
    CombineEscapeCount::pendingEscapes = 0;
    // The state already reads as a win before anything has happened, so a loss shows as a change,
    // while a test for a win also has to look at gm->once.
    GameCompleteState::state = GameStatus::gameComplete;
    RegisterScenes(e);
    eng::Engine::BuildScope scope(e);
    auto* root = Obj("GameplayScene");
    auto* canvas = Obj("gameplayCanvas", root);
    canvas->AddComponent<eng::Canvas>();
    auto* gmObj = Obj("GameManager", root);
    gm = gmObj->AddComponent<GameManagerScript>();
    lm = Obj("LevelManager", root)->AddComponent<LevelManager>();
    gm->levelManager = lm;
    gm->gameplayCanvas = canvas;
    // All four start inactive, so that whatever shows one of them later is visible to a test.
    for (const char* name : {"adBreak", "PausePanel", "compMssg", "PainUI"}) {
      auto* o = Obj(name, root, false);
      if (std::string(name) == "adBreak") gm->adBreak = o;
      if (std::string(name) == "PausePanel") gm->PausePanel = o;
      if (std::string(name) == "compMssg") gm->compMssg = o;
      if (std::string(name) == "PainUI") gm->PainUI = o;
    }
    auto* musicObj = Obj("music", root);
    music = musicObj->AddComponent<eng::AudioSource>();
    music->volume = 0.25f;  // not the store's fallback, so that the controller's write shows
    gm->music = musicObj;
    gm->btnpause = Obj("btnpause", canvas);
    gm->healthBar = Obj("healthBar", canvas);
    gm->timerBar = Obj("timerBar", canvas);
    timer = gm->timerBar->AddComponent<Timer>();
    // As authored: a level whose tracker sets the countdown a frame later must not time out first.
    timer->minutes = 5;
    counterText = gm->timerBar->AddComponent<eng::Text>();
    gm->btnFire = Obj("btnFire", canvas);
    gm->btnRun = Obj("btnRun", canvas);
    gm->btnJoyStick = Obj("btnJoyStick", canvas);
    auto* pulse = gm->btnJoyStick->AddComponent<eng::PulseTween>();
    // Without this the pulse could be running from the start, and a test could not tell that the
    // tutorial began it.
    pulse->autoPlay = false;
    gm->dinoRemainingPanel = Obj("dinoRemainingPanel", canvas);
    killText = gm->dinoRemainingPanel->AddComponent<eng::Text>();
    lm->totalDinos = Obj("totalDinos", gm->dinoRemainingPanel)->AddComponent<eng::Text>();
    for (const char* name : {"tapToFire", "tapToRun", "dragToMove"}) {
      auto* c = Obj(name, canvas)->AddComponent<eng::Canvas>();
      c->SetEnabled(false);
      if (std::string(name) == "tapToFire") gm->tapToFire = c;
      if (std::string(name) == "tapToRun") gm->tapToRun = c;
      if (std::string(name) == "dragToMove") gm->dragToMove = c;
    }
    // Both controllers start inactive; which of them is used depends on the stored gun and the
    // mode.
    walker = Obj("Walker_Controller", root, false);
    walkerGuns = Obj("GunHolder", walker)->AddComponent<stub::WeaponSwitching>();
    sniper = Obj("Sniper_Controller", root, false);
    sniperGuns = Obj("GunHolder", sniper)->AddComponent<stub::WeaponSwitching>();
    gm->Walker_Controller = walker;
    gm->Sniper_Controller = sniper;
    nonSniper = Obj("non_SniperControllers_0", canvas);
    gm->non_SniperControllers = {nonSniper};
    sceneStuff = Obj("all_SceneObjects_0", root);
    gm->all_SceneObjects = {sceneStuff};
    gm->clearCutSceneObjs = {Obj("clearCutSceneObjs_0", root, false)};

    jeep = Obj("jeep", root, false);
    jeepAi = jeep->AddComponent<stub::JeepAi>();
    jeepAgent = jeep->AddComponent<eng::NavMeshAgent>();
    // The seat is off the jeep's origin, so a player left at the origin would fail the seat check.
    Obj("playerPosition", jeep)->transform().localPosition = {0, 2, -1};
    lm->jeep = jeep;

    // Presets k: k minutes and k + 10 seconds, so every entry is recognisable.
    for (int k = 0; k < 28; ++k) lm->timer.push_back({float(k), float(k + 10)});

    // Fills four lists per mode in step: plan, root, tracker and spawn point. All are looked up by
    // level - 1, so each must receive its entries in level order.
    for (auto& m : AllModes()) {
      auto& roots = lm->LevelsOf(m.mode);
      auto& points = lm->SpawnPointsOf(m.mode);
      bool shareSpawns = m.mode == Mode::DailyMissionMenu;  // both daily modes use one list
      for (int lv = 1; lv <= m.levelCount; ++lv) {
        lm->levelPlans[std::size_t(m.mode)].push_back(
            content::PlanOf(eng::Need(content::Levels().Find(m.mode, lv), "level")));
        auto* r = Obj(std::string(m.name) + "_" + std::to_string(lv), root, false);
        auto* d = r->AddComponent<DinoCountScript>();
        d->thiscount = target;
        // All trackers share one kill text. Their roots start inactive, and the set-up activates
        // the chosen one.
        d->text = killText;
        roots.push_back(r);
        trackers[std::size_t(m.mode)].push_back(d);
        // A second set would be appended to the list both daily modes use, leaving it twice as
        // long as the number of levels.
        if (!shareSpawns) {
          auto* p = Obj(std::string(m.name) + "Pos_" + std::to_string(lv), root);
          // Each pair of mode and level gets its own place and each level its own turn: level 4
          // stands at x = 8 and is turned by 40 degrees. Using the wrong spawn point therefore
          // always shows in the position.
          p->transform().localPosition = {float(lv) * 2, 0, float(int(m.mode)) * 10};
          p->transform().localRotation = eng::Euler(0, float(lv) * 10, 0);
          points.push_back(p);
        }
      }
    }
    for (int lv = 1; lv <= 15; ++lv)
      for (auto* routes : {&lm->Jeep_Level_Waypoints, &lm->jeep_safariEscWaypoints}) {
        // Safari and SafariEscape each get their own route object per level, with six points 10
        // apart from x = 0 to x = 50.
        auto* r = Obj("route_" + std::to_string(lv), root);
        for (int k = 0; k < 6; ++k)
          Obj("p" + std::to_string(k), r)->transform().localPosition = {float(k) * 10, 0, 0};
        routes->push_back(r);
      }
  }

  // Takes the level as the player sees it, from 1. The index is not checked, so the level must
  // exist in that mode.
  DinoCountScript& Tracker(Mode m, int level) { return *trackers[std::size_t(m)][std::size_t(level - 1)]; }
};

// Chooses a level the way the level selection does.
inline void ChooseLevel(Mode m, int level) {
  WriteModeFlags(m);
  SetCurrentLevel(m, level);
}
