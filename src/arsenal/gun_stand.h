#pragma once
// The 3-D gun on the arsenal screens: the model the player holds in a level, in the skin shown,
// turning slowly on a stand. Each screen tells it what it shows; the stand draws the gun of the
// screen that is up, into that screen's picture area.
#include <vector>

#include "arsenal/weapons_texture.h"
#include "platform/core/component.h"
#include "platform/ui/rect_transform.h"
#include "platform/visual/camera.h"
#include "platform/visual/model_renderer.h"

class GunStand : public eng::Component {
  ENG_COMPONENT(GunStand)
 public:
  // On a grandchild: its parent turns about the stand's vertical axis, and it sits so that the
  // middle of the gun is on that axis.
  eng::Ref<eng::ModelRenderer> gunModel;
  float degreesPerSecond = 30;  // real time: the menu may run at time scale 0
  // Looks at the stand and draws into the picture area of the screen that is up.
  eng::Ref<eng::Camera> standCamera;
  // The large picture of each screen, by screen number; the camera is off while none is shown.
  std::vector<eng::Ref<eng::RectTransform>> pictures;

  // What screen `screen` shows: `gun` is the "Gun" number (the model's slot), `skin` the
  // texture worn (none for the model's own).
  void Show(int screen, int gun, const PatternTexture* skin);
  // The screen whose gun is on the stand now, or -1.
  int screenShown() const { return current_; }
  int gunShown() const;

  void OnUpdate() override;
  void OnLateUpdate() override;
  void VisitFields(eng::FieldVisitor& v) override;

 private:
  struct Shown {
    int gun = -1;
    const PatternTexture* skin = nullptr;
  };
  void Dress(const Shown& s);

  std::vector<Shown> shown_;  // by screen
  int current_ = -1;
  float angle_ = 90;  // side on: the whole gun in view (the models point along +Z)
};
