/*
 * Builds the objects of a jeep ride: the jeep with its agent and seat, the route points, a
 * creature running behind, and the scenery tiles along the track. BuildJeep comes first, since
 * SetSeatedPlayer and BuildChaserMark work on the JeepParts it returns. Speeds, seat position and
 * creature looks come from the creature data tables, positions from the caller. The jeep and the
 * tiles are left inactive, for other code to switch on.
 */
#include "scenes/jeep_template.h"

#include <cmath>

#include "art/art.h"
#include "creatures/chaser_lane.h"
#include "creatures/check_player_col.h"
#include "creatures/dino_cut_scene_follow.h"
#include "creatures/extend_dest_point_jeep.h"
#include "platform/animation/animation.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/collider.h"
#include "platform/visual/environment.h"
#include "platform/visual/model_renderer.h"
#include "scenes/creature_templates_data.h"
#include "scenes/level_content.h"

namespace jeep_template {

// The numbers come from the jeep record; safariEscape decides whether the turning seat is added.
// Without it, parts.seat and parts.rotateAgain are not filled in, and seatYaws is ignored.
JeepParts BuildJeep(eng::Engine& e, eng::GameObject* parent, bool safariEscape,
                    const std::vector<float>& seatYaws) {
  const creature_data::JeepRecord& data = creature_data::Jeep();
  eng::Engine::BuildScope scope(e);
  JeepParts parts;
  eng::GameObject* jeep = e.CreateObject("jeep", parent);
  jeep->tag = "Jeep";
  parts.jeep = jeep;

  e.CreateObject("Model", jeep)->AddComponent<eng::ModelRenderer>()->model = "jeep";
  parts.agent = jeep->AddComponent<eng::NavMeshAgent>();
  parts.agent->speed = data.speed;
  parts.agent->acceleration = data.acceleration;
  parts.agent->angularSpeed = data.angularSpeed;
  parts.agent->radius = data.radius;
  parts.agent->height = 2;

  auto* engine = jeep->AddComponent<eng::AudioSource>();
  engine->clip = art::GetSound("jeep_engine");
  engine->loop = true;
  engine->volume = 0.5f;

  // A child of the jeep, so the seat point travels and turns with it.
  parts.playerPosition = e.CreateObject("playerPosition", jeep);
  parts.playerPosition->transform().localPosition = data.seat;

  parts.ai = jeep->AddComponent<JeepAi>();
  parts.ai->playerPosition = parts.playerPosition;
  jeep->AddComponent<ExtendDestPointJeep>()->jeepAIRef = parts.ai;

  if (safariEscape) {
    parts.seat = jeep->AddComponent<JeepGunRotationSetting>();
    parts.seat->speed = data.seatTurnSpeed;
    // The order of seatYaws is kept: entry i becomes rotatStart_i and element i of the list. The
    // rotations are local, so a yaw of 90 means a quarter turn from the jeep's own heading, not
    // from the world's.
    for (std::size_t i = 0; i < seatYaws.size(); ++i) {
      eng::GameObject* r = e.CreateObject("rotatStart_" + std::to_string(i), jeep);
      r->transform().localRotation = eng::Euler(0, seatYaws[i], 0);
      parts.seat->rotatStart.emplace_back(r);
    }
    eng::GameObject* back = e.CreateObject("backrotation", jeep);
    back->transform().localRotation = eng::Euler(0, data.backYaw, 0);
    parts.seat->backrotation = back;
    parts.rotateAgain = jeep->AddComponent<playertoRotateAgain>();
    parts.rotateAgain->gunRotationRef = parts.seat;
  }
  // Switched off last, once all parts are linked; the caller has to activate it.
  jeep->SetActive(false);
  return parts;
}

void SetSeatedPlayer(const JeepParts& jeep, eng::GameObject* playerWithGun) {
  // Does nothing for a jeep built without safariEscape, so callers needn't check first.
  if (jeep.seat) jeep.seat->playerWithGun = playerWithGun;
}

// The points become children in the order given, named by index. With env each is set on the
// ground; with null the positions are used exactly as passed.
eng::GameObject* BuildRoute(eng::Engine& e, eng::GameObject* parent, const std::string& name,
                            const std::vector<eng::Vec3>& points, const environment::Settings* env) {
  eng::Engine::BuildScope scope(e);
  eng::GameObject* route = e.CreateObject(name, parent);
  for (std::size_t i = 0; i < points.size(); ++i)
    e.CreateObject("points_" + std::to_string(i), route)
        ->transform()
        .SetPosition(env ? environment::OnGround(*env, points[i]) : points[i]);
  return route;
}

eng::GameObject* BuildJeepChaser(eng::Engine& e, eng::GameObject* parent, InstantiateDinos::DinoType kind,
                                 const eng::Vec3& position, float startDelay, float speed,
                                 eng::GameObject* followAt) {
  const auto& book = creature_data::Creatures();
  // The enum value is the index into the spawnable list, so the two must keep the same order. A
  // value past the end throws from at().
  const auto& data = book.spawnable.at(std::size_t(kind));
  eng::Engine::BuildScope scope(e);
  eng::GameObject* chaser = e.CreateObject(data.kind + "_chaser", parent);
  chaser->transform().SetPosition(position);
  eng::GameObject* model = e.CreateObject("Model", chaser);
  // Only the model child is scaled; the chaser object with its script keeps its own scale.
  model->transform().localScale = eng::Vec3(data.scale);
  model->AddComponent<eng::ModelRenderer>()->model = data.kind;
  auto* anim = chaser->AddComponent<eng::Animation>();
  anim->AddClip({"idle", book.clips.idle, 1, true});
  anim->AddClip({"run", book.clips.run, data.runAnimationSpeed, true});
  // Idle is the starting clip; run is added beside it, at the creature's own animation speed.
  anim->clip = "idle";
  auto* follow = chaser->AddComponent<DinoCutSceneFollow>();
  follow->startDelay = startDelay;
  follow->speed = speed;
  // Without a target jeepPos stays unset here, so the caller can fill it in later.
  if (followAt) follow->jeepPos = followAt;
  return chaser;
}

// The mark hangs under the jeep, and ChaserLane gets the seat point and five offsets to choose
// from. Their lengths are about 43 for the two behind, 45 for the two at the sides and 60 straight
// back.
eng::GameObject* BuildChaserMark(eng::Engine& e, const JeepParts& jeep) {
  eng::Engine::BuildScope scope(e);
  eng::GameObject* mark = e.CreateObject("chaserMark", jeep.jeep);
  auto* lane = mark->AddComponent<ChaserLane>();
  lane->seat = jeep.playerPosition;
  // Behind on either side, out to either side, and straight back; further off than the
  // creatures that come for the jeep, so it runs behind them.
  lane->lanes = {{-16, 0, -40}, {16, 0, -40}, {-45, 0, -5}, {45, 0, -5}, {0, 0, -60}};
  return mark;
}

// Takes the first kind in the list that the level doesn't use, so the chaser can't be mistaken for
// a target. If the objective names Tyrannosaurus_Rex and a Spinosaurus is among the creatures, the
// result is Dilophosaurus.
InstantiateDinos::DinoType ChaserKindFor(const content::LevelDef* level) {
  using T = InstantiateDinos::DinoType;
  // Big and plainly a beast of prey first: a chaser should look like one.
  static constexpr T kChoices[] = {T::Tyrannosaurus_Rex, T::Spinosaurus, T::Dilophosaurus,
                                   T::Velociraptor,      T::Lion,        T::Tiger,
                                   T::BrownBear,         T::Wolf};
  auto inLevel = [&](T kind) {
    // With no level nothing is taken, so the first choice wins.
    if (!level) return false;
    const std::string& name = creature_data::Creatures().spawnable.at(std::size_t(kind)).kind;
    if (level->objective.count(name)) return true;
    auto any = [&](const std::vector<content::CreatureDef>& list) {
      for (const content::CreatureDef& c : list)
        if (c.kind == name) return true;
      return false;
    };
    // Hidden creatures of a daily mission count too, when the level has one.
    return any(level->creatures) || (level->daily && any(level->daily->hidden));
  };
  for (T kind : kChoices)
    if (!inLevel(kind)) return kind;
  // Reached only when the level uses all eight kinds; a repeated kind is accepted then.
  return kChoices[0];
}

// Lays a day set and a snow set of tiles over the same stretch of track, all inactive, and lists
// them in track order on the EnviroReposition. Each tile carries its props and a trigger that
// reports to that component.
EnviroReposition* BuildEnviroTiles(eng::Engine& e, eng::GameObject* parent, const eng::Vec3& start,
                                   const eng::Vec3& direction, int tiles, float tileLength,
                                   const environment::Settings* env) {
  eng::Engine::BuildScope scope(e);
  eng::GameObject* holder = e.CreateObject("EnviroReposition", parent);
  auto* tilesComp = holder->AddComponent<EnviroReposition>();
  art::RegisterArt();
  tilesComp->skyMat = {eng::MakeSkyMaterial("jungle day"), eng::MakeSkyMaterial("jungle snow")};

  // Height is dropped so that the track runs level; a zero direction falls back to forward.
  eng::Vec3 along =
      glm::length(direction) > 0 ? glm::normalize(eng::Vec3(direction.x, 0, direction.z)) : eng::kForward;
  // A quarter turn from the track on the ground: along (0, 0, 1) gives side (1, 0, 0).
  const eng::Vec3 side{along.z, 0, -along.x};
  // Measured from the z axis: along (0, 0, 1) gives 0 degrees and (1, 0, 0) gives 90.
  const float yaw = glm::degrees(std::atan2(along.x, along.z));
  struct Set {
    const char* name;
    std::vector<eng::Ref<eng::GameObject>>* list;
    const char* plants[2];
  };
  Set sets[] = {{"dayEnviroProps", &tilesComp->dayEnviroProps, {"tree", "bush"}},
                {"snowEnviroProps", &tilesComp->snowEnviroProps, {"snow_pine", "rock"}}};
  for (Set& set : sets) {
    for (int i = 0; i < tiles; ++i) {
      // The half puts the first tile's near edge at start: with a length of 40 the centres lie at
      // 20, 60, 100.
      const eng::Vec3 centre = start + along * (tileLength * (float(i) + 0.5f));
      eng::GameObject* tile = e.CreateObject(std::string(set.name) + "_" + std::to_string(i), holder);
      tile->transform().SetPosition(env ? environment::OnGround(*env, centre) : centre);
      tile->transform().SetRotation(eng::Euler(0, yaw, 0));
      // Props on both sides of the track.
      for (int k = 0; k < 8; ++k) {
        // Even k goes to the negative side, odd k to the positive. The distance runs from 9 to 19:
        // k = 0 gives -9, k = 1 gives 14, k = 2 gives -19. So no prop's centre comes nearer than 9
        // to the middle of the track.
        const float s = (k % 2 ? 1.0f : -1.0f) * (9.0f + float((k * 7) % 5) * 2.5f);
        // From -0.45 to 0.425 of the length, so each prop's centre stays within its own tile.
        const float f = tileLength * (float(k) / 8.0f - 0.45f);
        eng::Vec3 p = centre + side * s + along * f;
        // Done for each prop, since the ground beside the track can differ in height from the
        // tile's centre.
        if (env) p = environment::OnGround(*env, p);
        eng::GameObject* prop = e.CreateObject("prop_" + std::to_string(k), tile);
        // A world position, so the tile must already be placed and turned; moving it later carries
        // the props along.
        prop->transform().SetPosition(p);
        prop->AddComponent<eng::ModelRenderer>()->model = set.plants[k % 2];
      }
      auto* trigger = tile->AddComponent<eng::BoxCollider>();
      trigger->isTrigger = true;
      // As long as the tile, so neighbouring triggers meet without a gap, and wide enough to take
      // in props at 19. The centre at 6 makes the 12 high box start at the tile's origin.
      trigger->size = {40, 12, tileLength};
      trigger->center = {0, 6, 0};
      tile->AddComponent<CheckPlayerCol>()->reposiionRef = tilesComp;
      tile->SetActive(false);
      set.list->emplace_back(tile);
    }
  }
  return tilesComp;
}

}  // namespace jeep_template
