#pragma once
// Per lockable mode: the mode button (its image turns white when the mode opens) and the
// notice shown when the still-locked mode is tapped.
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"

class ModeHandler : public eng::Component {
  ENG_COMPONENT(ModeHandler)
 public:
  eng::Ref<eng::GameObject> adventureMode, survivalMode, safariMode, safariEscapeMode, DailyMissionMode;
  eng::Ref<eng::GameObject> notificationSurvivalMode, notificationAdventureMode, notificationSafariMode,
      notificationSafariEscapeMode, notificationDailyMissionMode;

  void VisitFields(eng::FieldVisitor& v) override;
};
