#include "controls/player_controls.h"

#include <algorithm>
#include <cmath>

#include "controls/bindings.h"
#include "controls/controls_overlay.h"
#include "gameplay/game_manager_script.h"
#include "platform/core/engine.h"
#include "platform/core/errors.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/selectable.h"
#include "platform/visual/camera.h"
#include "state/progress_store.h"
#include "weapons/gun1.h"
#include "weapons/player_movement.h"

namespace controls {

namespace {

bool Shown(const eng::Ref<eng::GameObject>& o) { return o && o->activeInHierarchy(); }

bool Within(eng::GameObject* obj, eng::GameObject* root) {
  for (eng::GameObject* o = obj; o;
       o = o->transform().parent() ? o->transform().parent()->gameObject() : nullptr)
    if (o == root) return true;
  return false;
}

}  // namespace

void PlayerControls::VisitFields(eng::FieldVisitor& v) {
  v.Visit("gameManager", gameManager);
  v.Visit("touchControls", touchControls);
  v.Visit("mirrored", mirrored);
  v.Visit("overlay", overlay);
  v.Visit("zoomPerNotch", zoomPerNotch);
  v.Visit("zoomPerSecond", zoomPerSecond);
  bool captured = captured_, touchShown = touchShown_;  // read only
  v.Visit("captured", captured);
  v.Visit("touchShown", touchShown);
}

bool PlayerControls::Playing() const {
  GameManagerScript* gm = gameManager.get();
  if (!gm || gm->once || engine().time().timeScale <= 0 || engine().appPaused()) return false;
  if (!Shown(gm->gameplayCanvas) || Shown(gm->PausePanel) || Shown(gm->adBreak) || Shown(gm->compMssg))
    return false;
  if (overlay && overlay->shown()) return false;
  // Anything drawn over the middle of the view that is not the HUD (a popup, a briefing, an
  // advert) wants the pointer.
  auto& in = engine().Service<eng::InputSystem>();
  auto& events = engine().Service<eng::EventSystem>();
  eng::Vec2 centre{float(in.screenWidth()) * 0.5f, float(in.screenHeight()) * 0.5f};
  eng::GameObject* top = events.RaycastTop(centre);
  if (top && !Within(top, gm->gameplayCanvas.get())) return false;
  // So does any button outside the HUD a pointer could press (a mission's START at the foot
  // of the view, the flight's SKIP in a corner): a captured pointer could never press it.
  for (eng::GameObject* button : events.ReachableButtons())
    if (!Within(button, gm->gameplayCanvas.get())) return false;
  return true;
}

bool PlayerControls::TouchScheme() const {
  // Touch players, mouse players who chose the on-screen controls, and runs no person plays
  // (no device used yet) keep the pointer free and the controls on screen.
  auto device = engine().Service<eng::InputSystem>().lastDevice();
  bool desktop = device == eng::InputDevice::KeyboardMouse || device == eng::InputDevice::Gamepad;
  return !desktop || store::Flag(keys::TouchControls);
}

bool PlayerControls::WantsCapture() const { return !TouchScheme() && Playing(); }

void PlayerControls::OnUpdate() {
  eng::CatchAll([&] {
    ApplySettings();
    ApplyBindings();
    captured_ = WantsCapture();
    eng::Cursor::SetLockState(captured_ ? eng::CursorLockMode::Locked : eng::CursorLockMode::None);
    // Off the touch scheme they stay hidden when the pointer is freed too (pause, adverts).
    ShowTouchControls(TouchScheme());
    Mirror(store::Flag(keys::LeftHanded));
    Zoom();
    PauseWithoutWalker();
  });
}

void PlayerControls::PauseWithoutWalker() {
  // The walking controller pauses on P itself; on a sniper post or the jeep nothing would, and
  // a desktop player would have no way to pause and free the pointer.
  GameManagerScript* gm = gameManager.get();
  if (!gm || gm->once || !eng::Input::GetKeyDown(eng::Key::P)) return;
  if (Shown(gm->PausePanel) || Shown(gm->adBreak) || engine().FindObjectOfType<PlayerMovement>()) return;
  gm->Pause();
}

void PlayerControls::OnDisable() {
  // Leaving the level (result screen, menu) frees the pointer.
  eng::Cursor::SetLockState(eng::CursorLockMode::None);
  engine().Service<eng::InputSystem>().look().viewScale = 1;
}

void PlayerControls::ApplySettings() {
  auto& look = engine().Service<eng::InputSystem>().look();
  float s = store::Get(keys::LookSensitivity, keys::kLookSensitivityFallback);
  look.sensitivity = std::clamp(s == s ? s : 1.0f, 0.05f, 10.0f);  // a NaN reads as the default
  look.invertY = store::Flag(keys::InvertY);
  eng::Camera* view = eng::Camera::main();
  look.viewScale = view ? LookScaleFor(view->fieldOfView) : 1.0f;
}

float PlayerControls::LookScaleFor(float fieldOfView) {
  // The picture's magnification against the unscoped view, as desktop shooters scale aim.
  float fov = std::clamp(fieldOfView, 1.0f, 179.0f);
  return std::tan(glm::radians(fov) * 0.5f) / std::tan(glm::radians(Gun1::kNormalFieldOfView) * 0.5f);
}

void PlayerControls::ApplyBindings() {
  std::string text;
  for (auto& info : Actions()) text += (store::Has(info.key) ? store::Get(info.key) : "~") + ";";
  if (bindingsApplied_ && text == bindingsText_) return;
  auto& in = engine().Service<eng::InputSystem>();
  in.bindings() = MakeInputBindings(in.bindings());
  bindingsText_ = text;
  bindingsApplied_ = true;
}

void PlayerControls::ShowTouchControls(bool on) {
  if (on == touchShown_) return;
  touchShown_ = on;
  for (auto& ref : touchControls) {
    eng::GameObject* o = ref.get();
    if (!o) continue;
    auto* group = o->GetComponent<eng::CanvasGroup>();
    if (!group) group = o->AddComponent<eng::CanvasGroup>();
    group->alpha = on ? 1.0f : 0.0f;
    group->blocksRaycasts = on;
    group->interactable = on;
  }
}

void PlayerControls::Mirror(bool left) {
  if (left == mirroredNow_) return;
  mirroredNow_ = left;
  for (auto& ref : mirrored) {
    eng::RectTransform* rt = ref.get();
    if (!rt) continue;
    float minX = rt->anchorMin.x, maxX = rt->anchorMax.x;
    rt->anchorMin.x = 1 - maxX;
    rt->anchorMax.x = 1 - minX;
    rt->pivot.x = 1 - rt->pivot.x;
    rt->anchoredPosition.x = -rt->anchoredPosition.x;
  }
}

void PlayerControls::Zoom() {
  namespace n = eng::input_names;
  float notches = eng::Input::GetAxis(n::kZoomWheel);
  float held = float(eng::Input::GetButton(n::kZoomIn)) - float(eng::Input::GetButton(n::kZoomOut));
  float change = notches * zoomPerNotch + held * zoomPerSecond * float(engine().time().unscaledDeltaTime);
  if (change == 0) return;
  // Zooming in narrows the field of view; the slider's own event turns the camera.
  for (Gun1* gun : engine().FindObjectsOfType<Gun1>())
    if (gun->zoom && gun->mainSlider) gun->mainSlider->SetValue(gun->mainSlider->value() - change);
}

}  // namespace controls
