#pragma once
// Virtual input: buttons and axes by name, keys, the mouse position, the cursor lock and the
// screen size. Every source (window, on-screen touch controls, the automation driver) writes
// here; game code only reads, through the static facade `Input`.
//
// Timing: writes may come at any time (between frames or inside one); a frame sees them from
// its BeginFrame on. BeginFrame samples every button and key once, so "down this frame" and
// "up this frame" are true for exactly one frame, and a press and release that both happen
// between two frames still count as one press (down on the next frame, up on the one after).
//
// Axes are not smoothed: GetAxis and GetAxisRaw give the same value, like the touch controls'
// virtual axes. An axis is the sum, clamped to [-1, 1], of the value last set with SetAxis and
// the keys bound to it, plus the deltas added since the previous frame (mouse motion, wheel).
//
// Screen positions are in pixels with the origin at the bottom-left corner and y up.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/system.h"

namespace eng {

class Engine;

// clang-format off
enum class Key : std::uint8_t {
  None,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  Escape, Space, Return, Tab, Backspace, LeftShift, RightShift, LeftControl, RightControl,
  LeftAlt, RightAlt, Up, Down, Left, Right,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Count
};
// clang-format on

// "A", "Escape", "F11"; "None" for values out of range.
std::string_view KeyName(Key k);
// Inverse of KeyName (case-insensitive); Key::None when unknown.
Key KeyFromName(std::string_view name);

enum class MouseButton : std::uint8_t { Left, Right, Middle, Count };

enum class CursorLockMode { None, Locked, Confined };

// Names the game reads.
namespace input_names {
inline constexpr const char* kFire1 = "Fire1";
inline constexpr const char* kFire2 = "Fire2";
inline constexpr const char* kJump = "Jump";
inline constexpr const char* kMouseX = "Mouse X";
inline constexpr const char* kMouseY = "Mouse Y";
inline constexpr const char* kScrollWheel = "Mouse ScrollWheel";
inline constexpr const char* kHorizontal = "Horizontal";
inline constexpr const char* kVertical = "Vertical";
}  // namespace input_names

// How the window's devices map onto the virtual input. Plain data so the window code, the
// driver and tests share one table.
struct InputBindings {
  struct ButtonFromMouse {
    MouseButton mouse;
    std::string button;
  };
  struct ButtonFromKey {
    Key key;
    std::string button;
  };
  struct AxisFromKeys {
    std::string axis;
    std::vector<Key> positive;
    std::vector<Key> negative;
  };
  struct KeyAlias {  // pressing `from` also presses `to` (Escape pauses like P)
    Key from;
    Key to;
  };
  std::vector<ButtonFromMouse> mouseButtons;
  std::vector<ButtonFromKey> keyButtons;
  std::vector<AxisFromKeys> keyAxes;
  std::vector<KeyAlias> keyAliases;
  float mouseAxisPerPixel = 0.1f;  // "Mouse X"/"Mouse Y" units per pixel of motion
  float wheelAxisPerStep = 0.1f;   // "Mouse ScrollWheel" units per wheel notch

  // Left mouse -> Fire1, right -> Fire2, wheel -> Mouse ScrollWheel, WASD and arrows ->
  // Horizontal/Vertical, Space -> Jump, Escape -> P (pause). R is read as a key (run).
  static InputBindings Default();
};

class InputSystem : public System {
 public:
  InputSystem();
  explicit InputSystem(Engine&) : InputSystem() {}

  // Runs before every other system, so the frame's edges exist before any hook reads them.
  int Order() const override { return -1000; }
  void BeginFrame() override;

  // ---- reads (what game code sees this frame)
  bool GetButton(std::string_view name) const;      // held
  bool GetButtonDown(std::string_view name) const;  // went down this frame
  bool GetButtonUp(std::string_view name) const;    // went up this frame
  float GetAxis(std::string_view name) const;
  float GetAxisRaw(std::string_view name) const { return GetAxis(name); }
  bool GetKey(Key k) const;
  bool GetKeyDown(Key k) const;
  bool GetKeyUp(Key k) const;
  bool GetMouseButton(MouseButton b) const;
  bool GetMouseButtonDown(MouseButton b) const;
  bool GetMouseButtonUp(MouseButton b) const;
  bool anyKey() const;
  Vec2 mousePosition() const { return mousePosition_; }

  // ---- writes (window, touch controls, driver)
  void SetButton(std::string_view name, bool down);
  // Down on the next frame, up on the one after (a tap).
  void PressButton(std::string_view name);
  // Held until changed.
  void SetAxis(std::string_view name, float value);
  // Added to the axis for the next frame only (mouse motion, wheel, look drags).
  void AddAxisDelta(std::string_view name, float delta);
  void SetKey(Key k, bool down);
  void PressKey(Key k);
  void SetMouseButtonState(MouseButton b, bool down);
  void SetMousePosition(Vec2 pixels) { mousePosition_ = pixels; }
  // Everything up and every axis at 0 (focus lost, scene reset by the driver).
  void ReleaseAll();

