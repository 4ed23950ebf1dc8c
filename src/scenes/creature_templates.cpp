/*
 * Turns creature, level and environment records into engine objects. BuildCreature and
 * BuildPteranodon share the same steps: look up the numbers, get the model's hit boxes from
 * ZonesOf, then add model, clips, health, hit zones and floating bar to a root object. Spawners do
 * not build creatures themselves but receive templates that call BuildCreature later, while flyers
 * are built at once. The roaming animals use the same models and records without health or hit
 * zones, and spread over a ring of waypoints drawn from a seeded generator. The minimap panel is
 * built separately.
 */
#include "scenes/creature_templates.h"

#include <cmath>
#include <map>
#include <mutex>

#include "art/art.h"
#include "creatures/bill_board.h"
#include "creatures/dino_ai.h"
#include "creatures/disable_colliders.h"
#include "creatures/distance_checker.h"
#include "creatures/map_marker.h"
#include "creatures/random_animal_ai.h"
#include "creatures/way_poin_for_random_animal.h"
#include "creatures/way_point_script.h"
#include "frontend/settings_handler.h"
#include "gameplay/level_manager.h"
#include "platform/animation/animation.h"
#include "platform/animation/tween_path.h"
#include "platform/audio/audio_source.h"
#include "platform/navigation/nav_agent.h"
#include "platform/physics/collider.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/visual/model_renderer.h"
#include "platform/visual/models.h"
#include "scenes/creature_templates_data.h"
#include "scenes/hud_layout.h"
#include "state/accessibility.h"
#include "weapons/character_damage.h"
#include "weapons/flinch.h"
#include "weapons/game_layers.h"
#include "weapons/location_damage.h"

