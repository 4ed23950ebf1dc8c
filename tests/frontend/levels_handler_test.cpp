// The level lists: status, the taps' writes and outline, the Trophy Hunt next button, the held
// arrows and the once-per-visit scroll.
#include <gtest/gtest.h>

#include "frontend/menu_fixture.h"
#include "frontend/open_menu.h"

namespace {

class LevelsTest : public MenuFixture {
 protected:
  LevelsTest() { store::Set(keys::OnBoarded, 1); }
  bool Open(Mode m, int level) {
    return Obj(std::string(game::LevelListName(m)) + "_" + std::to_string(level - 1))
        ->GetComponent<eng::Button>()
        ->interactable;
  }
  float Scroll(Mode m) { return Levels().ScrollRectOf(m)->horizontalNormalizedPosition(); }
};

TEST_F(LevelsTest, StatusOpensTheLevelsUpToTheCompletedKey) {
  store::Set(keys::LevelCompletedAdventure, 4);
  Load();
  for (int level = 1; level <= 20; ++level) EXPECT_EQ(Open(Mode::Adventure, level), level <= 4) << level;
  EXPECT_TRUE(Obj("adventureLevels_4")->transform().GetChild(2).gameObject()->activeSelf());
  EXPECT_FALSE(Obj("adventureLevels_3")->transform().GetChild(2).gameObject()->activeSelf());
}

TEST_F(LevelsTest, TappingALevelWritesModeLevelSceneAndMovesTheOutline) {
  store::Set(keys::LevelCompletedCampaign, 30);
  Load();
  Levels().OpenLevel(Mode::Campaign, 3);
  EXPECT_TRUE(HasOutline("campaignLevels_2"));
  Levels().OpenLevel(Mode::Campaign, 8);
  Frames(1);  // the old outline goes at the end of the frame
  EXPECT_EQ(Outlines(), 1);
  EXPECT_TRUE(HasOutline("campaignLevels_7"));
  for (const ModeInfo& m : AllModes()) EXPECT_EQ(Pref(m.flag), m.mode == Mode::Campaign ? 1 : 0) << m.name;
  EXPECT_EQ(Pref(keys::LevelCampaign), 8);
  EXPECT_EQ(store::Get(keys::Load_Scene), "jungle night");
  // A level past the list writes the mode and level but stops before the outline and scene.
  Levels().OpenLevel(Mode::Campaign, 40);
  EXPECT_EQ(Pref(keys::LevelCampaign), 40);
  EXPECT_EQ(store::Get(keys::Load_Scene), "jungle night");
  // A scene operation outside its table writes nothing.
  Levels().SetScene(Mode::Adventure, 0);
  EXPECT_EQ(store::Get(keys::Load_Scene), "jungle night");
  Levels().SetScene(Mode::SafariEscape, 99);
  EXPECT_EQ(store::Get(keys::Load_Scene), "Safari Escape");
}

TEST_F(LevelsTest, TrophyHuntNextLeadsToTheRifleOrTheGunByLevel) {
  Load();
  auto target = [&] { return Obj("btnNextTrophyHunt")->GetComponent<OpenMenu>()->openMenu; };
  const std::pair<int, Selected_Menu> cases[] = {
      {1, Selected_Menu::WeaponSelectionSniper}, {4, Selected_Menu::WeaponSelectionOther},
      {9, Selected_Menu::WeaponSelectionSniper}, {10, Selected_Menu::WeaponSelectionOther},
      {12, Selected_Menu::WeaponSelectionOther},  // from 11 on: the previous target
  };
  for (auto [level, want] : cases) {
    Levels().OpenLevel(Mode::TrophyHunt, level);
    EXPECT_EQ(target(), want) << level;
  }
}

TEST_F(LevelsTest, ChecksPickTheStoredLevelOnlyWhenNothingWasTapped) {
  store::Set(keys::LevelSafari, 5);
  Load();
  Levels().CheckForLevel(Mode::Safari);
  EXPECT_EQ(Pref(keys::SafariMode), 1);
  EXPECT_EQ(store::Get(keys::Load_Scene), SceneForLevel(Mode::Safari, 5));
  Levels().CheckForLevel(Mode::SafariEscape);
  EXPECT_EQ(Pref(keys::SafariEscapeMode), 0) << "a level was already chosen this visit";
  // Campaign with no stored level waits for onboarding.
  store::Set(keys::OnBoarded, 0);
  Load();
  Levels().CheckForLevel(Mode::Campaign);
  EXPECT_EQ(Pref(keys::CampaignMode), 1);
  EXPECT_EQ(Pref(keys::LevelCampaign, 0), 0);
}

TEST_F(LevelsTest, HeldArrowsMoveTheirOwnListByAFixedStep) {
  Load();
  Menu().SelectedMenu(Selected_Menu::levelSelectionDailyMissionsMenu);
  Frames(1);
  float dm = Scroll(Mode::DailyMission), dmm = Scroll(Mode::DailyMissionMenu);
  Levels().ScrollDown(Mode::DailyMissionMenu);
  EXPECT_TRUE(Levels().mouseDown);
  Frames(5, 1.0 / 30);  // frame time does not matter
  Levels().ScrollUp(Mode::DailyMissionMenu);
  EXPECT_FALSE(Levels().mouseDown);
  // The free-mission list's arrows move the free-mission list, not the Daily Mission one.
  EXPECT_NEAR(Scroll(Mode::DailyMissionMenu), std::min(1.0f, dmm + 5 * 0.03f), 1e-4);
  EXPECT_FLOAT_EQ(Scroll(Mode::DailyMission), dm);
  Menu().SelectedMenu(Selected_Menu::LevelSelectionCompaign);
  Levels().ScrollDown(Mode::Campaign);
  Frames(10);
  Levels().ScrollUp(Mode::Campaign);
  EXPECT_NEAR(Scroll(Mode::Campaign), 0.3f, 1e-4);
}

TEST_F(LevelsTest, OpeningAListScrollsToTheStoredLevelOncePerVisit) {
  store::Set(keys::LevelSafari, 6);
  store::Set(keys::LevelCompletedSafariEscape, 6);
  Load();
  CloseAllPopups();
  Menu().Check_Safari_Mode();
  Frames(2);
  EXPECT_NEAR(Scroll(Mode::Safari), 4 * 0.08f, 1e-4);
  Menu().SelectedMenu(Selected_Menu::ModeMenu);
  Menu().Check_Safari_Mode();
  Frames(2);
  EXPECT_NEAR(Scroll(Mode::Safari), 4 * 0.08f, 1e-4) << "no second scroll in the same visit";
  // Three or less: no scroll, but the list counts as scrolled.
  store::Set(keys::LevelSafari, 3);
  Load();
  CloseAllPopups();
  Menu().Check_Safari_Mode();
  Frames(2);
  EXPECT_FLOAT_EQ(Scroll(Mode::Safari), 0);
  EXPECT_TRUE(Levels().flagSafari);
}

}  // namespace

