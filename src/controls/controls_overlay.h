#pragma once
// The controls overlay: the bindings of every action in Chinese and English, for keyboard and
// mouse and for a controller. F1 (or the controller's Back) shows and hides it; it also shows
// by itself once, the first time a desktop player plays a level.
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/ui/graphic.h"

namespace controls {

class PlayerControls;

class ControlsOverlay : public eng::Component {
  ENG_COMPONENT(ControlsOverlay)
 public:
  eng::Ref<eng::GameObject> panel;  // shown while the overlay is up
  eng::Ref<eng::Text> actionsText, keyboardText, controllerText;
  eng::Ref<PlayerControls> playerControls;  // tells when a level is being played

  void OnUpdate() override;
  void VisitFields(eng::FieldVisitor& v) override;

  bool shown() const { return panel && panel->activeSelf(); }
  void Show();
  void Hide();
  // Writes the current bindings into the three columns.
  void Refresh();
};

}  // namespace controls
