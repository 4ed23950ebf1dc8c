// Frames drawn into an offscreen GL context and read back. Skipped where no context can be made.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/render/render_fixture.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/visual/billboard.h"
#include "platform/visual/camera.h"
#include "platform/visual/impact_marks.h"
#include "platform/visual/light.h"
#include "platform/visual/model_renderer.h"
#include "platform/visual/particle_effect.h"
#include "platform/visual/point_light.h"
#include "platform/visual/render_settings.h"
#include "platform/visual/scope_overlay.h"

namespace {

using eng::Vec3;
using eng::Vec4;
using render_test::kClear;
using render_test::kH;
using render_test::kW;
using render_test::RenderTest;

// Both cameras share one pose, because the gun camera is a child of the main one. The white wall
// spans z -2.75 to -1.25 and the green cube z 2 to 4, so from z = -5 an ordinary depth test hides
// the cube. It can show only if a second pass draws it after the depth has been cleared.
TEST_F(RenderTest, GunCameraDrawsOverTheWorldWithItsOwnLayers) {
  auto* main = MakeCamera({0, 0, -5}, {0, 0, 0});
  // Every layer but 8. Together with the gun camera's mask this has each cube drawn by exactly one
  // camera.
  main->cullingMask = ~(1 << 8);
  Model("cube", {0, 0, -2}, {1, 1, 1, 1}, 1.5f);          // right in front of the camera
  auto* gun = Model("cube", {0, 0, 3}, {0, 1, 0, 1}, 2);  // behind the wall, on the gun layer
  gun->gameObject()->layer = 8;
  auto* gunCamObj = engine.CreateObject("GunCamera", main->gameObject());
  auto* gunCam = gunCamObj->AddComponent<eng::Camera>();
  // A higher depth draws later, so the gun pass lands on top of the finished world picture.
  gunCam->depth = 1;
  // The colour already drawn is kept and only the depth is dropped. Without this the cube would
  // fail against the wall's nearer depth, or the wall would be wiped out with the background.
  gunCam->clearDepthOnly = true;
  gunCam->cullingMask = 1 << 8;
  Draw();
  Vec3 c = At(w / 2, h / 2);
  EXPECT_GT(c.g, c.r + 0.3f) << "the gun layer draws over the wall";
  gunCam->SetEnabled(false);
  Draw();
  c = At(w / 2, h / 2);
  EXPECT_NEAR(c.r, c.g, 0.05f) << "without the gun camera the wall hides it: " << c.r << "," << c.g;
  // Equal red and green would also hold for black, so this makes sure the white wall is really
  // there.
  EXPECT_GT(c.r, 0.3f);
}

TEST_F(RenderTest, ScopeOverlayMasksAllButTheCircle) {
  MakeCamera();
  auto* scopeObj = engine.CreateObject("crossHairZoom");
  scopeObj->AddComponent<eng::ScopeOverlay>();
  Draw();
  Vec3 black{0, 0, 0}, clear(kClear);
  EXPECT_TRUE(Near(At(2, 2), black));
  EXPECT_TRUE(Near(At(w - 3, h - 3), black));
  // Offset by h/5 both ways, this point is about 0.28 h from the centre: inside the lens, yet
  // clear of both crosshair lines.
  EXPECT_TRUE(Near(At(w / 2 + h / 5, h / 2 + h / 5), clear)) << "the view through the lens";
  // At 0.25 h from the centre this is nearer than the clear point above, so black here can't be
  // the mask. It lies on the horizontal line of the crosshair.
  EXPECT_TRUE(Near(At(w / 2 + h / 4, h / 2), black, 0.1f)) << "the crosshair";
  scopeObj->SetActive(false);
  Draw();
  // The same pixels turn clear once the object is inactive, which shows that the black came from
  // the overlay.
  EXPECT_TRUE(Near(At(2, 2), clear));
  EXPECT_TRUE(Near(At(w / 2 + h / 4, h / 2), clear));
}

TEST_F(RenderTest, FogHidesWhatIsFarAway) {
  MakeCamera({0, 0, -5}, {0, 0, 0});
  auto* settings = engine.CreateObject("RenderSettings")->AddComponent<eng::RenderSettings>();
  settings->fogColor = {1, 0, 1, 1};
  // The cube's front face is 4 units from the camera, so density times distance is only 0.008
  // here. At 0.3 below it is 1.2, enough for the fog to outweigh the cube's colour.
  settings->fogDensity = 0.002f;
  auto* cube = Model("cube", {0, 0, 0}, {0, 1, 0, 1}, 2);
  Draw();
  EXPECT_GT(At(w / 2, h / 2).g, 0.3f) << "near: its own colour";
  settings->fogDensity = 0.3f;
  Draw();
  Vec3 c = At(w / 2, h / 2);
  // The cube has no red or blue of its own, so both channels must come from the magenta fog.
  EXPECT_GT(c.r, 0.6f) << "deep in the fog";
  EXPECT_GT(c.b, 0.6f);
  // Far past the fog the renderer leaves it out: the background shows.
  settings->fogDensity = 0.05f;
  // The near face is now 185 units away, and at density 0.05 the product is 9.25. The scale of 40
  // keeps the cube across the centre pixel at that distance, so a missing cube is not just a tiny
  // one.
  cube->gameObject()->transform().localPosition = {0, 0, 200};
  cube->gameObject()->transform().localScale = Vec3(40);
  Draw();
  EXPECT_TRUE(Near(At(w / 2, h / 2), Vec3(kClear)));
  // The count shows that the model was skipped, not drawn and then blended away.
  EXPECT_EQ(engine.Service<eng::Renderer>().stats().models, 0);
  // With fog off the same cube is drawn again, so the fog had removed it and not the camera's far
  // plane.
  settings->fog = false;
  Draw();
  EXPECT_EQ(engine.Service<eng::Renderer>().stats().models, 1);
  EXPECT_GT(At(w / 2, h / 2).g, 0.5f);
}

TEST_F(RenderTest, WorldSpaceHealthBarShowsItsFill) {
  MakeCamera({0, 0, -4}, {0, 0, 0});
  auto* hc = engine.CreateObject("healthCanvas");
  hc->AddComponent<eng::Canvas>()->renderMode = eng::RenderMode::WorldSpace;
  // Canvas units become world units through this scale: 200 by 40 turns into a bar of 4 by 0.8.
  hc->transform().localScale = Vec3(0.02f);
  eng::RectOf(hc).sizeDelta = {200, 40};
  auto* bar = engine.CreateObject("healthBar", hc);
  eng::RectOf(bar).Stretch();
  auto* img = bar->AddComponent<eng::Image>();
  img->color = {1, 0, 0, 1};
  img->type = eng::ImageType::Filled;
  img->fillAmount = 1;
  auto red = [](Vec3 c) { return c.r > 0.8f && c.g < 0.2f && c.b < 0.2f; };
  Draw();
  int full = Count(0, 0, w, h, red);
  EXPECT_GT(full, 500);
  // Starting from crossed limits means that a row without red leaves right - left negative, and
  // the assertion below then stops the test before the sample points are computed from it.
  int left = w, right = -1;
  for (int x = 0; x < w; ++x)
    if (red(At(x, h / 2))) left = std::min(left, x), right = std::max(right, x);
  ASSERT_GT(right - left, 20);
  img->fillAmount = 0.5f;
  Draw();
  int half = Count(0, 0, w, h, red);
  EXPECT_NEAR(float(half) / float(full), 0.5f, 0.08f);
  // The bar empties from the right: its left end stays.
  int quarter = (right - left) / 4;
  // A quarter in from each end is well away from the cut at the middle, so a pixel of rounding at
  // the edge can't change the result.
  EXPECT_TRUE(red(At(left + quarter, h / 2)));
  EXPECT_FALSE(red(At(right - quarter, h / 2)));
  img->fillAmount = 0;
  Draw();
  EXPECT_EQ(Count(0, 0, w, h, red), 0);
}

TEST_F(RenderTest, ScreenImagesFillRadiallyAndOutlinesShow) {
  MakeCamera();
  auto* canvasObj = engine.CreateObject("Canvas");
  canvasObj->AddComponent<eng::Canvas>();
  auto* o = engine.CreateObject("Timer", canvasObj);
  eng::RectOf(o).Place({0.5f, 0.5f}, {0, 0}, {800, 800});
  auto* img = o->AddComponent<eng::Image>();
  img->color = {0, 1, 0, 1};
  img->type = eng::ImageType::Filled;
  img->fillMethod = eng::FillMethod::Radial360;
  img->fillAmount = 0.25f;  // clockwise from the top: the upper right quarter
  Draw();
  auto green = [](Vec3 c) { return c.g > 0.8f && c.r < 0.2f; };
  // One sample on the diagonal of each quarter, as far as possible from the boundaries between
  // quarters. Rows count down from the top, so cy - d is the upper half.
  int cx = w / 2, cy = h / 2, d = h / 6;
  EXPECT_TRUE(green(At(cx + d, cy - d)));
  EXPECT_FALSE(green(At(cx - d, cy - d)));
  EXPECT_FALSE(green(At(cx + d, cy + d)));
  EXPECT_FALSE(green(At(cx - d, cy + d)));
  // An outline draws the graphic again, offset, behind it.
  img->type = eng::ImageType::Simple;
  eng::RectOf(o).Place({0.5f, 0.5f}, {0, 0}, {400, 400});
  auto* outline = o->AddComponent<eng::Outline>();
  outline->effectColor = {1, 0, 0, 1};
  // Canvas y points up, so the copy moves 30 right and 30 down. Only a strip along the right and
  // bottom edges stays uncovered, which is why a small red count is enough.
  outline->effectDistance = {30, -30};
  Draw();
  auto red = [](Vec3 c) { return c.r > 0.8f && c.g < 0.2f; };
  EXPECT_GT(Count(0, 0, w, h, red), 50);
  // Green at the centre shows the order: an outline drawn after the image would make this red.
  EXPECT_TRUE(green(At(cx, cy)));
}

TEST_F(RenderTest, EffectsAndLabelsDraw) {
  MakeCamera({0, 1, -5}, {0, 1, 0});
  auto* fxObj = engine.CreateObject("bloodEffect");
  fxObj->transform().localPosition = {0, 1, 0};
  fxObj->transform().LookAt({0, 1, -5});  // spray towards the camera
  auto* fx = fxObj->AddComponent<eng::ParticleEffect>();
  fx->effect = "blood";
  fx->size = 2;
  auto* label = engine.CreateObject("Label");
  label->transform().localPosition = {0, 2.6f, 0};
  auto* b = label->AddComponent<eng::Billboard>();
  b->text = "霸王龙";
  b->color = {1, 1, 1, 1};
  b->size = 0.6f;
  Draw();
  // Channels are compared with each other instead of with fixed levels, so shading and blending of
  // the particles matter less.
  auto red = [](Vec3 c) { return c.r > c.g + 0.25f && c.r > c.b + 0.2f; };
  // The screen is split at a third of its height: the label floats above that line and the blood
  // is counted below it, so neither count picks up the other.
  EXPECT_GT(Count(0, h / 3, w, h, red), 30) << "blood";
  auto white = [](Vec3 c) { return c.r > 0.85f && c.g > 0.85f && c.b > 0.85f; };
  EXPECT_GT(Count(0, 0, w, h / 3, white), 20) << "the label";
  // 90 frames of 1/60 s are 1.5 s, which must outlast the effect.
  for (int i = 0; i < 90; ++i) engine.Frame(1.0 / 60);
  Draw();
  EXPECT_EQ(Count(0, h / 3, w, h, red), 0) << "the blood is gone after its length";
}

TEST_F(RenderTest, AMuzzleFlashLightsWhatIsNearAndShotsLeaveMarks) {
  auto* cam = MakeCamera({0, 0, -5}, {0, 0, 0});
  Model("cube", {0, 0, 0}, {0.5f, 0.5f, 0.5f, 1}, 2);
  Draw();
  Vec3 plain = At(w / 2, h / 2);
  auto* light = engine.CreateObject("muzzle")->AddComponent<eng::PointLight>();
  // The cube's front face is at z = -1, so the light sits one unit in front of it, on the camera's
  // side.
  light->transform().localPosition = {0, 0, -2};
  light->Flash();
  Draw();
  Vec3 lit = At(w / 2, h / 2);
  EXPECT_GT(lit.r, plain.r + 0.2f) << "the flash lights the face towards it";
  // The cube is a neutral grey, so a surplus of red over blue comes from the light.
  EXPECT_GT(lit.r, lit.b) << "in its warm colour";
  // Six frames are 0.1 s, by which time the flash must have died out completely.
  for (int i = 0; i < 6; ++i) engine.Frame(1.0 / 60);
  Draw();
  EXPECT_TRUE(Near(At(w / 2, h / 2), plain)) << "and is gone a few frames later";
  // A kick turns the drawn view: the cube's centre leaves the middle of the screen.
  cam->viewKick = eng::Euler(-8, 0, 0);
  Draw();
  // Seen straight on, the cube is symmetrical about the middle row and these two pixels would
  // match. A vertical turn shifts it towards one of them.
  EXPECT_FALSE(Near(At(w / 2, h / 2 - h / 4), At(w / 2, h / 2 + h / 4)));
  // The identity rotation, w first, puts the view back so that the marks are seen head-on.
  cam->viewKick = eng::Quat(1, 0, 0, 0);
  // A spray on the cube's face, seen from the front.
  auto* marks = engine.CreateObject("ImpactMarks")->AddComponent<eng::ImpactMarks>();
  // The burst starts 0.05 in front of the face at z = -1, with its normal pointing at the camera.
  // The grey cube can't pass the red test below, so what is counted comes from the marks.
  marks->AddBurst({0, 0, -1.05f}, {0, 0, -1}, eng::BurstKind::Spray, {0.8f, 0.02f, 0.02f, 1}, 2);
  engine.Frame(1.0 / 60);
  Draw();
  auto red = [](Vec3 c) { return c.r > c.g + 0.25f && c.r > c.b + 0.2f; };
  EXPECT_GT(Count(0, 0, w, h, red), 30);
}

TEST_F(RenderTest, ControllerFocusIsDrawnAroundTheFocusedButton) {
  MakeCamera();
  auto* canvasObj = engine.CreateObject("Canvas");
  canvasObj->AddComponent<eng::Canvas>();
  auto button = [&](const char* name, eng::Vec2 offset) {
    auto* o = engine.CreateObject(name, canvasObj);
    // The buttons cover 100 to 300 above and below the centre, which leaves the middle row in a
    // gap. The outline counts can therefore split the screen at h / 2.
    eng::RectOf(o).Place({0.5f, 0.5f}, offset, {600, 200});
    o->AddComponent<eng::Image>()->color = {0.2f, 0.2f, 0.8f, 1};
    o->AddComponent<eng::Button>();
    return o;
  };
  auto* top = button("Top", {0, 200});
  button("Bottom", {0, -200});
  auto yellow = [](Vec3 c) { return c.r > 0.8f && c.g > 0.7f && c.b < 0.4f; };
  Draw();
  EXPECT_EQ(Count(0, 0, w, h, yellow), 0);
  auto& in = engine.Service<eng::InputSystem>();
  // Nothing is selected yet, so the first press only picks a starting point. Although the
  // direction is down, the top button gets the focus.
  in.OnGamepadButton(0, eng::GamepadButton::DPadDown, true);
  Draw();
  ASSERT_EQ(engine.Service<eng::EventSystem>().currentSelectedGameObject(), top)
      << "the first move: top-left";
  // The focus is known to be set by now, so this frame has to show it wherever in a frame the
  // selection takes place.
  Draw();
  EXPECT_GT(Count(0, 0, w, h / 2, yellow), 100) << "an outline around the top button";
  EXPECT_EQ(Count(0, h / 2, w, h, yellow), 0);
}

TEST_F(RenderTest, WindowEventsReachInputUiAndPause) {
  using K = eng::WindowEvent::Kind;
  auto ev = [](K k) {
    eng::WindowEvent e;
    e.kind = k;
    return e;
  };
  MakeCamera();
  auto* canvasObj = engine.CreateObject("Canvas");
  canvasObj->AddComponent<eng::Canvas>();
  auto* btnObj = engine.CreateObject("btnFire", canvasObj);
  eng::RectOf(btnObj).Place({0, 0}, {0, 0}, {400, 400});  // bottom-left corner of the screen
  btnObj->AddComponent<eng::Image>();
  int clicks = 0;
  btnObj->AddComponent<eng::Button>()->onClick.AddListener([&] { ++clicks; });
  Draw();  // sizes the input screen from the window

  eng::WindowEvent key = ev(K::Key);
  key.key = eng::Key::R;
  key.down = true;
  window->Dispatch(key, engine);
  engine.Frame(1.0 / 60);
  EXPECT_TRUE(eng::Input::GetKey(eng::Key::R));

  // A press on the button goes to the UI, a press elsewhere to the game's fire button.
  eng::WindowEvent click = ev(K::MouseButton);
  click.button = eng::MouseButton::Left;
  // Window y counts down from the top while the UI counts up, so h - 10 lies ten pixels above the
  // bottom edge, inside the button.
  click.x = 10, click.y = float(h - 10);
  click.down = true;
  window->Dispatch(click, engine);
  click.down = false;
  window->Dispatch(click, engine);
  // No frame has run since the press, so the click must be delivered within Dispatch itself.
  EXPECT_EQ(clicks, 1);
  click.x = float(w - 10), click.y = 10;
  click.down = true;
  // The release is left out on purpose: the fire button and R both stay held for the focus check
  // below.
  window->Dispatch(click, engine);
  engine.Frame(1.0 / 60);
  EXPECT_TRUE(eng::Input::GetButton("Fire1"));
  EXPECT_EQ(clicks, 1);

  // Losing focus pauses the app and lets go of everything held.
  window->Dispatch(ev(K::FocusLost), engine);
  EXPECT_TRUE(engine.appPaused());
  // Frames still run while paused, and this one lets the input state catch up. No key-up or
  // button-up was sent, so the releases can only come from the loss of focus.
  engine.Frame(1.0 / 60);
  EXPECT_FALSE(eng::Input::GetKey(eng::Key::R));
  EXPECT_FALSE(eng::Input::GetButton("Fire1"));
  window->Dispatch(ev(K::FocusGained), engine);
  EXPECT_FALSE(engine.appPaused());
  window->Dispatch(ev(K::Minimized), engine);
  EXPECT_TRUE(engine.appPaused());
  window->Dispatch(ev(K::Restored), engine);
  EXPECT_FALSE(engine.appPaused());

  // F11 switches full screen on and off.
  eng::WindowEvent f11 = ev(K::Key);
  f11.key = eng::Key::F11;
  f11.down = true;
  // The starting mode isn't assumed; the test compares with it and toggles twice, which also
  // leaves the shared window as it was.
  bool before = window->fullscreen();
  window->Dispatch(f11, engine);
  EXPECT_NE(window->fullscreen(), before);
  window->Dispatch(f11, engine);
  EXPECT_EQ(window->fullscreen(), before);

  // Closing: the pump reports it (a window that was never opened also reads as closed).
  eng::GameWindow other;
  EXPECT_FALSE(other.PumpEvents(engine));
  other.Dispatch(ev(K::Quit), engine);
  EXPECT_TRUE(other.closeRequested());
  // A window never opened keeps its state all the same: a replay drives one headless.
  other.Dispatch(f11, engine);
  // One toggle from the initial windowed state, with no real window behind it.
  EXPECT_TRUE(other.fullscreen());
}

}  // namespace

