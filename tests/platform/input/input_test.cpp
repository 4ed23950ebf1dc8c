#include "platform/input/input.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"

namespace {

using eng::Input;
using eng::InputSystem;
using eng::Key;
using eng::MouseButton;

struct InputTest : ::testing::Test {
  eng::Engine engine;
  InputSystem& in = engine.Service<InputSystem>();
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
  Frame();
  EXPECT_TRUE(Input::GetButton("Fire1"));
  EXPECT_FALSE(Input::GetButtonDown("Fire1"));
  EXPECT_FALSE(Input::GetButtonUp("Fire1"));
}

TEST_F(InputTest, SetAxisIsHeldAndDeltasLastOneFrame) {
  in.SetAxis("Horizontal", 0.5f);
  in.AddAxisDelta("Mouse X", 0.25f);
  in.AddAxisDelta("Mouse X", 0.5f);
  EXPECT_EQ(Input::GetAxis("Mouse X"), 0) << "deltas show from the next frame";
  Frame();
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.5f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.75f);
  Frame();
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.5f);
  EXPECT_EQ(Input::GetAxis("Mouse X"), 0);
  in.SetAxis("Horizontal", 0);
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
  EXPECT_GT(Input::GetAxis("Mouse ScrollWheel"), 0);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 1.0f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -2.0f);
  EXPECT_EQ(Input::GetAxis("Vertical"), 1);
  EXPECT_EQ(Input::GetAxis("Horizontal"), -1);
  EXPECT_TRUE(Input::GetKeyDown(Key::P)) << "Escape pauses like P";
  EXPECT_TRUE(Input::GetMouseButton(0));

  in.OnKey(Key::S, true);  // W and S together cancel out
  in.OnKey(Key::Up, true);
  Frame();
  EXPECT_EQ(Input::GetAxis("Vertical"), 0);
  EXPECT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0);
}

TEST_F(InputTest, KeyAxisAndSetAxisAddUpClamped) {
  in.SetAxis("Vertical", 0.8f);
  in.OnKey(Key::Up, true);
  Frame();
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
  EXPECT_EQ(eng::KeyFromName("escape"), Key::Escape);
  EXPECT_EQ(eng::KeyFromName("nope"), Key::None);
}

}  // namespace
