/*
 * Finds the current player's health through the game manager and its level manager each frame, and
 * fills the bar with health divided by the remembered full value.
 */
#include "weapons/player_health_bar.h"

#include <algorithm>

#include "gameplay/game_manager_script.h"
#include "gameplay/level_manager.h"
#include "platform/core/errors.h"
#include "weapons/damage_manager.h"

void PlayerHealthBar::OnLateUpdate() {
  eng::CatchAll([&] {
    GameManagerScript* gm = GameManagerScript::Instance.get();
    LevelManager* lm = gm ? gm->levelManager.get() : nullptr;
    eng::GameObject* player = lm ? lm->fpsMain.get() : nullptr;
    DamageManager* body = player ? player->GetComponent<DamageManager>() : nullptr;
    if (!body || !bar) return;
    // A different body resets full to its present health: first seen at 80, it shows 0.5 at 40.
    if (body != body_.get()) {
      body_ = body;
      full_ = body->hp;
    }
    bar->fillAmount = full_ > 0 ? std::clamp(float(body->hp) / float(full_), 0.0f, 1.0f) : 0.0f;
  });
}

void PlayerHealthBar::VisitFields(eng::FieldVisitor& v) {
  v.Visit("bar", bar);
  int full = full_;  // read only
  v.VisitReadOnly("full", full);
}
