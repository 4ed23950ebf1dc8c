#pragma once
// The spin wheel, on the wheel's rotating object. Spun with `impulse`, slowed by `friction` each
// frame (no random draw), stopped when two samples of its rotation 0.4 s apart agree; the element
// nearest the "SWWinBar" marker is the prize, each of the six paid once; the wheel then eases on
// until that element sits square under the marker.
#include <string>
#include <vector>

#include "arsenal/persistable_so.h"
#include "arsenal/weapon_customize_handler.h"
#include "arsenal/weapons_data.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/ui/ui.h"
#include "platform/visual/camera.h"
#include "rewards/reward_menu.h"

class SWManager : public eng::Component {
  ENG_COMPONENT(SWManager)
 public:
  static inline int numOfDraws = 0;  // spins left
  float impulse = 2;
  float friction = 0;
  bool activate = false;
  eng::Vec3 speed{0, 0, 0};  // only y is used
  float rotationSpeed = 10;  // degrees per frame per unit of speed
  eng::Ref<eng::GameObject> winner;
  float timer = 0;
  std::vector<eng::Ref<eng::Button>> SpinButton;
  eng::Ref<eng::GameObject> SendMessageGO;
  eng::Ref<eng::Camera> spinCam;
  std::vector<eng::Ref<eng::Text>> coinss;
  std::vector<eng::Ref<eng::GameObject>> Checks;  // element k at k - 1
  eng::Ref<eng::GameObject> spinsubPanel;
  eng::Ref<eng::GameObject> rewardTakenPanel;
  eng::Ref<eng::Text> spinsubtxt;
  eng::Ref<eng::AudioSource> rewardsound;
  WeaponsData* sniperGunsData = nullptr;  // data asset: lives for the whole run
  eng::Ref<PersistableSO> saveDataBase;
  eng::Ref<WeaponCustomizeHandler> weaponCustomizeHandler;  // the skin screen, refreshed by a prize
  eng::Ref<rewards::RewardMenu> menuHandlerRef;
  eng::Ref<eng::GameObject> rewardNotAvailable;
  std::vector<eng::Ref<eng::Animator>> animatorsRefs;
  eng::Ref<eng::Button> backBtn;

  SWManager();
  void OnEnable() override;
  void OnStart() override;
  void OnUpdate() override;
  void VisitFields(eng::FieldVisitor& v) override;

  void SpinAvailabality();
  bool CheckIFAvailabel() const { return numOfDraws > 0; }
  void ChecksManagement();
  void Spin();
  void giveReward(const std::string& rewardName);
  eng::GameObject* FindClosestElement(eng::GameObject* win) const;
  void updateCoinText();
  void closeSubSpinPanel();

  // The sample the stop is judged by: the rotation's z, to the nearest 1/2000.
  float SampleRotation() const;
  eng::Vec3 SpinAxis() const;
  // Degrees about the spin axis that bring `element` square under `marker`.
  float TurnToMarker(const eng::GameObject& element, const eng::GameObject& marker) const;

 private:
  eng::Routine CheckWinner();
  void SetControls(bool on);
};

// The element names and the tag and marker the scene gives the wheel.
inline constexpr const char* kSWElementTag = "SWElement";
inline constexpr const char* kSWWinBar = "SWWinBar";

ENG_RESET_WITH_ENGINE(SWManager, numOfDraws, 0);
