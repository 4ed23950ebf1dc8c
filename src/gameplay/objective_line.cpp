/*
 * Writes the kill target once at the start, then fades and hides it as game time passes. OnStart
 * reaches the number through the gameplay controller, its level manager and that one's tracker,
 * and sets showing_, which OnUpdate relies on and clears when the fade ends.
 */
#include "gameplay/objective_line.h"

#include <algorithm>

#include "gameplay/dino_count_script.h"
#include "gameplay/game_manager_script.h"
#include "gameplay/level_manager.h"
#include "platform/core/engine.h"
#include "platform/core/errors.h"
#include "platform/core/game_object.h"

void ObjectiveLine::VisitFields(eng::FieldVisitor& v) {
  v.Visit("label", label);
  v.Visit("panel", panel);
  v.Visit("seconds", seconds);
  bool showing = showing_;  // read only
  v.Visit("showing", showing);
}

std::string ObjectiveLine::TrophyHuntText(int count) {
  return "猎杀任意" + std::to_string(count) + "只猎物 · HUNT ANY " + std::to_string(count) +
         (count == 1 ? " CREATURE" : " CREATURES");
}

void ObjectiveLine::OnStart() {
  eng::CatchAll([&] {
    GameManagerScript* gm = GameManagerScript::Instance.get();
    LevelManager* lm = gm ? gm->levelManager.get() : nullptr;
    DinoCountScript* tracker = lm ? lm->dinoCountScript.get() : nullptr;
    // Any missing link in the chain hides the line for the whole level, as nothing tests it again
    // later.
    showing_ = gm && gm->gameMode == GameManagerScript::GameMode::HuntingMode && tracker && label;
    if (showing_) label->text = TrophyHuntText(tracker->thiscount);
    if (panel) panel->SetActive(showing_);
  });
}

void ObjectiveLine::OnUpdate() {
  eng::CatchAll([&] {
    if (!showing_) return;
    // Game time: a pause or an advert does not eat the line.
    shownFor_ += engine().time().deltaTime;
    // With seconds = 5, the alpha stays 1 up to 4 seconds, is 0.5 at 4.5 and 0 at 5. The backing
    // gets 0.6 of it, so 0.3 at 4.5.
    float alpha = std::clamp(float(seconds - shownFor_), 0.0f, 1.0f);
    if (label) label->color.a = alpha;
    if (auto* back = panel ? panel->GetComponent<eng::Image>() : nullptr) back->color.a = 0.6f * alpha;
    if (alpha <= 0) {
      showing_ = false;
      if (panel) panel->SetActive(false);
    }
  });
}
