#pragma once
// Virtual input: buttons and axes by name, keys, the mouse position, the cursor lock and the
// screen size. Every source (window, controllers, on-screen touch controls, the automation
// driver) writes here; game code only reads, through the static facade `Input`. A binding
// table maps keys, mouse buttons and controller buttons onto the names.
//
// Timing: writes may come at any time (between frames or inside one); a frame sees them from
// its BeginFrame on. BeginFrame samples every button and key once, so "down this frame" and
// "up this frame" are true for exactly one frame, and a press and release that both happen
// between two frames still count as one press (down on the next frame, up on the one after).
//
// Axes are not smoothed: GetAxis and GetAxisRaw give the same value, like the touch controls'
// virtual axes. An axis is the sum, clamped to [-1, 1], of the value last set with SetAxis, the
// keys and buttons bound to it and the left stick (walk axes), plus the deltas added since the
// previous frame (mouse motion, wheel, the right stick's turn over the frame's real time).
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

// A game controller's buttons (SDL's layout: A is the bottom face button). The triggers also
// read as buttons once pressed past `InputBindings::triggerThreshold`.
// clang-format off
enum class GamepadButton : std::uint8_t {
  A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
  DPadUp, DPadDown, DPadLeft, DPadRight, LeftTrigger, RightTrigger,
  Count
};
// clang-format on
// Sticks in -1..1 with y growing downwards (as controllers report it), triggers in 0..1.
enum class GamepadAxis : std::uint8_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

std::string_view GamepadButtonName(GamepadButton b);
GamepadButton GamepadButtonFromName(std::string_view name);  // Count when unknown
std::string_view MouseButtonName(MouseButton b);

// One physical input that a binding can name: a key, a mouse button or a controller button.
struct InputSource {
  enum class Kind : std::uint8_t { None, Key, Mouse, Pad };
  Kind kind = Kind::None;
  std::uint8_t code = 0;
  static InputSource Of(Key k) { return {Kind::Key, std::uint8_t(k)}; }
  static InputSource Of(MouseButton b) { return {Kind::Mouse, std::uint8_t(b)}; }
  static InputSource Of(GamepadButton b) { return {Kind::Pad, std::uint8_t(b)}; }
  bool operator==(const InputSource&) const = default;
};
// "Key:W", "Mouse:Left", "Pad:A"; "None" for nothing.
std::string SourceName(InputSource s);
// Inverse of SourceName (case-insensitive); false for anything else.
bool ParseSource(std::string_view text, InputSource& out);

// The device the player used last: the game shows touch controls or captures the pointer by it.
enum class InputDevice { None, KeyboardMouse, Touch, Gamepad };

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
// The scope's zoom: the wheel's notches, and two held buttons for controllers.
inline constexpr const char* kZoomWheel = "Zoom Wheel";
inline constexpr const char* kZoomIn = "Zoom In";
inline constexpr const char* kZoomOut = "Zoom Out";
}  // namespace input_names

// How the devices map onto the virtual input. Plain data so the window code, the game's
// remapping, the driver and tests share one table.
struct InputBindings {
  struct ToButton {  // the source holds a virtual button
    InputSource source;
    std::string button;
  };
  struct ToKey {  // the source holds a key as the game reads it (Escape pauses like P)
    InputSource source;
    Key key;
  };
  struct ToAxis {  // the source pushes an axis to +1 or -1 while held
    InputSource source;
    std::string axis;
    float sign = 1;
  };
  std::vector<ToButton> buttons;
  std::vector<ToKey> keys;
  std::vector<ToAxis> axes;
  // "Mouse X"/"Mouse Y" units per pixel of motion. The game's look turns 2 degrees per unit
  // (sensitivity 100 over the 0.02 s step), so 0.05 is 0.1 degree per pixel.
  float mouseAxisPerPixel = 0.05f;
  std::string wheelAxis = input_names::kZoomWheel;  // the wheel's notches go here
  float wheelAxisPerStep = 1;
  // Controller sticks: the left walks ("Horizontal"/"Vertical"), the right looks.
  float stickDeadZone = 0.2f;     // radial; the rest of the travel is rescaled to 0..1
  float stickCurve = 2;           // response exponent: fine aim near the centre
  float stickLookPerSecond = 90;  // look units per second at full deflection (180 deg/s)
  float triggerThreshold = 0.5f;

