#pragma once
// Scene-wide look: fog, ambient light and the sky. The renderer uses the first active one;
// without any it draws plain camera backgrounds without fog.
#include "platform/core/component.h"
#include "platform/visual/fields_util.h"
#include "platform/visual/material.h"

namespace eng {

class RenderSettings : public Component {
  ENG_COMPONENT(RenderSettings)
 public:
  bool fog = true;
  Vec4 fogColor{0.7f, 0.78f, 0.85f, 1};
  float fogDensity = 0.008f;  // exponential squared, per metre
  Vec4 ambientLight{0.42f, 0.45f, 0.5f, 1};
  // The sky behind cameras that clear to it: colour = zenith, texture.colorA = horizon,
  // texture.colorB = below the horizon, texture.pattern "stars" adds stars and a moon,
  // "sun" a sun disc, "clouds" soft clouds. See MakeSkyMaterial().
  MaterialPtr skybox;

  void VisitFields(FieldVisitor& v) override {
    v.Visit("fog", fog);
    VisitRgba(v, "fogColor", fogColor);
    v.Visit("fogDensity", fogDensity);
    VisitRgba(v, "ambientLight", ambientLight);
    v.VisitCount("skybox", skybox ? 1 : 0);
  }
};

}  // namespace eng
