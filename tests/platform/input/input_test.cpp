/*
 * Feeds device events and script commands into an InputSystem and checks what game code then reads
 * through the static Input getters, frame by frame. The usual path is to report a state on `in`,
 * call Frame() so that it is taken in, then read. Down and Up are edges between one frame and the
 * next, so the number of Frame() calls between two steps is part of what is tested. Events such as
 * OnKey, OnMouseButton and OnGamepadAxis reach named buttons, axes and keys through the bindings,
 * while SetButton, SetKey and SetAxis address them directly. The tests at the end turn keys and
 * input sources into text and back.
 */
#include "platform/input/input.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"

namespace {

using eng::Input;
using eng::InputSystem;
using eng::Key;
using eng::MouseButton;

// gtest builds a new fixture for each test, so no held button or changed binding carries over.
// `engine` has to be declared before `in`, because members are initialised in order and the
// reference is taken from the engine.
struct InputTest : ::testing::Test {
  eng::Engine engine;
  InputSystem& in = engine.Service<InputSystem>();
  // The step length matters to the stick test, whose expected turn is a rate multiplied by 1/60 s.
  void Frame() { engine.Frame(1.0 / 60); }
};

TEST_F(InputTest, HeldButtonIsDownOnlyOnItsFirstFrameAndUpOnlyOnTheRelease) {
  in.SetButton("Fire1", true);
  Frame();
  EXPECT_TRUE(Input::GetButton("Fire1"));
  EXPECT_TRUE(Input::GetButtonDown("Fire1"));
  Frame();
  EXPECT_TRUE(Input::GetButton("Fire1"));
  EXPECT_FALSE(Input::GetButtonDown("Fire1"));
  EXPECT_FALSE(Input::GetButtonUp("Fire1"));
  in.SetButton("Fire1", false);
  Frame();
  EXPECT_FALSE(Input::GetButton("Fire1"));
  EXPECT_TRUE(Input::GetButtonUp("Fire1"));
  Frame();
  EXPECT_FALSE(Input::GetButtonUp("Fire1"));
}

TEST_F(InputTest, PressIsDownForOneFrameThenUp) {
  in.PressButton("Fire2");
  Frame();
  EXPECT_TRUE(Input::GetButtonDown("Fire2"));
  EXPECT_TRUE(Input::GetButton("Fire2"));
  Frame();
  EXPECT_FALSE(Input::GetButton("Fire2"));
  EXPECT_FALSE(Input::GetButtonDown("Fire2"));
  EXPECT_TRUE(Input::GetButtonUp("Fire2"));
  Frame();
  EXPECT_FALSE(Input::GetButtonUp("Fire2"));
}

TEST_F(InputTest, TapBetweenTwoFramesStillCountsAsOnePress) {
  in.SetButton("Jump", true);
  // Both changes arrive before any frame, so the state at the frame is already "released". The
  // press has to be remembered as an event, or a quick tap would be lost; its Up edge then comes
  // one frame after its Down edge.
  in.SetButton("Jump", false);
  in.OnKey(Key::P, true);
  in.OnKey(Key::P, false);
  Frame();
  EXPECT_TRUE(Input::GetButtonDown("Jump"));
  EXPECT_TRUE(Input::GetKeyDown(Key::P));
  Frame();
  EXPECT_TRUE(Input::GetButtonUp("Jump"));
  EXPECT_FALSE(Input::GetKeyDown(Key::P));
  EXPECT_FALSE(Input::GetKey(Key::P));
}

TEST_F(InputTest, PressOnAHeldButtonKeepsItHeldWithoutANewEdge) {
  in.SetButton("Fire1", true);
  Frame();
  in.PressButton("Fire1");
  Frame();
  // A one-frame press would end here. SetButton still holds the button, so neither an Up nor a
  // second Down may appear.
  Frame();
  EXPECT_TRUE(Input::GetButton("Fire1"));
  EXPECT_FALSE(Input::GetButtonDown("Fire1"));
  EXPECT_FALSE(Input::GetButtonUp("Fire1"));
}

TEST_F(InputTest, SetAxisIsHeldAndDeltasLastOneFrame) {
  in.SetAxis("Horizontal", 0.5f);
  in.AddAxisDelta("Mouse X", 0.25f);
  // Deltas within a frame add up, 0.25 + 0.5 = 0.75, and are gone a frame later, while a SetAxis
  // value stays until it is set again.
  in.AddAxisDelta("Mouse X", 0.5f);
  EXPECT_EQ(Input::GetAxis("Mouse X"), 0) << "deltas show from the next frame";
  Frame();
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.5f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.75f);
  Frame();
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.5f);
  EXPECT_EQ(Input::GetAxis("Mouse X"), 0);
  in.SetAxis("Horizontal", 0);
  // There is no Frame() in between: a value from SetAxis is readable at once, unlike a delta.
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0);
  EXPECT_EQ(Input::GetAxis("Unknown axis"), 0);
}

