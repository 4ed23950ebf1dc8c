/*
 * Builds the chosen level at scene start and later stirs the surviving creatures when one dies.
 * OnStart runs SetUp, which picks the mode and level, finds that mode's object lists through
 * ArraysOf and reads the level's plan for countdown, halt and tutorial. SetUp leaves the tracker
 * in dinoCountScript, which Set_Dino_Count needs, and the mode in the game manager, which
 * Other_Dinos_Attack reads. Levels count from 1 and lists from 0, so level 4 uses entry 3.
 */
#include "gameplay/level_manager.h"

#include <algorithm>

#include "gameplay/creature_control.h"
#include "gameplay/dino_count_script.h"
#include "gameplay/game_manager_script.h"
#include "gameplay/jeep_control.h"
#include "gameplay/level_tables.h"
#include "gameplay/timer.h"
#include "platform/core/engine.h"
#include "platform/core/errors.h"
#include "state/progress_store.h"

namespace {

// A plain cast, so the gameMode number in the mode's table entry must equal the GameMode value
// meant.
GameManagerScript::GameMode GameModeOf(Mode m) { return GameManagerScript::GameMode(Info(m).gameMode); }

}  // namespace

LevelManager::LevelManager() {
  Expose("Set_Pos", [this] { Set_Pos(); });
  Expose("Set_Dino_Count", [this] { Set_Dino_Count(); });
}

// Rows are found by position, so a new Mode needs its row at the same index. A null routes entry
// makes SetUp place the player on foot instead of on the jeep.
const LevelManager::ModeArrays& LevelManager::ArraysOf(Mode m) {
  using L = LevelManager;
  // Mode order. Both daily modes start from the same spawn points.
  static const ModeArrays kArrays[kModeCount] = {
      {&L::Levels, "Levels", &L::Pos, "Pos", nullptr, nullptr},
      {&L::Non_Static_Levels, "Non_Static_Levels", &L::Non_staticPos, "Non_staticPos", nullptr, nullptr},
      {&L::Survival_Level, "Survival_Level", &L::huntPos, "huntPos", nullptr, nullptr},
      {&L::safari_Level, "safari_Level", &L::safariPos, "safariPos", &L::Jeep_Level_Waypoints,
       "Jeep_Level_Waypoints"},
      {&L::animalHunt_Level, "animalHunt_Level", &L::animalHuntPos, "animalHuntPos", nullptr, nullptr},
      {&L::safariEscape_Level, "safariEscape_Level", &L::safariEscapePos, "safariEscapePos",
       &L::jeep_safariEscWaypoints, "jeep_safariEscWaypoints"},
      {&L::dailymission_Levels, "dailymission_Levels", &L::dailymissionPos, "dailymissionPos", nullptr,
       nullptr},
      {&L::dailymissionMenu_Levels, "dailymissionMenu_Levels", &L::dailymissionPos, "dailymissionPos",
       nullptr, nullptr},
  };
  return kArrays[std::size_t(m)];
}

void LevelManager::OnStart() {
  eng::CatchAll([&] { SetUp(); });
}

void LevelManager::SetUp() {
  auto found = FirstActiveMode(order::kLevelSetup);
  if (!found) return;
  const Mode mode = *found;
  GameManagerScript& gm = *GameManagerScript::Instance;
  // Comes before the level check, so the mode is switched even when the level is out of range and
  // nothing else gets set up.
  gm.gameMode = GameModeOf(mode);
  const int lv = CurrentLevel(mode, keys::kLevelFallbackSetup);
  if (lv < 1 || lv > Info(mode).levelCount) return;
  const bool daily = mode == Mode::DailyMission || mode == Mode::DailyMissionMenu;
  const ModeArrays& arrays = ArraysOf(mode);

  // 1. The level's root and its tracker.
  eng::GameObject& root = *eng::At(LevelsOf(mode), lv - 1);
  root.SetActive(true);
  dinoCountScript = &eng::Need(root.GetComponent<DinoCountScript>(), "level's objective tracker");
  const LevelPlan& plan = eng::At(levelPlans[std::size_t(mode)], lv - 1);

  // 2. The countdown (the guided first level keeps the countdown as built and hides the HUD).
  if (plan.guidedHud) {
    gm.btnpause->SetActive(false);
    gm.timerBar->SetActive(false);
    gm.healthBar->SetActive(false);
    gm.dinoRemainingPanel->SetActive(false);
  } else if (!daily) {
    // An empty result leaves the timer with the values it already has.
    if (auto mmss = plan.countdown.Resolve(timer)) {
      // Inactive ones too: a pause tapped before this first frame hides the HUD the countdown
      // sits on, and a set-up stopped here would leave the player off the jeep for good.
      Timer& t = eng::Need(engine().FindObjectOfType<Timer>(true), "countdown");
      t.minutes = mmss->x;
      t.seconds = mmss->y;
    }
  }

  // 3. The player.
  eng::Transform& player = fpsMain->transform();
  if (arrays.routes) {
    eng::GameObject& start = *eng::At(SpawnPointsOf(mode), lv - 1);
    eng::GameObject& route = *eng::At(this->*arrays.routes, lv - 1);
    // The seat belongs to the jeep's hierarchy, so the jeep must stand at its start point before
    // the seat's world position is read below.
    jeep->transform().SetPosition(start.transform().position());
    jeep->transform().SetRotation(start.transform().rotation());
    JeepControl& ai = eng::Need(jeep->GetComponent<JeepControl>(), "jeep's JeepAi");
    ai.Set_stoppingPoint(plan.stoppingPoint);
    ai.Set_WayPoint(&route.transform());
    eng::Transform& seat = eng::Need(jeep->transform().Find("playerPosition"), "jeep's playerPosition");
    // Parenting makes the player ride along. The seat's world position and rotation are applied
    // after it, so they hold under the new parent.
    player.SetParent(&jeep->transform());
    player.SetPosition(seat.position());
    player.SetRotation(seat.rotation());
    // Switched on last, when its place, route, halt and passenger are all set.
    jeep->SetActive(true);
  } else {
    eng::Transform& spawn = eng::At(SpawnPointsOf(mode), lv - 1)->transform();
    player.SetPosition(spawn.position());
    // In these two modes only a sniper is turned to the spawn point's facing; other controls keep
    // the rotation they have. The remaining modes on foot take the spawn point's world rotation.
    if (mode == Mode::Campaign || mode == Mode::AnimalHunt) {
      if (gm.playerControl == GameManagerScript::Control::sniper) player.localRotation = spawn.localRotation;
    } else {
      player.SetRotation(spawn.rotation());
    }
  }
  // The movement tutorial: drag first, then run, then the rest of the HUD. A sniper post cannot
  // walk, so there it would keep the fire and pause buttons hidden for good.
  if (plan.movementTutorial && gm.playerControl != GameManagerScript::Control::sniper) {
    gm.btnRun->SetActive(false);
    gm.btnFire->SetActive(false);
    gm.btnpause->SetActive(false);
    gm._dragToMove = true;
    gm.dragToMove->SetEnabled(true);
    gm.Enable_Disable_Animation(gm.btnJoyStick.get(), true);
  }

  // 4. The target text (the daily-mission tracker writes its own).
  if (!daily) totalDinos->text = "/ " + std::to_string(dinoCountScript->thiscount);

  Set_Dino_Count();
}

