/*
 * Gathers window events, scripted input and controller state into the buttons, keys and axes that
 * a game polls. The On, Set, Press and Add methods write levels or pending amounts between frames.
 * BeginFrame then applies the bindings and samples the levels into held, down and up, which the
 * Get methods read, so it must run once per frame before they are called. Stick deflection and
 * values from SetAxis are the exception: GetAxis reads them as they stand. Blocking silences what
 * the game polls, while muting cuts real devices out of the bindings and sticks but lets scripted
 * keys through.
 */
#include "platform/input/input.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

#include "platform/core/engine.h"

namespace eng {
namespace {

// Indexed by the enum value, so the order must match Key exactly. KeyFromName casts the index
// back, and a swapped pair would make both names mean the wrong key. A new key needs its name at
// the same position, or later names shift.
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

// Same order as GamepadButton. The two triggers are listed as buttons because OnGamepadAxis turns
// their travel into an up or down state.
constexpr std::array<std::string_view, std::size_t(GamepadButton::Count)> kPadNames = {"A",
                                                                                       "B",
                                                                                       "X",
                                                                                       "Y",
                                                                                       "Back",
                                                                                       "Guide",
                                                                                       "Start",
                                                                                       "LeftStick",
                                                                                       "RightStick",
                                                                                       "LeftShoulder",
                                                                                       "RightShoulder",
                                                                                       "DPadUp",
                                                                                       "DPadDown",
                                                                                       "DPadLeft",
                                                                                       "DPadRight",
                                                                                       "LeftTrigger",
                                                                                       "RightTrigger"};
constexpr std::array<std::string_view, std::size_t(MouseButton::Count)> kMouseNames = {"Left", "Right",
                                                                                       "Middle"};

// The casts to unsigned char matter: std::tolower is undefined for negative values, which a plain
// char may hold for bytes above 127.
bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower((unsigned char)a[i]) != std::tolower((unsigned char)b[i])) return false;
  return true;
}

// Gives the first match at or after `from`, or -1. Names are compared without regard to case.
template <std::size_t N>
int IndexOf(const std::array<std::string_view, N>& names, std::string_view name, std::size_t from = 0) {
  for (std::size_t i = from; i < N; ++i)
    if (EqualsNoCase(names[i], name)) return int(i);
  return -1;
}

}  // namespace

std::string_view KeyName(Key k) {
  auto i = std::size_t(k);
  return i < kKeyNames.size() ? kKeyNames[i] : kKeyNames[0];
}

// The search starts at 1 because entry 0 is the placeholder. "space" finds Space, while "None" and
// unknown names both give Key::None.
Key KeyFromName(std::string_view name) {
  int i = IndexOf(kKeyNames, name, 1);
  return i < 0 ? Key::None : Key(i);
}

std::string_view GamepadButtonName(GamepadButton b) {
  auto i = std::size_t(b);
  return i < kPadNames.size() ? kPadNames[i] : std::string_view("None");
}

// Count is the value for unknown names here, since index 0 is a real button, A.
GamepadButton GamepadButtonFromName(std::string_view name) {
  int i = IndexOf(kPadNames, name);
  return i < 0 ? GamepadButton::Count : GamepadButton(i);
}

std::string_view MouseButtonName(MouseButton b) {
  auto i = std::size_t(b);
  return i < kMouseNames.size() ? kMouseNames[i] : std::string_view("None");
}

// Writes the form that ParseSource reads back, such as "Key:Space" or "Pad:A".
std::string SourceName(InputSource s) {
  switch (s.kind) {
    case InputSource::Kind::Key:
      // Code 0 is refused for keys because it is Key::None. For mouse and pad, 0 is a real button,
      // so only the upper bound is checked.
      if (s.code > 0 && s.code < std::uint8_t(Key::Count)) return "Key:" + std::string(KeyName(Key(s.code)));
      break;
    case InputSource::Kind::Mouse:
      if (s.code < std::uint8_t(MouseButton::Count))
        return "Mouse:" + std::string(MouseButtonName(MouseButton(s.code)));
      break;
    case InputSource::Kind::Pad:
      if (s.code < std::uint8_t(GamepadButton::Count))
        return "Pad:" + std::string(GamepadButtonName(GamepadButton(s.code)));
      break;
    case InputSource::Kind::None:
      break;
  }
  // Also the result for codes out of range. It has no colon, so ParseSource rejects it instead of
  // producing an empty source.
  return "None";
}