  // Mouse: left Fire1, right Fire2, wheel zoom. Keys: WASD and arrows walk, Shift runs (R),
  // Space jumps, Escape pauses (P). Controller: right trigger Fire1, left trigger Fire2, A
  // Jump, Start P, left stick click R, shoulders zoom, D-pad walks.
  static InputBindings Default();
};

// The player's settings for looking around, applied to every look source (mouse, touch drags,
// the right stick). The game sets them from its preferences.
struct LookSettings {
  float sensitivity = 1;
  bool invertY = false;
  // Share of the look speed the current view allows: a magnified view turns slower, so a
  // pixel of motion moves the picture the same distance whatever the zoom.
  float viewScale = 1;
};

class InputSystem : public System {
 public:
  InputSystem();
  explicit InputSystem(Engine& engine) : InputSystem() { engine_ = &engine; }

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
  bool GetPadButton(GamepadButton b) const;
  bool GetPadButtonDown(GamepadButton b) const;
  // Physical keys only, bindings aside (the controls overlay's F1, menu navigation).
  bool GetRawKeyDown(Key k) const;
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
  // A look turn in "Mouse X"/"Mouse Y" units (y up) for the next frame, after the player's
  // sensitivity and invert-Y.
  void AddLook(float x, float y);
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
  // Controllers, each by the id the window gives it; several may be connected at once.
  void OnGamepadButton(int pad, GamepadButton b, bool down);
  void OnGamepadAxis(int pad, GamepadAxis a, float value);
  void OnGamepadRemoved(int pad);
  int gamepadCount() const { return int(pads_.size()); }
  // A finger touched the screen (the touch controls take it through the UI).
  void OnTouch() { NoteDevice(InputDevice::Touch); }
  // The mouse moved or pressed, whether the UI or the game takes it.
  void OnMouseUsed() { NoteDevice(InputDevice::KeyboardMouse); }

  InputBindings& bindings() { return bindings_; }
  const InputBindings& bindings() const { return bindings_; }
  // While a screen listens for an input to bind, the devices reach nothing the game reads
  // through the bindings (raw keys and TakeLastPressed still see them).
  void SetDevicesMuted(bool on) { devicesMuted_ = on; }
  bool devicesMuted() const { return devicesMuted_; }
  LookSettings& look() { return look_; }
  InputDevice lastDevice() const { return lastDevice_; }

  // The last key, mouse or controller button that went down (for rebinding), and forgets it.
  InputSource TakeLastPressed();

  // ---- controller sticks after the dead zone and response curve, y up.
  Vec2 MoveStick() const;
  Vec2 LookStick() const;
  // Apply the dead zone and curve to a raw stick (y as given).
  Vec2 ShapeStick(Vec2 raw) const;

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
  struct Pad {
    bool buttons[int(GamepadButton::Count)] = {};
    float axes[int(GamepadAxis::Count)] = {};
  };

  ButtonState& Button(std::string_view name);
  Axis& AxisState(std::string_view name);
  bool SourceLevel(InputSource s) const;  // before this frame's sample
  bool SourceHeld(InputSource s) const;   // as sampled this frame
  bool KeyLevel(Key k) const;
  float BoundAxisValue(std::string_view axis) const;
  void WritePadButton(GamepadButton b);
  void NoteDevice(InputDevice d) { lastDevice_ = d; }
  void NotePress(InputSource s) { lastPressed_ = s; }

  Engine* engine_ = nullptr;
  InputBindings bindings_;
  LookSettings look_;
  std::unordered_map<std::string, ButtonState> buttons_;
  std::unordered_map<std::string, Axis> axes_;
  Edge keyVirt_[int(Key::Count)];  // SetKey / PressKey (touch controls, driver)
  Edge keyDev_[int(Key::Count)];   // the keyboard
  Edge keys_[int(Key::Count)];     // as the game reads them
  Edge mouse_[int(MouseButton::Count)];
  Edge pad_[int(GamepadButton::Count)];
  std::unordered_map<int, Pad> pads_;
  InputDevice lastDevice_ = InputDevice::None;
  InputSource lastPressed_;
  bool devicesMuted_ = false;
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
