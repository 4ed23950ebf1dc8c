/*
 * Switches the engine-wide time scale between slowTimeScale and 1, by direct call or by exposed
 * name. The earlier scale is not remembered, so SpeedUpTime overrides whatever else had set it.
 */
#include "weapons/time_scale_controller.h"

#include "platform/core/engine.h"
#include "platform/core/errors.h"

TimeScaleController::TimeScaleController() {
  Expose("SlowDownTime", [this] { SlowDownTime(); });
  Expose("SpeedUpTime", [this] { SpeedUpTime(); });
}

void TimeScaleController::VisitFields(eng::FieldVisitor& v) { v.Visit("slowTimeScale", slowTimeScale); }

void TimeScaleController::SlowDownTime() {
  eng::CatchAll([&] { engine().time().timeScale = slowTimeScale; });
}

void TimeScaleController::SpeedUpTime() {
  eng::CatchAll([&] { engine().time().timeScale = 1; });
}
