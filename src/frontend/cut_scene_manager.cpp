/*
 * Turns the stored mode flags and level numbers into scene state, in two stages. SetUp runs at
 * creation and picks the level object, tree textures and briefing; Start_Level runs later and
 * swaps the cut scene for the gameplay root. In between, Check_Which_PopUp_Open may set popUps,
 * which Start_Level reads to decide on an offer. An accepted offer goes from a Show_Reward request
 * to the matching Get_Reward method, which changes sniperData, saves it and shows the won prize.
 * Level numbers are stored from 1, while the lists are indexed from 0.
 */
#include "frontend/cut_scene_manager.h"

#include "frontend/type_writer_effect.h"
#include "gameplay/game_manager_script.h"
#include "gameplay/video_notice.h"
#include "platform/animation/tween.h"
#include "platform/core/errors.h"
#include "platform/core/random.h"
#include "platform/ui/canvas.h"
#include "services/ads_manager.h"
#include "services/analytics.h"
#include "services/network.h"
#include "state/progress_store.h"

namespace {

// The chosen level of a mode (1 when never written).
int LevelOf(Mode m) { return store::Get(Info(m).levelKey, 1); }

// For groups a scene may leave unset; objects the level can't do without go through eng::Need
// instead.
void SetActiveIfSet(const eng::Ref<eng::GameObject>& o, bool on) {
  if (o) o->SetActive(on);
}

// The canvas of a popup, switched on or off, with every tween below it woken when shown.
void ShowCanvas(eng::GameObject& popup, bool on) {
  // The popup is hidden through its canvas, so its object's active state is left alone. Hiding
  // stops here and does not touch the tweens.
  eng::Need(popup.GetComponent<eng::Canvas>(), "popup canvas").SetEnabled(on);
  if (!on) return;
  for (auto* t : popup.GetComponentsInChildren<eng::Tween>(true)) {
    t->SetEnabled(true);
    // Enabling alone would not rewind a tween, so the restart makes a popup shown a second time
    // play its opening again.
    t->Restart();
  }
}

// The image of a popup: its child `first`, then that one's child `second`.
eng::Image& PopupImage(eng::GameObject& popup, int first, int second) {
  // The picture is found by position, not by name: the offers use children 1 then 0, the won-prize
  // popup 1 then 3. Reordering the children of a popup means changing these numbers.
  eng::GameObject* frame = popup.transform().GetChild(first).gameObject();
  return eng::Need(frame->transform().GetChild(second).gameObject()->GetComponent<eng::Image>(),
                   "popup image");
}

// The prize's picture (the gun in its skin), untinted, with its name when the picture carries a
// caption.
void Picture(eng::Image& image, const GunSprite& prize) {
  image.sprite = prize.name;
  image.color = {1, 1, 1, 1};
  if (auto* caption = image.gameObject()->GetComponentInChildren<eng::Text>()) caption->text = prize.name;
}

}  // namespace

// Registers the handlers under fixed text names, so a renamed method must keep its string or its
// callers by name must change too. Show_AnalyticsEvent takes an argument and is therefore passed
// as a member pointer instead of a lambda.
Cut_Scene_Manager::Cut_Scene_Manager() {
  Expose("Start_Level", [this] { Start_Level(); });
  Expose("TreeManagement", [this] { TreeManagement(); });
  Expose("ShowSmartBanner", [this] { ShowSmartBanner(); });
  Expose("ShowFreeSkinRewarded", [this] { ShowFreeSkinRewarded(); });
  Expose("Show_NewGun_Rewarded", [this] { Show_NewGun_Rewarded(); });
  Expose("ShowRewardSkin", [this] { ShowRewardSkin(); });
  Expose("ShowRewardGun", [this] { ShowRewardGun(); });
  Expose("Get_Reward_Skin", [this] { Get_Reward_Skin(); });
  Expose("Get_Reward_Gun", [this] { Get_Reward_Gun(); });
  Expose("ClosePopup", [this] { ClosePopup(); });
  Expose("CloseRewardAchieved", [this] { CloseRewardAchieved(); });
  Expose("Show_AnalyticsEvent", &Cut_Scene_Manager::Show_AnalyticsEvent);
}

