/*
 * Places a creature at level start and ties it to its level. OnStart settles the spawner's own
 * position, finds the level manager, instantiates the template picked by dinoType and lists the
 * result with that manager. In between, Assign_Elements copies the route and options onto the
 * creature, so it needs dino to be set first.
 */
#include "creatures/instantiate_dinos.h"

#include "creatures/dino_ai.h"
#include "creatures/disable_colliders.h"
#include "creatures/distance_checker.h"
#include "creatures/way_point_script.h"
#include "gameplay/level_manager.h"
#include "platform/core/errors.h"
#include "weapons/character_damage.h"

namespace {

eng::GameObject* ParentOf(eng::GameObject* o) {
  eng::Transform* p = o ? o->transform().parent() : nullptr;
  return p ? p->gameObject() : nullptr;
}

// The level manager on `o` or above.
LevelManager* ManagerFrom(eng::GameObject* o) {
  return o ? o->GetComponentInParent<LevelManager>() : nullptr;
}

}  // namespace

InstantiateDinos::InstantiateDinos() {
  Expose("Assign_Elements", [this] { Assign_Elements(); });
}

void InstantiateDinos::VisitFields(eng::FieldVisitor& v) {
  v.Visit("Dinos", Dinos);
  v.Visit("wayPoint", wayPoint);
  v.Visit("dino", dino);
  v.Visit("painTexture", painTexture);
  v.Visit("Sniper_Player", Sniper_Player);
  v.Visit("Walker_Player", Walker_Player);
// Expands to one Visit per option, such as v.Visit("canAttack", canAttack), so a new list entry
// needs no edit here.
#define VISIT_OPTION(type, name, init) v.Visit(#name, name);
  PRIMEVAL_SPAWNER_OPTIONS(VISIT_OPTION)
#undef VISIT_OPTION
  v.Visit("dinoType", dinoType);
  v.Visit("levelManager", levelManager);
  v.Visit("distCheckRef", distCheckRef);
  v.Visit("jeepTrans", jeepTrans);
}

void InstantiateDinos::OnStart() {
  eng::CatchAll([&] {
    // Must precede Instantiate, which takes this position. With the jeep at x 100, z 50 and
    // offsets 20 and 30, the spawner lands at x 120, z 20.
    if (keepDistToJeep && distCheckRef) {
      const eng::Vec3 j = jeepTrans->transform().position();
      const eng::Vec3 own = transform().position();
      transform().SetPosition({j.x + distCheckRef->xOffset, own.y, j.z - distCheckRef->zOffset});
    }
    // The level's manager sits two levels up (manager > level root > spawner); a spawner
    // nested deeper still finds it further up.
    levelManager = ManagerFrom(ParentOf(ParentOf(gameObject())));

    const int type = int(dinoType);
    if (type < 0 || type >= kDinoTypeCount) return;  // no such kind: nothing is created
    const eng::Template& kind = eng::At(Dinos, type);
    if (!kind) throw eng::MissingReference("spawner without a template for its kind");
    dino = engine().Instantiate(kind, transform().position(), transform().rotation());
    Assign_Elements();

    levelManager->dinoList.push_back(dino.get());
    eng::Need(dino->GetComponent<CharacterDamage>(), "creature's CharacterDamage").levelManager =
        levelManager.get();
  });
}

void InstantiateDinos::Assign_Elements() {
  eng::CatchAll([&] {
    WayPointScript& walker = eng::Need(dino->GetComponent<WayPointScript>(), "creature's WayPointScript");
    // Appends, so a second call on the same creature doubles its route: 4 points become 8. The
    // walker's OnStart heads for the last waypoint and needs the route by then.
    for (eng::GameObject* point : wayPoint->transform().children()) walker.waypoints.push_back(point);
    walker.Sniper_Player = Sniper_Player.get();
    walker.Walker_Player = Walker_Player.get();
    walker.canAttack = canAttack;
    walker.steadyAttack = instantAttack;

    DinoAI& ai = eng::Need(dino->GetComponent<DinoAI>(), "creature's DinoAI");
    // Without its flag a value is ignored and the template's speed stays, so the default 0 halts
    // nothing.
    if (alterRunSpeed) ai.runSpeed = speedValue;
    if (alterWalkSpeed) ai.walkSpeed = spWalkValue;
    if (iEscape) ai.tryEscape = true;
    if (iIdle) walker.idle = true;
    if (alterSize) dino->transform().localScale = sizeValues;
    // Only leaves a request; a creature without DisableColliders ignores the option.
    if (dontKill)
      if (auto* colliders = dino->GetComponent<DisableColliders>()) colliders->removeColliders = true;
  });
}