TEST_F(InputTest, KeysAreHeldAndPressedLikeButtons) {
  in.SetKey(Key::R, true);
  in.PressKey(Key::P);
  Frame();
  EXPECT_TRUE(Input::GetKey(Key::R));
  EXPECT_TRUE(Input::GetKeyDown(Key::R));
  EXPECT_TRUE(Input::GetKeyDown(Key::P));
  Frame();
  EXPECT_TRUE(Input::GetKey(Key::R));
  EXPECT_FALSE(Input::GetKeyDown(Key::R));
  EXPECT_FALSE(Input::GetKey(Key::P));
  EXPECT_TRUE(Input::GetKeyUp(Key::P));
}

TEST_F(InputTest, WindowDevicesMapThroughTheDefaultBindings) {
  in.OnMouseButton(MouseButton::Left, true);
  in.OnMouseButton(MouseButton::Right, true);
  in.OnWheel(1);
  in.OnMouseMotion(10, 20);  // window y grows downwards
  in.OnKey(Key::W, true);
  in.OnKey(Key::A, true);
  in.OnKey(Key::Escape, true);
  in.OnKey(Key::Space, true);
  Frame();
  EXPECT_TRUE(Input::GetButton("Fire1"));
  EXPECT_TRUE(Input::GetButtonDown("Fire2"));
  EXPECT_TRUE(Input::GetButtonDown("Jump"));
  EXPECT_GT(Input::GetAxis("Zoom Wheel"), 0) << "the wheel zooms the scope";
  EXPECT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0) << "and does not switch guns";
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.5f) << "0.05 per pixel: 0.1 degree";
  // 20 pixels at 0.05 each make 1.0, negated because moving down the window means looking down.
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -1.0f);
  EXPECT_EQ(Input::GetAxis("Vertical"), 1);
  EXPECT_EQ(Input::GetAxis("Horizontal"), -1);
  EXPECT_TRUE(Input::GetKeyDown(Key::P)) << "Escape pauses like P";
  EXPECT_TRUE(Input::GetMouseButton(0));

  in.OnKey(Key::S, true);  // W and S together cancel out
  // W is still held, so forward now has two keys and back has one. They must count as one
  // direction each, 1 - 1 = 0; adding every key would give 2 - 1 = 1.
  in.OnKey(Key::Up, true);
  Frame();
  EXPECT_EQ(Input::GetAxis("Vertical"), 0);
  EXPECT_EQ(Input::GetAxis("Zoom Wheel"), 0);
}

TEST_F(InputTest, ShiftRunsAndReleasingOneOfTwoSourcesKeepsTheKeyHeld) {
  in.OnKey(Key::LeftShift, true);
  Frame();
  EXPECT_TRUE(Input::GetKeyDown(Key::R));
  in.OnKey(Key::R, true);  // the R key itself as well
  // R takes over before Shift lets go, and both fall in the same frame. The logical key R follows
  // whether at least one source holds it, so no Up edge is seen until the physical R is released
  // too.
  in.OnKey(Key::LeftShift, false);
  Frame();
  EXPECT_TRUE(Input::GetKey(Key::R));
  EXPECT_FALSE(Input::GetKeyUp(Key::R));
  in.OnKey(Key::R, false);
  Frame();
  EXPECT_TRUE(Input::GetKeyUp(Key::R));
  // A tap of Escape between frames still pauses once.
  in.OnKey(Key::Escape, true);
  in.OnKey(Key::Escape, false);
  Frame();
  EXPECT_TRUE(Input::GetKeyDown(Key::P));
  // GetKeyDown reads the logical key after bindings, here P set by Escape; GetRawKeyDown reads
  // only the physical key.
  EXPECT_FALSE(in.GetRawKeyDown(Key::P)) << "the physical P was never pressed";
}

TEST_F(InputTest, LookSettingsScaleAndInvertEveryLookSource) {
  in.look().sensitivity = 2;
  in.look().invertY = true;
  in.OnMouseMotion(10, -10);  // right and up
  Frame();
  // 10 pixels * 0.05 * sensitivity 2 = 1.0. The vertical move has the same size, and the inversion
  // turns its sign.
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 1.0f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -1.0f) << "up looks down with invert Y";
  // AddLook takes axis units, not pixels: 0.25 * 2 = 0.5, with no 0.05 factor, but sensitivity and
  // inversion still apply.
  in.AddLook(0.25f, 0.25f);  // a touch drag
  Frame();
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.5f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -0.5f);
}

