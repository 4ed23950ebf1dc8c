/*
 * Makes a renderer's material on demand and lists its plain fields for a visitor; the material
 * pointer is not among them.
 */
#include "platform/visual/model_renderer.h"

#include "platform/visual/fields_util.h"

namespace eng {

Material& ModelRenderer::GetMaterial() {
  // A material already set is returned untouched, so later changes to color or skin do not reach
  // it.
  if (!material) {
    material = std::make_shared<Material>();
    material->name = model;
    material->color = color;
    material->texture = skin;
  }
  return *material;
}

void ModelRenderer::VisitFields(FieldVisitor& v) {
  v.Visit("model", model);
  VisitRgba(v, "color", color);
  v.Visit("skin", skin.pattern);
  v.Visit("visible", visible);
  v.Visit("clip", clip);
  v.Visit("clipTime", clipTime);
  v.Visit("castShadow", castShadow);
}

}  // namespace eng