// Splits at the first colon and ignores case on both sides, so "pad:a" works. `out` is written
// only on success, and a caller's earlier value survives a failed parse.
bool ParseSource(std::string_view text, InputSource& out) {
  auto colon = text.find(':');
  if (colon == std::string_view::npos) return false;
  std::string_view kind = text.substr(0, colon), name = text.substr(colon + 1);
  if (EqualsNoCase(kind, "Key")) {
    Key k = KeyFromName(name);
    if (k == Key::None) return false;
    out = InputSource::Of(k);
    return true;
  }
  if (EqualsNoCase(kind, "Mouse")) {
    int i = IndexOf(kMouseNames, name);
    if (i < 0) return false;
    out = InputSource::Of(MouseButton(i));
    return true;
  }
  if (EqualsNoCase(kind, "Pad")) {
    GamepadButton b = GamepadButtonFromName(name);
    if (b == GamepadButton::Count) return false;
    out = InputSource::Of(b);
    return true;
  }
  return false;
}

// Several sources may feed one name, and the name is active while at least one of them is.
InputBindings InputBindings::Default() {
  using S = InputSource;
  using G = GamepadButton;
  namespace n = input_names;
  InputBindings b;
  b.buttons = {{S::Of(MouseButton::Left), n::kFire1},  {S::Of(G::RightTrigger), n::kFire1},
               {S::Of(MouseButton::Right), n::kFire2}, {S::Of(G::LeftTrigger), n::kFire2},
               {S::Of(Key::Space), n::kJump},          {S::Of(G::A), n::kJump},
               {S::Of(G::RightShoulder), n::kZoomIn},  {S::Of(G::LeftShoulder), n::kZoomOut}};
  // These make one input also act as another key: Escape raises P in addition to itself, and both
  // Shift keys raise R.
  b.keys = {{S::Of(Key::Escape), Key::P},
            {S::Of(G::Start), Key::P},
            {S::Of(Key::LeftShift), Key::R},
            {S::Of(Key::RightShift), Key::R},
            {S::Of(G::LeftStick), Key::R}};
  // Only digital sources are listed, each pushing fully one way. The left stick needs no entry
  // because BoundAxisValue adds it to the horizontal and vertical axes itself.
  b.axes = {{S::Of(Key::D), n::kHorizontal, 1},       {S::Of(Key::Right), n::kHorizontal, 1},
            {S::Of(G::DPadRight), n::kHorizontal, 1}, {S::Of(Key::A), n::kHorizontal, -1},
            {S::Of(Key::Left), n::kHorizontal, -1},   {S::Of(G::DPadLeft), n::kHorizontal, -1},
            {S::Of(Key::W), n::kVertical, 1},         {S::Of(Key::Up), n::kVertical, 1},
            {S::Of(G::DPadUp), n::kVertical, 1},      {S::Of(Key::S), n::kVertical, -1},
            {S::Of(Key::Down), n::kVertical, -1},     {S::Of(G::DPadDown), n::kVertical, -1}};
  return b;
}

InputSystem::InputSystem() : bindings_(InputBindings::Default()) {}

// Creates the button on first use, so writing to a new name is enough to make it exist. The const
// getters use find instead and leave the map unchanged.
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

// Reads the level as written since the last frame, before sampling. BeginFrame relies on this for
// buttons and keys, whereas SourceHeld reads the sampled result.
bool InputSystem::SourceLevel(InputSource s) const {
  switch (s.kind) {
    case InputSource::Kind::Key:
      // Muting removes only the physical half of a key, so scripted keys still drive their
      // bindings.
      return s.code < std::uint8_t(Key::Count) &&
             ((!devicesMuted_ && keyDev_[s.code].Level()) || keyVirt_[s.code].Level());
    case InputSource::Kind::Mouse:
      return !devicesMuted_ && s.code < std::uint8_t(MouseButton::Count) && mouse_[s.code].Level();
    case InputSource::Kind::Pad:
      return !devicesMuted_ && s.code < std::uint8_t(GamepadButton::Count) && pad_[s.code].Level();
    case InputSource::Kind::None:
      break;
  }
  return false;
}

