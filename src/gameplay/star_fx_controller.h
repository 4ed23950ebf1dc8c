#pragma once
// The star panel of the result screen: reveals the stars one by one, then offers the next
// button, or the guided hint to a player who has not finished the first run.
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"

class starFxController : public eng::Component {
  ENG_COMPONENT(starFxController)
 public:
  starFxController();

  std::vector<eng::Ref<eng::GameObject>> starFX;
  int ea = 3;  // stars to reveal
  int currentEa = 0;
  float delay = 0.4f;  // real seconds between stars
  float currentDelay = 0;
  bool isEnd = false;
  eng::AudioClipPtr audioClip;
  eng::Ref<eng::AudioSource> audioSource;
  eng::Ref<eng::GameObject> btnNext;
  eng::Ref<eng::GameObject> onBoardElement;
  bool onBoarded = false;
  bool lowEndDevice = false;

  void OnStart() override;
  void OnUpdate() override;
  void VisitFields(eng::FieldVisitor& v) override;

  void Reset();
  // The guided hint is done: the full menu shows from the next menu load on.
  void OnBoardSuccess();
};
