#include "gameplay/star_fx_controller.h"

#include "platform/core/engine.h"
#include "platform/core/errors.h"
#include "state/progress_store.h"

starFxController::starFxController() {
  Expose("Reset", [this] { Reset(); });
  Expose("OnBoardSuccess", [this] { OnBoardSuccess(); });
}

void starFxController::VisitFields(eng::FieldVisitor& v) {
  v.Visit("starFX", starFX);
  v.Visit("ea", ea);
  v.Visit("currentEa", currentEa);
  v.Visit("delay", delay);
  v.Visit("currentDelay", currentDelay);
  v.Visit("isEnd", isEnd);
  std::string clip = eng::ClipName(audioClip);
  v.VisitReadOnly("audioClip", clip);
  v.Visit("audioSource", audioSource);
  v.Visit("btnNext", btnNext);
  v.Visit("onBoardElement", onBoardElement);
  v.Visit("onBoarded", onBoarded);
  v.Visit("lowEndDevice", lowEndDevice);
}

void starFxController::OnStart() {
  eng::CatchAll([&] {
    Reset();
    lowEndDevice = store::Get(keys::LowEndDevice, 0) == 1;
    onBoarded = store::Get(keys::OnBoarded, 0) == 1;
  });
}

// starFX must hold at least three objects, whatever ea says.
void starFxController::Reset() {
  for (long i = 0; i < 3; ++i) eng::At(starFX, i)->SetActive(false);
  currentEa = 0;
  isEnd = false;
  currentDelay = delay;
}

void starFxController::OnUpdate() {
  eng::CatchAll([&] {
    if (isEnd) return;
    // Unscaled time keeps the stars coming while the game clock is stopped. With a delay of 0.4,
    // three stars appear at about 0.4, 0.8 and 1.2 seconds.
    currentDelay -= float(eng::Time().unscaledDeltaTime);
    if (currentDelay > 0) return;
    if (currentEa < ea) {
      currentDelay = delay;
      eng::At(starFX, currentEa)->SetActive(true);
      audioSource->PlayOneShot(audioClip);
      ++currentEa;
    }
    // Tested in the same update as the last reveal, so the button or hint arrives together with
    // the last star.
    if (currentEa == ea) {
      currentEa = 0;
      isEnd = true;
      currentDelay = delay;
      if (onBoarded)
        btnNext->SetActive(true);
      else if (!lowEndDevice && onBoardElement)
        onBoardElement->SetActive(true);
    }
  });
}

void starFxController::OnBoardSuccess() {
  eng::CatchAll([&] { store::Set(keys::OnBoarded, 1); });
}
