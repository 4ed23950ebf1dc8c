/*
 * Deactivates every listed object at start, with no condition to check.
 */
#include "creatures/customise_removal.h"

void CustomiseRemoval::OnStart() {
  for (auto& o : stuffToRemove) o->SetActive(false);
}

void CustomiseRemoval::VisitFields(eng::FieldVisitor& v) { v.Visit("stuffToRemove", stuffToRemove); }