// Overwrites the count an earlier level left in the store. The tracker must have been taken first,
// which is why SetUp calls this at its end.
void LevelManager::Set_Dino_Count() {
  eng::CatchAll([&] {
    if (!store::Has(keys::DinoCount)) store::Set(keys::DinoCount, 0);
    store::Set(keys::DinoCount, dinoCountScript->thiscount);
  });
}

// The dead creature is matched by address and dropped before the loop, so that it gets no orders
// itself. If it is not in the list, the others still react.
void LevelManager::Other_Dinos_Attack(eng::GameObject* deadDino) {
  eng::CatchAll([&] {
    dinoList.erase(std::remove_if(dinoList.begin(), dinoList.end(),
                                  [&](const eng::Ref<eng::GameObject>& r) { return r.get() == deadDino; }),
                   dinoList.end());
    const bool hunting = GameManagerScript::Instance->gameMode == GameManagerScript::GameMode::HuntingMode;
    for (auto& ref : dinoList) {
      eng::GameObject& dino = *ref;
      if (dino.CompareTag("Carnivorous")) {
        // A carnivore that can attack gets a minimum attack distance of 100 in HuntingMode and 45
        // otherwise; one that cannot attack runs, as herbivores do. Creatures with neither tag are
        // left alone.
        CreatureWalker& walker = eng::Need(dino.GetComponent<CreatureWalker>(), "WayPointScript");
        if (walker._canAttack())
          walker.Set_MinAttackDist(hunting ? 100.0f : 45.0f);
        else
          eng::Need(dino.GetComponent<CreatureLocomotion>(), "DinoAI").PlayRunAnim();
      } else if (dino.CompareTag("Herbivorous")) {
        eng::Need(dino.GetComponent<CreatureLocomotion>(), "DinoAI").PlayRunAnim();
      }
    }
  });
}

// Copies only the facing of the sixth Campaign spawn point (index 5); the player's position stays.
void LevelManager::Set_Pos() {
  eng::CatchAll([&] { fpsMain->transform().localRotation = eng::At(Pos, 5)->transform().localRotation; });
}

void LevelManager::VisitFields(eng::FieldVisitor& v) {
  v.Visit("Levels", Levels);
  v.Visit("Non_Static_Levels", Non_Static_Levels);
  v.Visit("Survival_Level", Survival_Level);
  v.Visit("safari_Level", safari_Level);
  v.Visit("animalHunt_Level", animalHunt_Level);
  v.Visit("safariEscape_Level", safariEscape_Level);
  v.Visit("dailymission_Levels", dailymission_Levels);
  v.Visit("dailymissionMenu_Levels", dailymissionMenu_Levels);
  v.Visit("Pos", Pos);
  v.Visit("Non_staticPos", Non_staticPos);
  v.Visit("huntPos", huntPos);
  v.Visit("safariPos", safariPos);
  v.Visit("animalHuntPos", animalHuntPos);
  v.Visit("safariEscapePos", safariEscapePos);
  v.Visit("dailymissionPos", dailymissionPos);
  v.Visit("Jeep_Level_Waypoints", Jeep_Level_Waypoints);
  v.Visit("jeep_safariEscWaypoints", jeep_safariEscWaypoints);
  v.Visit("totalDinos", totalDinos);
  v.Visit("timer", timer);
  v.Visit("fpsMain", fpsMain);
  v.Visit("jeep", jeep);
  v.Visit("dinoList", dinoList);
  v.Visit("dinoCountScript", dinoCountScript);
  v.Visit("levelMode", levelMode);
}
