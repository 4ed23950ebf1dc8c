#pragma once
// The jeep of the Safari modes and the pieces of its ride: the jeep itself (inactive until the
// level set-up seats the player and switches it on), its routes, the creature that chases it
// in Safari Escape and the environment tiles that move along with the ride. Numbers come from
// content/creatures/jeep.json.
#include <string>
#include <vector>

#include "creatures/enviro_reposition.h"
#include "creatures/instantiate_dinos.h"
#include "creatures/jeep_ai.h"
#include "creatures/jeep_gun_rotation_setting.h"
#include "creatures/playerto_rotate_again.h"
#include "platform/core/engine.h"
#include "platform/navigation/nav_agent.h"
#include "scenes/environment.h"
#include "scenes/level_content.h"

namespace jeep_template {

struct JeepParts {
  eng::GameObject* jeep = nullptr;  // named "jeep", tagged "Jeep", inactive
  JeepAi* ai = nullptr;
  eng::NavMeshAgent* agent = nullptr;
  eng::GameObject* playerPosition = nullptr;  // the seat (child "playerPosition")
  // Safari Escape only: the seat that turns back after the first wave, and its signal.
  JeepGunRotationSetting* seat = nullptr;
  playertoRotateAgain* rotateAgain = nullptr;
};

// The jeep under `parent`. With `safariEscape` it also carries the turning seat: one
// "rotatStart_N" child per level and "backrotation".
// `seatYaws`: Safari Escape, the seat's starting angle per level (index = level - 1).
JeepParts BuildJeep(eng::Engine& engine, eng::GameObject* parent, bool safariEscape,
                    const std::vector<float>& seatYaws = {});
// Safari Escape: the object the seat turns (the player controller seated on the jeep).
void SetSeatedPlayer(const JeepParts& jeep, eng::GameObject* playerWithGun);

// A route: an object `name` under `parent` whose children are the points, in order. Level
// points are [x, height above ground, z] when `env` is given.
eng::GameObject* BuildRoute(eng::Engine& engine, eng::GameObject* parent, const std::string& name,
                            const std::vector<eng::Vec3>& points, const environment::Settings* env);

// Safari Escape: a creature that runs after the jeep once `startDelay` seconds have passed.
// Only a model with its clips and no collider: it neither walks the navigation mesh nor stops a
// bullet. With `followAt` (a point riding with the jeep) it runs after that point instead of
// the jeep itself.
eng::GameObject* BuildJeepChaser(eng::Engine& engine, eng::GameObject* parent,
                                 InstantiateDinos::DinoType kind, const eng::Vec3& position, float startDelay,
                                 float speed, eng::GameObject* followAt = nullptr);

// The chaser's kind for a level: one the player can tell from the hunt at a glance, so never a
// kind the level asks for or puts in the field (nullptr: the first choice).
InstantiateDinos::DinoType ChaserKindFor(const content::LevelDef* level);

// The point the chaser runs after: a child "chaserMark" of the jeep that keeps to the lane
// beside or behind it clearest of the player's line of fire from the seat (ChaserLane).
eng::GameObject* BuildChaserMark(eng::Engine& engine, const JeepParts& jeep);

// Environment tiles along a straight ride from `start` in `direction`: a day set and a snow set
// of `tiles` tiles of `tileLength` metres (props only, inactive), each with a trigger box that
// moves the window on when the player leaves it. Needs a RenderSettings in the scene.
EnviroReposition* BuildEnviroTiles(eng::Engine& engine, eng::GameObject* parent, const eng::Vec3& start,
                                   const eng::Vec3& direction, int tiles, float tileLength,
                                   const environment::Settings* env);

}  // namespace jeep_template