namespace creature_templates {
namespace {

using creature_data::CreatureRecord;

// Boxes around the parts of a model, in model space, from the rig joint of each vertex.
struct ModelZones {
  // A part without vertices keeps an invalid box; users must test valid() before reading its size
  // or centre.
  eng::Bounds head, neck, body, tail, legs, wingL, wingR, all;
};

// Sorts the model's vertices into part boxes by joint, trims the overlaps and caches the result
// per kind. The work runs once for a kind, under the lock. The returned reference stays good
// because std::map does not move its entries when others are added.
const ModelZones& ZonesOf(const std::string& kind) {
  static std::mutex mutex;
  static std::map<std::string, ModelZones> cache;
  std::lock_guard lock(mutex);
  auto it = cache.find(kind);
  if (it != cache.end()) return it->second;
  art::RegisterArt();
  const eng::Model& model = eng::GetModel(kind);
  ModelZones z;
  for (const eng::Vertex& v : model.mesh.vertices) {
    z.all.Expand(v.position);
    switch (v.joint) {
      case eng::kHead:
      case eng::kJaw:
        z.head.Expand(v.position);
        break;
      case eng::kNeck:
        z.neck.Expand(v.position);
        break;
      case eng::kRoot:
      case eng::kBody:
      case eng::kChest:
        z.body.Expand(v.position);
        break;
      case eng::kTail0:
      case eng::kTail1:
      case eng::kTail2:
        z.tail.Expand(v.position);
        break;
      case eng::kWingL:
      case eng::kWingTipL:
        z.wingL.Expand(v.position);
        break;
      case eng::kWingR:
      case eng::kWingTipR:
        z.wingR.Expand(v.position);
        break;
      // Joints not named above count as legs, so a new rig joint lands here until it gets a case
      // of its own.
      default:
        z.legs.Expand(v.position);
        break;
    }
  }
  // Parts overlap where they join; a shot there counts for the part that matters more: the
  // head over the neck, the body over the neck, tail and legs (models face +Z).
  auto clip = [](eng::Bounds& b, int axis, bool keepBelow, float at) {
    if (!b.valid()) return;
    // The cut is tried on a copy and kept only if more than 0.05 remains along the axis. Legs from
    // y 0 to 1.2 under a body starting at 0.8 become 0 to 0.8. A neck from z 1.0 to 1.5 against a
    // body ending at 1.48 would keep just 0.02, so it stays whole rather than becoming a sliver or
    // an inverted box.
    eng::Bounds c = b;
    if (keepBelow)
      c.max[axis] = std::min(c.max[axis], at);
    else
      c.min[axis] = std::max(c.min[axis], at);
    if (c.max[axis] - c.min[axis] > 0.05f) b = c;
  };
  if (z.body.valid()) {
    // Axis 1 is height: the legs keep what lies below the body. On axis 2 the tail keeps what lies
    // behind it and the neck what lies in front.
    clip(z.legs, 1, true, z.body.min.y);
    clip(z.tail, 2, true, z.body.min.z);
    clip(z.neck, 2, false, z.body.max.z);
    // The side is read from the wing's centre, not from its name: a wing at negative x ends at the
    // body's min.x, the other starts at max.x.
    for (eng::Bounds* wing : {&z.wingL, &z.wingR})
      if (wing->valid())
        clip(*wing, 0, wing->center().x < 0, wing->center().x < 0 ? z.body.min.x : z.body.max.x);
  }
  // Runs after the body cut, so the neck ends up as the stretch between the body's front and the
  // back of the head.
  if (z.head.valid()) clip(z.neck, 2, true, z.head.min.z);
  return cache.emplace(kind, z).first->second;
}

// Sets up the clips and the one to start with. The looping flag is off for bite and die only. Clip
// speeds are 1 here; flyers get theirs set afterwards by BuildPteranodon, and walkers carry theirs
// in DinoAI.
void AddClips(eng::Animation& anim, const creature_data::ClipLengths& L, bool flyer) {
  if (flyer) {
    anim.AddClip({"fly", L.fly, 1, true});
    anim.AddClip({"idle", L.idle, 1, true});
    anim.AddClip({"die", L.die, 1, false});
    anim.clip = "fly";
    return;
  }
  anim.AddClip({"walk", L.walk, 1, true});
  anim.AddClip({"run", L.run, 1, true});
  anim.AddClip({"idle", L.idle, 1, true});
  // One bite at a time: a creature that keeps biting plays it again each time it ends.
  anim.AddClip({"bite", L.bite, 1, false});
  anim.AddClip({"die", L.die, 1, false});
  anim.clip = "walk";
}

// The hit zones: one child collider per part, each with its multiplier.
std::vector<eng::Collider*> AddHitZones(eng::Engine& e, eng::GameObject* root, const ModelZones& z,
                                        const creature_data::Zones& m, float scale) {
  struct Part {
    const char* name;
    const eng::Bounds* box;
    float multiplier;
  };
  // The content file gives three multipliers for seven parts: the neck shares the body's, the tail
  // and wings share the legs'.
  const Part parts[] = {{"Head", &z.head, m.head},  {"Neck", &z.neck, m.body}, {"Body", &z.body, m.body},
                        {"Tail", &z.tail, m.legs},  {"Legs", &z.legs, m.legs}, {"WingL", &z.wingL, m.legs},
                        {"WingR", &z.wingR, m.legs}};
  std::vector<eng::Collider*> out;
  for (const Part& p : parts) {
    // Kinds without wings, for example, get no wing colliders.
    if (!p.box->valid()) continue;
    eng::GameObject* o = e.CreateObject(p.name, root);
    o->tag = "Flesh";
    o->layer = weapons::kCreatureLayer;
    // The boxes are in unscaled model space and the zone objects hang under the root, not under
    // the scaled "Model" child, so the scale has to be applied here to both position and size.
    o->transform().localPosition = p.box->center() * scale;
    auto* box = o->AddComponent<eng::BoxCollider>();
    // At least 0.1 along each axis, so that a flat part still has a volume to hit.
    box->size = glm::max(p.box->size() * scale, eng::Vec3(0.1f));
    auto* zone = o->AddComponent<LocationDamage>();
    zone->parent = root;
    zone->damageMultiplier = p.multiplier;
    // Returned in part order; BuildCreature passes the colliders on to DisableColliders.
    out.push_back(box);
  }
  return out;
}

// The floating bar above the creature: a world-space canvas turned to the camera.
void AddHealthBar(eng::Engine& e, eng::GameObject* root, const ModelZones& z, float scale,
                  CharacterDamage& health) {
  const eng::Vec3 size = z.all.size() * scale;
  // The bar takes 22% of the longer horizontal side, within 0.7 to 3.0. A creature 10 long gets a
  // bar 2.2 wide and about 0.31 high; one 20 long would get 4.4 and is held at 3.0.
  const float width = std::clamp(std::max(size.x, size.z) * 0.22f, 0.7f, 3.0f);
  const float height = width * 0.14f;
  eng::GameObject* hc = e.CreateObject("healthCanvas", root);
  hc->transform().localPosition = {0, z.all.max.y * scale + 0.35f + height, 0};
  auto* canvas = hc->AddComponent<eng::Canvas>();
  canvas->renderMode = eng::RenderMode::WorldSpace;
  hc->AddComponent<eng::RectTransform>()->sizeDelta = {width, height};
  hc->AddComponent<BillBoard>();

  eng::GameObject* back = e.CreateObject("healthBarBack", hc);
  back->AddComponent<eng::RectTransform>()->Stretch();
  auto* backImage = back->AddComponent<eng::Image>();
  backImage->color = {0.08f, 0.08f, 0.08f, 0.8f};
  backImage->raycastTarget = false;

  eng::GameObject* fill = e.CreateObject("healthBar", hc);
  // The fill is drawn 15% of the bar's height inside the back on all four sides, which leaves the
  // dark back visible as a frame.
  const float inset = height * 0.15f;
  fill->AddComponent<eng::RectTransform>()->Stretch(inset, inset, inset, inset);
  auto* bar = fill->AddComponent<eng::Image>();
  bar->type = eng::ImageType::Filled;
  bar->fillMethod = eng::FillMethod::Horizontal;
  bar->fillOrigin = 0;
  // Measured against 200, the highest hitPoints the creature file may hold, not against the
  // creature's own full health: one with 100 hit points starts with a half-filled bar.
  bar->fillAmount = health.hitPoints / 200.0f;
  bar->color = accessibility::CreatureHealthColour();
  bar->raycastTarget = false;

  // The health component must exist before the bar, since it takes the links to both the image and
  // the canvas.
  health.healthBar = bar;
  health.healthCanvas = canvas;
}

eng::Vec4 MarkerColor(const std::string& tag) { return accessibility::BlipColour(tag); }

eng::GameObject* AddModel(eng::Engine& e, eng::GameObject* root, const std::string& kind, float scale) {
  // Must be made before any other child, because the clips of wild animals are kept on the first
  // child. Only this object is scaled; the root keeps scale 1, so agent sizes and child positions
  // are in world units.
  eng::GameObject* model = e.CreateObject("Model", root);
  model->transform().localScale = eng::Vec3(scale);
  model->AddComponent<eng::ModelRenderer>()->model = kind;
  root->AddComponent<Flinch>()->model = model;  // every hit shows on the body
  return model;
}

// Minimal linear congruential source: layouts of scenery repeat from run to run whatever the
// game's random source has been used for.
struct Lcg {
  std::uint32_t s;
  float Next() {
    // The multiplication wraps modulo 2^32, which is well defined for unsigned integers and part
    // of the generator.
    s = s * 1664525u + 1013904223u;
    // Uses the upper 24 bits, which a float holds exactly, so the result runs from 0 to just below
    // 1 and cannot round up to 1.
    return float(s >> 8) / float(1u << 24);
  }
};

// A clip from the sound bank, or none for an empty name.
eng::AudioClipPtr Sound(const std::string& name) { return name.empty() ? nullptr : art::GetSound(name); }

// The health of a creature, with its numbers from the creature file.
CharacterDamage* AddHealth(eng::GameObject* root, const CreatureRecord& s, eng::Animation* anim) {
  // The clips may sit on the root or on the model, so the caller passes the Animation in. The bar
  // links are filled later by AddHealthBar.
  auto* health = root->AddComponent<CharacterDamage>();
  health->hitPoints = s.hitPoints;
  health->dinoAnim = anim;
  health->dieSound = Sound(s.dieSound);
  health->bodyStayTime = s.bodyStayTime;
  health->kind = s.kind;
  return health;
}

}  // namespace

eng::GameObject* BuildCreature(eng::Engine& e, DinoType kind) {
  const auto& book = creature_data::Creatures();
  const int index = int(kind);
  // An enum can carry any integer, so the index is tested before it reaches the array. This test,
  // the record and the zones come before the first CreateObject, so a failure there leaves no
  // half-built creature behind.
  if (index < 0 || index >= InstantiateDinos::kDinoTypeCount)
    throw eng::IndexOutOfRange("no creature kind " + std::to_string(index));
  // Relies on DinoType values following the order of content::kKinds, by which ParseCreatures
  // fills this array.
  const CreatureRecord& s = book.spawnable[std::size_t(index)];
  const ModelZones& zones = ZonesOf(s.kind);

  eng::Engine::BuildScope scope(e);
  eng::GameObject* root = e.CreateObject(s.kind);
  // Set before the map marker is added below, which picks its colour from this tag.
  root->tag = content::KindTag(s.kind);
  root->layer = weapons::kCreatureLayer;

  auto* agent = root->AddComponent<eng::NavMeshAgent>();
  // The creature starts at walking pace; DinoAI gets both the walking and the running speed.
  agent->speed = s.walkSpeed;
  agent->radius = s.agent.radius;
  agent->height = s.agent.height;
  agent->acceleration = s.agent.acceleration;
  agent->angularSpeed = s.agent.angularSpeed;

  // Wild animals keep their clips on the model, their first child.
  eng::GameObject* model = AddModel(e, root, s.kind, s.scale);
  eng::Animation* anim =
      s.wildAnimal ? model->AddComponent<eng::Animation>() : root->AddComponent<eng::Animation>();
  AddClips(*anim, book.clips, false);

  auto* audio = root->AddComponent<eng::AudioSource>();
  audio->clip = Sound(s.biteSound);
  audio->playOnAwake = false;
  SettingsHandler::FollowSoundSwitch(*audio);  // spawned after the switches were applied

  CharacterDamage* health = AddHealth(root, s, anim);

  auto* ai = root->AddComponent<DinoAI>();
  ai->anim = anim;
  ai->walkSpeed = s.walkSpeed;
  ai->runSpeed = s.runSpeed;
  ai->walkAnimationSpeed = s.walkAnimationSpeed;
  ai->runAnimationSpeed = s.runAnimationSpeed;
  ai->dieAnimationSpeed = s.dieAnimationSpeed;
  ai->biteAnimationSpeed = s.biteAnimationSpeed;
  ai->runTime = s.runTime;
  ai->isWildAnimal = s.wildAnimal;

  auto* walker = root->AddComponent<WayPointScript>();
  // ReadWalker guarantees that MinBiteDist is below 10 and below MinAttackDist, so the attack
  // range always encloses the bite range.
  walker->minDist = s.minDist;
  walker->MinBiteDist = s.MinBiteDist;
  walker->MinAttackDist = s.MinAttackDist;

  root->AddComponent<MapMarker>()->color = MarkerColor(root->tag);
  auto* colliders = root->AddComponent<DisableColliders>();
  for (eng::Collider* c : AddHitZones(e, root, zones, s.zones, s.scale))
    colliders->hitColliders.emplace_back(c);
  AddHealthBar(e, root, zones, s.scale, *health);
  return root;
}

// Captures only the kind. The numbers are looked up when the template runs, so creatures spawned
// after ReloadCreatureData take the newly read ones.
eng::Template CreatureTemplate(DinoType kind) {
  return [kind](eng::Engine& e) { return BuildCreature(e, kind); };
}

std::vector<eng::Template> SpawnerTemplates() {
  std::vector<eng::Template> out;
  for (int i = 0; i < InstantiateDinos::kDinoTypeCount; ++i) out.push_back(CreatureTemplate(DinoType(i)));
  return out;
}

// Has no navigation agent, DinoAI or route walker: a PathTween moves the root along the points and
// turns it to the path.
eng::GameObject* BuildPteranodon(eng::Engine& e, const std::vector<eng::Vec3>& path, float duration,
                                 eng::GameObject* parent) {
  const auto& book = creature_data::Creatures();
  const CreatureRecord& s = book.flyer;
  const ModelZones& zones = ZonesOf(s.kind);

  eng::Engine::BuildScope scope(e);
  eng::GameObject* root = e.CreateObject(s.kind, parent);
  root->tag = "Pteranodon";
  root->layer = weapons::kCreatureLayer;
  // Puts the flyer at the start of its loop from the beginning. An empty path is accepted and
  // leaves the position as created.
  if (!path.empty()) root->transform().SetPosition(path.front());

  AddModel(e, root, s.kind, s.scale);
  auto* anim = root->AddComponent<eng::Animation>();
  // The clips must be added before the speeds below are set on them by name.
  AddClips(*anim, book.clips, true);
  (*anim)["fly"].speed = s.flyAnimationSpeed;
  (*anim)["die"].speed = s.dieAnimationSpeed;

  // No clip is assigned, since the flyer's record has no bite sound.
  auto* audio = root->AddComponent<eng::AudioSource>();
  audio->playOnAwake = false;
  SettingsHandler::FollowSoundSwitch(*audio);

  CharacterDamage* health = AddHealth(root, s, anim);

  root->AddComponent<MapMarker>()->color = MarkerColor(root->tag);

  auto* flight = root->AddComponent<eng::PathTween>();
  flight->points = path;
  flight->closed = true;
  flight->loops = -1;
  flight->duration = duration;
  flight->orientToPath = true;

  AddHitZones(e, root, zones, s.zones, s.scale);
  AddHealthBar(e, root, zones, s.scale, *health);
  return root;
}

// Without an environment the point is returned unchanged, so its y is then a world height instead
// of a height above ground.
eng::Vec3 LevelPoint(const SceneRefs& refs, const eng::Vec3& p) {
  return refs.env ? environment::OnGround(*refs.env, p) : p;
}

eng::GameObject* BuildSpawner(eng::Engine& e, const content::CreatureDef& def, eng::GameObject* levelRoot,
                              const SceneRefs& refs, const std::string& name) {
  eng::Engine::BuildScope scope(e);
  DistanceChecker* checker = nullptr;
  if (def.keepDistToJeep) {
    // Built before the spawner so that it measures first. Its distance to the jeep's start
    // gives exactly the level's offsets: | |jeep| - |own| | per axis.
    eng::GameObject* c = e.CreateObject(name + "_distCheck", levelRoot);
    // A jeep at x -20, z 30 with offsets 5 and 8 puts the checker at x 25, z 38. The differences
    // of the absolute values are then 5 and 8, whatever the signs of the jeep's own coordinates.
    const eng::Vec3 j = refs.jeepStart;
    c->transform().SetPosition({std::fabs(j.x) + def.xOffset, j.y, std::fabs(j.z) + def.zOffset});
    checker = c->AddComponent<DistanceChecker>();
    checker->jeep = refs.jeep;
  }

  eng::GameObject* spawner = e.CreateObject(name, levelRoot);
  spawner->transform().SetPosition(LevelPoint(refs, def.pose.position));
  spawner->transform().SetRotation(eng::Euler(def.pose.rotation));

  // A sibling of the spawner, so the route neither turns with the spawner's pose nor goes inactive
  // with it while a later wave waits.
  eng::GameObject* route = e.CreateObject(name + "_wayPoint", levelRoot);
  for (std::size_t i = 0; i < def.route.size(); ++i)
    e.CreateObject("point_" + std::to_string(i), route)
        ->transform()
        .SetPosition(LevelPoint(refs, def.route[i]));

  auto* s = spawner->AddComponent<InstantiateDinos>();
  s->Dinos = SpawnerTemplates();
  s->wayPoint = route;
  s->Sniper_Player = refs.sniperPlayer;
  s->Walker_Player = refs.walkerPlayer;
// Expands to one assignment per entry of the shared option list. An option added there is copied
// without a change here, as long as both the spawner and CreatureDef have a member of that name.
#define COPY_OPTION(type, name, init) s->name = def.name;
  PRIMEVAL_SPAWNER_OPTIONS(COPY_OPTION)
#undef COPY_OPTION
  s->dinoType = DinoType(def.dinoType);
  // Stays null unless the level asks for keepDistToJeep.
  s->distCheckRef = checker;
  s->jeepTrans = refs.jeep;
  if (def.wave > 0) spawner->SetActive(false);
  return spawner;
}

eng::GameObject* BuildFlyer(eng::Engine& e, const content::FlyerDef& def, eng::GameObject* levelRoot,
                            const SceneRefs& refs, const std::string& name) {
  std::vector<eng::Vec3> path;
  for (const eng::Vec3& p : def.path) path.push_back(LevelPoint(refs, p));
  eng::Engine::BuildScope scope(e);
  eng::GameObject* flyer = BuildPteranodon(e, path, def.duration, levelRoot);
  flyer->name = name;
  // BuildPteranodon knows nothing of levels, so the manager is linked here. The component is
  // certain to be there, as AddHealth has just added it.
  flyer->GetComponent<CharacterDamage>()->levelManager = refs.levelManager;
  if (def.wave > 0) flyer->SetActive(false);
  return flyer;
}

RandomAnimalManager* BuildRoamingAnimals(eng::Engine& e, eng::GameObject* parent,
                                         const environment::Settings& env) {
  // Indexed by the environment's kind, so its values must follow the order Day, Snow, Desert,
  // Night, Savannah used by ParseRoaming.
  const creature_data::RoamingRecord& roaming = creature_data::Roaming()[std::size_t(env.kind)];
  const auto& book = creature_data::Creatures();

  eng::Engine::BuildScope scope(e);
  eng::GameObject* holder = e.CreateObject("RandomAnimalManager", parent);
  auto* manager = holder->AddComponent<RandomAnimalManager>();
  // An environment without scenery animals still gets a manager, with an empty list, so callers
  // need no special case. Past this line the record came from the file, which demands at least 2
  // waypoints, so the modulo by points.size() below cannot divide by zero.
  if (roaming.animals.empty()) return manager;

  eng::GameObject* marks = e.CreateObject("roamingWaypoints", holder);
  // Seeded from the environment alone: seed 3 starts at 3 * 7919 + 17 = 23774. Each point draws
  // its angle first and its radius second; changing that order or adding a draw moves the points.
  Lcg rng{std::uint32_t(env.seed) * 7919u + 17u};
  std::vector<eng::Ref<eng::GameObject>> points;
  const float pi2 = 6.2831853f;
  for (int i = 0; i < roaming.waypoints; ++i) {
    // Each point may drift up to 0.6 of its slot, so neighbours keep their order and at least 0.4
    // of a slot between them. With 8 waypoints a slot is 45 degrees, and point 2 lies between 90
    // and 117.
    const float angle = pi2 * (float(i) + rng.Next() * 0.6f) / float(roaming.waypoints);
    // With radii 20 and 60, a draw of 0.25 gives 30.
    const float r = roaming.innerRadius + (roaming.outerRadius - roaming.innerRadius) * rng.Next();
    eng::GameObject* p = e.CreateObject("waypoints_" + std::to_string(i), marks);
    p->transform().SetPosition(environment::OnGround(env, {r * std::cos(angle), 0, r * std::sin(angle)}));
    points.emplace_back(p);
  }

  // Counts on across the groups, which keeps names unique and spreads the starts. With 8 points,
  // animal 9 starts at point 1 and heads for point 2; one starting at point 7 heads for point 0.
  int n = 0;
  for (const auto& group : roaming.animals) {
    // Null for a kind that has a model but no record; it then walks with scale 1, clip speed 1 and
    // the agent's default size.
    const CreatureRecord* cs = creature_data::Find(book, group.kind);
    for (int k = 0; k < group.count; ++k, ++n) {
      eng::GameObject* animal = e.CreateObject("animalsStuff_" + std::to_string(n), holder);
      const int start = n % int(points.size());
      animal->transform().SetPosition(points[std::size_t(start)]->transform().position());

      auto* agent = animal->AddComponent<eng::NavMeshAgent>();
      agent->speed = roaming.walkSpeed;
      // A flyer's record is read without agent sizes, so it must not overwrite the defaults.
      if (cs && !cs->flyer) {
        agent->radius = cs->agent.radius;
        agent->height = cs->agent.height;
      }
      AddModel(e, animal, group.kind, cs ? cs->scale : 1.0f);
      auto* anim = animal->AddComponent<eng::Animation>();
      anim->AddClip({"walk", book.clips.walk, cs ? cs->walkAnimationSpeed : 1.0f, true});
      anim->clip = "walk";
      animal->AddComponent<RandomAnimalAI>();
      auto* walker = animal->AddComponent<WayPoinForRandomAnimal>();
      walker->waypoints = points;
      walker->num = (start + 1) % int(points.size());
      walker->minDist = roaming.minDist;
      manager->animalsStuff.emplace_back(animal);
    }
  }
  return manager;
}

NoRandAnimals* MarkNoRandAnimals(eng::GameObject* levelRoot, RandomAnimalManager* manager) {
  auto* marker = eng::Need(levelRoot, "level root").AddComponent<NoRandAnimals>();
  marker->randAnimalsRef = manager;
  return marker;
}

MinimapRadar* BuildMinimap(eng::Engine& e, eng::GameObject* hudCanvas) {
  eng::Engine::BuildScope scope(e);
  eng::GameObject* map = e.CreateObject("Minimap", hudCanvas);
  auto* canvas = map->AddComponent<eng::Canvas>();
  // The panel sorts by its own order rather than with the canvas it hangs under.
  canvas->overrideSorting = true;
  canvas->sortingOrder = 2;
  // Under the health bar, both below the banner's corner.
  const auto& place = hud_layout::kMinimap;
  map->AddComponent<eng::RectTransform>()->Place(place.anchor, place.offset, place.size);
  auto* back = map->AddComponent<eng::Image>();
  back->sprite = "radar";
  back->color = {0.05f, 0.12f, 0.08f, 0.55f};
  back->raycastTarget = false;

  eng::GameObject* blips = e.CreateObject("blips", map);
  blips->AddComponent<eng::RectTransform>()->Stretch();

  eng::GameObject* self = e.CreateObject("playerBlip", map);
  self->AddComponent<eng::RectTransform>()->sizeDelta = {12, 12};
  auto* selfImage = self->AddComponent<eng::Image>();
  selfImage->sprite = "blip";
  selfImage->color = {1, 1, 1, 0.95f};
  selfImage->raycastTarget = false;

  auto* radar = map->AddComponent<MinimapRadar>();
  // The radar is handed only this holder, which is kept apart from the player's own blip.
  radar->blips = blips;
  radar->radius = 110;
  radar->range = 120;
  return radar;
}

}  // namespace creature_templates
