#include "creatures/random_animal_manager.h"

#include "state/progress_store.h"

void RandomAnimalManager::HideAll() {
  for (auto& o : animalsStuff) o->SetActive(false);
}

void RandomAnimalManager::OnStart() {
  if (store::Flag(keys::AnimalHuntMode)) HideAll();
}

void RandomAnimalManager::OnUpdate() {
  if (!deActivate) return;
  // The request is served object by object: with nothing to hide it stays pending.
  for (auto& o : animalsStuff) {
    o->SetActive(false);
    deActivate = false;
  }
}

void RandomAnimalManager::VisitFields(eng::FieldVisitor& v) {
  v.Visit("animalsStuff", animalsStuff);
  v.Visit("deActivate", deActivate);
}
