/*
 * Lets the player rebind one action at a time. Listen arms a wait for one family of input,
 * OnUpdate or a pointer press supplies the input, and Finish stores it through Assign and redraws
 * the rows. The listening_ flag joins these paths: whichever delivers first clears it, so one
 * press is not bound twice.
 */
#include "controls/bindings_page.h"

#include "platform/core/engine.h"
#include "platform/core/errors.h"
#include "platform/input/input.h"

namespace controls {

void BindingsPage::Refresh() {
  for (auto& r : rows) {
    if (r.keyboard) r.keyboard->text = DescribeKeyboard(r.action);
    if (r.controller) r.controller->text = DescribeController(r.action);
  }
  if (catcher) catcher->SetActive(listening_);
  if (prompt && listening_)
    prompt->text =
        std::string(Info(action_).chinese) + " " + Info(action_).english + ": " +
        (controller_ ? "按手柄按钮 Press a controller button" : "按键或鼠标 Press a key or mouse button") +
        "\n(Esc 取消 cancel)";
}

void BindingsPage::Listen(Action a, bool controller) {
  listening_ = true;
  controller_ = controller;
  action_ = a;
  engine().Service<eng::InputSystem>().TakeLastPressed();  // only what comes next counts
  Refresh();
}

// A source of kind None means cancel: nothing is assigned, but the cover and the captions are
// still refreshed.
void BindingsPage::Finish(eng::InputSource s) {
  listening_ = false;
  if (s.kind != eng::InputSource::Kind::None) Assign(action_, s);
  Refresh();
}

void BindingsPage::TakeMouse(eng::MouseButton b) {
  if (listening_ && !controller_) Finish(eng::InputSource::Of(b));
}

void BindingsPage::OnEnable() {
  // A settings screen: the game does not hear the keys pressed here.
  engine().Service<eng::InputSystem>().SetDevicesMuted(true);
  Refresh();
}

void BindingsPage::OnUpdate() {
  eng::CatchAll([&] {
    auto& in = engine().Service<eng::InputSystem>();
    if (!listening_) {
      if (in.GetRawKeyDown(eng::Key::Escape)) gameObject()->SetActive(false);  // back
      return;
    }
    eng::InputSource s = in.TakeLastPressed();
    // Tested before the family check, so Escape also cancels a wait for a controller button and is
    // never bound from here.
    if (s == eng::InputSource::Of(eng::Key::Escape)) {
      Finish({});
      return;
    }
    bool pad = s.kind == eng::InputSource::Kind::Pad;
    // A press from the other family is dropped and the wait goes on.
    if (s.kind != eng::InputSource::Kind::None && pad == controller_) Finish(s);
  });
}

void BindingsPage::OnDisable() {
  engine().Service<eng::InputSystem>().SetDevicesMuted(false);
  // Closing the page in mid-listen drops the wait, so it reopens with no action armed.
  listening_ = false;
  if (catcher) catcher->SetActive(false);
}

void BindingsPage::ResetDefaults() {
  ResetToDefaults();
  listening_ = false;
  Refresh();
}

void BindingsPage::OnPointerDown(eng::PointerEventData& e) {
  eng::MouseButton b = e.button == eng::PointerButton::Right    ? eng::MouseButton::Right
                       : e.button == eng::PointerButton::Middle ? eng::MouseButton::Middle
                                                                : eng::MouseButton::Left;
  TakeMouse(b);
}

}  // namespace controls
