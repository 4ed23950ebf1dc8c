// Real SDL events through the game window into the input: keys, mouse motion and buttons,
// fingers, focus, and a virtual SDL controller plugged in and out (no hardware).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"

namespace {

// Holds a real hidden window and an engine. The helpers below only queue SDL events; nothing
// reaches the input until Pump runs, so a test can queue several events and have them land in one
// frame.
class WindowInput : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must come before Open, because SDL picks its video driver when video starts. The final 0
    // keeps a driver already set in the environment.
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    eng::WindowOptions o;
    o.width = 320;
    o.height = 180;
    o.hidden = true;
    o.vsync = false;
    if (!window.Open(o)) GTEST_SKIP() << "no window: " << window.error();
    engine.Service<eng::Renderer>();
    // Handles whatever events opening the window produced, so each test starts with them out of
    // the way.
    Pump();
  }
  void TearDown() override {
    // Runs after a skipped SetUp or a failed ASSERT too, so either device may be missing. The
    // handle is closed before its device is detached.
    if (joystick) SDL_JoystickClose(joystick);
    if (virtualIndex >= 0) SDL_JoystickDetachVirtual(virtualIndex);
  }
  // One frame as the game runs it: the window's events, then the engine frame.
  void Pump() {
    // Events go first so that the frame that follows already sees them; the other order would
    // delay input by a frame.
    window.PumpEvents(engine);
    engine.Frame(1.0 / 60);
  }
  void Push(SDL_Event ev) {
    ev.common.timestamp = SDL_GetTicks();
    // SDL copies the event, so a local one is fine. The result is 1 when queued, 0 when a filter
    // dropped it and negative on error.
    ASSERT_EQ(SDL_PushEvent(&ev), 1) << SDL_GetError();
  }
  // Fills in the scancode but leaves the keycode zero, so a test using this relies on the input
  // reading physical keys.
  void Key(SDL_Scancode s, bool down) {
    SDL_Event ev{};
    ev.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    ev.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    ev.key.keysym.scancode = s;
    ev.key.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    Push(ev);
  }
  // The movement travels in xrel and yrel, with negative yrel meaning up. The position stays at
  // 160, 90, the centre of the 320x180 window.
  void Motion(int dx, int dy) {
    SDL_Event ev{};
    ev.type = SDL_MOUSEMOTION;
    ev.motion.x = 160, ev.motion.y = 90;
    ev.motion.xrel = dx, ev.motion.yrel = dy;
    Push(ev);
  }
  void MouseButton(Uint8 b, bool down, int x = 160, int y = 90) {
    SDL_Event ev{};
    ev.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    ev.button.button = b;
    ev.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    ev.button.x = x, ev.button.y = y;
    Push(ev);
  }
  void Focus(Uint8 what) {
    SDL_Event ev{};
    ev.type = SDL_WINDOWEVENT;
    ev.window.event = what;
    Push(ev);
  }

  eng::GameWindow window;  // outlives the engine, as in the game
  eng::Engine engine;
  // Initialised from engine, so it must be declared after it. The input service therefore exists
  // before SetUp opens the window.
  eng::InputSystem& in = engine.Service<eng::InputSystem>();
  SDL_Joystick* joystick = nullptr;
  // Zero is a valid SDL device index, so -1 marks that none is attached.
  int virtualIndex = -1;
};

TEST_F(WindowInput, KeysAndMouseReachTheNamedInputsInTheSameFrame) {
  in.SetCursorLockState(eng::CursorLockMode::Locked);  // playing: mouse motion looks
  // The window takes up the lock request while pumping, so this frame has to pass before the
  // motion is sent.
  Pump();
  Key(SDL_SCANCODE_W, true);
  Key(SDL_SCANCODE_LSHIFT, true);
  Key(SDL_SCANCODE_SPACE, true);
  Motion(40, -20);  // right and up
  MouseButton(SDL_BUTTON_RIGHT, true);
  Pump();
  EXPECT_EQ(eng::Input::GetAxis("Vertical"), 1);
  EXPECT_TRUE(eng::Input::GetKey(eng::Key::R)) << "Shift runs";
  EXPECT_TRUE(eng::Input::GetButtonDown("Jump"));
  EXPECT_TRUE(eng::Input::GetButtonDown("Fire2"));
  // The frame that received the motion turns by it: no frame of delay.
  EXPECT_FLOAT_EQ(eng::Input::GetAxis("Mouse X"), 2.0f);
  // The 40 units to the right gave 2.0, a factor of 0.05. Here -20 gives +1.0: the sign flips
  // because SDL counts y downward and the axis counts it upward.
  EXPECT_FLOAT_EQ(eng::Input::GetAxis("Mouse Y"), 1.0f);
  EXPECT_EQ(in.lastDevice(), eng::InputDevice::KeyboardMouse);
  Key(SDL_SCANCODE_ESCAPE, true);
  Pump();
  EXPECT_TRUE(eng::Input::GetKeyDown(eng::Key::P)) << "Escape pauses like P";
}

