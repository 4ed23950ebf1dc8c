/*
 * Raises the rePosition flag on the linked EnviroReposition when a collider tagged Player leaves
 * the trigger; other colliders are ignored.
 */
#include "creatures/check_player_col.h"

#include "creatures/enviro_reposition.h"
#include "platform/core/errors.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"

void CheckPlayerCol::OnTriggerExit(eng::Collider* other) {
  if (eng::Need(other, "collider").gameObject()->CompareTag("Player")) reposiionRef->rePosition = true;
}

void CheckPlayerCol::VisitFields(eng::FieldVisitor& v) { v.Visit("reposiionRef", reposiionRef); }
