#include "platform/input/input.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "platform/core/engine.h"

namespace eng {
namespace {

constexpr std::array<std::string_view, std::size_t(Key::Count)> kKeyNames = {"None",        "A",
                                                                             "B",           "C",
                                                                             "D",           "E",
                                                                             "F",           "G",
                                                                             "H",           "I",
                                                                             "J",           "K",
                                                                             "L",           "M",
                                                                             "N",           "O",
                                                                             "P",           "Q",
                                                                             "R",           "S",
                                                                             "T",           "U",
                                                                             "V",           "W",
                                                                             "X",           "Y",
                                                                             "Z",           "Alpha0",
                                                                             "Alpha1",      "Alpha2",
                                                                             "Alpha3",      "Alpha4",
                                                                             "Alpha5",      "Alpha6",
                                                                             "Alpha7",      "Alpha8",
                                                                             "Alpha9",      "Escape",
                                                                             "Space",       "Return",
                                                                             "Tab",         "Backspace",
                                                                             "LeftShift",   "RightShift",
                                                                             "LeftControl", "RightControl",
                                                                             "LeftAlt",     "RightAlt",
                                                                             "Up",          "Down",
                                                                             "Left",        "Right",
                                                                             "F1",          "F2",
                                                                             "F3",          "F4",
                                                                             "F5",          "F6",
                                                                             "F7",          "F8",
                                                                             "F9",          "F10",
                                                                             "F11",         "F12"};

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower((unsigned char)a[i]) != std::tolower((unsigned char)b[i])) return false;
  return true;
}

}  // namespace

std::string_view KeyName(Key k) {
  auto i = std::size_t(k);
  return i < kKeyNames.size() ? kKeyNames[i] : kKeyNames[0];
}

Key KeyFromName(std::string_view name) {
  for (std::size_t i = 1; i < kKeyNames.size(); ++i)
    if (EqualsNoCase(kKeyNames[i], name)) return Key(i);
  return Key::None;
}

InputBindings InputBindings::Default() {
  InputBindings b;
  b.mouseButtons = {{MouseButton::Left, input_names::kFire1}, {MouseButton::Right, input_names::kFire2}};
  b.keyButtons = {{Key::Space, input_names::kJump}};
  b.keyAxes = {{input_names::kHorizontal, {Key::D, Key::Right}, {Key::A, Key::Left}},
               {input_names::kVertical, {Key::W, Key::Up}, {Key::S, Key::Down}}};
  b.keyAliases = {{Key::Escape, Key::P}};
  return b;
}

InputSystem::InputSystem() : bindings_(InputBindings::Default()) {}

InputSystem::ButtonState& InputSystem::Button(std::string_view name) {
  auto it = buttons_.find(std::string(name));
  if (it != buttons_.end()) return it->second;
  return buttons_.emplace(std::string(name), ButtonState{}).first->second;
}

InputSystem::Axis& InputSystem::AxisState(std::string_view name) {
  auto it = axes_.find(std::string(name));
  if (it != axes_.end()) return it->second;
  return axes_.emplace(std::string(name), Axis{}).first->second;
}

bool InputSystem::BoundSourceLevel(const std::string& button) const {
  for (auto& m : bindings_.mouseButtons)
    if (m.button == button && mouse_[int(m.mouse)].Level()) return true;
  for (auto& k : bindings_.keyButtons)
    if (k.button == button && keys_[int(k.key)].Level()) return true;
  return false;
}

void InputSystem::BeginFrame() {
  // Buttons first: they read the keys' and mouse buttons' latches before those are sampled.
  for (auto& m : bindings_.mouseButtons) Button(m.button);
  for (auto& k : bindings_.keyButtons) Button(k.button);
  for (auto& [name, b] : buttons_) {
    bool now = b.virt.Level() || BoundSourceLevel(name);
    b.combined.Sample(now && !blocked_);
    b.virt.Sample(b.virt.Level());
  }
  for (auto& k : keys_) k.Sample(k.Level() && !blocked_);
  for (auto& m : mouse_) m.Sample(m.Level() && !blocked_);
  for (auto& [name, a] : axes_) {
    a.delta = blocked_ ? 0 : a.pending;
    a.pending = 0;
  }
}

bool InputSystem::GetButton(std::string_view name) const {
  auto it = buttons_.find(std::string(name));
  return it != buttons_.end() && it->second.combined.held;
}

