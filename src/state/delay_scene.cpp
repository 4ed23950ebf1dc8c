/*
 * Sets up the menu scene in two steps. OnCreate reads the device flag and must run before OnStart,
 * which starts the timed intro only if low_End_Device is still false.
 */
#include "state/delay_scene.h"

#include "platform/audio/audio_system.h"
#include "platform/core/errors.h"
#include "state/progress_store.h"

DelayScene::DelayScene() {
  Expose("Activate_Environment", [this](bool a) { Activate_Environment(a); });
}

void DelayScene::VisitFields(eng::FieldVisitor& v) {
  v.Visit("allPanels", allPanels);
  v.Visit("fadeScreen", fadeScreen);
  v.Visit("start", start);
  v.Visit("environment", environment);
  v.Visit("backGroundImage", backGroundImage);
  v.Visit("low_End_Device", low_End_Device);
}

void DelayScene::OnCreate() {
  eng::CatchAll([&] {
    if (store::Get(keys::LowEndDevice, 0) == 1) {
      backGroundImage->SetEnabled(true);
      environment->SetActive(false);
      allPanels->SetActive(true);
      fadeScreen->SetActive(false);
      low_End_Device = true;
      eng::AudioListener::SetVolume(1);
    } else {
      // Delay() does not switch the backdrop on again; Activate_Environment(true) does.
      environment->SetActive(false);
      allPanels->SetActive(true);
      fadeScreen->SetActive(false);
      eng::AudioListener::SetVolume(0);
    }
  });
}

void DelayScene::OnStart() {
  eng::CatchAll([&] {
    // On a low-end device Delay() never starts from here, so `start` stays false; its sound is
    // already on.
    if (!low_End_Device) StartRoutine(Delay());
  });
}

eng::Routine DelayScene::Delay() {
  co_await eng::WaitSeconds{5};
  start = true;
  allPanels->SetActive(true);
  fadeScreen->SetActive(false);
  eng::AudioListener::SetVolume(1);
}

void DelayScene::Activate_Environment(bool status) {
  eng::CatchAll([&] {
    // Low-end devices ignore the request and keep the flat image from OnCreate.
    if (!low_End_Device && environment) environment->SetActive(status);
  });
}
