/*
 * Deactivates the listed objects at creation, but only when clear is set.
 */
#include "creatures/clear_environ.h"

void ClearEnviron::OnCreate() {
  if (!clear) return;
  for (auto& o : enviroExras) o->SetActive(false);
}

void ClearEnviron::VisitFields(eng::FieldVisitor& v) {
  v.Visit("enviroExras", enviroExras);
  v.Visit("clear", clear);
}
