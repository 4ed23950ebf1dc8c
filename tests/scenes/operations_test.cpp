// Every operation a component offers to buttons, messages, delayed calls and tools is reachable
// by name, with typed arguments, on the components the scene builders make.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "scenes/scene_walk.h"
#include "services/ads_manager.h"

namespace {

// Operations other components, buttons and scene events call by name, per component type.
const std::map<std::string, std::vector<std::string>> kOperations = {
    {"SplashManager", {"ShowMoreAds", "TutorialOver"}},
    {"DelayScene", {"Activate_Environment"}},
    {"GameManagerScript",
     {"EquipGun",
      "Set_Walker_Controller",
      "Set_Sniper_Controller",
      "GameOverFunc",
      "LevelCompleteFunc",
      "Pause",
      "Resume",
      "Deactivate_All_SceneObjects",
      "Activate_All_SceneObjects",
      "Restart",
      "LoadExtraInterAd",
      "ShowExtraAds",
      "MainMenu",
      "RateUs",
      "Next",
      "OpenLevelCampaign",
      "OpenLevelAdventure",
      "OpenLevelHunting",
      "OpenLevelDailyMission",
      "OpenLevelDailyMissionMenu",
      "ShowPainUI",
      "HidePainUI",
      "ShowAds",
      "ShowBanner",
      "HideBanner",
      "ShowSmartBanner",
      "HideSmartBanner",
      "Show_AnalyticsEvent"}},
    {"LevelManager", {"Set_Dino_Count", "Set_Pos"}},
    {"DinoCountScript", {"CallLevelComplete"}},
    {"GameCompleteManager",
     {"AdBreak",
      "OpenPanel",
      "HidePanels",
      "GameComplete",
      "GameOver",
      "Next",
      "Restart",
      "MainMenu",
      "ShowAds",
      "ShowBanner",
      "HideBanner",
      "Show_AnalyticsEvent",
      "OpenLevelCampaign",
      "OpenLevelAdventure",
      "OpenLevelHunting",
      "OpenLevelSafari",
      "OpenLevelAnimalHunt",
      "OpenLevelSafariEscape",
      "OpenLevelDailyMission",
      "OpenLevelDailyMissionMenu"}},
    {"Gun1", {"Shoot", "ActivateZoom", "HideGun", "ValueChangeCheck"}},
    {"WeaponSwitching", {"SelectWeapons", "IsSniper"}},
    {"CharacterDamage", {"ApplyDamage", "ApplyDamage_SingleShot", "Die", "Other_Dinos_Active"}},
    {"LocationDamage", {"ApplyDamage", "Kill_At_SingleShot"}},
    {"DinoAI", {"SetDestination", "PlayAnim", "ChangeToWalk", "PlayRunAnim", "ChangeToIdle", "Freeze"}},
    {"WayPointScript", {"AttackPlayer", "BitePlayer"}},
    {"JeepAi",
     {"GotoNextPoint", "Set_WayPoint", "NextPoint", "Continue", "UpdateDestPoint", "DelayBeforeSwitch"}},
    {"MenuHandler",
     {"Choose_Menu",
      "SelectedMenu",
      "HideAllMenus",
      "Check_Survival_Mode",
      "Check_Adventure_Mode",
      "Check_Safari_Mode",
      "Check_SafariEscape_Mode",
      "Check_DailyMission_Mode",
      "CheckNewModeAvailable_Survival",
      "CheckNewModeAvailable_Adventure",
      "CheckNewModeAvailable_Safari",
      "CheckNewModeAvailable_SafariEscape",
      "CheckNewModeAvailable_DailyMission",
      "Set_Coins",
      "RewardCoins",
      "ShowRewardedAds",
      "ShowAds",
      "ShowMoreAds",
      "ShowExtraAds",
      "LoadInterAd",
      "LoadExtraInterAd",
      "SpinNotiCheck",
      "ClickOnDailyRewardBtn",
      "Show_AnalyticsEvent",
      "_Quit",
      "TutorialOver",
      "OpenCrossPromotion"}},
    {"LevelsHandler",
     {"OpenLevel_Campaign", "CheckForLevel_Campaign", "CheckForLevel_DailyMissionMenu",
      "OpenLevel_DailyMissionMenu", "Set_Campaign_btnNext", "Set_TrophyHunt_btnNext_Status",
      "Scroll_Down_Campaign", "Scroll_Up_Campaign", "Scroll_Down_SafariEscape", "Scroll_Up_SafariEscape",
      "ScrolltoSelectedLevel"}},
    {"ScrollSnapRect2",
     {"SetPagePositions", "SetPage", "LerpToPage", "NextScreen", "PreviousScreen", "InitPageSelection",
      "SetPageSelection"}},
    {"Cut_Scene_Manager",
     {"Start_Level", "TreeManagement", "ShowSmartBanner", "ShowFreeSkinRewarded", "Show_NewGun_Rewarded",
      "ShowRewardSkin", "ShowRewardGun", "Get_Reward_Skin", "Get_Reward_Gun", "ClosePopup",
      "Show_AnalyticsEvent"}},
    {"CSCamLerp", {"ForcedSkipped", "StartObjective"}},
    {"SettingsHandler",
     {"SoundOn", "SoundOff", "MusicOn", "MusicOff", "VibrationOn", "VibrationOff", "Sound_Status",
      "Music_Status", "Vibration_Status", "AudioOn", "AudioOff", "EnableMusic", "DisableMusic"}},
    {"WeaponsHandler",
     {"Sniper_Gun_Status", "Other_Guns_Status", "Select_Sniper_Gun", "Select_Other_Gun", "BuySniper",
      "BuyOtherGun", "Scroll_Down_Sniper", "Scroll_Up_Sniper", "Scroll_Down_Other", "Scroll_Up_Other"}},
    {"WeaponCustomizeHandler",
     {"Sniper_Skin_Status", "OtherGun_Skin_Status", "Select_Sniper_Skin", "Select_OtherGun_Skin",
      "Buy_Sniper_Skin", "Buy_Other_Gun_Skin"}},
    {"DailyReward",
     {"checkReward", "giveGift", "claimReward", "updateCoinText", "backRewardBtn", "onSubreward",
      "openSpinPanel", "closeSpinPanel"}},
    {"SWManager", {"Spin", "giveReward", "updateCoinText", "closeSubSpinPanel", "SpinAvailabality"}},
    {"MyTimeRewardScript",
     {"ShowRewardStatus", "ActivateFreeReward", "ClickOnClaimReward", "ClickOnClaimAd", "AfterWatchingAd",
      "GiveReward", "AdBreak", "ShowAds"}},
    {"AdsManager",
     {"ShowBanner", "HideBanner", "ShowRectBanner", "HideRectBanner", "ShowSmartBanner", "HideSmartBanner",
      "ShowInterstitialAny", "ShowInterWithAdBreak", "ShowRewardedVideoAny", "ShowRewardVideo"}},
};

// Both tests work from the same gathered map of component type to operation names, and each walks
// all the scenes for itself, since every TEST_F gets a new fixture. Only names are collected, so a
// changed argument list does not show up here.
class Operations : public SceneWalk {
 protected:
  // Every operation of every component type the scenes build.
  std::map<std::string, std::set<std::string>> Seen() {
    // Names are copied into strings because the components they come from belong to one scene, and
    // the next Walk loads another. The set folds repeats: a type built in ten scenes, or ten times
    // in one scene, still has one entry per operation.
    std::map<std::string, std::set<std::string>> seen;
    // The result is a union over all cases: an operation counts as seen once a single instance in
    // a single scene and mode exposes it. Walk's ASSERT returns only from Walk, so a scene that
    // fails to load records its failure and the loop goes on; types built only there then turn up
    // as missing too.
    for (const Case& c : Cases())
      Walk(c, [&](eng::Component& comp) {
        // Indexing creates the entry even when the component has no operations. That lets a type
        // that was built but exposes nothing be told apart from a type no scene built.
        auto& ops = seen[comp.TypeName()];
        for (const eng::Operation& op : comp.operations()) ops.insert(op.name);
      });
    // Needs all cases walked first, since some types may be built in one scene or mode only.
    return seen;
  }
};

// The ad service pays a watched video by the receiver's type and method name: a rename on
// either side would pay nobody, silently.
TEST_F(Operations, EveryRewardTypeReachesABuiltReceiver) {
  // Not const, because the lookup below uses operator[], which may insert.
  auto seen = Seen();
  // The list is written by hand: a reward type added to the enum is checked only once it is added
  // here as well.
  for (RewardType t : {RewardType::Store_Coin_Reward, RewardType::Level_Complete_Reward,
                       RewardType::Gun_Reward, RewardType::Skin_Reward, RewardType::TimeReward}) {
    const RewardHandler& h = HandlerOf(t);
    // A component type that no scene built yields a fresh empty set, so count gives 0 and the
    // check fails just as it does for a renamed method. The match is exact, including case.
    EXPECT_TRUE(seen[h.component].count(h.method))
        << "reward " << int(t) << ": " << h.component << "." << h.method;
  }
}

// The check runs one way: kOperations is the least each type must expose, and extra operations on
// a component pass. Renaming an operation therefore means changing its entry in the table too.
TEST_F(Operations, EveryNamedOperationIsExposedOnTheBuiltComponents) {
  auto seen = Seen();
  for (const auto& [type, ops] : kOperations) {
    // find rather than operator[], so that an absent type is reported as such instead of looking
    // like one with no operations.
    auto it = seen.find(type);
    if (it == seen.end()) {
      // Non-fatal, so the types after this one are still checked in the same run.
      ADD_FAILURE() << type << " is built by no scene";
      // Skips the name loop, which would otherwise dereference end(). An unbuilt type thus gives
      // one failure, not one for each of its operations.
      continue;
    }
    // EXPECT keeps going after a miss, so one run lists all the missing names: a built
    // LevelManager exposing neither of its two operations gives two failures.
    for (const std::string& op : ops)
      EXPECT_TRUE(it->second.count(op)) << type << "." << op << " is not exposed";
  }
}

}  // namespace