TEST_F(WindowInput, LockedCursorIsCapturedUntilFocusIsLost) {
  in.SetCursorLockState(eng::CursorLockMode::Locked);
  Pump();
  EXPECT_TRUE(window.pointerCaptured());
  // Captured: a left press over the UI fires instead of clicking.
  auto* canvas = engine.CreateObject("Canvas");
  canvas->AddComponent<eng::Canvas>();
  auto* btn = engine.CreateObject("btn", canvas);
  // Fills the canvas, so the default press at the window's centre is over the button and would
  // click it if the pointer were free.
  eng::RectOf(btn).Stretch();
  btn->AddComponent<eng::Image>();
  int clicks = 0;
  btn->AddComponent<eng::Button>()->onClick.AddListener([&] { ++clicks; });
  MouseButton(SDL_BUTTON_LEFT, true);
  Pump();
  EXPECT_TRUE(eng::Input::GetButton("Fire1"));
  MouseButton(SDL_BUTTON_LEFT, false);
  // Only the focus changes here. The lock request is left alone, which is why the capture returns
  // below without a second SetCursorLockState.
  Focus(SDL_WINDOWEVENT_FOCUS_LOST);
  Pump();
  EXPECT_FALSE(window.pointerCaptured()) << "the desktop gets its pointer back";
  EXPECT_FALSE(eng::Input::GetButton("Fire1"));
  EXPECT_TRUE(engine.appPaused());
  Focus(SDL_WINDOWEVENT_FOCUS_GAINED);
  Pump();
  EXPECT_TRUE(window.pointerCaptured());
  in.SetCursorLockState(eng::CursorLockMode::None);
  Pump();
  EXPECT_FALSE(window.pointerCaptured());
  // Free again: the press is the button's.
  MouseButton(SDL_BUTTON_LEFT, true);
  // Press and release arrive in the same frame and must still make a click, so events have to be
  // handled one by one, not just by their final state. The count of 1 also shows that the captured
  // press added none.
  MouseButton(SDL_BUTTON_LEFT, false);
  Pump();
  EXPECT_EQ(clicks, 1);
}

TEST_F(WindowInput, FingersPressOnScreenControlsAndMarkTheTouchScheme) {
  auto* canvas = engine.CreateObject("Canvas");
  canvas->AddComponent<eng::Canvas>();
  auto* btn = engine.CreateObject("btn", canvas);
  eng::RectOf(btn).Place({0, 0}, {0, 0}, {960, 1080});  // the left half of the screen
  btn->AddComponent<eng::Image>();
  int clicks = 0;
  btn->AddComponent<eng::Button>()->onClick.AddListener([&] { ++clicks; });
  // Both events carry the same finger id so the release matches the press. Positions are fractions
  // of the window: 0.25 of a 1920-wide canvas is 480, inside the button's 0 to 960.
  for (Uint32 type : {SDL_FINGERDOWN, SDL_FINGERUP}) {
    SDL_Event ev{};
    ev.type = type;
    ev.tfinger.fingerId = 7;
    ev.tfinger.x = 0.25f, ev.tfinger.y = 0.5f;
    Push(ev);
  }
  Pump();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(in.lastDevice(), eng::InputDevice::Touch);
  EXPECT_FALSE(eng::Input::GetButton("Fire1")) << "a finger on a control does not fire";
}

TEST_F(WindowInput, VirtualControllerPlugsInDrivesTheGameAndUnplugs) {
  // SDL drops controller input while no window has the focus (the hidden test window).
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  // The counts come from SDL's controller enums, so the enum values can serve directly as axis and
  // button indices below.
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "Virtual test pad";
  virtualIndex = SDL_JoystickAttachVirtualEx(&desc);
  ASSERT_GE(virtualIndex, 0) << SDL_GetError();
  joystick = SDL_JoystickOpen(virtualIndex);
  ASSERT_TRUE(joystick) << SDL_GetError();
  // Gives the plug-in time to be noticed before the controls move.
  Pump();
  Pump();
  // Sets the state only; SDL turns it into events when its joysticks are next updated, during the
  // Pump below.
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, -32768);  // forward
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_RIGHTX, 32767);
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
  Pump();
  EXPECT_EQ(in.gamepadCount(), 1);
  EXPECT_TRUE(eng::Input::GetButton("Fire1"));
  EXPECT_TRUE(eng::Input::GetButtonDown("Jump"));
  // Stick up is negative in SDL and forward is positive here. The tolerance covers SDL's uneven
  // range: 32768 / 32767 is about 1.00003.
  EXPECT_NEAR(eng::Input::GetAxis("Vertical"), 1, 1e-3);
  EXPECT_GT(eng::Input::GetAxis("Mouse X"), 1) << "the right stick turns the view";
  EXPECT_EQ(in.lastDevice(), eng::InputDevice::Gamepad);

  // Unplugged while held: nothing stays pressed.
  SDL_JoystickClose(joystick);
  // Cleared so that TearDown does not close the joystick a second time; the index is reset below
  // for the same reason.
  joystick = nullptr;
  ASSERT_EQ(SDL_JoystickDetachVirtual(virtualIndex), 0);
  virtualIndex = -1;
  Pump();
  Pump();
  EXPECT_EQ(in.gamepadCount(), 0);
  EXPECT_FALSE(eng::Input::GetButton("Fire1"));
  EXPECT_EQ(eng::Input::GetAxis("Vertical"), 0);
}

}  // namespace
