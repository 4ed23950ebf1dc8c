#pragma once
// How a gameplay level opens: the level's cut scene with its camera and typed briefing, then
// the start button removes it, sets the level's vegetation, may offer a new sniper gun or skin
// for a rewarded video, and switches the gameplay on. Trophy Hunt plays at once; daily
// missions show their own object until they start.
#include <array>
#include <string>
#include <vector>

#include "arsenal/persistable_so.h"
#include "arsenal/weapons_data.h"
#include "arsenal/weapons_texture.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/ui/graphic.h"
#include "platform/visual/material.h"
#include "state/game_modes.h"

class GameManagerScript;
class TypeWriterEffect;

// The six vegetation groups, in the order of a vegetation row.
inline constexpr std::array<const char*, 6> kVegetationGroups = {"pine01",
                                                                 "jungle_snow_Con_Trees",
                                                                 "jungle_snow_Trees",
                                                                 "jungle_snow_Trees_1",
                                                                 "jungle_snow_Trees_2",
                                                                 "jungle_snow_Trees_3"};
// One level's vegetation: 1 active, 0 inactive, -1 unchanged, per group.
using VegetationRow = std::array<int, 6>;
inline constexpr VegetationRow kVegetationUnchanged = {-1, -1, -1, -1, -1, -1};

class Cut_Scene_Manager : public eng::Component {
  ENG_COMPONENT(Cut_Scene_Manager)
 public:
  enum class PopUps { newSkin = 1, newGun = 2, nothing = 3 };

  Cut_Scene_Manager();

  std::vector<eng::Ref<eng::GameObject>> static_Levels, non_static_Levels;
  eng::Ref<eng::GameObject> safari_Levels, safariE_Levels;
  std::vector<eng::Ref<eng::GameObject>> animalHunt_Levels, safariEscape_Levels;
  std::vector<eng::Ref<eng::GameObject>> safariCameras;
  std::vector<eng::Ref<eng::GameObject>> DailyMissionLevels;
  eng::Ref<eng::GameObject> all_GamePlay_Objects, cut_Scene_Object;
  eng::Ref<eng::GameObject> rewarded_Video_Skin, rewarded_Video_Gun, rewardAchieved;
  eng::Ref<TypeWriterEffect> typeWriterEffect;
  eng::Ref<eng::Text> text;
  eng::Ref<eng::GameObject> environmnet, bottomBar;
  std::vector<eng::Ref<eng::GameObject>> hide_Environment_Part;
  eng::Ref<GameManagerScript> gameManagerScript;
  PopUps popUps = PopUps::nothing;
  WeaponsData* sniperData = nullptr;
  WeaponsData* otherGunsData = nullptr;
  WeaponsTexture* sniperSkin = nullptr;
  WeaponsTexture* otherGunsSkin = nullptr;
  eng::Ref<PersistableSO> saveData;
  bool isLowEndDevice = false;
  eng::Ref<eng::GameObject> pine01, jungle_snow_Con_Trees, jungle_snow_Trees, jungle_snow_Trees_1,
      jungle_snow_Trees_2, jungle_snow_Trees_3;
  // The two tree materials the vegetation shares, and their textures: normal for the cut-scene
  // modes and Trophy Hunt, toned for the daily missions.
  std::vector<eng::MaterialPtr> TreeMat;
  std::vector<eng::Texture> TreeTextureNormal, TreeTextureTonish;

  // Level data the scene builder fills from content/presentation: the briefing text and the
  // vegetation row of each level, per mode, index = level - 1.
  std::array<std::vector<std::string>, kModeCount> briefings;
  std::array<std::vector<VegetationRow>, kModeCount> vegetation;

  void OnCreate() override;
  void OnStart() override;
  void VisitFields(eng::FieldVisitor& v) override;

  void Start_Level();
  void TreeManagement();
  void ShowSmartBanner();
  void ShowFreeSkinRewarded();
  void Show_NewGun_Rewarded();
  void ShowRewardSkin();
  void ShowRewardGun();
  void Get_Reward_Skin();
  void Get_Reward_Gun();
  void ShowRewardAchieved(eng::GameObject* offer);
  void ClosePopup();
  // Closes the reward-won popup and brings the bottom bar back.
  void CloseRewardAchieved();
  void Check_Which_PopUp_Open(bool isFixed, PopUps value);
  void Show_AnalyticsEvent(const std::string& eventName);

 private:
  void SetUp();
  void SetVegetation(Mode m, int level);
  void SetTreeTextures(const std::vector<eng::Texture>& textures);
  void TypeBriefing(Mode m, int level);
  void ShowPopup(eng::GameObject* popup, const GunSprite* prize, int frameChild);
  void SetBottomBar(bool on);
};