  // ---- device events from the window, through the binding table
  void OnMouseButton(MouseButton b, bool down);
  // Relative motion in window pixels as the window reports it (y grows downwards).
  void OnMouseMotion(float dx, float dy);
  // Wheel notches, positive away from the user.
  void OnWheel(float dy);
  void OnKey(Key k, bool down);

  InputBindings& bindings() { return bindings_; }

  // ---- a modal overlay (a full-screen advert) over the game: while blocked, the game reads
  // nothing held, pressed or moved, and the pointer is free; writes still land and count again
  // once it lifts.
  void SetBlocked(bool on) { blocked_ = on; }
  bool blocked() const { return blocked_; }

  // ---- cursor
  CursorLockMode cursorLockState() const { return lockState_; }
  void SetCursorLockState(CursorLockMode m) { lockState_ = m; }
  bool cursorVisible() const { return cursorVisible_; }
  void SetCursorVisible(bool v) { cursorVisible_ = v; }

  // ---- screen (the window sets it; headless runs keep the 1920x1080 reference)
  int screenWidth() const { return screenW_; }
  int screenHeight() const { return screenH_; }
  void SetScreenSize(int w, int h);

 private:
  struct Edge {            // one on/off source, sampled once per frame
    bool raw = false;      // level as last written
    bool latched = false;  // went down since the last sample (a tap between frames counts)
    bool held = false;     // sampled this frame
    bool down = false;
    bool up = false;
    bool Level() const { return raw || latched; }
    void Write(bool on) {
      if (on && !raw) latched = true;
      raw = on;
    }
    void Sample(bool now) {
      down = now && !held;
      up = !now && held;
      held = now;
      latched = false;
    }
  };
  struct Axis {
    float value = 0;    // set with SetAxis
    float pending = 0;  // deltas for the next frame
    float delta = 0;    // deltas of this frame
  };
  struct ButtonState {
    Edge virt;      // SetButton / PressButton
    Edge combined;  // virtual or any bound device, sampled per frame
  };

  ButtonState& Button(std::string_view name);
  Axis& AxisState(std::string_view name);
  bool BoundSourceLevel(const std::string& button) const;
  float KeyAxisValue(std::string_view axis) const;

  InputBindings bindings_;
  std::unordered_map<std::string, ButtonState> buttons_;
  std::unordered_map<std::string, Axis> axes_;
  Edge keys_[int(Key::Count)];
  Edge mouse_[int(MouseButton::Count)];
  Vec2 mousePosition_{0, 0};
  CursorLockMode lockState_ = CursorLockMode::None;
  bool cursorVisible_ = true;
  bool blocked_ = false;
  int screenW_ = 1920;
  int screenH_ = 1080;
};

// Static facade over the current engine's InputSystem, for game code.
class Input {
 public:
  static InputSystem& system();
  static bool GetButton(std::string_view name) { return system().GetButton(name); }
  static bool GetButtonDown(std::string_view name) { return system().GetButtonDown(name); }
  static bool GetButtonUp(std::string_view name) { return system().GetButtonUp(name); }
  static float GetAxis(std::string_view name) { return system().GetAxis(name); }
  static float GetAxisRaw(std::string_view name) { return system().GetAxisRaw(name); }
  static bool GetKey(Key k) { return system().GetKey(k); }
  static bool GetKeyDown(Key k) { return system().GetKeyDown(k); }
  static bool GetKeyUp(Key k) { return system().GetKeyUp(k); }
  static bool GetMouseButton(int b) { return system().GetMouseButton(MouseButton(b)); }
  static bool GetMouseButtonDown(int b) { return system().GetMouseButtonDown(MouseButton(b)); }
  static bool GetMouseButtonUp(int b) { return system().GetMouseButtonUp(MouseButton(b)); }
  static bool anyKey() { return system().anyKey(); }
  static Vec2 mousePosition() { return system().mousePosition(); }
};

// The cursor lock of the current engine (the touch-controls' cursor lock).
class Cursor {
 public:
  static CursorLockMode lockState() { return Input::system().cursorLockState(); }
  static void SetLockState(CursorLockMode m) { Input::system().SetCursorLockState(m); }
  static bool visible() { return Input::system().cursorVisible(); }
  static void SetVisible(bool v) { Input::system().SetCursorVisible(v); }
};

// Size of the window (or of the headless reference screen) in pixels.
class Screen {
 public:
  static int width() { return Input::system().screenWidth(); }
  static int height() { return Input::system().screenHeight(); }
};

}  // namespace eng
