#pragma once
// The 3-D gun on the arsenal screens: the model the player holds in a level, in the skin shown,
// turning slowly on a stand. The screens tell it what to show; it turns by itself.
#include <vector>

#include "arsenal/weapons_texture.h"
#include "platform/core/component.h"
#include "platform/ui/rect_transform.h"
#include "platform/visual/camera.h"
#include "platform/visual/model_renderer.h"

class GunStand : public eng::Component {
  ENG_COMPONENT(GunStand)
 public:
  eng::Ref<eng::ModelRenderer> gunModel;  // on a child, turned about the stand's vertical axis
  float degreesPerSecond = 30;            // real time: the menu may run at time scale 0
  // Looks at the stand and draws into the picture area of the screen that is up.
  eng::Ref<eng::Camera> standCamera;
  // The large picture of each screen; the camera is off while none is shown.
  std::vector<eng::Ref<eng::RectTransform>> pictures;

  // `gun`: the "Gun" number (model slot); `skin`: the texture worn, none for the model's own.
  void Show(int gun, const PatternTexture* skin);
  int gun() const { return gun_; }

  void OnUpdate() override;
  void OnLateUpdate() override;
  void VisitFields(eng::FieldVisitor& v) override;

 private:
  int gun_ = -1;
  float angle_ = 90;  // side on: the whole gun in view
};

// The renderer's texture for a skin's pattern.
eng::Texture GunSkinTexture(const PatternTexture& t);
