#pragma once
// Keeps a level still while the player cannot play it:
//  - the app leaving the foreground (another window taking the focus) brings up the pause
//    panel, as a phone's pause would, so the countdown and the creatures wait for the player;
//  - the controls overlay and its remapping page stop game time while open;
//  - the pause key (Escape, P, a controller's Start) closes the pause panel again.
#include "platform/core/component.h"
#include "platform/core/object.h"

class GameManagerScript;

namespace controls {

class ControlsOverlay;

class LevelHold : public eng::Component {
  ENG_COMPONENT(LevelHold)
 public:
  eng::Ref<GameManagerScript> gameManager;
  eng::Ref<ControlsOverlay> overlay;

  void OnAppPause(bool paused) override;
  void OnLateUpdate() override;
  void OnDisable() override;
  void VisitFields(eng::FieldVisitor& v) override;

  bool holdingForOverlay() const { return overlayHold_; }

 private:
  // The level runs: no result on its way, the HUD up and no pause.
  bool LevelRunning() const;
  void HoldForOverlay(bool shown);
  void ClosePauseOnKey();
  bool overlayHold_ = false;
  double scaleBefore_ = 1;
  bool pausedBefore_ = false;   // the pause panel was up at the end of the last frame
  bool overlayBefore_ = false;  // so was the overlay: its Escape is its own
};

}  // namespace controls
