#include <gtest/gtest.h>

#include "flow/flow_fixture.h"
#include "frontend/menu_handler.h"
#include "platform/audio/audio_system.h"
#include "scenes/menu_scene.h"
#include "state/delay_scene.h"
#include "state/loading_gameplay.h"
#include "state/menu_modes.h"

namespace {

class MenuTest : public FlowTest {
 protected:
  // Both menus are registered with their real builders, unlike the fixture's own menu stubs,
  // because their objects are what is tested. Registration comes before a case can open a scene by
  // name.
  MenuTest() {
    for (const char* s : scenes::kGameplay) Stub(s);
    E().scenes().Add(scenes::kMenu, game::BuildMenuScene);
    E().scenes().Add(scenes::kMenu1GB, game::BuildMenu1GBScene);
    MenuHandler::sessionStarted = true;  // the run's first interstitial is the menu handler's own case
  }
  DelayScene* Intro() { return E().FindObjectOfType<DelayScene>(); }
  bool Interactable(const std::string& button) {
    return Obj(button)->GetComponent<eng::Button>()->interactable;
  }
  // A completed key holds the highest open level, not the number finished: 6 opens buttons _0 to
  // _5. Storing the level count therefore opens a whole list. Call this before OpenMenu, so that
  // the scene is built with these values.
  void OpenEveryLevel() {
    for (const ModeInfo& m : AllModes()) store::Set(m.completedKey, m.levelCount);
    store::Set(keys::OnBoarded, 1);
  }
  // The menu, started.
  void OpenMenu() {
    // Open runs the frame that builds the scene; the further frame lets its components start, and
    // only then are the main menu and its backdrop expected to show.
    Open(scenes::kMenu);
    Frames(1);
  }
  // Object name of the mode's card. Five cards have names that don't follow the mode's name, so
  // they are spelled out; the rest are "btn" plus the name in the mode table.
  static std::string Card(Mode m) {
    switch (m) {
      case Mode::Adventure:
        return "adventureMode";
      case Mode::TrophyHunt:
        return "survivalMode";
      case Mode::Safari:
        return "safariMode";
      case Mode::SafariEscape:
        return "safariEscapeMode";
      case Mode::DailyMission:
        return "DailyMissionMode";
      default:
        return std::string("btn") + Info(m).name;
    }
  }
  // Levels count from 1 but the buttons from 0, so level 8 is the button ending in _7.
  static std::string LevelButton(Mode m, int level) {
    return std::string(game::LevelListName(m)) + "_" + std::to_string(level - 1);
  }
  // Main menu -> modes -> the mode's list, by clicks.
  void OpenList(Mode m) {
    // Needs the main menu in front, with no popup over it: the card can be clicked only once PLAY
    // has brought up the mode menu.
    Click("btnPlay");
    Click(Card(m));
  }
  // Shows the button of a level: the list scrolls by wheel until it is on screen.
  void Reveal(Mode m, int level) {
    auto* o = Obj(LevelButton(m, level));
    auto& es = E().Service<eng::EventSystem>();
    // At most 200 wheel steps, so a button that can't be reached fails the case instead of hanging
    // it. The frame run first in each pass lets the previous scroll move the list before the
    // button is measured.
    for (int i = 0; i < 200; ++i) {
      Frames(1);
      auto r = eng::RectOf(o).ScreenRect(1920, 1080);
      // The topmost hit at the button's centre may be the button or a direct child drawn over it;
      // both mean a click there would land on it. Anything else covers it or it is still off
      // screen.
      if (es.RaycastTop(r.center()) == o ||
          (es.RaycastTop(r.center()) && es.RaycastTop(r.center())->transform().parent()->gameObject() == o))
        return;
      // The list runs sideways but follows the vertical wheel. A button centred at x = 1500, right
      // of the middle at 960, gets -1; one at 300 gets +1.
      es.Scroll({960, 560}, {0, r.center().x > 960 ? -1.0f : 1.0f});
    }
    ADD_FAILURE() << "level " << level << " never came on screen";
  }
};

TEST_F(MenuTest, IntroKeepsTheMenuSilentForFiveSeconds) {
  Open(scenes::kMenu);
  ASSERT_NE(Intro(), nullptr);
  EXPECT_TRUE(Active("allPanels"));
  EXPECT_FALSE(Active("fadeScreen"));
  EXPECT_FALSE(Obj("backGroundImage")->GetComponent<eng::Image>()->enabled());
  EXPECT_EQ(eng::AudioListener::volume(), 0);
  Frames(1);
  EXPECT_TRUE(Active("environment")) << "the main menu shows the backdrop";
  EXPECT_TRUE(Active("mainMenu"));
  // One started frame plus 4.9 s stays just short of the five seconds; the 0.2 s below carries the
  // clock past them, so the two checks bracket the moment the sound returns.
  RunFor(4.9);
  EXPECT_EQ(eng::AudioListener::volume(), 0);
  EXPECT_FALSE(Intro()->start);
  RunFor(0.2);
  EXPECT_EQ(eng::AudioListener::volume(), 1);
  EXPECT_TRUE(Intro()->start);
  Click("btnPlay");
  EXPECT_FALSE(Active("environment")) << "the mode menu hides it";
  // Called by name with a boxed argument, the way a scene event would reach it; it brings the
  // backdrop back although the mode menu has just hidden it.
  Intro()->CallMethod("Activate_Environment", std::any(true));
  EXPECT_TRUE(Active("environment"));
}

TEST_F(MenuTest, LowEndMenuUsesTheFlatBackdropAndSoundsAtOnce) {
  store::Set(keys::LowEndDevice, 1);
  Open(scenes::kMenu1GB);
  EXPECT_TRUE(Obj("backGroundImage")->GetComponent<eng::Image>()->enabled());
  EXPECT_EQ(eng::AudioListener::volume(), 1);
  EXPECT_TRUE(Intro()->low_End_Device);
  EXPECT_TRUE(Active("allPanels"));
  // Longer than the five-second intro of the full menu, so a routine started by mistake would have
  // set the flag by now.
  RunFor(6);
  EXPECT_FALSE(Intro()->start) << "no intro routine on a low-end device";
  EXPECT_FALSE(Active("environment"));
  EXPECT_TRUE(Active("mainMenu"));
  EXPECT_TRUE(E().FindAllNamed("onboardingPlay").empty()) << "no onboarding objects in the light menu";
}

TEST_F(MenuTest, FreshStoreOpensTheFirstLevelOfEachList) {
  OpenMenu();
  for (const ModeInfo& m : AllModes()) {
    if (m.mode == Mode::DailyMissionMenu) continue;
    EXPECT_EQ(Pref(m.completedKey), 1) << m.name;
  }
  EXPECT_FALSE(store::Has("LevelCompletedDailyMissionMenu"));
  EXPECT_TRUE(Interactable("campaignLevels_0"));
  EXPECT_FALSE(Interactable("campaignLevels_1"));
  // The lock is found by position, as the third child of the level button, so reordering the
  // button's children breaks this check.
  EXPECT_TRUE(Obj("campaignLevels_1")->transform().GetChild(2).gameObject()->activeSelf()) << "lock mark";
  EXPECT_TRUE(Interactable("animalHuntLevels_0"));
  EXPECT_FALSE(Interactable("DailyMissionLevelsMenu_0")) << "opened by the timed reward, not by progress";
  // First run: only the Campaign card, and its list picks level 1 at once.
  OpenList(Mode::Campaign);
  EXPECT_TRUE(Active("levelSelectionCompaign"));
  EXPECT_EQ(Pref(keys::LevelCampaign), 1);
  EXPECT_EQ(Pref(keys::CampaignMode), 1);
  // Clicking a button that isn't interactable throws rather than being ignored, which proves level
  // 2 is locked to the player as well as drawn so.
  EXPECT_THROW(Click("campaignLevels_1"), eng::UiError);

  // Adventure opens with Campaign level 6; before that its card only shows the locked notice.
  store::Set(keys::OnBoarded, 1);
  // The menu is opened anew after each change to the store, so that its cards and lists are built
  // from the new values.
  OpenMenu();
  Click("btnPlay");
  Click("adventureMode");
  EXPECT_TRUE(Active("notificationAdventureMode"));
  EXPECT_FALSE(Active("levelSelectionAdventure"));
  store::Set(keys::LevelCompletedCampaign, 6);
  OpenMenu();
  EXPECT_TRUE(Interactable("campaignLevels_5"));
  EXPECT_FALSE(Interactable("campaignLevels_6"));
  EXPECT_TRUE(Active("newModeOpen_Adventure")) << "the new mode's popup";
  Click("newModeOpen_AdventurePlay");
  EXPECT_TRUE(Active("levelSelectionAdventure"));
  EXPECT_TRUE(Interactable("adventureLevels_0"));
  EXPECT_FALSE(Interactable("adventureLevels_1"));
}

// A new mode's popup shows over the main menu; its PLAY leads to the mode's list alone.
TEST_F(MenuTest, ANewModesPlayOpensItsListWithNothingBehind) {
  OpenEveryLevel();
  struct NewMode {
    Mode mode;
    const char* popup;
    const char* list;
  };
  const NewMode popups[] = {{Mode::Adventure, "newModeOpen_Adventure", "levelSelectionAdventure"},
                            {Mode::TrophyHunt, "newModeOpen_Survival", "levelSelectionTrophyHunt"},
                            {Mode::Safari, "newModeOpen_Safari", "levelSelectionSafari"},
                            {Mode::SafariEscape, "newModeOpen_SafariEscape", "levelSelectionSafariEscape"},
                            {Mode::DailyMission, "newModeOpen_DailyMission", "levelSelectionDailyMissions"}};
  for (const NewMode& n : popups) {
    SCOPED_TRACE(n.popup);
    // Only the mode under test has its key at 0, the value that still lets its popup appear; with
    // the others at 1, no second popup can cover the one clicked.
    for (const NewMode& other : popups)
      store::Set(MenuInfo(other.mode).newModeKey, other.mode == n.mode ? 0 : 1);
    OpenMenu();
    ASSERT_TRUE(Active(n.popup));
    EXPECT_TRUE(Active("mainMenu"));
    Click(std::string(n.popup) + "Play");
    EXPECT_TRUE(Active(n.list));
    EXPECT_FALSE(Active("mainMenu"));
  }
}

// The first run's pointer to PLAY says "first hunt" only until the first hunt has begun.
TEST_F(MenuTest, TheFirstRunHintSaysFirstOnlyBeforeTheFirstHunt) {
  for (int hunted : {0, 1}) {
    store::Set(keys::OneTimeMainMenuFlow, hunted);
    OpenMenu();
    auto* text = Obj("onboardingPlay")->transform().Find("Text")->gameObject()->GetComponent<eng::Text>();
    EXPECT_TRUE(Active("onboardingPlay"));
    // Compares two truths, so it fails both when the words are missing before the first hunt and
    // when they linger after it.
    EXPECT_EQ(text->text.find("first hunt") != std::string::npos, hunted == 0) << text->text;
  }
}

// One row of the table below: the mode and level to click, and the scene and weapon panel that
// choice must lead to.
struct Choice {
  Mode mode;
  int level;
  const char* scene;
  bool sniper;  // the weapon panel is the rifles' (gun in use + 6), else the other guns'
};

TEST_F(MenuTest, ChoosingALevelRecordsModeLevelSceneAndGun) {
  OpenEveryLevel();
  // Guns the player owns: a locked one shown on the screen cannot be taken on a hunt.
  Arsenal().sniperGunsData.SetLockedUnlocked(2);
  // Different guns are put in use, 2 among the rifles and 4 among the others, so the stored gun
  // number tells which set it was taken from.
  Arsenal().sniperGunsData.Used(2);
  Arsenal().otherGunsData.SetLockedUnlocked(4);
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
    store::Set(keys::LastHuntGun, -1);       // each case a first visit: the last hunt's gun picks no screen
    if (c.mode == Mode::DailyMissionMenu) {  // the timed reward chose it
      store::Set(keys::FreeMissionWaiting, 1);
      store::Set(keys::LevelDailyMissionMenu, c.level);
    }
    OpenMenu();
    // With every level open, new-mode popups may show over the main menu and would take the click
    // meant for PLAY.
    for (auto* popup : E().FindObjectOfType<MenuHandler>()->Popups()) popup->SetActive(false);
    OpenList(c.mode);
    Reveal(c.mode, c.level);
    Click(LevelButton(c.mode, c.level));
    // Checks all the flags, not just the chosen one: the store carries over between rows, so a
    // flag left at 1 by the previous row would be caught here.
    for (const ModeInfo& m : AllModes()) EXPECT_EQ(Pref(m.flag), m.mode == c.mode ? 1 : 0) << m.name;
    EXPECT_EQ(Pref(Info(c.mode).levelKey), c.level);
    EXPECT_EQ(store::Get(keys::Load_Scene), c.scene);
    // Indexed by the mode's numeric value, so the order must match the enum; a mode added in the
    // middle shifts every name after it.
    static const char* kNext[] = {"btnNextCampaign",     "btnNextAdventure",       "btnNextTrophyHunt",
                                  "btnNextSafari",       "btnNextAnimalHunt",      "btnNextSafariEscape",
                                  "btnNextDailyMission", "btnNextDailyMissionMenu"};
    Click(kNext[int(c.mode)]);
    EXPECT_TRUE(Active(c.sniper ? "weaponSelectionSniper" : "weaponSelectionOther"));
    // Rifles are stored after the six other guns' numbers: rifle 2 becomes 2 + 6 = 8, while other
    // gun 4 stays 4.
    EXPECT_EQ(Pref(keys::Gun), c.sniper ? 2 + 6 : 4);
    Click(c.sniper ? "btnNextSniper" : "btnNextOtherGun");
    EXPECT_FALSE(Active(std::string("weaponSelection") + (c.sniper ? "Sniper" : "Other")));
    EXPECT_TRUE(Active("loadingMenu"));
  }
}

