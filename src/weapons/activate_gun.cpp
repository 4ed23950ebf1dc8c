/*
 * Two components that switch a gun object on and a holder object off, called by the names their
 * constructors expose. The two fields are handled separately: HideGun does not touch Gun's own
 * active flag.
 */
#include "weapons/activate_gun.h"

#include "platform/core/errors.h"

ActivateGun::ActivateGun() {
  Expose("Pickup", [this] { Pickup(); });
  Expose("HideGun", [this] { HideGun(); });
}

void ActivateGun::VisitFields(eng::FieldVisitor& v) {
  v.Visit("Gun", Gun);
  v.Visit("GunHolder", GunHolder);
}

void ActivateGun::Pickup() {
  eng::CatchAll([&] { Gun->SetActive(true); });
}

void ActivateGun::HideGun() {
  eng::CatchAll([&] { GunHolder->SetActive(false); });
}

RunJeep::RunJeep() {
  Expose("Pickup", [this] { Pickup(); });
  Expose("HideGun", [this] { HideGun(); });
}

void RunJeep::VisitFields(eng::FieldVisitor& v) {
  v.Visit("Gun", Gun);
  v.Visit("GunHolder", GunHolder);
  v.Visit("jeep", jeep);
}

void RunJeep::Pickup() {
  // Both steps share one CatchAll, so an exception while activating the gun also skips the jeep's
  // trigger.
  eng::CatchAll([&] {
    Gun->SetActive(true);
    jeep->SetTrigger("Shut");
  });
}

void RunJeep::HideGun() {
  eng::CatchAll([&] { GunHolder->SetActive(false); });
}
