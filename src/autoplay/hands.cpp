/*
 * Passes every input on to the engine's input or event service, and writes down the ones given
 * through the named methods as HandEvents before passing them. TakeFrame hands over what was
 * written since the last take, and Apply gives such an event back to the services by name without
 * writing it down again. Note keeps two lists apart: frame_ is emptied by each take, while held_
 * lasts as long as the object.
 */
#include "autoplay/hands.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/driver/driver.h"
#include "platform/ui/event_system.h"

namespace autoplay {
namespace {

using Kind = HandEvent::Kind;

// Indexed by the enum's value, so the order must follow HandEvent::Kind. Recorder writes these
// words and ReadRecord looks them up, so changing one makes older records unreadable.
constexpr const char* kKindNames[] = {"axis", "delta", "button", "press", "key", "click"};

}  // namespace

const char* KindName(Kind k) { return kKindNames[int(k)]; }

bool KindFromName(const std::string& name, Kind& out) {
  for (int i = 0; i < int(std::size(kKindNames)); ++i)
    if (name == kKindNames[i]) {
      out = Kind(i);
      return true;
    }
  return false;
}

void Hands::Note(HandEvent ev) {
  bool heldKind = ev.kind == Kind::Axis || ev.kind == Kind::Button || ev.kind == Kind::Key;
  if (heldKind) {
    auto it = std::find_if(held_.begin(), held_.end(),
                           [&](const HandEvent& h) { return h.kind == ev.kind && h.name == ev.name; });
    if (it != held_.end() && it->value == ev.value) return;
    // A first value of zero is remembered but not recorded. Setting an axis to 0, 0, 0.5, 0.5, 0
    // therefore records just the 0.5 and the last 0.
    if (it == held_.end() && ev.value == 0) {
      held_.push_back(ev);
      return;  // at rest already
    }
    if (it != held_.end())
      it->value = ev.value;
    else
      held_.push_back(ev);
  }
  frame_.push_back(std::move(ev));
}

void Hands::SetAxis(const char* axis, float value) {
  Note({Kind::Axis, axis, value});
  e_.Service<eng::InputSystem>().SetAxis(axis, value);
}

void Hands::AddAxisDelta(const char* axis, float delta) {
  Note({Kind::AxisDelta, axis, delta});
  e_.Service<eng::InputSystem>().AddAxisDelta(axis, delta);
}

void Hands::SetButton(const char* button, bool down) {
  Note({Kind::Button, button, down ? 1.0f : 0.0f});
  e_.Service<eng::InputSystem>().SetButton(button, down);
}

void Hands::PressButton(const char* button) {
  Note({Kind::Press, button, 1});
  e_.Service<eng::InputSystem>().PressButton(button);
}

void Hands::SetKey(eng::Key key, bool down) {
  Note({Kind::Key, std::string(eng::KeyName(key)), down ? 1.0f : 0.0f});
  e_.Service<eng::InputSystem>().SetKey(key, down);
}

void Hands::Click(eng::GameObject* target) {
  // The path is taken before the click, since the click may close or destroy its target.
  Note({Kind::Click, eng::DriverPath(e_, target), 1});
  e_.Service<eng::EventSystem>().Click(target);
}

bool Hands::Apply(const HandEvent& ev) {
  auto& in = e_.Service<eng::InputSystem>();
  switch (ev.kind) {
    case Kind::Axis:
      in.SetAxis(ev.name, ev.value);
      return true;
    case Kind::AxisDelta:
      in.AddAxisDelta(ev.name, ev.value);
      return true;
    case Kind::Button:
      in.SetButton(ev.name, ev.value != 0);
      return true;
    case Kind::Press:
      in.PressButton(ev.name);
      return true;
    case Kind::Key: {
      eng::Key k = eng::KeyFromName(ev.name);
      if (k == eng::Key::None) return false;
      in.SetKey(k, ev.value != 0);
      return true;
    }
    case Kind::Click:
      // An exception from finding the object or from the click itself counts as an input that
      // could not be given.
      try {
        e_.Service<eng::EventSystem>().Click(eng::ResolvePath(e_, ev.name));
        return true;
      } catch (const std::exception&) {
        return false;
      }
  }
  return false;
}

std::vector<HandEvent> Hands::TakeFrame() {
  std::vector<HandEvent> out;
  // held_ is left alone, so a value held across frames is not recorded again in the next one.
  out.swap(frame_);
  return out;
}

}  // namespace autoplay