void Cut_Scene_Manager::OnCreate() {
  eng::CatchAll([&] { SetUp(); });
}

void Cut_Scene_Manager::SetUp() {
  auto& sniper = eng::Need(sniperData, "sniperData");
  // The rifle gets its selected skin before any mode is handled, so this applies in Trophy Hunt
  // and the daily missions as well.
  eng::Need(sniperSkin, "sniperSkin").SetMaterial(sniper.Selected_Gun(), sniper.Selected_Skin());

  const bool cutSceneMode = store::Flag(keys::CampaignMode) || store::Flag(keys::AdventureMode) ||
                            store::Flag(keys::SafariMode) || store::Flag(keys::AnimalHuntMode) ||
                            store::Flag(keys::SafariEscapeMode);
  const bool daily = store::Flag(keys::DailyMissionMode) || store::Flag(keys::DailyMissionModeMenu);
  if (cutSceneMode) {
    // Gameplay stays off under the cut scene until Start_Level swaps the two roots.
    SetTreeTextures(TreeTextureNormal);
    eng::Need(cut_Scene_Object.get(), "cut_Scene_Object").SetActive(true);
    eng::Need(all_GamePlay_Objects.get(), "all_GamePlay_Objects").SetActive(false);
  } else if (daily) {
    // The daily missions keep the roots as the scene has them, under toned trees.
    SetTreeTextures(TreeTextureTonish);
  } else {
    // Trophy Hunt plays at once, its vegetation set here.
    eng::Need(cut_Scene_Object.get(), "cut_Scene_Object").SetActive(false);
    eng::Need(all_GamePlay_Objects.get(), "all_GamePlay_Objects").SetActive(true);
    SetTreeTextures(TreeTextureNormal);
    // TreeManagement has no case for Trophy Hunt, so its vegetation row has to be applied here.
    SetVegetation(Mode::TrophyHunt, LevelOf(Mode::TrophyHunt));
  }
  // The first level ever entered ends the first-run funnel.
  if (store::Get(keys::OneTimeMainMenuFlow, 0) != 1) {
    // The stored 1 makes the event a one-time one: later levels find it and skip this block.
    store::Set(keys::OneTimeMainMenuFlow, 1);
    Show_AnalyticsEvent("Objective_Panel");
  }

  if (store::Get(keys::LowEndDevice, 0) == 1)
    for (auto& o : hide_Environment_Part) eng::Need(o.get(), "hide_Environment_Part").SetActive(false);

  if (store::Flag(keys::CampaignMode)) {
    const int l = LevelOf(Mode::Campaign);
    // The flags are tested in order and the first one set wins. Stored level 3 switches on
    // static_Levels[2].
    eng::Need(eng::At(static_Levels, l - 1).get(), "static_Levels").SetActive(true);
    TypeBriefing(Mode::Campaign, l);
    // Drops an offer left in popUps, so a campaign level starts without one unless
    // Check_Which_PopUp_Open sets it again afterwards.
    popUps = PopUps::nothing;
  } else if (store::Flag(keys::AdventureMode)) {
    const int l = LevelOf(Mode::Adventure);
    eng::Need(eng::At(non_static_Levels, l - 1).get(), "non_static_Levels").SetActive(true);
    TypeBriefing(Mode::Adventure, l);
  } else if (store::Flag(keys::SafariMode)) {
    const int l = LevelOf(Mode::Safari);
    eng::Need(safari_Levels.get(), "safari_Levels").SetActive(true);
    // Safari has a single root for its levels, so variety comes from a randomly drawn camera
    // instead of a level object.
    eng::Need(eng::At(safariCameras, eng::Random::Range(0, 3)).get(), "safariCameras").SetActive(true);
    // The listed levels swap groups 1 and 3 for the plain group and group 2 during the cut scene;
    // others, such as 1, 5, 8 and 10, keep the scene's own setting. The level's vegetation row is
    // applied later, when Start_Level calls TreeManagement.
    static constexpr int kSnowLevels[] = {2, 3, 4, 6, 7, 9, 11, 12, 13, 14, 15};
    for (int s : kSnowLevels)
      if (s == l) {
        SetActiveIfSet(jungle_snow_Trees_1, false);
        SetActiveIfSet(jungle_snow_Trees_3, false);
        SetActiveIfSet(jungle_snow_Trees, true);
        SetActiveIfSet(jungle_snow_Trees_2, true);
      }
    TypeBriefing(Mode::Safari, l);
  } else if (store::Flag(keys::AnimalHuntMode)) {
    const int l = LevelOf(Mode::AnimalHunt);
    eng::Need(eng::At(animalHunt_Levels, l - 1).get(), "animalHunt_Levels").SetActive(true);
    TypeBriefing(Mode::AnimalHunt, l);
  } else if (store::Flag(keys::SafariEscapeMode)) {
    eng::Need(safariE_Levels.get(), "safariE_Levels").SetActive(true);
    TypeBriefing(Mode::SafariEscape, LevelOf(Mode::SafariEscape));
  } else if (store::Flag(keys::DailyMissionMode)) {
    // Both daily flags index the same list of objects, but each reads its own stored level.
    // Start_Level must use the same pairing to switch off the object shown here.
    eng::Need(eng::At(DailyMissionLevels, LevelOf(Mode::DailyMission) - 1).get(), "DailyMissionLevels")
        .SetActive(true);
  } else if (store::Flag(keys::DailyMissionModeMenu)) {
    eng::Need(eng::At(DailyMissionLevels, LevelOf(Mode::DailyMissionMenu) - 1).get(), "DailyMissionLevels")
        .SetActive(true);
  }

  // Comes after the low-end parts are switched off, so the environment appears already reduced.
  eng::Need(environmnet.get(), "environmnet").SetActive(true);
  // Start_Level reads this copy, not the store, when it decides whether to offer a prize.
  isLowEndDevice = store::Get(keys::LowEndDevice, 0) == 1;
}

