#pragma once
// The first scene of the build: sorts the device into low-end or not, sets the display to
// match, picks up the remote ad switch and then opens the menu variant.
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"

class SplashManager : public eng::Component {
  ENG_COMPONENT(SplashManager)
 public:
  SplashManager();

  float time = 5;              // seconds; the splash lasts time - 0.5 + time
  int deviceMemNeeded = 1024;  // megabytes; less than this is a low-end device
  eng::Ref<eng::GameObject> adBreakCanvas;

  void OnCreate() override;
  void OnStart() override;
  void VisitFields(eng::FieldVisitor& v) override;

  // System memory in megabytes, 1024 when the platform cannot tell.
  int returnMem() const;
  eng::Routine Delay();
  // An interstitial when online (for scene events).
  void ShowMoreAds();
  void TutorialOver() {}

  // Vertical-sync count for a memory size: slower devices draw every second or third refresh.
  static int VSyncCountFor(int memoryMB);
};
