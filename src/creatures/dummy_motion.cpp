/*
 * Starts two independent routines together, so both delays count from OnStart: with 2 and 5
 * seconds, the jeep leaves 3 seconds after the walk begins.
 */
#include "creatures/dummy_motion.h"

void dummyMotion::OnStart() {
  StartRoutine(StartWalking());
  StartRoutine(StartJeep());
}

eng::Routine dummyMotion::StartWalking() {
  co_await eng::WaitSeconds{delayStart};
  animComp->SetBool("walk", true);
}

eng::Routine dummyMotion::StartJeep() {
  co_await eng::WaitSeconds{delayJeepStart};
  jeepPath->Play();
}

void dummyMotion::VisitFields(eng::FieldVisitor& v) {
  v.Visit("animComp", animComp);
  v.Visit("delayStart", delayStart);
  v.Visit("delayJeepStart", delayJeepStart);
  v.Visit("jeepPath", jeepPath);
}