// Texture 0 goes to material 0 and texture 1 to material 1, so a list that isn't empty must hold
// at least two. The materials are shared, so one assignment changes the trees that use them.
void Cut_Scene_Manager::SetTreeTextures(const std::vector<eng::Texture>& textures) {
  if (textures.empty()) return;  // the materials keep the textures they were made with
  for (std::size_t i = 0; i < 2; ++i)
    eng::Need(eng::At(TreeMat, long(i)).get(), "TreeMat").texture = eng::At(textures, long(i));
}

// A level outside 1 to the list's size, or one with an empty text, types nothing. The range is
// tested before the list is indexed, so level 0 never becomes index -1.
void Cut_Scene_Manager::TypeBriefing(Mode m, int level) {
  const auto& list = briefings[std::size_t(m)];
  if (level < 1 || level > int(list.size()) || list[std::size_t(level - 1)].empty()) return;
  eng::Need(typeWriterEffect.get(), "typeWriterEffect").ShowText(list[std::size_t(level - 1)], text.get());
}

void Cut_Scene_Manager::OnStart() {
  eng::CatchAll([&] {
    if (AdsManager::Instance) AdsManager::Instance->HideRectBanner();
    ShowSmartBanner();
  });
}

// Hides what SetUp showed and switches the gameplay on. Daily missions only lose their level
// object; other modes may get an offer first, then lose the cut scene and receive their
// vegetation. An offer does not hold the start back: the remaining steps run with the popup open.
void Cut_Scene_Manager::Start_Level() {
  eng::CatchAll([&] {
    const bool dailyMode = store::Flag(keys::DailyMissionMode);
    const bool dailyMenu = store::Flag(keys::DailyMissionModeMenu);
    if (dailyMode)
      eng::Need(eng::At(DailyMissionLevels, LevelOf(Mode::DailyMission) - 1).get(), "DailyMissionLevels")
          .SetActive(false);
    if (dailyMenu)
      eng::Need(eng::At(DailyMissionLevels, LevelOf(Mode::DailyMissionMenu) - 1).get(), "DailyMissionLevels")
          .SetActive(false);
    if (!dailyMode && !dailyMenu) {
      auto& sniper = eng::Need(sniperData, "sniperData");
      // With no gun to offer, or on a low-end device, ClosePopup resets popUps and calls
      // Start_Level again. That inner call finds nothing to offer and finishes the start; the
      // outer one then repeats the last steps with the same values.
      if (popUps == PopUps::newGun) {
        if (!isLowEndDevice && sniper.Is_Gun_Available())
          Show_NewGun_Rewarded();
        else
          ClosePopup();
      } else if (popUps == PopUps::newSkin) {
        if (!isLowEndDevice && sniper.Is_Skin_Available())
          ShowFreeSkinRewarded();
        else
          ClosePopup();
      }
      eng::Need(cut_Scene_Object.get(), "cut_Scene_Object").SetActive(false);
      TreeManagement();
    }
    eng::Need(all_GamePlay_Objects.get(), "all_GamePlay_Objects").SetActive(true);
  });
}

