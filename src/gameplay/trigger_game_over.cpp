#include "gameplay/trigger_game_over.h"

#include "gameplay/combine_escape_count.h"
#include "gameplay/dino_count_script.h"
#include "gameplay/game_manager_script.h"
#include "platform/core/errors.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"

void TriggerGameOver::OnTriggerEnter(eng::Collider* other) {
  eng::CatchAll([&] { Entered(eng::Need(other, "collider").gameObject()); });
}

void TriggerGameOver::Entered(eng::GameObject* entering) {
  eng::CatchAll([&] {
    eng::GameObject* root =
        eng::Need(eng::Need(entering, "entering object").transform().root(), "root").gameObject();
    if (!root->CompareTag("Herbivorous") && !root->CompareTag("Carnivorous")) return;
    // A creature enters with each of its hit zones, several in one physics step: once its root
    // is switched off it has already left, and counting it again would lose the level early.
    if (!root->activeSelf()) return;
    root->SetActive(false);
    if (combineCountLevel) {
      CombineEscapeCount::updateCount = true;
      ++CombineEscapeCount::pendingEscapes;
    } else if (noOfChances <= 0) {
      GameManagerScript::Instance->GameOverFunc(GameOverReason::Escaped);
      eng::Log::Debug("triger");
    }
    noOfChances -= 1;
    if (alterWaveCount && dinoCountRef) {
      DinoCountScript& d = *dinoCountRef;
      if (DinoCountScript::dinoCount < d.dinosUntil1stWave) {
        d.dinosUntil1stWave -= 1;
        d.dinosUntil2ndWave -= 1;
      } else if (!d.butSingleWave) {
        d.dinosUntil2ndWave -= 1;
      }
    }
  });
}

void TriggerGameOver::VisitFields(eng::FieldVisitor& v) {
  v.Visit("noOfChances", noOfChances);
  v.Visit("alterWaveCount", alterWaveCount);
  v.Visit("dinoCountRef", dinoCountRef);
  v.Visit("combineCountLevel", combineCountLevel);
}