TEST_F(InputTest, ControllerTriggersSticksAndButtonsMapOntoTheSameNames) {
  using eng::GamepadAxis;
  using eng::GamepadButton;
  in.OnGamepadAxis(0, GamepadAxis::RightTrigger, 0.9f);
  in.OnGamepadAxis(0, GamepadAxis::LeftTrigger, 0.3f);  // under the threshold
  in.OnGamepadButton(0, GamepadButton::A, true);
  in.OnGamepadButton(0, GamepadButton::Start, true);
  in.OnGamepadAxis(0, GamepadAxis::LeftY, -1);  // pushed fully away: forward
  Frame();
  EXPECT_EQ(in.lastDevice(), eng::InputDevice::Gamepad);
  EXPECT_TRUE(Input::GetButton("Fire1"));
  EXPECT_FALSE(Input::GetButton("Fire2"));
  EXPECT_TRUE(Input::GetButtonDown("Jump"));
  EXPECT_TRUE(Input::GetKeyDown(Key::P)) << "Start pauses";
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1);
  in.OnGamepadAxis(0, GamepadAxis::LeftY, 0);
  in.OnGamepadAxis(0, GamepadAxis::LeftX, 0.15f);
  // The trigger was already partly pulled at 0.3, yet the Down edge belongs to the frame in which
  // it passes the threshold.
  in.OnGamepadAxis(0, GamepadAxis::LeftTrigger, 0.6f);
  Frame();
  EXPECT_TRUE(Input::GetButtonDown("Fire2"));
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0) << "inside the dead zone";
  // Pushed again without a Frame(), so the removal must drop a stick value not yet taken in as
  // well as the trigger held since the first frame. The held trigger has to end in a normal Up
  // edge.
  in.OnGamepadAxis(0, GamepadAxis::LeftY, -1);

  // Unplugging lets go of everything that controller held.
  in.OnGamepadRemoved(0);
  Frame();
  EXPECT_FALSE(Input::GetButton("Fire1"));
  EXPECT_TRUE(Input::GetButtonUp("Fire1"));
  EXPECT_EQ(Input::GetAxis("Vertical"), 0);
  EXPECT_EQ(in.gamepadCount(), 0);
}

TEST_F(InputTest, RightStickTurnsByDeflectionOverRealTimeThroughTheCurve) {
  using eng::GamepadAxis;
  // The stick sets a turning rate, 90 per second at full deflection, so one frame gives 90 / 60 =
  // 1.5. At 0.6 the rescaled deflection is 0.5, squared 0.25, giving 0.375. The sign has to
  // survive the squaring, which the -1 case checks.
  struct Case {
    float raw, expected;    // expected "Mouse X" over one 1/60 s frame
  } cases[] = {{0.15f, 0},  // dead zone
               {1, 90.0f / 60},
               {0.6f, 0.25f * 90 / 60},  // (0.6-0.2)/0.8 = 0.5, squared
               {-1, -90.0f / 60}};
  for (auto c : cases) {
    // A stick position stays until the next report, so each case simply overwrites the one before
    // it.
    in.OnGamepadAxis(3, GamepadAxis::RightX, c.raw);
    Frame();
    EXPECT_NEAR(Input::GetAxis("Mouse X"), c.expected, 1e-4) << c.raw;
  }
  in.OnGamepadAxis(3, GamepadAxis::RightX, 0);
  in.OnGamepadAxis(3, GamepadAxis::RightY, -1);  // pushed up: looks up
  Frame();
  EXPECT_GT(Input::GetAxis("Mouse Y"), 0);
}

TEST_F(InputTest, LastPressedIsKeptForRebindingUntilTaken) {
  in.OnMouseMotion(3, 3);
  // Mouse motion is not a press, otherwise the slightest movement would be captured while the
  // player picks a new binding.
  EXPECT_EQ(in.TakeLastPressed().kind, eng::InputSource::Kind::None);
  in.OnGamepadButton(1, eng::GamepadButton::Y, true);
  // No frame is needed, since the press is recorded as the event arrives. The source names the
  // button but not the controller, so pad 1 compares equal to a plain Y. Taking it also clears it.
  EXPECT_EQ(in.TakeLastPressed(), eng::InputSource::Of(eng::GamepadButton::Y));
  EXPECT_EQ(in.TakeLastPressed().kind, eng::InputSource::Kind::None);
}

TEST_F(InputTest, RemappedBindingsTakeEffectAtTheNextFrame) {
  auto& b = in.bindings();
  b.buttons.push_back({eng::InputSource::Of(Key::F), "Fire1"});
  in.OnKey(Key::F, true);
  Frame();
  EXPECT_TRUE(Input::GetButton("Fire1"));
}

