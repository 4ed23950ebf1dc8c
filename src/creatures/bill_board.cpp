/*
 * Aims the object along the camera's forward direction, so it stays parallel to the view instead
 * of turning towards the camera.
 */
#include "creatures/bill_board.h"

#include "platform/visual/camera.h"

void BillBoard::OnStart() { cam = eng::Need(eng::Camera::main(), "main camera").gameObject(); }

void BillBoard::OnLateUpdate() {
  eng::Transform& t = transform();
  t.LookAt(t.position() + cam->transform().forward());
}

void BillBoard::VisitFields(eng::FieldVisitor& v) { v.Visit("cam", cam); }