// A level without a row changes nothing. A row starting {1, 0, -1} switches pine01 on and
// jungle_snow_Con_Trees off, and leaves jungle_snow_Trees as it is.
void Cut_Scene_Manager::SetVegetation(Mode m, int level) {
  const auto& rows = vegetation[std::size_t(m)];
  if (level < 1 || level > int(rows.size())) return;
  const VegetationRow& row = rows[std::size_t(level - 1)];
  // Must stay in the order of kVegetationGroups, since one index serves the row, this table and
  // the name given to eng::Need.
  eng::Ref<eng::GameObject>* groups[] = {&pine01,
                                         &jungle_snow_Con_Trees,
                                         &jungle_snow_Trees,
                                         &jungle_snow_Trees_1,
                                         &jungle_snow_Trees_2,
                                         &jungle_snow_Trees_3};
  for (std::size_t g = 0; g < row.size(); ++g)
    if (row[g] >= 0) eng::Need(groups[g]->get(), kVegetationGroups[g]).SetActive(row[g] == 1);
}

// Applies the row of the first mode whose flag is set. Safari Escape and the daily missions are
// not listed, so their vegetation stays as it was.
void Cut_Scene_Manager::TreeManagement() {
  eng::CatchAll([&] {
    for (Mode m : {Mode::Campaign, Mode::Adventure, Mode::Safari, Mode::AnimalHunt})
      if (store::Flag(Info(m).flag)) {
        SetVegetation(m, LevelOf(m));
        return;
      }
  });
}

void Cut_Scene_Manager::ShowSmartBanner() {
  eng::CatchAll([&] {
    // The ad service is looked up only when there is a network, so playing offline does not
    // require it.
    if (services::InternetReachable()) eng::Need(AdsManager::Instance.get(), "ad service").ShowBanner();
  });
}

// A scene may have no bottom bar, but one that is set must carry a canvas.
void Cut_Scene_Manager::SetBottomBar(bool on) {
  if (bottomBar) eng::Need(bottomBar->GetComponent<eng::Canvas>(), "bottomBar canvas").SetEnabled(on);
}

// Shared by both offers. The bar is hidden first and comes back through ClosePopup or
// CloseRewardAchieved.
void Cut_Scene_Manager::ShowPopup(eng::GameObject* popup, const GunSprite* prize, int frameChild) {
  SetBottomBar(false);
  auto& p = eng::Need(popup, "popup");
  ShowCanvas(p, true);
  Picture(PopupImage(p, 1, frameChild), eng::Need(prize, "prize picture"));
}