TEST_F(InputTest, KeyAxisAndSetAxisAddUpClamped) {
  in.SetAxis("Vertical", 0.8f);
  in.OnKey(Key::Up, true);
  Frame();
  // 0.8 from SetAxis plus 1 from the key is 1.8, clamped to 1. Only the sum is clamped: the 0.8 is
  // kept, so with Down held it becomes 0.8 - 1 = -0.2.
  EXPECT_EQ(Input::GetAxis("Vertical"), 1);
  in.OnKey(Key::Up, false);
  in.OnKey(Key::Down, true);
  Frame();
  EXPECT_NEAR(Input::GetAxis("Vertical"), -0.2f, 1e-6);
}

TEST_F(InputTest, ButtonStaysHeldWhileAnySourceHoldsIt) {
  in.SetButton("Fire1", true);  // the on-screen fire button
  in.OnMouseButton(MouseButton::Left, true);
  Frame();
  in.OnMouseButton(MouseButton::Left, false);
  Frame();
  EXPECT_TRUE(Input::GetButton("Fire1"));
  EXPECT_FALSE(Input::GetButtonUp("Fire1"));
  in.SetButton("Fire1", false);
  Frame();
  EXPECT_TRUE(Input::GetButtonUp("Fire1"));
}

TEST_F(InputTest, ReleaseAllLetsGoOfEverything) {
  in.SetButton("Fire1", true);
  in.SetKey(Key::R, true);
  in.SetAxis("Horizontal", 1);
  // Lets the states be taken in as held first, so that ReleaseAll shows up as an ordinary Up edge
  // on the next frame.
  Frame();
  in.ReleaseAll();
  Frame();
  EXPECT_FALSE(Input::GetButton("Fire1"));
  EXPECT_TRUE(Input::GetButtonUp("Fire1"));
  EXPECT_FALSE(Input::GetKey(Key::R));
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0);
}

TEST_F(InputTest, CursorAndScreenBelongToTheEngine) {
  EXPECT_EQ(eng::Cursor::lockState(), eng::CursorLockMode::None);
  eng::Cursor::SetLockState(eng::CursorLockMode::Locked);
  eng::Cursor::SetVisible(false);
  // The static Cursor and Screen calls work on the state of this engine's InputSystem, so both
  // views must agree.
  EXPECT_EQ(in.cursorLockState(), eng::CursorLockMode::Locked);
  EXPECT_FALSE(in.cursorVisible());
  EXPECT_EQ(eng::Screen::width(), 1920);
  in.SetScreenSize(800, 0);
  EXPECT_EQ(eng::Screen::width(), 800);
  EXPECT_EQ(eng::Screen::height(), 1) << "a zero-height window still has a screen to divide by";
}

TEST(KeyNames, RoundTripEveryKey) {
  for (int k = 1; k < int(Key::Count); ++k) EXPECT_EQ(eng::KeyFromName(eng::KeyName(Key(k))), Key(k)) << k;
  EXPECT_EQ(eng::KeyName(Key::F12), "F12");
  EXPECT_EQ(eng::KeyName(Key::LeftShift), "LeftShift");
  // Lookup accepts a different letter case, and an unknown name gives Key::None instead of
  // failing.
  EXPECT_EQ(eng::KeyFromName("escape"), Key::Escape);
  EXPECT_EQ(eng::KeyFromName("nope"), Key::None);
}

TEST(SourceNames, RoundTripAndRejectJunk) {
  using eng::InputSource;
  for (int k = 1; k < int(Key::Count); ++k) {
    InputSource s;
    // ASSERT rather than EXPECT, because `s` is only worth comparing once parsing has succeeded.
    ASSERT_TRUE(eng::ParseSource(eng::SourceName(InputSource::Of(Key(k))), s));
    EXPECT_EQ(s, InputSource::Of(Key(k)));
  }
  // Starts at 0, unlike the key loops, because the first gamepad button is a real one.
  for (int b = 0; b < int(eng::GamepadButton::Count); ++b) {
    InputSource s;
    ASSERT_TRUE(eng::ParseSource(eng::SourceName(InputSource::Of(eng::GamepadButton(b))), s));
    EXPECT_EQ(s, InputSource::Of(eng::GamepadButton(b)));
  }
  InputSource s;
  EXPECT_TRUE(eng::ParseSource("mouse:right", s));
  EXPECT_EQ(s, InputSource::Of(MouseButton::Right));
  // Covers a name without a device prefix, a prefix without a name, None as a key, an unknown
  // device and unknown names.
  for (const char* bad : {"", "W", "Key:", "Key:None", "Pad:Z", "Joy:A", "Mouse:Fourth"})
    EXPECT_FALSE(eng::ParseSource(bad, s)) << bad;
}

}  // namespace
