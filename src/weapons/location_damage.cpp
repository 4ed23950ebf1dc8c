/*
 * A hit zone looks up its creature's health component on each enable and forwards hits to it.
 * ApplyDamage scales the damage first, while Kill_At_SingleShot sends no amount at all.
 */
#include "weapons/location_damage.h"

#include "platform/core/errors.h"
#include "weapons/character_damage.h"

LocationDamage::LocationDamage() {
  Expose("ApplyDamage", [this](float a) { ApplyDamage(a); });
  Expose("Kill_At_SingleShot", [this] { Kill_At_SingleShot(); });
}

// Runs again on every enable, so a changed `parent` is picked up only then.
void LocationDamage::OnEnable() {
  eng::CatchAll([&] { CharacterDamageComponent = parent->GetComponent<CharacterDamage>(); });
}

void LocationDamage::VisitFields(eng::FieldVisitor& v) {
  v.Visit("parent", parent);
  v.Visit("damageMultiplier", damageMultiplier);
  v.Visit("CharacterDamageComponent", CharacterDamageComponent);
}

void LocationDamage::ApplyDamage(float damage) {
  eng::CatchAll([&] {
    if (parent && CharacterDamageComponent) CharacterDamageComponent->ApplyDamage(damageMultiplier * damage);
  });
}

void LocationDamage::Kill_At_SingleShot() {
  eng::CatchAll([&] {
    if (parent && CharacterDamageComponent) CharacterDamageComponent->ApplyDamage_SingleShot();
  });
}

// Reaching exactly zero counts as a kill: with multiplier 3 and damage 10, 30 hit points give true
// and 31 give false.
bool LocationDamage::LastShot(float damage) {
  bool last = false;
  eng::CatchAll([&] { last = CharacterDamageComponent->hitPoints - damageMultiplier * damage <= 0; });
  return last;
}
