/*
 * Stops and restarts game time around a level's overlay and pause panel. Each late update applies
 * the overlay hold, then lets the P key resume, and last stores both panels' state for the next
 * frame's checks. Losing the foreground pauses through the game manager instead.
 */
#include "controls/level_hold.h"

#include "controls/controls_overlay.h"
#include "gameplay/game_manager_script.h"
#include "platform/core/engine.h"
#include "platform/core/errors.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/sdk/ads_sim.h"

namespace controls {

namespace {
bool Shown(const eng::Ref<eng::GameObject>& o) { return o && o->activeInHierarchy(); }
}  // namespace

void LevelHold::VisitFields(eng::FieldVisitor& v) {
  v.Visit("gameManager", gameManager);
  v.Visit("overlay", overlay);
  v.Visit("overlayHold", overlayHold_);
}

bool LevelHold::LevelRunning() const {
  GameManagerScript* gm = gameManager.get();
  return gm && !gm->once && !gm->Paused() && Shown(gm->gameplayCanvas) && !Shown(gm->compMssg);
}

void LevelHold::OnAppPause(bool paused) {
  eng::CatchAll([&] {
    if (paused && LevelRunning()) gameManager->PauseAtOnce();
  });
}

void LevelHold::OnLateUpdate() {
  eng::CatchAll([&] {
    HoldForOverlay(overlay && overlay->shown());
    ClosePauseOnKey();
    GameManagerScript* gm = gameManager.get();
    // Stored after ClosePauseOnKey has run, so a P press that opens the panel in this frame does
    // not close it again at once.
    pausedBefore_ = gm && gm->PausePanel && gm->PausePanel->activeInHierarchy();
    overlayBefore_ = overlay && overlay->shown();
    if (gm) gm->pauseKeyTaken = overlayBefore_;
  });
}

void LevelHold::HoldForOverlay(bool shown) {
  auto& time = engine().time();
  // The scale is saved only as the hold begins. Saving on a later frame would store the 0 set
  // below, and closing the overlay would leave the clock stopped.
  if (shown && !overlayHold_) {
    scaleBefore_ = time.timeScale;
    overlayHold_ = true;
  }
  if (shown) {
    time.timeScale = 0;
    return;
  }
  if (!overlayHold_) return;
  overlayHold_ = false;
  // A pause taken under the overlay, or a result, keeps the clock where they put it.
  GameManagerScript* gm = gameManager.get();
  if (gm && (gm->Paused() || gm->once)) return;
  time.timeScale = scaleBefore_;
}

void LevelHold::ClosePauseOnKey() {
  GameManagerScript* gm = gameManager.get();
  if (!gm || !pausedBefore_ || overlayBefore_ || !eng::Input::GetKeyDown(eng::Key::P)) return;
  if (!gm->PausePanel || !gm->PausePanel->activeInHierarchy()) return;
  if (auto* ads = engine().FindService<eng::AdNetworkSim>(); ads && ads->onScreen()) return;
  gm->Resume();
}

void LevelHold::OnDisable() {
  // Leaving the level with the overlay up must not leave the clock stopped.
  GameManagerScript* gm = gameManager.get();
  // Unlike in HoldForOverlay, a pause does not prevent the restore here; only a result does.
  if (overlayHold_ && !(gm && gm->once)) engine().time().timeScale = scaleBefore_;
  overlayHold_ = false;
}

}  // namespace controls
