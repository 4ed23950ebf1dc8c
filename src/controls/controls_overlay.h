#pragma once
// The controls overlay: the bindings of every action in Chinese and English, for keyboard and
// mouse and for a controller. F1 (or the controller's Back) shows and hides it; it also shows
// by itself once, the first time a desktop player plays a level. Where the player cannot walk (a
// sniper post, the jeep) it says so, and marks the move keys as not working there.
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
  eng::Ref<eng::Text> placeText;            // what the current place does not allow; empty where all works
  eng::Ref<PlayerControls> playerControls;  // tells when a level is being played

  void OnUpdate() override;
  void VisitFields(eng::FieldVisitor& v) override;

  bool shown() const { return panel && panel->activeSelf(); }
  void Show();
  void Hide();
  // Writes the current bindings into the three columns.
  void Refresh();

  enum class Place { Walking, SniperPost, Jeep };
  // Where the player is: walking, or seated where the move keys do nothing.
  Place CurrentPlace() const;
  static constexpr const char* kNotHere = "不可用 Not here";
};

}  // namespace controls
