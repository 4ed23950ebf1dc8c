#pragma once
// The player's own settings under the sound switches: look speed, invert Y, left-handed
// on-screen controls, a frame-rate cap, fullscreen and touch controls for mouse players. The
// panel only writes the keys and shows what they hold; input and window read them.
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"

// Shows an on/off switch: its caption's text and the colour of the button behind it.
void ShowSwitch(eng::Ref<eng::Text>& caption, bool on);

class PlayerSettingsPanel : public eng::Component {
  ENG_COMPONENT(PlayerSettingsPanel)
 public:
  PlayerSettingsPanel();

  eng::Ref<eng::Slider> lookSensitivity;
  eng::Ref<eng::Text> lookSensitivityValue;
  eng::Ref<eng::Text> invertY, leftHanded, frameRateCap, fullscreen, touchControls, shareUsageData,
      graphicsQuality;  // captions

  static constexpr float kMinSensitivity = 0.2f;
  static constexpr float kMaxSensitivity = 3.0f;
  // The frame-rate caps offered, 0 = none.
  static constexpr int kFrameCaps[] = {0, 30, 60, 120};

  void OnCreate() override;
  void VisitFields(eng::FieldVisitor& v) override;

  void SetLookSensitivity(float value);  // clamped to the slider's range
  void ToggleInvertY();
  void ToggleLeftHanded();
  void NextFrameRateCap();
  // Low, medium, high and round again; the window follows the stored level at once.
  void NextGraphicsQuality();
  void ToggleFullscreen();
  void ToggleTouchControls();
  // Analytics on or off (on unless the player turned it off).
  void ToggleShareUsageData();
  // Shows the stored values.
  void Refresh();
};