namespace {

// The list's arrows: a click turns one page (the visible width) either way, and the ends stop it.
TEST_F(LevelsTest, TheArrowsTurnTheListAPageAClickEitherWay) {
  store::Set(keys::OnBoarded, 1);
  Load();
  CloseAllPopups();
  Menu().HideAllMenus();
  Menu().SelectedMenu(Selected_Menu::ModeMenu);
  Click("btnCampaign");
  Levels().ScrollRectOf(Mode::Campaign)->SetHorizontalNormalizedPosition(0);
  Frames(1);
  auto& list = *Levels().ScrollRectOf(Mode::Campaign);
  const float viewW = (list.viewport ? *list.viewport : eng::RectOf(list.gameObject())).rect().width;
  const float page = viewW / (list.content->rect().width - viewW);
  ASSERT_GT(page, 0.05f);
  ASSERT_LT(page, 0.5f) << "thirty levels take several pages";
  Click("scrollArrowCampaign");
  EXPECT_NEAR(Scroll(Mode::Campaign), page, 1e-4);
  Frames(30);
  EXPECT_NEAR(Scroll(Mode::Campaign), page, 1e-4) << "a click, not a run";
  Click("scrollArrowCampaign");
  EXPECT_NEAR(Scroll(Mode::Campaign), 2 * page, 1e-4);
  Click("scrollArrowBackCampaign");
  EXPECT_NEAR(Scroll(Mode::Campaign), page, 1e-4);
  for (int i = 0; i < 10; ++i) Click("scrollArrowCampaign");
  EXPECT_FLOAT_EQ(Scroll(Mode::Campaign), 1);
  for (int i = 0; i < 10; ++i) Click("scrollArrowBackCampaign");
  EXPECT_FLOAT_EQ(Scroll(Mode::Campaign), 0);
}

}  // namespace
