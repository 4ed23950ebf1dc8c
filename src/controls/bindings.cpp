/*
 * Maps each game action to the inputs that trigger it, keeps the player's choices as text in the
 * progress store, and turns them into the engine's input bindings. One table supplies the actions,
 * their preference keys and their defaults; reads fall back to those defaults when nothing usable
 * is stored. Rebinding rewrites the stored lists so that an input taken by one action leaves the
 * others. No binding is cached here: both the engine bindings and the on-screen labels are built
 * from a fresh read, so bindings built before a change must be built again to show it.
 */
#include "controls/bindings.h"

#include <algorithm>
#include <set>

#include "platform/core/log.h"
#include "state/progress_store.h"

namespace controls {

namespace {

using eng::GamepadButton;
using eng::InputSource;
using eng::Key;
using eng::MouseButton;

// Splits sources into two families, controller against keyboard and mouse together; rebinding and
// the labels both rely on this split.
bool IsPad(InputSource s) { return s.kind == InputSource::Kind::Pad; }

}  // namespace

const std::vector<ActionInfo>& Actions() {
  using S = InputSource;
  using G = GamepadButton;
  // Rows must stand in the order of the Action enum, because Info uses the enum value as an index.
  // The order within a row's defaults matters too: Assign replaces the first source of the
  // matching family.
  static const std::vector<ActionInfo> actions = {
      {Action::Fire, keys::BindFire, "开火", "Fire", {S::Of(MouseButton::Left), S::Of(G::RightTrigger)}},
      {Action::Scope, keys::BindScope, "瞄准镜", "Scope", {S::Of(MouseButton::Right), S::Of(G::LeftTrigger)}},
      {Action::Jump, keys::BindJump, "跳跃", "Jump", {S::Of(Key::Space), S::Of(G::A)}},
      {Action::Run,
       keys::BindRun,
       "奔跑",
       "Run",
       {S::Of(Key::LeftShift), S::Of(Key::RightShift), S::Of(G::LeftStick)}},
      {Action::Pause, keys::BindPause, "暂停", "Pause", {S::Of(Key::Escape), S::Of(G::Start)}},
      {Action::Forward,
       keys::BindForward,
       "前进",
       "Forward",
       {S::Of(Key::W), S::Of(Key::Up), S::Of(G::DPadUp)}},
      {Action::Back, keys::BindBack, "后退", "Back", {S::Of(Key::S), S::Of(Key::Down), S::Of(G::DPadDown)}},
      {Action::Left, keys::BindLeft, "左移", "Left", {S::Of(Key::A), S::Of(Key::Left), S::Of(G::DPadLeft)}},
      {Action::Right,
       keys::BindRight,
       "右移",
       "Right",
       {S::Of(Key::D), S::Of(Key::Right), S::Of(G::DPadRight)}},
      {Action::ZoomIn, keys::BindZoomIn, "放大", "Zoom in", {S::Of(G::RightShoulder)}},
      {Action::ZoomOut, keys::BindZoomOut, "缩小", "Zoom out", {S::Of(G::LeftShoulder)}},
      {Action::Controls, keys::BindControls, "操作说明", "Controls", {S::Of(Key::F1), S::Of(G::Back)}},
  };
  return actions;
}

// The bounds-checked at() throws std::out_of_range for a value past the table instead of reading
// beyond it.
const ActionInfo& Info(Action a) { return Actions().at(std::size_t(a)); }

// Writes the comma-separated form that Parse reads back. Unset sources are skipped, so an empty
// list, or one holding nothing else, becomes empty text.
std::string Format(const std::vector<InputSource>& sources) {
  std::string out;
  for (auto& s : sources) {
    if (s.kind == InputSource::Kind::None) continue;
    if (!out.empty()) out += ",";
    out += eng::SourceName(s);
  }
  return out;
}

// On failure `out` is left empty, never half filled. Empty tokens are skipped and repeats dropped,
// so with valid names A and B, "A, B,,A" yields A then B.
bool Parse(const std::string& text, std::vector<InputSource>& out, std::string& error) {
  out.clear();
  std::size_t start = 0;
  // The test is <= so that a trailing comma, which puts start at text.size(), still gives a valid
  // empty substr and then ends the loop.
  while (start <= text.size()) {
    std::size_t comma = text.find(',', start);
    std::string token = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    // Spaces around a token are forgiven; an empty text is an action left unbound.
    token.erase(0, token.find_first_not_of(' '));
    // A token of spaces only is already empty here; find_last_not_of then returns npos, and npos +
    // 1 wraps to 0, which makes this erase harmless.
    token.erase(token.find_last_not_of(' ') + 1);
    if (!token.empty()) {
      InputSource s;
      if (!eng::ParseSource(token, s)) {
        error = "unknown input '" + token + "'";
        out.clear();
        return false;
      }
      if (std::find(out.begin(), out.end(), s) == out.end()) out.push_back(s);
    }
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return true;
}

// A stored text that parses to nothing counts as a real choice and returns an empty list; only a
// missing key or an unreadable text gives the defaults.
std::vector<InputSource> Get(Action a) {
  const ActionInfo& info = Info(a);
  if (!store::Has(info.key)) return info.defaults;
  std::string text = store::Get(info.key);
  std::vector<InputSource> out;
  std::string error;
  if (Parse(text, out, error)) return out;
  // Reported once per broken text, not every frame it is read.
  static std::set<std::string> reported;
  // The set holds name and text together, so a different broken text for the same action is
  // reported again.
  if (reported.insert(std::string(info.key.name) + "=" + text).second)
    eng::Log::Error(std::string("controls: preference ") + info.key.name + " holds \"" + text +
                    "\": " + error + "; using the defaults for " + info.english);
  return info.defaults;
}

void Set(Action a, const std::vector<InputSource>& sources) { store::Set(Info(a).key, Format(sources)); }

// Gives `source` to one action and takes it from all others, which may leave another action with
// no input at all. Within the action it replaces the first source of its family: with Run on its
// defaults, assigning the C key gives C, RightShift, LeftStick.
void Assign(Action a, InputSource source) {
  if (source.kind == InputSource::Kind::None) return;
  for (auto& info : Actions()) {
    if (info.action == a) continue;
    auto others = Get(info.action);
    auto it = std::find(others.begin(), others.end(), source);
    if (it == others.end()) continue;
    others.erase(it);
    Set(info.action, others);
  }
  auto mine = Get(a);
  if (std::find(mine.begin(), mine.end(), source) != mine.end()) return;
  auto same =
      std::find_if(mine.begin(), mine.end(), [&](InputSource s) { return IsPad(s) == IsPad(source); });
  if (same != mine.end())
    *same = source;
  else
    mine.push_back(source);
  Set(a, mine);
}

// Stores the defaults as explicit text rather than removing the keys, so later reads parse that
// text instead of falling back to the table.
void ResetToDefaults() {
  for (auto& info : Actions()) Set(info.action, info.defaults);
}

// Replaces the button, key and axis lists of `base` and keeps its other settings. Each source gets
// its own entry, so Forward on its defaults adds three entries of +1 on the vertical axis.
eng::InputBindings MakeInputBindings(const eng::InputBindings& base) {
  namespace n = eng::input_names;
  eng::InputBindings b = base;
  b.buttons.clear();
  b.keys.clear();
  b.axes.clear();
  for (auto& info : Actions())
    for (InputSource s : Get(info.action)) switch (info.action) {
        case Action::Fire:
          b.buttons.push_back({s, n::kFire1});
          break;
        case Action::Scope:
          b.buttons.push_back({s, n::kFire2});
          break;
        case Action::Jump:
          b.buttons.push_back({s, n::kJump});
          break;
        case Action::ZoomIn:
          b.buttons.push_back({s, n::kZoomIn});
          break;
        case Action::ZoomOut:
          b.buttons.push_back({s, n::kZoomOut});
          break;
        case Action::Controls:
          b.buttons.push_back({s, kControlsButton});
          break;
        // Run and Pause are passed on as the keys R and P, whichever physical input is bound to
        // them.
        case Action::Run:
          b.keys.push_back({s, Key::R});
          break;
        case Action::Pause:
          b.keys.push_back({s, Key::P});
          break;
        case Action::Forward:
          b.axes.push_back({s, n::kVertical, 1});
          break;
        case Action::Back:
          b.axes.push_back({s, n::kVertical, -1});
          break;
        case Action::Left:
          b.axes.push_back({s, n::kHorizontal, -1});
          break;
        case Action::Right:
          b.axes.push_back({s, n::kHorizontal, 1});
          break;
        case Action::Count:
          break;
      }
  return b;
}

namespace {
// Controller buttons as their pads print them.
std::string PadLabel(GamepadButton b) {
  switch (b) {
    case GamepadButton::LeftTrigger:
      return "LT";
    case GamepadButton::RightTrigger:
      return "RT";
    case GamepadButton::LeftShoulder:
      return "LB";
    case GamepadButton::RightShoulder:
      return "RB";
    case GamepadButton::LeftStick:
      return "L3";
    case GamepadButton::RightStick:
      return "R3";
    case GamepadButton::DPadUp:
      return "十字键 D-pad ↑";
    case GamepadButton::DPadDown:
      return "十字键 D-pad ↓";
    case GamepadButton::DPadLeft:
      return "十字键 D-pad ←";
    case GamepadButton::DPadRight:
      return "十字键 D-pad →";
    default:
      return std::string(eng::GamepadButtonName(b));
  }
}
}  // namespace

std::string Describe(InputSource s) {
  switch (s.kind) {
    case InputSource::Kind::Mouse:
      switch (MouseButton(s.code)) {
        case MouseButton::Left:
          return "鼠标左键 Left mouse";
        case MouseButton::Right:
          return "鼠标右键 Right mouse";
        default:
          return "鼠标中键 Middle mouse";
      }
    case InputSource::Kind::Pad:
      return "手柄 " + PadLabel(GamepadButton(s.code));
    case InputSource::Kind::Key:
      return std::string(eng::KeyName(Key(s.code)));
    case InputSource::Kind::None:
      break;
  }
  return "—";
}

namespace {
// Joins one family's sources with " / " and shows a dash when there are none. Controller labels
// come straight from PadLabel, without the prefix Describe adds: Run on its defaults reads "L3".
std::string DescribeFamily(Action a, bool pad) {
  std::string out;
  for (InputSource s : Get(a)) {
    if (IsPad(s) != pad) continue;
    if (!out.empty()) out += " / ";
    out += pad ? PadLabel(GamepadButton(s.code)) : Describe(s);
  }
  return out.empty() ? "—" : out;
}
}  // namespace

std::string DescribeKeyboard(Action a) { return DescribeFamily(a, false); }
std::string DescribeController(Action a) { return DescribeFamily(a, true); }

}  // namespace controls