// Used for axes, which are queried after sampling and so follow the same held state that GetKey
// reports.
bool InputSystem::SourceHeld(InputSource s) const {
  // Keys pass while muted because KeyLevel has already left the physical keys out when the frame
  // was sampled.
  if (devicesMuted_ && s.kind != InputSource::Kind::Key) return false;
  switch (s.kind) {
    case InputSource::Kind::Key:
      return s.code < std::uint8_t(Key::Count) && keys_[s.code].held;
    case InputSource::Kind::Mouse:
      return s.code < std::uint8_t(MouseButton::Count) && mouse_[s.code].held;
    case InputSource::Kind::Pad:
      return s.code < std::uint8_t(GamepadButton::Count) && pad_[s.code].held;
    case InputSource::Kind::None:
      break;
  }
  return false;
}

// Indexes the arrays unchecked, so `k` must be below Key::Count. Bindings are followed one step
// only, since the source is tested with SourceLevel: with Escape bound to P and P bound to X,
// Escape raises P but not X. This also means bindings that point at each other cannot recurse.
bool InputSystem::KeyLevel(Key k) const {
  if (keyVirt_[int(k)].Level() || (!devicesMuted_ && keyDev_[int(k)].Level())) return true;
  for (auto& b : bindings_.keys)
    if (b.key == k && SourceLevel(b.source)) return true;
  return false;
}

void InputSystem::BeginFrame() {
  // Everything is sampled from the levels written since the last frame, before any latch is
  // cleared, so a tap between two frames reaches every name bound to it.
  for (auto& b : bindings_.buttons) Button(b.button);
  // Computed for all keys up front because a key may depend on another key's latch, which the
  // sampling loop further down clears. Key::None is kept up.
  bool keyNow[int(Key::Count)];
  for (int k = 0; k < int(Key::Count); ++k) keyNow[k] = k > 0 && KeyLevel(Key(k));
  // Must run before the key, mouse and pad loops below, because SourceLevel reads latches that
  // those loops clear.
  for (auto& [name, b] : buttons_) {
    bool now = b.virt.Level();
    for (auto& src : bindings_.buttons)
      if (!now && src.button == name && SourceLevel(src.source)) now = true;
    b.combined.Sample(now && !blocked_);
    // Sampled even while blocked, so a tap made during a block is used up and does not appear once
    // the block ends.
    b.virt.Sample(b.virt.Level());
  }
  for (int k = 0; k < int(Key::Count); ++k) {
    // The merged key gets the bound and blocked result, while the scripted and physical states
    // below are sampled unfiltered.
    keys_[k].Sample(keyNow[k] && !blocked_);
    keyVirt_[k].Sample(keyVirt_[k].Level());
    keyDev_[k].Sample(keyDev_[k].Level());
  }
  for (auto& m : mouse_) m.Sample(m.Level() && !blocked_);
  for (auto& p : pad_) p.Sample(p.Level() && !blocked_);
  // The right stick turns the view by its deflection over the frame's real time.
  Vec2 look = LookStick();
  // Unscaled time keeps the turn speed the same when the game is slowed or paused. Without an
  // engine, a sixtieth of a second is assumed.
  double dt = engine_ ? engine_->time().unscaledDeltaTime : 1.0 / 60;
  // Feeds the pending amounts just before the loop below collects them, so the stick turns the
  // view in this frame and not the next. At full deflection, a rate of 10 per second and a frame
  // of 0.02 s add 0.2 before look sensitivity is applied.
  if (look != Vec2(0) && !blocked_)
    AddLook(look.x * bindings_.stickLookPerSecond * float(dt),
            look.y * bindings_.stickLookPerSecond * float(dt));
  for (auto& [name, a] : axes_) {
    // Pending motion is discarded while blocked, not saved up, so the view does not jump when the
    // block is lifted.
    a.delta = blocked_ ? 0 : a.pending;
    a.pending = 0;
  }
}