// Opening a list scrolls to the stored level: its button shows whole inside the list's mask,
// the last one of a short list too.
TEST_F(MenuTest, TheStoredLevelShowsWholeWhenItsListOpens) {
  OpenEveryLevel();
  for (const ModeInfo& m : AllModes()) {
    if (m.mode == Mode::DailyMissionMenu) continue;  // opened by the timed reward, scrolled by none
    // The last two levels sit at the far end of the list, where the scroll runs out of room and a
    // button is most easily cut off.
    for (int level : {m.levelCount - 1, m.levelCount}) {
      SCOPED_TRACE(testing::Message() << m.name << " level " << level);
      store::Set(m.levelKey, level);
      OpenMenu();
      for (auto* popup : E().FindObjectOfType<MenuHandler>()->Popups()) popup->SetActive(false);
      OpenList(m.mode);
      Frames(2);
      auto* button = Obj(LevelButton(m.mode, level));
      // The button's grandparent is the list's mask, its parent being the content that scrolls.
      // Only the left and right edges are compared, since the list moves sideways.
      auto view = eng::RectOf(button->transform().parent()->parent()->gameObject()).ScreenRect(1920, 1080);
      auto b = eng::RectOf(button).ScreenRect(1920, 1080);
      EXPECT_GE(b.xMin(), view.xMin());
      EXPECT_LE(b.xMax(), view.xMax());
    }
  }
}

