#pragma once
// The player's controls: every remappable action, its default inputs, its preference key and
// its names in Chinese and English. The settings panel changes them through Assign and
// ResetToDefaults; the gameplay scene's PlayerControls applies them to the input each frame
// they change, so a remap takes effect at once.
#include <string>
#include <vector>

#include "platform/input/input.h"
#include "state/prefs_keys.h"

namespace controls {

enum class Action {
  Fire,
  Scope,
  Jump,
  Run,
  Pause,
  Forward,
  Back,
  Left,
  Right,
  ZoomIn,
  ZoomOut,
  Controls,
  Count
};

// The virtual button the overlay toggles on.
inline constexpr const char* kControlsButton = "Controls";

struct ActionInfo {
  Action action;
  keys::StringKey key;
  const char* chinese;
  const char* english;
  std::vector<eng::InputSource> defaults;
};

// Every action, in the order the overlay and the settings list them.
const std::vector<ActionInfo>& Actions();
const ActionInfo& Info(Action a);

// One action's inputs as stored ("Key:W,Pad:DPadUp"), and back. Parse fails on any token it
// does not know and names it in `error`.
std::string Format(const std::vector<eng::InputSource>& sources);
bool Parse(const std::string& text, std::vector<eng::InputSource>& out, std::string& error);

// The action's inputs from the preferences; a broken entry is logged (once per text) and the
// defaults are used, leaving the stored text as it was until the player remaps the action.
std::vector<eng::InputSource> Get(Action a);
// Binds `source` to the action: it leaves every other action, and replaces the action's input
// of the same device (keyboard and mouse, or controller), or joins them when there is none.
void Assign(Action a, eng::InputSource source);
// Stores the action's inputs as given.
void Set(Action a, const std::vector<eng::InputSource>& sources);
// Every action back to its defaults.
void ResetToDefaults();

// The input's table of the current bindings (the mouse and stick settings of `base` kept).
eng::InputBindings MakeInputBindings(const eng::InputBindings& base);

// "W", "Space", "鼠标左键 Left mouse", "手柄 A Pad A": how the overlay and settings show an input.
std::string Describe(eng::InputSource s);
// The action's inputs of one device family for display, "—" when none.
std::string DescribeKeyboard(Action a);
std::string DescribeController(Action a);

}  // namespace controls
