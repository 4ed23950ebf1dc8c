#pragma once
// Creature templates and the level pieces built from them: the seventeen spawnable kinds and
// the flying Pteranodon (model, clips, navigation agent, hit zones, health with its floating
// bar, sounds, minimap marker), the spawners and flyers of a level, the roaming scenery
// animals of an environment and the minimap panel. The numbers come from content/creatures/.
//
// A gameplay scene builder uses them like this:
//   creature_templates::SceneRefs refs{sniperBody, walkerBody, levelManager, jeep, jeepStart, &env};
//   for (i, def : level.creatures) BuildSpawner(engine, def, levelRoot, refs, "creatures_" + i);
//   for (i, def : level.flyers)    BuildFlyer(engine, def, levelRoot, refs, "flyers_" + i);
//   if (level.noRandAnimals)       MarkNoRandAnimals(levelRoot, roamingManager);
// where levelRoot lies below the object carrying the LevelManager (the spawner looks for the
// manager from its grandparent up).
#include <string>
#include <vector>

#include "creatures/instantiate_dinos.h"
#include "creatures/minimap_radar.h"
#include "creatures/no_rand_animals.h"
#include "creatures/random_animal_manager.h"
#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "scenes/environment.h"
#include "scenes/level_content.h"

class LevelManager;

namespace creature_templates {

using DinoType = InstantiateDinos::DinoType;

// Builds one creature of a spawner kind as a new root object, tagged "Carnivorous" or
// "Herbivorous". Its first child "Model" draws it (and carries the clips of wild animals);
// the children "Head", "Neck", "Body", "Tail", "Legs" are its hit zones (colliders tagged
// "Flesh" with a LocationDamage each; the flyer adds "WingL", "WingR"); "healthCanvas" holds
// the floating bar. Throws content::ContentError for broken data.
eng::GameObject* BuildCreature(eng::Engine& engine, DinoType kind);
eng::Template CreatureTemplate(DinoType kind);
// The spawner's list: one template per DinoType, in order.
std::vector<eng::Template> SpawnerTemplates();

// A Pteranodon flying a closed loop through `path` (world points), `duration` seconds a loop,
// under `parent`.
eng::GameObject* BuildPteranodon(eng::Engine& engine, const std::vector<eng::Vec3>& path, float duration,
                                 eng::GameObject* parent = nullptr);

// What a level's creatures need of the scene.
struct SceneRefs {
  eng::GameObject* sniperPlayer = nullptr;  // the player bodies (they carry DamageManager)
  eng::GameObject* walkerPlayer = nullptr;
  LevelManager* levelManager = nullptr;        // flyers register with it
  eng::GameObject* jeep = nullptr;             // jeep levels
  eng::Vec3 jeepStart{0, 0, 0};                // where the level seats the jeep (world)
  const environment::Settings* env = nullptr;  // level points are [x, height above ground, z]; none: as given
};

// A point of a level file in the world.
eng::Vec3 LevelPoint(const SceneRefs& refs, const eng::Vec3& p);

// One spawner under `levelRoot`, with its route in a sibling "<name>_wayPoint". A spawner of a
// later wave (def.wave 1 or 2) is left inactive for the objective tracker to release; with
// keepDistToJeep a DistanceChecker "<name>_distCheck" comes first, placed so that its offsets
// to the jeep's start are the level's distCheck values.
eng::GameObject* BuildSpawner(eng::Engine& engine, const content::CreatureDef& def,
                              eng::GameObject* levelRoot, const SceneRefs& refs, const std::string& name);
// One flyer under `levelRoot` (inactive for later waves), registered with refs.levelManager.
eng::GameObject* BuildFlyer(eng::Engine& engine, const content::FlyerDef& def, eng::GameObject* levelRoot,
                            const SceneRefs& refs, const std::string& name);

// The roaming scenery animals of an environment under `parent`, with their manager.
RandomAnimalManager* BuildRoamingAnimals(eng::Engine& engine, eng::GameObject* parent,
                                         const environment::Settings& env);
// Marks a level root so that the roaming animals vanish while it is played.
NoRandAnimals* MarkNoRandAnimals(eng::GameObject* levelRoot, RandomAnimalManager* manager);

// The minimap panel ("Minimap", top left, below the health bar) under a heads-up display canvas.
MinimapRadar* BuildMinimap(eng::Engine& engine, eng::GameObject* hudCanvas);

}  // namespace creature_templates
