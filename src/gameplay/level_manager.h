#pragma once
// Turns a gameplay scene into the chosen level: activates the level's root, takes its
// objective tracker, sets the countdown, places the player (or seats him on the jeep), writes
// the target text and stores the target count under "DinoCount". Keeps the level's live
// creatures and makes the survivors react to a death in Trophy Hunt and Safari.
#include <array>
#include <string>
#include <vector>

#include "gameplay/level_tables.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/ui/graphic.h"
#include "state/game_modes.h"

class DinoCountScript;

class LevelManager : public eng::Component {
  ENG_COMPONENT(LevelManager)
 public:
  enum class EnvironmentType { snow = 0, jungle = 1 };
  struct Level {
    std::string levelNo;
    EnvironmentType environmentType = EnvironmentType::jungle;
  };
  struct Level_Mode {
    std::string modeName;
    std::vector<Level> level;
  };
  using Objects = std::vector<eng::Ref<eng::GameObject>>;

  LevelManager();

  Objects Levels;                   // Campaign level roots (index = level - 1)
  Objects Non_Static_Levels;        // Adventure
  Objects Survival_Level;           // Trophy Hunt
  Objects safari_Level;             // Safari
  Objects animalHunt_Level;         // Animal Hunt
  Objects safariEscape_Level;       // Safari Escape
  Objects dailymission_Levels;      // Daily Mission
  Objects dailymissionMenu_Levels;  // daily missions of the timed reward
  Objects Pos;                      // Campaign spawn points
  Objects Non_staticPos;            // Adventure spawn points
  Objects huntPos;                  // Trophy Hunt spawn points
  Objects safariPos;                // Safari jeep start points
  Objects animalHuntPos;            // Animal Hunt spawn points
  Objects safariEscapePos;          // Safari Escape jeep start points
  Objects dailymissionPos;          // spawn points of both daily mission modes
  Objects Jeep_Level_Waypoints;     // Safari jeep routes (parents of the route points)
  Objects jeep_safariEscWaypoints;  // Safari Escape jeep routes
  eng::Ref<eng::Text> totalDinos;
  std::vector<eng::Vec2> timer;       // countdown presets: x minutes, y seconds
  eng::Ref<eng::GameObject> fpsMain;  // the active player controller (set by the gameplay controller)
  eng::Ref<eng::GameObject> jeep;
  Objects dinoList;  // live creatures of the level
  eng::Ref<DinoCountScript> dinoCountScript;
  std::vector<Level_Mode> levelMode;  // kept for the designer; the set-up does not read it
  // Per mode (Mode order), index = level - 1: each level's countdown, halt and guided HUD,
  // written by the scene builder from the level files.
  std::array<std::vector<LevelPlan>, kModeCount> levelPlans;

  void OnStart() override;
  void VisitFields(eng::FieldVisitor& v) override;

  void Set_Dino_Count();
  void Other_Dinos_Attack(eng::GameObject* deadDino);
  void Set_Pos();

  // Where each mode's level roots, spawn points (jeep start points) and jeep routes are listed,
  // and the field names the scene builder names their objects after.
  struct ModeArrays {
    Objects LevelManager::*roots;
    const char* rootsField;
    Objects LevelManager::*spawns;
    const char* spawnsField;
    Objects LevelManager::*routes;  // null for modes without the jeep
    const char* routesField;
  };
  static const ModeArrays& ArraysOf(Mode m);
  Objects& LevelsOf(Mode m) { return this->*ArraysOf(m).roots; }
  Objects& SpawnPointsOf(Mode m) { return this->*ArraysOf(m).spawns; }

 private:
  void SetUp();
};