// A name that has never been written or bound reads as up, with no error.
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

// Takes the strongest push each way and adds the two. D and Right together give 1, not 2, and D
// with A gives 0. The stick is added on top, so D plus a stick at 0.5 gives 1.5, which GetAxis
// limits.
float InputSystem::BoundAxisValue(std::string_view axis) const {
  float pos = 0, neg = 0;
  for (auto& b : bindings_.axes) {
    if (b.axis != axis || !SourceHeld(b.source)) continue;
    if (b.sign > 0) pos = std::max(pos, b.sign);
    if (b.sign < 0) neg = std::min(neg, b.sign);
  }
  float v = pos + neg;
  Vec2 stick = MoveStick();
  if (axis == input_names::kHorizontal) v += stick.x;
  if (axis == input_names::kVertical) v += stick.y;
  return v;
}

// Sums bindings, stick and the value from SetAxis, then adds this frame's motion.
float InputSystem::GetAxis(std::string_view name) const {
  if (blocked_) return 0;
  float held = BoundAxisValue(name);
  float delta = 0;
  auto it = axes_.find(std::string(name));
  if (it != axes_.end()) {
    held += it->second.value;
    delta = it->second.delta;
  }
  // Only the held part is limited to -1..1. Motion must stay unlimited or fast mouse movement
  // would be cut off: a held sum of 1.5 and a delta of 3 give 4.
  return std::clamp(held, -1.0f, 1.0f) + delta;
}

bool InputSystem::GetKey(Key k) const { return k < Key::Count && keys_[int(k)].held; }
bool InputSystem::GetKeyDown(Key k) const { return k < Key::Count && keys_[int(k)].down; }
bool InputSystem::GetKeyUp(Key k) const { return k < Key::Count && keys_[int(k)].up; }
// Looks at the physical key alone, so it ignores bindings and scripted keys and still reports
// presses while input is blocked or muted.
bool InputSystem::GetRawKeyDown(Key k) const { return k < Key::Count && keyDev_[int(k)].down; }
bool InputSystem::GetMouseButton(MouseButton b) const {
  return b < MouseButton::Count && mouse_[int(b)].held;
}
bool InputSystem::GetMouseButtonDown(MouseButton b) const {
  return b < MouseButton::Count && mouse_[int(b)].down;
}
bool InputSystem::GetMouseButtonUp(MouseButton b) const {
  return b < MouseButton::Count && mouse_[int(b)].up;
}
bool InputSystem::GetPadButton(GamepadButton b) const {
  return b < GamepadButton::Count && pad_[int(b)].held;
}
bool InputSystem::GetPadButtonDown(GamepadButton b) const {
  return b < GamepadButton::Count && pad_[int(b)].down;
}

// Covers keys, mouse buttons and controller buttons. A named button set through SetButton does not
// count, nor does stick movement.
bool InputSystem::anyKey() const {
  for (int i = 1; i < int(Key::Count); ++i)
    if (keys_[i].held) return true;
  for (auto& m : mouse_)
    if (m.held) return true;
  for (auto& p : pad_)
    if (p.held) return true;
  return false;
}

void InputSystem::SetButton(std::string_view name, bool down) { Button(name).virt.Write(down); }

void InputSystem::PressButton(std::string_view name) {
  // Latch a press without changing the level: down next frame, up the one after, and a button
  // already held stays held.
  auto& e = Button(name).virt;
  if (!e.raw) e.latched = true;
}

// Replaces the held value, which then lasts across frames.
void InputSystem::SetAxis(std::string_view name, float value) { AxisState(name).value = value; }

// Adds up until the next BeginFrame, so several mouse events within one frame are summed and then
// apply to that frame only.
void InputSystem::AddAxisDelta(std::string_view name, float delta) { AxisState(name).pending += delta; }

// Shared by mouse and right stick, so both follow the same look settings. With sensitivity 2 and
// view scale 0.25 the factor is 0.5: an x of 10 adds 5, and a y of 4 adds 2, or -2 when inverted.
void InputSystem::AddLook(float x, float y) {
  float k = look_.sensitivity * look_.viewScale;
  AddAxisDelta(input_names::kMouseX, x * k);
  AddAxisDelta(input_names::kMouseY, (look_.invertY ? -y : y) * k);
}