void Cut_Scene_Manager::Show_NewGun_Rewarded() {
  eng::CatchAll([&] {
    auto& sniper = eng::Need(sniperData, "sniperData");
    // Skin 0 is used because the player's selected skin belongs to the selected gun, not to the
    // offered one. The skin offer does the reverse: selected gun, offered skin.
    auto prize = eng::Need(sniperSkin, "sniperSkin").GetTexture(sniper.Get_Available_Gun(), 0);
    ShowPopup(rewarded_Video_Gun.get(), prize.get(), 0);
  });
}

void Cut_Scene_Manager::ShowFreeSkinRewarded() {
  eng::CatchAll([&] {
    auto& sniper = eng::Need(sniperData, "sniperData");
    auto prize =
        eng::Need(sniperSkin, "sniperSkin").GetTexture(sniper.Selected_Gun(), sniper.Get_Available_Skin());
    ShowPopup(rewarded_Video_Skin.get(), prize.get(), 0);
  });
}

// Only asks for the video. Nothing is unlocked here; that happens in Get_Reward_Gun.
void Cut_Scene_Manager::ShowRewardGun() {
  eng::CatchAll([&] {
    AdsManager& ads = eng::Need(AdsManager::Instance.get(), "ad service");
    video_notice::ReadyOrSay(engine(), &ads);
    if (services::InternetReachable()) ads.ShowRewardedVideoAny(RewardType::Gun_Reward);
  });
}

void Cut_Scene_Manager::ShowRewardSkin() {
  eng::CatchAll([&] {
    AdsManager& ads = eng::Need(AdsManager::Instance.get(), "ad service");
    video_notice::ReadyOrSay(engine(), &ads);
    if (services::InternetReachable()) ads.ShowRewardedVideoAny(RewardType::Skin_Reward);
  });
}

void Cut_Scene_Manager::Get_Reward_Gun() {
  eng::CatchAll([&] {
    auto& sniper = eng::Need(sniperData, "sniperData");
    // Read once, so both calls below concern the same gun even if they change which one is
    // available.
    const int won = sniper.Get_Available_Gun();
    sniper.Used(won);
    sniper.SetLockedUnlocked(won);
    // Sniper rifles are numbered from 6 in "Gun" and by the controller.
    const int gun = sniper.Selected_Gun() + 6;
    // The number comes from the selection as it stands after the two calls above: selected index 2
    // is stored and equipped as gun 8.
    store::Set(keys::Gun, gun);
    eng::Need(gameManagerScript.get(), "gameManagerScript").EquipGun(gun);
    sniper.reward_Achieved = true;
    // Saved after the last change to sniperData, so the unlock is already in place when the data
    // is written.
    if (saveData) saveData->SaveDataBase();
    ShowRewardAchieved(rewarded_Video_Gun.get());
  });
}

void Cut_Scene_Manager::Get_Reward_Skin() {
  eng::CatchAll([&] {
    auto& sniper = eng::Need(sniperData, "sniperData");
    sniper.Set_Unlocked_Skin(sniper.Get_Available_Skin());
    // Applied again because the rifle still wears the material SetUp gave it.
    eng::Need(sniperSkin, "sniperSkin").SetMaterial(sniper.Selected_Gun(), sniper.Selected_Skin());
    sniper.reward_Achieved = true;
    if (saveData) saveData->SaveDataBase();
    ShowRewardAchieved(rewarded_Video_Skin.get());
  });
}

// Replaces the offer with the won-prize popup, leaving the bottom bar hidden. The picture is built
// from the selected gun and skin, so the Get_Reward methods must update sniperData before calling
// this.
void Cut_Scene_Manager::ShowRewardAchieved(eng::GameObject* offer) {
  eng::CatchAll([&] {
    ShowCanvas(eng::Need(offer, "offer"), false);
    auto& won = eng::Need(rewardAchieved.get(), "rewardAchieved");
    ShowCanvas(won, true);
    auto& sniper = eng::Need(sniperData, "sniperData");
    auto prize =
        eng::Need(sniperSkin, "sniperSkin").GetTexture(sniper.Selected_Gun(), sniper.Selected_Skin());
    Picture(PopupImage(won, 1, 3), eng::Need(prize.get(), "prize picture"));
  });
}

