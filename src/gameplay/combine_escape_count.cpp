#include "gameplay/combine_escape_count.h"

#include <algorithm>

#include "gameplay/game_manager_script.h"
#include "platform/core/log.h"

ENG_STATIC_FIELDS(CombineEscapeCount) {
  v.Visit("updateCount", CombineEscapeCount::updateCount);
  v.Visit("pendingEscapes", CombineEscapeCount::pendingEscapes);
}

void CombineEscapeCount::OnUpdate() {
  if (!updateCount) return;
  // Every escape since the last frame is counted, not just one: two creatures leaving in the
  // same frame must use up two chances. A flag raised by hand stands for one escape.
  const int escapes = std::max(1, pendingEscapes);
  for (int k = 0; k < escapes; ++k) {
    if (tEscapedCount <= 0) {
      eng::Log::Debug("combine");
      if (auto* g = GameManagerScript::Instance.get()) g->GameOverFunc(GameOverReason::Escaped);
    }
    tEscapedCount -= 1;
  }
  updateCount = false;
  pendingEscapes = 0;
}

void CombineEscapeCount::VisitFields(eng::FieldVisitor& v) { v.Visit("tEscapedCount", tEscapedCount); }
