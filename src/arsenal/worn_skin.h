#pragma once
// Dresses a held gun's 3-D model in its gun's material, on the model's own object: whatever skin
// texture the material has (the skin in use, set as the level is prepared, or one just won)
// shows on the model before the frame is drawn. Without a material the model keeps its own look.
#include <memory>

#include "arsenal/weapons_texture.h"
#include "platform/core/component.h"

class WornSkin : public eng::Component {
  ENG_COMPONENT(WornSkin)
 public:
  std::shared_ptr<const GunMaterial> material;  // the gun's entry of its WeaponsTexture asset

  void OnEnable() override;
  void OnLateUpdate() override;
  void VisitFields(eng::FieldVisitor& v) override;

 private:
  void Dress();
  std::shared_ptr<const PatternTexture> worn_;
  bool dressed_ = false;
};
