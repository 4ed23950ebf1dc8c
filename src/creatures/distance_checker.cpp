/*
 * Measures once, in OnStart, so later movement of either object leaves the stored offsets
 * unchanged.
 */
#include "creatures/distance_checker.h"

#include <cmath>

void DistanceChecker::OnStart() {
  const eng::Vec3 j = jeep->transform().position();
  const eng::Vec3 own = transform().position();
  xOffset = Offset(j.x, own.x);
  zOffset = Offset(j.z, own.z);
}

float DistanceChecker::Offset(float jeepCoord, float ownCoord) {
  // A jeep at -30 and a checker at 50 give 20, not 80.
  return std::fabs(std::fabs(jeepCoord) - std::fabs(ownCoord));
}

void DistanceChecker::VisitFields(eng::FieldVisitor& v) {
  v.Visit("jeep", jeep);
  v.Visit("xOffset", xOffset);
  v.Visit("zOffset", zOffset);
}
