#pragma once
// Level definitions as the level designer writes them: one JSON file per mode under
// content/levels/ (comments allowed), loaded and checked when a gameplay scene is built.
//
// Positions are [x, height above the ground, z] in metres, so a level fits every terrain;
// rotations are Euler angles in degrees. A mistake throws ContentError naming the file, the
// level and the field.
#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "creatures/spawner_options.h"
#include "gameplay/level_tables.h"
#include "platform/content/content_reader.h"
#include "platform/core/math.h"
#include "state/game_modes.h"

namespace content {

// Spawner creature kinds, in the spawner's DinoType order (the value is the template index).
inline constexpr std::array<const char*, 17> kKinds = {
    "Brachiosaurus",   "Stegosaurus",  "Triceratops",       "Compsognathus", "Spinosaurus",
    "Velociraptor",    "Ankylosaurus", "Tyrannosaurus_Rex", "Dimetederon",   "Dilophosaurus",
    "Parasaurolophus", "BrownBear",    "Buffalo",           "StagBuck",      "Lion",
    "Tiger",           "Wolf"};
inline constexpr const char* kFlyerKind = "Pteranodon";
// DinoType value of a kind name; -1 when unknown.
int KindValue(const std::string& name);
// "Carnivorous" or "Herbivorous" for a spawner kind; "Pteranodon" for the flyer.
const char* KindTag(const std::string& name);

// Play area: every position must lie within this distance of the centre on x and z.
inline constexpr float kWorldHalfExtent = 120.0f;
// Heights above the ground: walkers, spawn points and volumes stand near it, flyers fly.
inline constexpr float kMinHeight = -5.0f;
inline constexpr float kMaxGroundHeight = 20.0f;
inline constexpr float kMaxFlightHeight = 100.0f;

struct Pose {
  eng::Vec3 position{0, 0, 0};
  eng::Vec3 rotation{0, 0, 0};
};

// One spawner: the creature, its route and the spawner options.
struct CreatureDef {
  std::string kind;
  int dinoType = -1;
  Pose pose;
  std::vector<eng::Vec3> route;
  PRIMEVAL_SPAWNER_OPTIONS(PRIMEVAL_SPAWNER_OPTION_MEMBER)
  float xOffset = 0;  // DistanceChecker offsets used with keepDistToJeep
  float zOffset = 0;
  int wave = 0;  // 0 at the start, 1 with the first wave, 2 with the second
};

// A flying creature: placed in the level and flying its path (a closed loop).
struct FlyerDef {
  std::vector<eng::Vec3> path;
  float duration = 20;  // seconds per loop
  int wave = 0;
};

struct WavesDef {
  bool isMultiMission = false;
  bool butSingleWave = false;
  int dinosUntil1stWave = 0;
  int dinosUntil2ndWave = 0;
  int haltPoint1stWave = 0;
  int haltPoint2ndWave = 0;
  bool firstWaveIsJeepStatic = false;
  bool secondWaveIsJeepStatic = false;
};

// An escape volume (box trigger).
struct EscapeDef {
  Pose pose;
  eng::Vec3 size{10, 6, 10};
  int noOfChances = 0;
  bool alterWaveCount = false;
  bool combineCountLevel = false;
  // "" active from the start; "firstWave"/"secondWave": the wave's escape collider (jeep levels).
  std::string switchedBy;
};

struct JeepDef {
  Pose start;
  std::vector<eng::Vec3> route;
  bool jeepLoopPath = false;
  bool alterJeepSpeed = false;
  float speedValue = 0;
  int stoppingPoint = 1;  // the first halt is route point stoppingPoint - 1
  float seatYaw = 0;      // Safari Escape: the way the seat faces at the start (degrees, jeep-relative)
};

struct DailyDef {
  eng::Vec2 timer{3, 0};  // minutes, seconds
  bool TargetBase = false;
  int NumberOfTargets = 0;
  bool FriendAI = false;
  int DummyTime = 0;
  int SpawnDinosAfterKills = 0;
  std::vector<CreatureDef> hidden;  // released one per kill past SpawnDinosAfterKills
};

struct LevelDef {
  Mode mode = Mode::Campaign;
  int level = 0;
  std::string file;
  std::string scene;  // the gameplay scene the level is played in
  std::string briefing;
  std::map<std::string, int> objective;  // kind -> number (documentation, checked)
  int thiscount = 0;
  std::optional<Pose> spawn;
  std::vector<CreatureDef> creatures;
  std::vector<FlyerDef> flyers;
  WavesDef waves;
  std::vector<EscapeDef> escapes;
  std::optional<int> sharedEscapes;  // CombineEscapeCount.tEscapedCount
  std::optional<JeepDef> jeep;
  std::optional<DailyDef> daily;
  bool noRandAnimals = false;
  Countdown countdown;            // none on daily missions (their tracker sets it)
  bool guidedHud = false;         // the first guided level
  bool movementTutorial = false;  // the movement tutorial level
};

// Every level, per mode, indexed by level - 1 (an entry is absent only when its file is broken).
struct LevelSet {
  std::array<std::vector<std::optional<LevelDef>>, kModeCount> modes;
  const LevelDef* Find(Mode m, int level) const;
  int AuthoredCount() const;
};

using eng::ContentError;

// The set-up numbers LevelManager reads for the level.
LevelPlan PlanOf(const LevelDef& d);

// Parses one mode file; `name` is how errors name it.
// With `errors`, every broken level is added there and left out; without, the first one throws.
std::vector<LevelDef> ParseLevelFile(const std::string& text, const std::string& name,
                                     std::vector<ContentError>* errors = nullptr);
// Loads every *.json of the folder (ContentFolder()/levels by default). Every level of every mode
// must be defined once. With `errors`, every mistake is collected and the rest loaded.
LevelSet LoadLevels(const std::filesystem::path& folder, std::vector<ContentError>* errors = nullptr);
// The levels of the content folder, loaded once and kept (cleared with ReloadLevels). A broken
// level is left out, and its mistake kept in LevelErrors(): the rest of the game plays.
const LevelSet& Levels();
const std::vector<ContentError>& LevelErrors();
void ReloadLevels();
// Why a level of Levels() cannot be played (its mode, number and the mistakes of its file that
// name it), or nothing when it can.
std::optional<std::string> WhyUnavailable(Mode m, int level);

// The countdown presets (content/timers.json): x minutes, y seconds. At least 28.
std::vector<eng::Vec2> ParseTimers(const std::string& text, const std::string& name);
const std::vector<eng::Vec2>& TimerPresets();

}  // namespace content