bool InputSystem::GetButtonDown(std::string_view name) const {
  auto it = buttons_.find(std::string(name));
  return it != buttons_.end() && it->second.combined.down;
}

bool InputSystem::GetButtonUp(std::string_view name) const {
  auto it = buttons_.find(std::string(name));
  return it != buttons_.end() && it->second.combined.up;
}

float InputSystem::KeyAxisValue(std::string_view axis) const {
  float v = 0;
  for (auto& b : bindings_.keyAxes) {
    if (b.axis != axis) continue;
    if (std::any_of(b.positive.begin(), b.positive.end(), [&](Key k) { return keys_[int(k)].held; })) v += 1;
    if (std::any_of(b.negative.begin(), b.negative.end(), [&](Key k) { return keys_[int(k)].held; })) v -= 1;
  }
  return v;
}

float InputSystem::GetAxis(std::string_view name) const {
  if (blocked_) return 0;
  float held = KeyAxisValue(name);
  float delta = 0;
  auto it = axes_.find(std::string(name));
  if (it != axes_.end()) {
    held += it->second.value;
    delta = it->second.delta;
  }
  return std::clamp(held, -1.0f, 1.0f) + delta;
}

bool InputSystem::GetKey(Key k) const { return k < Key::Count && keys_[int(k)].held; }
bool InputSystem::GetKeyDown(Key k) const { return k < Key::Count && keys_[int(k)].down; }
bool InputSystem::GetKeyUp(Key k) const { return k < Key::Count && keys_[int(k)].up; }
bool InputSystem::GetMouseButton(MouseButton b) const {
  return b < MouseButton::Count && mouse_[int(b)].held;
}
bool InputSystem::GetMouseButtonDown(MouseButton b) const {
  return b < MouseButton::Count && mouse_[int(b)].down;
}
bool InputSystem::GetMouseButtonUp(MouseButton b) const {
  return b < MouseButton::Count && mouse_[int(b)].up;
}

bool InputSystem::anyKey() const {
  for (int i = 1; i < int(Key::Count); ++i)
    if (keys_[i].held) return true;
  for (auto& m : mouse_)
    if (m.held) return true;
  return false;
}

void InputSystem::SetButton(std::string_view name, bool down) { Button(name).virt.Write(down); }

void InputSystem::PressButton(std::string_view name) {
  // Latch a press without changing the level: down next frame, up the one after, and a button
  // already held stays held.
  auto& e = Button(name).virt;
  if (!e.raw) e.latched = true;
}

void InputSystem::SetAxis(std::string_view name, float value) { AxisState(name).value = value; }

void InputSystem::AddAxisDelta(std::string_view name, float delta) { AxisState(name).pending += delta; }

void InputSystem::SetKey(Key k, bool down) {
  if (k > Key::None && k < Key::Count) keys_[int(k)].Write(down);
}

void InputSystem::PressKey(Key k) {
  if (k > Key::None && k < Key::Count && !keys_[int(k)].raw) keys_[int(k)].latched = true;
}

void InputSystem::SetMouseButtonState(MouseButton b, bool down) {
  if (b < MouseButton::Count) mouse_[int(b)].Write(down);
}

void InputSystem::ReleaseAll() {
  for (auto& [name, b] : buttons_) {
    b.virt.raw = false;
    b.virt.latched = false;
  }
  for (auto& k : keys_) k.raw = k.latched = false;
  for (auto& m : mouse_) m.raw = m.latched = false;
  for (auto& [name, a] : axes_) a.value = a.pending = 0;
}

void InputSystem::OnMouseButton(MouseButton b, bool down) { SetMouseButtonState(b, down); }

void InputSystem::OnMouseMotion(float dx, float dy) {
  AddAxisDelta(input_names::kMouseX, dx * bindings_.mouseAxisPerPixel);
  AddAxisDelta(input_names::kMouseY, -dy * bindings_.mouseAxisPerPixel);  // window y grows down
}

void InputSystem::OnWheel(float dy) {
  AddAxisDelta(input_names::kScrollWheel, dy * bindings_.wheelAxisPerStep);
}

void InputSystem::OnKey(Key k, bool down) {
  SetKey(k, down);
  for (auto& a : bindings_.keyAliases)
    if (a.from == k) SetKey(a.to, down);
}

void InputSystem::SetScreenSize(int w, int h) {
  screenW_ = std::max(1, w);
  screenH_ = std::max(1, h);
}

InputSystem& Input::system() { return Engine::Current().Service<InputSystem>(); }

}  // namespace eng