void Cut_Scene_Manager::ClosePopup() {
  eng::CatchAll([&] {
    // The offer goes and the bottom bar comes back with the level.
    for (auto* offer : {rewarded_Video_Gun.get(), rewarded_Video_Skin.get()})
      if (offer) ShowCanvas(*offer, false);
    SetBottomBar(true);
  });
  // Must come before Start_Level. With popUps still at newGun and no gun available, Start_Level
  // would call ClosePopup again and the two would recurse without end.
  popUps = PopUps::nothing;
  Start_Level();
}

// Unlike ClosePopup it does not call Start_Level, as the level's start went on while the offer was
// open.
void Cut_Scene_Manager::CloseRewardAchieved() {
  eng::CatchAll([&] {
    ShowCanvas(eng::Need(rewardAchieved.get(), "rewardAchieved"), false);
    SetBottomBar(true);
  });
}

// After a won reward, the next call with isFixed false is used up: it clears reward_Achieved and
// offers nothing, and the call after that sets its value again. A fixed call sets its value
// regardless and leaves the flag standing.
void Cut_Scene_Manager::Check_Which_PopUp_Open(bool isFixed, PopUps value) {
  eng::CatchAll([&] {
    auto& sniper = eng::Need(sniperData, "sniperData");
    if (!isFixed && sniper.reward_Achieved) {
      sniper.reward_Achieved = false;
      popUps = PopUps::nothing;
    } else {
      popUps = value;
    }
  });
}

void Cut_Scene_Manager::Show_AnalyticsEvent(const std::string& eventName) {
  services::Show_AnalyticsEvent(eventName);
}

// Covers the scene references and simple state. The weapon data pointers, saveData, tree materials
// and textures, briefings and vegetation are not visited, so a visitor neither sees nor fills
// them.
void Cut_Scene_Manager::VisitFields(eng::FieldVisitor& v) {
  v.Visit("static_Levels", static_Levels);
  v.Visit("non_static_Levels", non_static_Levels);
  v.Visit("safari_Levels", safari_Levels);
  v.Visit("safariE_Levels", safariE_Levels);
  v.Visit("animalHunt_Levels", animalHunt_Levels);
  v.Visit("safariEscape_Levels", safariEscape_Levels);
  v.Visit("safariCameras", safariCameras);
  v.Visit("DailyMissionLevels", DailyMissionLevels);
  v.Visit("all_GamePlay_Objects", all_GamePlay_Objects);
  v.Visit("cut_Scene_Object", cut_Scene_Object);
  v.Visit("rewarded_Video_Skin", rewarded_Video_Skin);
  v.Visit("rewarded_Video_Gun", rewarded_Video_Gun);
  v.Visit("rewardAchieved", rewardAchieved);
  v.Visit("typeWriterEffect", typeWriterEffect);
  v.Visit("text", text);
  v.Visit("environmnet", environmnet);
  v.Visit("bottomBar", bottomBar);
  v.Visit("hide_Environment_Part", hide_Environment_Part);
  v.Visit("gameManagerScript", gameManagerScript);
  v.Visit("popUps", popUps);
  v.Visit("isLowEndDevice", isLowEndDevice);
  v.Visit("pine01", pine01);
  v.Visit("jungle_snow_Con_Trees", jungle_snow_Con_Trees);
  v.Visit("jungle_snow_Trees", jungle_snow_Trees);
  v.Visit("jungle_snow_Trees_1", jungle_snow_Trees_1);
  v.Visit("jungle_snow_Trees_2", jungle_snow_Trees_2);
  v.Visit("jungle_snow_Trees_3", jungle_snow_Trees_3);
}
