#include <gtest/gtest.h>

#include "flow/flow_fixture.h"
#include "platform/audio/audio_system.h"
#include "scenes/menu_scene.h"
#include "state/delay_scene.h"
#include "state/loading_gameplay.h"

namespace {

class MenuTest : public FlowTest {
 protected:
  MenuTest() {
    for (const char* s : scenes::kGameplay) Stub(s);
    E().scenes().Add(scenes::kMenu, game::BuildMenuScene);
    E().scenes().Add(scenes::kMenu1GB, game::BuildMenu1GBScene);
  }
  DelayScene* Intro() { return E().FindObjectOfType<DelayScene>(); }
  bool Interactable(const std::string& button) {
    return Obj(button)->GetComponent<eng::Button>()->interactable;
  }
  void OpenEveryLevel() {
    for (const ModeInfo& m : AllModes()) store::Set(m.completedKey, m.levelCount);
  }
};

TEST_F(MenuTest, IntroKeepsTheMenuSilentForFiveSeconds) {
  Open(scenes::kMenu);
  ASSERT_NE(Intro(), nullptr);
  EXPECT_TRUE(Active("allPanels"));
  EXPECT_FALSE(Active("fadeScreen"));
  EXPECT_FALSE(Active("environment"));
  EXPECT_FALSE(Obj("backGroundImage")->GetComponent<eng::Image>()->enabled());
  EXPECT_EQ(eng::AudioListener::volume(), 0);
  RunFor(4.9);
  EXPECT_EQ(eng::AudioListener::volume(), 0);
  EXPECT_FALSE(Intro()->start);
  RunFor(0.2);
  EXPECT_EQ(eng::AudioListener::volume(), 1);
  EXPECT_TRUE(Intro()->start);
  Intro()->Activate_Environment(true);
  EXPECT_TRUE(Active("environment"));
  Intro()->CallMethod("Activate_Environment", std::any(false));
  EXPECT_FALSE(Active("environment"));
}

TEST_F(MenuTest, LowEndMenuUsesTheFlatBackdropAndSoundsAtOnce) {
  store::Set(keys::LowEndDevice, 1);
  Open(scenes::kMenu1GB);
  EXPECT_TRUE(Obj("backGroundImage")->GetComponent<eng::Image>()->enabled());
  EXPECT_EQ(eng::AudioListener::volume(), 1);
  EXPECT_TRUE(Intro()->low_End_Device);
  EXPECT_TRUE(Active("allPanels"));
  RunFor(6);
  EXPECT_FALSE(Intro()->start) << "no intro routine on a low-end device";
  Intro()->Activate_Environment(true);
  EXPECT_FALSE(Active("environment"));
}

TEST_F(MenuTest, FreshStoreOpensTheFirstLevelOfTheOpenModes) {
  Open(scenes::kMenu);
  Frames(1);
  for (const ModeInfo& m : AllModes()) {
    if (m.mode == Mode::DailyMissionMenu) continue;
    EXPECT_EQ(Pref(m.completedKey), 1) << m.name;
  }
  EXPECT_FALSE(store::Has("LevelCompletedDailyMissionMenu"));
  EXPECT_TRUE(Interactable("campaignLevels_0"));
  EXPECT_FALSE(Interactable("campaignLevels_1"));
  EXPECT_TRUE(Interactable("animalHuntLevels_0"));
  EXPECT_FALSE(Interactable("adventureLevels_0")) << "Adventure opens after Campaign level 6";
  EXPECT_FALSE(Interactable("safariLevels_0"));
  EXPECT_TRUE(Interactable("DailyMissionLevelsMenu_6")) << "opened by the timed reward, not by progress";
  EXPECT_THROW(Click("campaignLevels_1"), eng::UiError);

  store::Set(keys::LevelCompletedCampaign, 6);
  Open(scenes::kMenu);
  Frames(1);
  EXPECT_TRUE(Interactable("campaignLevels_5"));
  EXPECT_FALSE(Interactable("campaignLevels_6"));
  EXPECT_TRUE(Interactable("adventureLevels_0"));
  EXPECT_FALSE(Interactable("adventureLevels_1"));
}

struct Choice {
  Mode mode;
  int level;
  const char* scene;
  bool sniper;  // the gun written is the rifle in use (+6), else the other gun in use
};

TEST_F(MenuTest, ChoosingALevelRecordsModeLevelSceneAndGun) {
  OpenEveryLevel();
  Arsenal().sniperGunsData.Used(2);
  Arsenal().otherGunsData.Used(4);
  const Choice cases[] = {
      {Mode::Campaign, 8, "jungle night", true},      {Mode::Campaign, 1, "jungle day", true},
      {Mode::SafariEscape, 9, "Safari Escape", true}, {Mode::Safari, 11, "jungle night", true},
      {Mode::TrophyHunt, 3, "jungle night", true},    {Mode::TrophyHunt, 4, "jungle desert", false},
      {Mode::Adventure, 20, "jungle snow", true},     {Mode::AnimalHunt, 4, "jungle night", true},
      {Mode::DailyMission, 7, "jungle day", true},    {Mode::DailyMissionMenu, 3, "jungle desert", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << Info(c.mode).name << " level " << c.level);
    Open(scenes::kMenu);
    Frames(1);
    Click(std::string(game::LevelListName(c.mode)) + "_" + std::to_string(c.level - 1));
    for (const ModeInfo& m : AllModes()) EXPECT_EQ(Pref(m.flag), m.mode == c.mode ? 1 : 0) << m.name;
    EXPECT_EQ(Pref(Info(c.mode).levelKey), c.level);
    EXPECT_EQ(store::Get(keys::Load_Scene), c.scene);
    EXPECT_EQ(Pref(keys::Gun), c.sniper ? 2 + 6 : 4);
    EXPECT_FALSE(Active("levelSelection"));
    EXPECT_TRUE(Active("loadingMenu"));
  }
}

TEST_F(MenuTest, LoadingPanelOpensTheChosenSceneAfterItsTime) {
  for (bool online : {true, false}) {
    SCOPED_TRACE(online ? "online" : "offline");
    SetOnline(online);
    Ads().ClearRecords();
    Open(scenes::kMenu);
    Frames(1);
    auto* loader = Obj("loadingMenu")->GetComponent<loadingGamePlay>();
    ASSERT_NE(loader, nullptr);
    EXPECT_FLOAT_EQ(loader->loadTime, 0.5f);
    Click("campaignLevels_0");
    const double start = E().time().unscaledTime;
    Frames(2);
    EXPECT_EQ(Ads().Count(eng::AdFormat::RectBanner, "show"), online ? 1 : 0);
    while (Scene() == scenes::kMenu && E().time().unscaledTime - start < 5) Frames(1);
    EXPECT_EQ(Scene(), scenes::kJungleDay);
    // 0.95 / 0.5 = 1.9 s of filling, plus the frame that starts the panel and the one that loads.
    EXPECT_NEAR(E().time().unscaledTime - start, 1.9, 0.06);
  }
}

TEST_F(MenuTest, ALoadingPanelWithNoSceneToOpenGoesBackToTheMenu) {
  Open(scenes::kMenu);
  Frames(1);
  Click("campaignLevels_0");
  store::Set(keys::Load_Scene, std::string("no such scene"));  // a hand-edited store
  const double start = E().time().unscaledTime;
  while (Scene() == scenes::kMenu && E().time().unscaledTime - start < 3) Frames(1);
  Frames(1);
  EXPECT_EQ(Scene(), scenes::kMenu);
  EXPECT_FALSE(Obj("loadingMenu")->activeInHierarchy());  // a fresh menu, not the stuck panel
}

TEST_F(MenuTest, MenuRestoresTimeAndShowsTheCoins) {
  store::Set(keys::Coins, 1280);
  E().time().timeScale = 0;  // a lost level stops the game clock
  Open(scenes::kMenu);
  Frames(1);
  EXPECT_EQ(E().time().timeScale, 1);
  EXPECT_EQ(TextOf("coins_0"), "1280");
}

}  // namespace