TEST_F(MenuTest, LoadingPanelOpensTheChosenSceneAfterItsTime) {
  for (bool online : {true, false}) {
    SCOPED_TRACE(online ? "online" : "offline");
    SetOnline(online);
    // Both passes share one ad service, so the banner shown online would otherwise be counted
    // again in the offline pass.
    Ads().ClearRecords();
    OpenMenu();
    auto* loader = Obj("loadingMenu")->GetComponent<loadingGamePlay>();
    ASSERT_NE(loader, nullptr);
    EXPECT_FLOAT_EQ(loader->loadTime, 0.5f);
    OpenList(Mode::Campaign);
    Click("campaignLevels_0");
    Click("btnNextCampaign");
    Click("btnNextSniper");
    // Unscaled time measures the wait whatever the game clock's scale is, and it starts at the
    // click that opens the loading panel.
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
  OpenMenu();
  OpenList(Mode::Campaign);
  Click("btnNextCampaign");
  Click("btnNextSniper");
  // Written after the clicks, because choosing a level stores its own scene name and would
  // overwrite this one; the panel is still filling, so it finds the bad name when it finishes.
  store::Set(keys::Load_Scene, std::string("no such scene"));  // a hand-edited store
  // Going back to the menu keeps the same scene name, so this loop runs its full 3 s, well past
  // the 1.9 s or so that the panel takes to fill.
  const double start = E().time().unscaledTime;
  while (Scene() == scenes::kMenu && E().time().unscaledTime - start < 3) Frames(1);
  Frames(1);
  EXPECT_EQ(Scene(), scenes::kMenu);
  EXPECT_FALSE(Obj("loadingMenu")->activeInHierarchy());  // a fresh menu, not the stuck panel
}

TEST_F(MenuTest, MenuRestoresTimeAndShowsTheCoins) {
  store::Set(keys::Coins, 1280);
  E().time().timeScale = 0;  // a lost level stops the game clock
  OpenMenu();
  EXPECT_EQ(E().time().timeScale, 1);
  auto* menu = E().FindObjectOfType<MenuHandler>();
  // The size is checked first, since the loop below would pass without comparing anything if the
  // list were empty.
  ASSERT_GE(menu->coins.size(), 5u) << "every panel with a title bar shows the balance";
  for (auto& t : menu->coins) EXPECT_EQ(t->text, "1280");
  EXPECT_EQ(TextOf("coins_0"), "1280");
}

}  // namespace
