/*
 * Gives a field visitor each mode button first and then each locked-mode notice, paired with its
 * name as a string; the class adds no logic of its own to these references.
 */
#include "frontend/mode_handler.h"

void ModeHandler::VisitFields(eng::FieldVisitor& v) {
  v.Visit("adventureMode", adventureMode);
  v.Visit("survivalMode", survivalMode);
  v.Visit("safariMode", safariMode);
  v.Visit("safariEscapeMode", safariEscapeMode);
  v.Visit("DailyMissionMode", DailyMissionMode);
  v.Visit("notificationSurvivalMode", notificationSurvivalMode);
  v.Visit("notificationAdventureMode", notificationAdventureMode);
  v.Visit("notificationSafariMode", notificationSafariMode);
  v.Visit("notificationSafariEscapeMode", notificationSafariEscapeMode);
  v.Visit("notificationDailyMissionMode", notificationDailyMissionMode);
}
