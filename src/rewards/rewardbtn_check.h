#pragma once
// Hides a rewarded-video control on low-end devices, which get no rewarded videos.
#include "platform/core/component.h"

class RewardbtnCheck : public eng::Component {
  ENG_COMPONENT(RewardbtnCheck)
 public:
  eng::Ref<eng::GameObject> rewardBtn;

  RewardbtnCheck();
  // The scene's binding: checked once when the scene starts.
  void OnStart() override;
  void VisitFields(eng::FieldVisitor& v) override { v.Visit("rewardBtn", rewardBtn); }

  void RewardBtnCheck();
};
