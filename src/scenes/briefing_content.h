#pragma once
// How each level is presented before it starts, as the level designer writes it: one JSON file
// per mode under content/presentation/ (comments allowed), checked against the level files.
//
// Cut-scene modes give the cut-scene camera and the creature models posed for it, and the
// vegetation row switched on at the start; Safari shares one cut scene seen from one of three
// cameras; Safari Escape flies a camera along a path and shows each level's creatures on the
// way; daily missions show an object of their own until they start. Positions are
// [x, height above the ground, z] as in the level files. A mistake throws ContentError naming
// the file, the level and the field.
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "frontend/cut_scene_manager.h"
#include "scenes/level_content.h"

namespace content {

// A creature model of the cut scene (Cut_Scene_Dinos kinds, Pteranodon included).
struct CutSceneDino {
  std::string kind;
  int dinoType = -1;
  Pose pose;
  std::optional<eng::Vec3> size;  // local scale, when the model is resized
};

struct FlightNode {
  Pose pose;
  float speed = 1;  // share of the remaining way covered per second
};

struct FlightDef {
  Pose start;
  std::vector<FlightNode> path;
  std::vector<int> stopingNodes;
  int dinoInstNode = 1;
  float skipSpeed = 4;
  // The ride's opening: the jeep of the cut scene drives these points (level 1's route start).
  std::vector<eng::Vec3> jeepPath;
};

// A marker in the world and a mission card over the running level, until the mission starts.
struct DailyObject {
  std::string model;
  Pose pose;
};

struct LevelPresentation {
  int level = 0;
  std::optional<Pose> camera;       // Campaign, Adventure, Animal Hunt
  std::vector<CutSceneDino> dinos;  // the cut scene's (Safari Escape: levelDinos)
  VegetationRow vegetation = kVegetationUnchanged;
  std::optional<DailyObject> daily;
};

struct ModePresentation {
  Mode mode = Mode::Campaign;
  std::string file;
  Cut_Scene_Manager::PopUps popUps = Cut_Scene_Manager::PopUps::nothing;
  std::vector<Pose> cameras;                             // Safari: the three cut-scene cameras
  std::vector<CutSceneDino> dinos;                       // Safari: the shared cut scene
  std::optional<FlightDef> flight;                       // Safari Escape
  std::vector<std::optional<LevelPresentation>> levels;  // index = level - 1
  const LevelPresentation* Level(int level) const;
};

struct Presentation {
  std::array<std::optional<ModePresentation>, kModeCount> modes;
  const ModePresentation* Of(Mode m) const;
};

// A cut scene's creatures as a level shows them: every one of a kind its objective names, so
// the cut scene and the briefing agree. An authored creature of a named kind stays; the others
// take the named kinds not shown yet, then the named kinds in turn. A level without an
// objective shows them as authored.
std::vector<CutSceneDino> ObjectiveCutScene(std::vector<CutSceneDino> dinos, const LevelDef* level);

// Parses one mode file; `levels` is what the creatures are checked against.
ModePresentation ParsePresentationFile(const std::string& text, const std::string& name,
                                       const LevelSet& levels);
// Every *.json of the folder (ContentFolder()/presentation by default); every mode needs a file.
Presentation LoadPresentation(const std::filesystem::path& folder, const LevelSet& levels);
// Loaded once with Levels() and kept.
const Presentation& Presentations();

}  // namespace content