// Writes the scripted state, kept apart from the physical one, so releasing a key here does not
// release it on the keyboard.
void InputSystem::SetKey(Key k, bool down) {
  if (k > Key::None && k < Key::Count) keyVirt_[int(k)].Write(down);
}

// A tap for scripted keys, working as PressButton does. A key already held by script is left
// alone.
void InputSystem::PressKey(Key k) {
  if (k > Key::None && k < Key::Count && !keyVirt_[int(k)].raw) keyVirt_[int(k)].latched = true;
}

// The mouse has a single state shared by scripts and the real device, so the latest write wins,
// and muting affects scripted buttons in bindings too.
void InputSystem::SetMouseButtonState(MouseButton b, bool down) {
  if (b < MouseButton::Count) mouse_[int(b)].Write(down);
}

// Clears what has been written but not the sampled state, so the getters still show the old values
// until the next BeginFrame samples everything as up.
void InputSystem::ReleaseAll() {
  for (auto& [name, b] : buttons_) {
    b.virt.raw = false;
    b.virt.latched = false;
  }
  // Clearing the latch along with the level matters: a tap left behind would still register as a
  // press on the next frame.
  for (auto* set : {keyVirt_, keyDev_})
    for (int k = 0; k < int(Key::Count); ++k) set[k].raw = set[k].latched = false;
  for (auto& m : mouse_) m.raw = m.latched = false;
  for (auto& p : pad_) p.raw = p.latched = false;
  // The controllers stay in the map with their buttons and axes at rest, because they are still
  // connected.
  for (auto& [id, pad] : pads_) pad = Pad{};
  // The delta already handed out for this frame is kept. Only the held value and the motion not
  // yet collected are dropped.
  for (auto& [name, a] : axes_) a.value = a.pending = 0;
}

void InputSystem::OnMouseButton(MouseButton b, bool down) {
  NoteDevice(InputDevice::KeyboardMouse);
  if (down) NotePress(InputSource::Of(b));
  SetMouseButtonState(b, down);
}

void InputSystem::OnMouseMotion(float dx, float dy) {
  NoteDevice(InputDevice::KeyboardMouse);
  // Window y grows down; the look's y grows up.
  AddLook(dx * bindings_.mouseAxisPerPixel, -dy * bindings_.mouseAxisPerPixel);
}

void InputSystem::OnWheel(float dy) {
  NoteDevice(InputDevice::KeyboardMouse);
  // An empty axis name turns the wheel off, though its movement still marks keyboard and mouse as
  // the device in use.
  if (!bindings_.wheelAxis.empty()) AddAxisDelta(bindings_.wheelAxis, dy * bindings_.wheelAxisPerStep);
}

// The bounds check comes first because the key is used as an array index, and an unmapped key
// should not count as device activity.
void InputSystem::OnKey(Key k, bool down) {
  if (k <= Key::None || k >= Key::Count) return;
  NoteDevice(InputDevice::KeyboardMouse);
  if (down) NotePress(InputSource::Of(k));
  keyDev_[int(k)].Write(down);
}

// Merges all controllers into one state: the button is down while at least one of them holds it.
// If two pads hold A and one lets go, A stays down.
void InputSystem::WritePadButton(GamepadButton b) {
  bool any = false;
  for (auto& [id, p] : pads_) any = any || p.buttons[int(b)];
  // Acts only on the change from up to down. A trigger sends many axis values while pulled, and
  // this records them as one press.
  if (any && !pad_[int(b)].raw) {
    NoteDevice(InputDevice::Gamepad);
    NotePress(InputSource::Of(b));
  }
  pad_[int(b)].Write(any);
}

void InputSystem::OnGamepadButton(int pad, GamepadButton b, bool down) {
  if (b >= GamepadButton::Count) return;
  // An id not seen before gets its entry here, so a controller need not be announced first.
  pads_[pad].buttons[int(b)] = down;
  WritePadButton(b);
}

