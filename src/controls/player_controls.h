#pragma once
// The desktop and controller scheme of a gameplay scene, on top of the touch controls:
//  - applies the player's settings (look speed, invert Y, left-handed HUD, touch controls) and
//    remapped bindings, read every frame so a change in the settings shows at once;
//  - captures the pointer while the level is being played with mouse, keys or a controller
//    (not paused, no popup or panel over the view, no result), and frees it otherwise;
//  - frees the pointer while any button outside the HUD can be pressed;
//  - shows the on-screen touch controls only to the touch scheme;
//  - moves the scope's zoom with the wheel or the controller's shoulder buttons;
//  - pauses on P (Escape, Start) where no walking controller does (sniper posts, the jeep).
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/ui/rect_transform.h"

class GameManagerScript;

namespace controls {

class ControlsOverlay;

class PlayerControls : public eng::Component {
  ENG_COMPONENT(PlayerControls)
 public:
  eng::Ref<GameManagerScript> gameManager;
  // On-screen touch controls: shown to the touch scheme only.
  std::vector<eng::Ref<eng::GameObject>> touchControls;
  // HUD elements mirrored left to right for left-handed players.
  std::vector<eng::Ref<eng::RectTransform>> mirrored;
  eng::Ref<ControlsOverlay> overlay;
  float zoomPerNotch = 5;    // field-of-view degrees per wheel notch
  float zoomPerSecond = 40;  // field-of-view degrees per second with a shoulder held

  void OnUpdate() override;
  void OnDisable() override;
  void VisitFields(eng::FieldVisitor& v) override;

  // The level is being played: the view is the player's (no pause, popup, panel or result).
  bool Playing() const;
  // Playing with mouse and keys or a controller: the pointer is held by the game.
  bool WantsCapture() const;
  // Played by touch, with the on-screen controls chosen, or by no person yet.
  bool TouchScheme() const;
  bool touchControlsShown() const { return touchShown_; }
  bool mirroredNow() const { return mirroredNow_; }
  // Look speed at a field of view, as a share of the unscoped view's (1 at 60 degrees).
  static float LookScaleFor(float fieldOfView);

 private:
  void ApplySettings();
  void ApplyBindings();
  void ShowTouchControls(bool on);
  void Mirror(bool left);
  void Zoom();
  void PauseWithoutWalker();
  std::string bindingsText_;  // the stored bindings last applied
  bool bindingsApplied_ = false;
  bool touchShown_ = true;
  bool captured_ = false;
  bool mirroredNow_ = false;
};

}  // namespace controls