namespace {

// A 3-D picture inside a menu panel: a camera drawing only in the right half, over a full-screen
// UI panel; and an image showing pixels made at run time.
TEST_F(RenderTest, ACameraDrawsInItsPartOfTheScreenOverTheUi) {
  MakeCamera();
  auto* canvasObj = engine.CreateObject("Canvas");
  canvasObj->AddComponent<eng::Canvas>();
  auto* panel = engine.CreateObject("Panel", canvasObj);
  eng::RectOf(panel).Stretch();
  panel->AddComponent<eng::Image>()->color = {0, 0, 1, 1};
  auto* pictureObj = engine.CreateObject("Picture", canvasObj);
  eng::RectOf(pictureObj).Place({0, 0.5f}, {200, 0}, {200, 200});
  auto* picture = pictureObj->AddComponent<eng::Image>();
  std::vector<std::uint8_t> rgba(4 * 4 * 4, 0);
  for (std::size_t k = 0; k < rgba.size(); k += 4) rgba[k] = rgba[k + 3] = 255;  // opaque red
  // The pixels are registered under a name, and the image finds them through its sprite field. The
  // vector is moved from here and must not be used afterwards.
  eng::SpriteImages::Set("test picture", 4, 4, std::move(rgba));
  picture->sprite = "test picture";

  Model("cube", {0, 300, 3}, {0, 1, 0, 1}, 2);  // far from the main camera's view
  auto* standObj = engine.CreateObject("StandCamera");
  // The stand camera is 300 up beside the cube and looks along +z at its front face, 4 units away.
  standObj->transform().localPosition = {0, 300, -2};
  auto* stand = standObj->AddComponent<eng::Camera>();
  stand->overUi = true;
  stand->depth = 5;
  stand->backgroundColor = {0, 0, 0, 1};
  // Left, bottom, width and height as fractions of the screen: the right half at full height.
  stand->viewportRect = {0.5f, 0, 0.5f, 1};
  Draw();
  auto blue = [](Vec3 c) { return c.b > 0.8f && c.r < 0.2f && c.g < 0.2f; };
  auto red = [](Vec3 c) { return c.r > 0.8f && c.g < 0.2f && c.b < 0.2f; };
  auto green = [](Vec3 c) { return c.g > 0.3f && c.r < 0.2f && c.b < 0.2f; };
  EXPECT_TRUE(blue(At(w / 4, 10))) << "the panel stays on the left";
  // The picture starts 200 units from the left edge and is 200 wide, so its middle is at 300 of
  // the 1920 units across the screen.
  EXPECT_TRUE(red(At(w * 300 / 1920, h / 2))) << "the run-time picture";
  EXPECT_TRUE(green(At(w * 3 / 4, h / 2))) << "the stand's camera draws over the panel on the right";
  EXPECT_FALSE(blue(At(w * 3 / 4, 10))) << "its background clears only its own part";
  // Four pixels left of the viewport's edge. A GL clear is bounded by the scissor box and not by
  // the viewport, so a clear that wasn't confined would turn this black.
  EXPECT_TRUE(blue(At(w / 2 - 4, h / 2)));
}

}  // namespace