void InputSystem::OnGamepadAxis(int pad, GamepadAxis a, float value) {
  if (a >= GamepadAxis::Count) return;
  Pad& p = pads_[pad];
  p.axes[int(a)] = std::clamp(value, -1.0f, 1.0f);
  if (a == GamepadAxis::LeftTrigger || a == GamepadAxis::RightTrigger) {
    GamepadButton b =
        a == GamepadAxis::LeftTrigger ? GamepadButton::LeftTrigger : GamepadButton::RightTrigger;
    // A trigger becomes a button at the threshold. With a threshold of 0.5, a value of 0.6 is down
    // and 0.4 is up.
    p.buttons[int(b)] = p.axes[int(a)] >= bindings_.triggerThreshold;
    WritePadButton(b);
  } else if (std::abs(value) > bindings_.stickDeadZone) {
    // Only deflection beyond the dead zone counts as using the controller, so a drifting stick
    // does not take over from keyboard and mouse.
    NoteDevice(InputDevice::Gamepad);
  }
}

void InputSystem::OnGamepadRemoved(int pad) {
  // An unplugged controller lets go of whatever it held.
  if (pads_.erase(pad) == 0) return;
  // Recomputes each button from the controllers that remain, so one that another pad still holds
  // is not released.
  for (int b = 0; b < int(GamepadButton::Count); ++b) WritePadButton(GamepadButton(b));
}

// Scales the length of the deflection and keeps its direction. With a dead zone of 0.2 and a curve
// of 2, a raw (0.6, 0) gives t = 0.4 / 0.8 = 0.5, then 0.25, so the result is (0.25, 0).
Vec2 InputSystem::ShapeStick(Vec2 raw) const {
  float len = glm::length(raw);
  // The upper limit keeps 1 - dz above zero for the division below.
  float dz = std::clamp(bindings_.stickDeadZone, 0.0f, 0.95f);
  // Also catches a centred stick, whose zero length would otherwise be divided by in the last
  // line.
  if (len <= dz) return {0, 0};
  // A stick pushed into a corner can exceed length 1, for example about 1.41 at (1, 1), so the
  // result is capped.
  float t = std::min(1.0f, (len - dz) / (1 - dz));
  // The floor on the exponent matters because an exponent of 0 would give full output as soon as
  // the stick left the dead zone.
  return raw / len * std::pow(t, std::max(0.1f, bindings_.stickCurve));
}

Vec2 InputSystem::MoveStick() const {
  if (devicesMuted_) return {0, 0};
  // The most deflected controller wins, so a resting second pad does not dilute the first.
  Vec2 best{0, 0};
  for (auto& [id, p] : pads_) {
    // Controller y grows downward, so it is negated to make pushing the stick up positive.
    Vec2 v = ShapeStick({p.axes[int(GamepadAxis::LeftX)], -p.axes[int(GamepadAxis::LeftY)]});
    // Lengths are compared after shaping, so a pad inside its dead zone counts as zero and cannot
    // win.
    if (glm::length(v) > glm::length(best)) best = v;
  }
  return best;
}

// The right stick's counterpart of MoveStick. BeginFrame turns its result into motion over time,
// while the left stick is read as a held axis value.
Vec2 InputSystem::LookStick() const {
  Vec2 best{0, 0};
  if (devicesMuted_) return best;
  for (auto& [id, p] : pads_) {
    Vec2 v = ShapeStick({p.axes[int(GamepadAxis::RightX)], -p.axes[int(GamepadAxis::RightY)]});
    if (glm::length(v) > glm::length(best)) best = v;
  }
  return best;
}

// Reading clears the record, so each press is handed out at most once. A second call without a new
// press gives a default source.
InputSource InputSystem::TakeLastPressed() {
  InputSource s = lastPressed_;
  lastPressed_ = {};
  return s;
}

// Keeps both sizes at 1 or more, so a window reported as 0 x 0 is stored as 1 x 1 and code
// dividing by the size does not divide by zero.
void InputSystem::SetScreenSize(int w, int h) {
  screenW_ = std::max(1, w);
  screenH_ = std::max(1, h);
}

// Looks the service up through the current engine on each call, so the result follows a change of
// engine.
InputSystem& Input::system() { return Engine::Current().Service<InputSystem>(); }

}  // namespace eng
