// Desktop and controller controls in the gameplay scene as built for the game: pointer capture,
// hidden touch controls, look speed, left-handed HUD, wheel zoom, the controls overlay,
// controller navigation of the pause panel and remapped bindings kept in the preferences.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "controls/bindings.h"
#include "controls/bindings_page.h"
#include "controls/controls_overlay.h"
#include "controls/player_controls.h"
#include "frontend/briefing_start.h"
#include "gameplay/dino_count_script.h"
#include "gameplay/game_manager_script.h"
#include "gameplay/timer.h"
#include "platform/core/log.h"
#include "platform/input/device_event.h"
#include "platform/input/input.h"
#include "platform/storage/prefs.h"
#include "platform/ui/canvas.h"
#include "platform/ui/device_input.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui.h"
#include "platform/visual/camera.h"
#include "scenes/gameplay_scenes.h"
#include "state/game_fixture.h"
#include "state/game_modes.h"
#include "state/progress_store.h"
#include "weapons/gun1.h"
#include "weapons/mouse_look1.h"
#include "weapons/weapon_switching.h"

namespace {

using controls::Action;
using eng::InputSource;
using eng::Key;

class ControlsScene : public GameTest {
 protected:
  ControlsScene() {
    RegisterGameplayScenes(E().scenes());
    for (const char* s : {scenes::kMenu, scenes::kMenu1GB})
      if (!E().scenes().Find(s)) E().scenes().Add(s, [](eng::Engine&) {});
    DinoCountScript::dinoCount = 0;
  }
  eng::InputSystem& In() { return E().Service<eng::InputSystem>(); }
  void Play(int gun = 7, Mode mode = Mode::Campaign, int level = 2) {
    store::Set(keys::Gun, gun);
    WriteModeFlags(mode);
    SetCurrentLevel(mode, level);  // Campaign 2: past the guided first level
    E().LoadScene(SceneForLevel(mode, level));
    Frames(1);
    PressStart(E(), 2);  // the level opens on its briefing
    pc = E().FindObjectOfType<controls::PlayerControls>();
    overlay = E().FindObjectOfType<controls::ControlsOverlay>();
    ASSERT_TRUE(pc && overlay);
  }
  bool Captured() { return eng::Cursor::lockState() == eng::CursorLockMode::Locked; }
  float FireAlpha() {
    auto* g = GameManagerScript::Instance->btnFire->GetComponent<eng::CanvasGroup>();
    return g ? g->alpha : 1.0f;
  }
  void Tap(Key k) {
    In().OnKey(k, true);
    In().OnKey(k, false);
    Frames(1);
  }
  controls::PlayerControls* pc = nullptr;
  controls::ControlsOverlay* overlay = nullptr;
};

TEST_F(ControlsScene, PointerIsCapturedOnlyWhilePlayingWithMouseAndKeys) {
  Play();
  EXPECT_FALSE(Captured()) << "no one has touched a device: the touch scheme";
  EXPECT_FALSE(overlay->shown());
  EXPECT_EQ(FireAlpha(), 1);

  // The first desktop input: the overlay shows once and keeps the pointer free.
  In().OnMouseMotion(1, 0);
  Frames(2);
  EXPECT_TRUE(overlay->shown());
  EXPECT_FALSE(Captured());
  EXPECT_EQ(FireAlpha(), 0) << "no touch buttons behind the overlay for a mouse player";
  EXPECT_TRUE(store::Flag(keys::ControlsSeen));
  Tap(Key::F1);
  Frames(1);
  EXPECT_FALSE(overlay->shown());
  EXPECT_TRUE(Captured());
  EXPECT_EQ(FireAlpha(), 0) << "touch controls hide while the pointer is captured";

  // Escape pauses (offline: the panel at once) and frees the pointer; resume captures again.
  SetOnline(false);
  Tap(Key::Escape);
  Frames(1);
  ASSERT_TRUE(GameManagerScript::Instance->PausePanel->activeSelf());
  EXPECT_FALSE(Captured());
  EXPECT_EQ(FireAlpha(), 0) << "nor behind the pause panel";
  GameManagerScript::Instance->Resume();
  Frames(1);
  EXPECT_TRUE(Captured());

  // Touch controls switched on for mouse players: pointer free, controls shown.
  store::SetFlag(keys::TouchControls, true);
  Frames(1);
  EXPECT_FALSE(Captured());
  EXPECT_EQ(FireAlpha(), 1);
  store::SetFlag(keys::TouchControls, false);
  Frames(1);
  EXPECT_TRUE(Captured());

  // A finger brings the touch scheme back.
  In().OnTouch();
  Frames(1);
  EXPECT_FALSE(Captured());

  // The overlay shows by itself only once ever.
  E().LoadScene("jungle day");
  Frames(1);
  PressStart(E(), 1);
  In().OnMouseMotion(1, 0);
  Frames(2);
  EXPECT_FALSE(E().FindObjectOfType<controls::ControlsOverlay>()->shown());
  EXPECT_TRUE(Captured());

  // Leaving the level frees the pointer.
  GameManagerScript::Instance->GameOverFunc();
  Frames(3);
  EXPECT_EQ(E().activeSceneName(), scenes::kGameComplete);
  EXPECT_FALSE(Captured());
}

// The movement tutorial's hints speak of the controls in use: the on-screen ones for touch,
// the keys as bound for a desktop player (a remap shows at once), the stick and buttons for a
// controller.
TEST_F(ControlsScene, TutorialHintsNameTheControlsInUse) {
  store::SetFlag(keys::ControlsSeen, true);
  Play(0);
  auto hint = [](const eng::Ref<eng::Canvas>& c) {
    return c->gameObject()->transform().Find("Text")->gameObject()->GetComponent<eng::Text>()->text;
  };
  auto* gm = GameManagerScript::Instance.get();
  struct Case {
    const char* device;
    std::function<void()> use;
    const char *move, *run, *fire;
  };
  for (const Case& c :
       std::vector<Case>{{"touch", [&] { In().OnTouch(); }, "DRAG TO MOVE", "TAP TO RUN", "TAP TO FIRE"},
                         {"mouse", [&] { In().OnMouseMotion(1, 0); }, "W A S D TO MOVE",
                          "HOLD LeftShift TO RUN", "CLICK TO FIRE"},
                         {"remapped", [&] { controls::Assign(Action::Forward, InputSource::Of(Key::I)); },
                          "I A S D TO MOVE", "HOLD LeftShift TO RUN", "CLICK TO FIRE"},
                         {"controller", [&] { In().OnGamepadButton(0, eng::GamepadButton::A, true); },
                          "LEFT STICK TO MOVE", "HOLD L3 TO RUN", "PRESS RT TO FIRE"}}) {
    c.use();
    Frames(1);
    EXPECT_EQ(hint(gm->dragToMove), c.move) << c.device;
    EXPECT_EQ(hint(gm->tapToRun), c.run) << c.device;
    EXPECT_EQ(hint(gm->tapToFire), c.fire) << c.device;
  }
}

TEST_F(ControlsScene, MouseTurnsTheViewATenthOfADegreePerPixelTimesTheSensitivity) {
  store::SetFlag(keys::ControlsSeen, true);
  Play();
  auto* look = E().FindObjectOfType<MouseLook1>();
  ASSERT_TRUE(look);
  auto* body = look->playerBody.get();
  struct Case {
    float sensitivity;
    int invert;
    float dx, dy;      // pixels, window y down
    float yaw, pitch;  // expected change, degrees (pitch grows looking down)
  } cases[] = {{1, 0, 100, 0, 10, 0}, {1, 0, 0, -50, 0, -5}, {2.5f, 0, 40, 0, 10, 0}, {1, 1, 0, -50, 0, 5}};
  for (auto c : cases) {
    store::Set(keys::InvertY, c.invert);
    eng::Prefs::SetFloat(keys::LookSensitivity.name, c.sensitivity);
    Frames(1);  // the settings are read the frame they are needed
    float yaw0 = eng::EulerAngles(body->transform().rotation()).y, pitch0 = look->xRotation;
    In().OnMouseMotion(c.dx, c.dy);
    Frames(1);
    float yaw = eng::DeltaAngle(yaw0, eng::EulerAngles(body->transform().rotation()).y);
    EXPECT_NEAR(yaw, c.yaw, 0.01f) << c.sensitivity << " " << c.dx;
    EXPECT_NEAR(look->xRotation - pitch0, c.pitch, 0.01f) << c.sensitivity << " " << c.dy;
  }
}

// Through the scope a pixel moves the magnified picture as far as it moves the plain view.
TEST_F(ControlsScene, ScopedLookSlowsWithTheMagnification) {
  store::SetFlag(keys::ControlsSeen, true);
  Play(7);
  Gun1* gun = E().FindObjectOfType<Gun1>();
  auto* body = E().FindObjectOfType<MouseLook1>()->playerBody.get();
  ASSERT_TRUE(gun && body);
  auto turnOf100px = [&] {
    Frames(1);  // the look speed follows the view of the frame before
    float yaw0 = eng::EulerAngles(body->transform().rotation()).y;
    In().OnMouseMotion(100, 0);
    Frames(1);
    return eng::DeltaAngle(yaw0, eng::EulerAngles(body->transform().rotation()).y);
  };
  auto expected = [](float fov) {
    return 10 * std::tan(glm::radians(fov / 2)) / std::tan(glm::radians(30.0f));
  };
  EXPECT_NEAR(turnOf100px(), 10, 0.01f);
  In().OnMouseButton(eng::MouseButton::Right, true);
  In().OnMouseButton(eng::MouseButton::Right, false);
  Frames(2);
  ASSERT_TRUE(gun->zoom);
  EXPECT_NEAR(turnOf100px(), expected(30), 0.01f);
  In().OnWheel(-1);  // nothing to zoom out past: stays at 30
  In().OnGamepadButton(0, eng::GamepadButton::RightShoulder, true);
  Frames(80);
  In().OnGamepadButton(0, eng::GamepadButton::RightShoulder, false);
  ASSERT_FLOAT_EQ(gun->fpsCam->fieldOfView, 8);
  EXPECT_NEAR(turnOf100px(), expected(8), 0.01f);
  EXPECT_NEAR(controls::PlayerControls::LookScaleFor(60), 1, 1e-6);
}

TEST_F(ControlsScene, LeftHandedMirrorsTheOnScreenButtons) {
  Play();
  auto& fire = eng::RectOf(GameManagerScript::Instance->btnFire.get());
  eng::Vec2 anchor = fire.anchorMin, pos = fire.anchoredPosition;
  store::SetFlag(keys::LeftHanded, true);
  Frames(1);
  EXPECT_EQ(fire.anchorMin.x, 1 - anchor.x);
  EXPECT_EQ(fire.anchoredPosition.x, -pos.x);
  EXPECT_EQ(fire.anchoredPosition.y, pos.y);
  Frames(1);
  EXPECT_EQ(fire.anchorMin.x, 1 - anchor.x) << "mirrored once, not every frame";
  store::SetFlag(keys::LeftHanded, false);
  Frames(1);
  EXPECT_EQ(fire.anchorMin, anchor);
  EXPECT_EQ(fire.anchoredPosition, pos);
}

TEST_F(ControlsScene, RightButtonScopesAndTheWheelZooms) {
  store::SetFlag(keys::ControlsSeen, true);
  Play(7);  // a sniper rifle
  Gun1* gun = E().FindObjectOfType<Gun1>();
  ASSERT_TRUE(gun);
  In().OnMouseButton(eng::MouseButton::Right, true);
  In().OnMouseButton(eng::MouseButton::Right, false);
  Frames(2);
  ASSERT_TRUE(gun->zoom);
  EXPECT_FLOAT_EQ(gun->fpsCam->fieldOfView, 30);
  int before = gun->weaponSwitching->selectedWeapons;
  In().OnWheel(1);  // away from the player: closer
  Frames(1);
  EXPECT_FLOAT_EQ(gun->mainSlider->value(), 25);
  EXPECT_FLOAT_EQ(gun->fpsCam->fieldOfView, 25);
  EXPECT_EQ(gun->weaponSwitching->selectedWeapons, before) << "the wheel does not switch guns";
  // A held shoulder button zooms in steadily, down to the scope's limit.
  In().OnGamepadButton(0, eng::GamepadButton::RightShoulder, true);
  Frames(15);
  EXPECT_NEAR(gun->fpsCam->fieldOfView, 25 - 40 * 14 / 60.0f, 1.0f);
  Frames(60);
  EXPECT_FLOAT_EQ(gun->fpsCam->fieldOfView, 8);
}

TEST_F(ControlsScene, ControllerNavigatesThePausePanelAndBResumes) {
  store::SetFlag(keys::ControlsSeen, true);
  SetOnline(false);
  Play();
  In().OnGamepadButton(0, eng::GamepadButton::Start, true);
  Frames(2);
  auto* gm = GameManagerScript::Instance.get();
  ASSERT_TRUE(gm->PausePanel->activeSelf());
  EXPECT_FALSE(Captured());
  In().OnGamepadButton(0, eng::GamepadButton::Start, false);
  auto& ui = E().Service<eng::EventSystem>();
  auto press = [&](eng::GamepadButton b) {
    In().OnGamepadButton(0, b, true);
    Frames(1);
    In().OnGamepadButton(0, b, false);
    Frames(1);
  };
  press(eng::GamepadButton::DPadDown);  // the first move focuses the top control
  ASSERT_TRUE(ui.currentSelectedGameObject());
  EXPECT_EQ(ui.currentSelectedGameObject()->name, "ResumeBtn");
  EXPECT_TRUE(ui.focusVisible());
  EXPECT_TRUE(ui.currentSelectedGameObject()->GetComponent<eng::Outline>()) << "focus shows";
  press(eng::GamepadButton::DPadDown);
  EXPECT_EQ(ui.currentSelectedGameObject()->name, "RestartBtn");
  press(eng::GamepadButton::DPadUp);
  EXPECT_EQ(ui.currentSelectedGameObject()->name, "ResumeBtn");
  press(eng::GamepadButton::B);
  EXPECT_FALSE(gm->PausePanel->activeSelf());
  EXPECT_EQ(E().time().timeScale, 1);
  EXPECT_TRUE(Captured()) << "a controller player's pointer is held too";

  // A presses the focused control (the focus stays where it was when the panel comes back).
  gm->Pause();
  Frames(1);
  press(eng::GamepadButton::A);
  EXPECT_FALSE(gm->PausePanel->activeSelf());
}

eng::DeviceEvent FocusEvent(bool gained) {
  eng::DeviceEvent e;
  e.kind = gained ? eng::DeviceEvent::Kind::FocusGained : eng::DeviceEvent::Kind::FocusLost;
  return e;
}

// Another window taking the focus pauses the level on its panel (no ad break: the app is
// away), the clocks stand still meanwhile, and the pause key closes the panel again.
TEST_F(ControlsScene, FocusLossPausesTheLevelAndThePauseKeyResumesIt) {
  store::SetFlag(keys::ControlsSeen, true);
  SetOnline(true);
  Play();
  Frames(30);
  auto* gm = GameManagerScript::Instance.get();
  auto* timer = E().FindObjectOfType<Timer>();
  ASSERT_TRUE(timer);
  E().Service<eng::DeviceInput>().Apply(FocusEvent(false));
  const float shown = timer->seconds;
  const double real = E().time().unscaledTime;
  Frames(180);
  EXPECT_TRUE(gm->PausePanel->activeSelf());
  EXPECT_FALSE(gm->adBreak->activeSelf());
  EXPECT_EQ(E().time().timeScale, 0);
  EXPECT_EQ(E().time().unscaledTime, real) << "real-time timers wait too";
  E().Service<eng::DeviceInput>().Apply(FocusEvent(true));
  Frames(60);
  EXPECT_EQ(timer->seconds, shown) << "the countdown waited for the player";
  EXPECT_TRUE(gm->PausePanel->activeSelf()) << "coming back finds the panel, not the hunt";

  Tap(Key::Escape);
  Frames(1);
  EXPECT_FALSE(gm->PausePanel->activeSelf());
  EXPECT_FALSE(gm->adBreak->activeSelf()) << "the same press does not pause again";
  EXPECT_EQ(E().time().timeScale, 1);
  Frames(30);
  EXPECT_LT(timer->seconds, shown);
}

// The controls overlay and its remapping page stop the level while they are read; closing
// them gives back the clock as it was, a pause taken meanwhile included.
TEST_F(ControlsScene, TheControlsOverlayStopsTheLevelWhileOpen) {
  store::SetFlag(keys::ControlsSeen, true);
  SetOnline(true);
  Play();
  Frames(10);
  auto* gm = GameManagerScript::Instance.get();
  auto* timer = E().FindObjectOfType<Timer>();
  Tap(Key::F1);
  ASSERT_TRUE(overlay->shown());
  const float shown = timer->seconds;
  Frames(120);
  EXPECT_EQ(timer->seconds, shown);
  E().FindAllNamed("RemapBtn").at(0)->GetComponent<eng::Button>()->onClick.Invoke();
  Frames(60);
  EXPECT_EQ(timer->seconds, shown) << "the remapping page is part of it";
  Tap(Key::Escape);  // closes the page
  ASSERT_TRUE(overlay->shown());
  Frames(1);         // each tap is let go before the next
  Tap(Key::Escape);  // closes the overlay, and does not pause the level
  EXPECT_FALSE(overlay->shown());
  EXPECT_FALSE(gm->Paused());
  EXPECT_EQ(E().time().timeScale, 1);
  Frames(30);
  EXPECT_LT(timer->seconds, shown);

  gm->PauseAtOnce();
  Tap(Key::F1);
  Frames(1);
  Tap(Key::F1);
  ASSERT_FALSE(overlay->shown());
  EXPECT_TRUE(gm->PausePanel->activeSelf());
  EXPECT_EQ(E().time().timeScale, 0) << "still paused under the overlay";
}

// Where the player cannot walk, the overlay says so and marks the move keys as not working.
TEST_F(ControlsScene, TheOverlaySaysWhichControlsThePlaceAllows) {
  struct Case {
    Mode mode;
    int gun;
    const char* note;  // nullptr: every control works
  };
  store::SetFlag(keys::ControlsSeen, true);
  for (const Case& c :
       {Case{Mode::Campaign, 7, "At a sniper post you cannot walk"}, Case{Mode::Campaign, 1, nullptr},
        Case{Mode::Safari, 12, "On the jeep you cannot walk"}}) {
    SCOPED_TRACE(testing::Message() << Info(c.mode).name << " gun " << c.gun);
    Play(c.gun, c.mode, 2);
    Tap(Key::F1);
    ASSERT_TRUE(overlay->shown());
    const std::string& keyboard = overlay->keyboardText->text;
    const std::string& note = overlay->placeText->text;
    EXPECT_EQ(keyboard.find("Space") == std::string::npos, c.note != nullptr) << keyboard;
    EXPECT_EQ(keyboard.find("W A S D") == std::string::npos, c.note != nullptr) << keyboard;
    EXPECT_EQ(keyboard.find(controls::ControlsOverlay::kNotHere) != std::string::npos, c.note != nullptr);
    EXPECT_NE(keyboard.find("Esc"), std::string::npos) << "pausing works everywhere: " << keyboard;
    if (c.note)
      EXPECT_NE(note.find(c.note), std::string::npos) << note;
    else
      EXPECT_EQ(note, "");
    Tap(Key::F1);
  }
}

TEST_F(ControlsScene, RemappedBindingsApplyAtOnceAndLast) {
  store::SetFlag(keys::ControlsSeen, true);
  Play();
  controls::Assign(Action::Fire, InputSource::Of(Key::F));
  Frames(1);
  In().OnKey(Key::F, true);
  Frames(1);
  EXPECT_TRUE(eng::Input::GetButton("Fire1"));
  In().OnKey(Key::F, false);
  In().OnMouseButton(eng::MouseButton::Left, true);
  Frames(1);
  EXPECT_FALSE(eng::Input::GetButton("Fire1")) << "F replaced the left button";
  EXPECT_TRUE(eng::Input::GetMouseButton(0));
  In().OnMouseButton(eng::MouseButton::Left, false);
  EXPECT_EQ(store::Get(keys::BindFire), "Key:F,Pad:RightTrigger");

  controls::ResetToDefaults();
  Frames(1);
  In().OnMouseButton(eng::MouseButton::Left, true);
  Frames(1);
  EXPECT_TRUE(eng::Input::GetButton("Fire1"));
}

TEST_F(ControlsScene, BindingsPageListensForTheNextInputOfItsKind) {
  store::SetFlag(keys::ControlsSeen, true);
  Play();
  auto& ui = E().Service<eng::EventSystem>();
  overlay->Show();
  ui.Click(E().FindPath("ControlsOverlay/panel/RemapBtn"));
  auto* page = E().FindObjectOfType<controls::BindingsPage>();
  ASSERT_TRUE(page && page->gameObject()->activeInHierarchy());
  auto row = [&](int i, const char* which) {
    return E().FindPath("ControlsOverlay/panel/BindingsPage/bindings_" + std::to_string(i) + "/" + which);
  };
  // Jump is row 2: the keyboard button, then K.
  ui.Click(row(2, "Keyboard"));
  EXPECT_TRUE(page->listening());
  In().OnGamepadButton(0, eng::GamepadButton::X, true);  // not the kind it waits for
  Frames(1);
  EXPECT_TRUE(page->listening());
  Tap(Key::K);
  EXPECT_FALSE(page->listening());
  EXPECT_EQ(controls::Format(controls::Get(Action::Jump)), "Key:K,Pad:A");
  EXPECT_EQ(page->rows[2].keyboard->text, "K");
  // The controller button of Fire, then Y; Escape leaves another listen unchanged.
  ui.Click(row(0, "Controller"));
  In().OnGamepadButton(0, eng::GamepadButton::Y, true);
  Frames(1);
  EXPECT_EQ(controls::Format(controls::Get(Action::Fire)), "Mouse:Left,Pad:Y");
  ui.Click(row(1, "Keyboard"));
  Tap(Key::Escape);
  EXPECT_FALSE(page->listening());
  EXPECT_FALSE(GameManagerScript::Instance->PausePanel->activeSelf()) << "the page keeps keys from the game";
  EXPECT_TRUE(page->gameObject()->activeInHierarchy());
  EXPECT_EQ(controls::Format(controls::Get(Action::Scope)), "Mouse:Right,Pad:LeftTrigger");
  // A left click lands on the cover over the page, not on a button, and binds the left button.
  ui.Click(row(2, "Keyboard"));
  ASSERT_TRUE(page->catcher->activeInHierarchy());
  ui.PointerDown(eng::RectOf(row(2, "Keyboard")).ScreenRect(1920, 1080).center());
  ui.PointerUp(eng::RectOf(row(2, "Keyboard")).ScreenRect(1920, 1080).center());
  EXPECT_FALSE(page->listening());
  EXPECT_EQ(controls::Format(controls::Get(Action::Jump)), "Mouse:Left,Pad:A");
  EXPECT_EQ(controls::Format(controls::Get(Action::Fire)), "Pad:Y") << "the left button left Fire";
  ui.Click(E().FindPath("ControlsOverlay/panel/BindingsPage/ResetBtn"));
  EXPECT_EQ(controls::Format(controls::Get(Action::Fire)), "Mouse:Left,Pad:RightTrigger");
  EXPECT_EQ(page->rows[0].keyboard->text, "鼠标左键 Left mouse");
  // Escape closes the page (not the overlay), and the game hears keys again.
  Frames(1);  // the last Escape is let go
  Tap(Key::Escape);
  EXPECT_FALSE(page->gameObject()->activeInHierarchy());
  EXPECT_TRUE(overlay->shown());
  In().OnKey(Key::Space, true);
  Frames(1);
  EXPECT_TRUE(eng::Input::GetButton("Jump"));
}

// ---------------------------------------------------------------- the bindings model

class Bindings : public GameTest {};

TEST_F(Bindings, AssignMovesAnInputAndReplacesTheSameDevice) {
  controls::Assign(Action::Jump, InputSource::Of(Key::W));
  EXPECT_EQ(controls::Get(Action::Jump),
            (std::vector<InputSource>{InputSource::Of(Key::W), InputSource::Of(eng::GamepadButton::A)}));
  EXPECT_EQ(controls::Get(Action::Forward),
            (std::vector<InputSource>{InputSource::Of(Key::Up), InputSource::Of(eng::GamepadButton::DPadUp)}))
      << "W left Forward";
  controls::Assign(Action::Jump, InputSource::Of(eng::GamepadButton::Y));
  EXPECT_EQ(controls::Format(controls::Get(Action::Jump)), "Key:W,Pad:Y");
  controls::Assign(Action::ZoomIn, InputSource::Of(Key::E));  // no keyboard input yet: joins
  EXPECT_EQ(controls::Format(controls::Get(Action::ZoomIn)), "Pad:RightShoulder,Key:E");
  controls::ResetToDefaults();
  EXPECT_EQ(controls::Format(controls::Get(Action::Forward)), "Key:W,Key:Up,Pad:DPadUp");
}

TEST_F(Bindings, ABrokenEntryIsReportedAndTheDefaultsUsedWithoutLosingIt) {
  store::Set(keys::BindJump, "Key:Space,Key:Banana");
  eng::Log::Clear();
  EXPECT_EQ(controls::Get(Action::Jump), controls::Info(Action::Jump).defaults);
  bool reported = false;
  for (auto& l : eng::Log::Last(0))
    reported = reported ||
               (l.level == eng::LogLevel::Error && l.text.find("Primeval_Bind_Jump") != std::string::npos &&
                l.text.find("Key:Banana") != std::string::npos);
  EXPECT_TRUE(reported);
  EXPECT_EQ(store::Get(keys::BindJump), "Key:Space,Key:Banana") << "kept until the player remaps";

  std::vector<InputSource> out;
  std::string error;
  struct Case {
    const char* text;
    bool ok;
    std::size_t count;
  } cases[] = {{"", true, 0},
               {"Key:W", true, 1},
               {" Key:W , Pad:A ", true, 2},
               {"Key:W,Key:W", true, 1},
               {"Key:W,,Pad:A", true, 2},
               {"W", false, 0},
               {"Key:W;Pad:A", false, 0}};
  for (auto c : cases) {
    EXPECT_EQ(controls::Parse(c.text, out, error), c.ok) << c.text;
    EXPECT_EQ(out.size(), c.count) << c.text;
  }
  store::Set(keys::BindJump, "");
  EXPECT_TRUE(controls::Get(Action::Jump).empty()) << "an empty entry leaves the action unbound";
}

}  // namespace
