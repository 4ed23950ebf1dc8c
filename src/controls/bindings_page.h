#pragma once
// The bindings page of the settings: one row per action with its keyboard-and-mouse and its
// controller inputs. Pressing a row's button listens for the next input of that kind (a key,
// a mouse button, or a controller button) and binds it; Escape stops listening. "Reset to
// defaults" restores every action. Changes are stored at once and kept across runs. While the
// page is up the game hears no device; Escape cancels a listen, or else closes the page.
#include <vector>

#include "controls/bindings.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/ui/events.h"
#include "platform/ui/graphic.h"

namespace controls {

// A press that no button takes (the listening cover, the background) reaches the page: while it
// listens for keyboard and mouse, that press is the mouse button to bind.
class BindingsPage : public eng::Component, public eng::IPointerDownHandler {
  ENG_COMPONENT(BindingsPage)
 public:
  struct Row {
    Action action = Action::Fire;
    eng::Ref<eng::Text> keyboard;    // caption of the keyboard-and-mouse button
    eng::Ref<eng::Text> controller;  // caption of the controller button
  };
  std::vector<Row> rows;
  // Shown while listening, over the whole page, so the press lands on no button.
  eng::Ref<eng::GameObject> catcher;
  eng::Ref<eng::Text> prompt;

  void OnEnable() override;
  void OnUpdate() override;
  void OnDisable() override;

  // Waits for the next input of one kind for `a`.
  void Listen(Action a, bool controller);
  bool listening() const { return listening_; }
  // A mouse press while listening for keyboard and mouse.
  void TakeMouse(eng::MouseButton b);
  void OnPointerDown(eng::PointerEventData& e) override;
  void ResetDefaults();
  void Refresh();

 private:
  void Finish(eng::InputSource s);
  bool listening_ = false;
  bool controller_ = false;
  Action action_ = Action::Fire;
};

}  // namespace controls
