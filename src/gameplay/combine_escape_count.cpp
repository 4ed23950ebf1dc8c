#include "gameplay/combine_escape_count.h"

#include "gameplay/game_manager_script.h"
#include "platform/core/log.h"

ENG_STATIC_FIELDS(CombineEscapeCount) { v.Visit("updateCount", CombineEscapeCount::updateCount); }

void CombineEscapeCount::OnUpdate() {
  if (!updateCount) return;
  if (tEscapedCount <= 0) {
    eng::Log::Debug("combine");
    if (auto* g = GameManagerScript::Instance.get()) g->GameOverFunc();
  }
  tEscapedCount -= 1;
  updateCount = false;
}

void CombineEscapeCount::VisitFields(eng::FieldVisitor& v) { v.Visit("tEscapedCount", tEscapedCount); }
