// The menu's state machine: mode unlocks and their popups, the first-run flow and funnel,
// highlights, the coin video, the ad break, Esc and the presses a held arrow blocks.
#include <gtest/gtest.h>

#include "frontend/menu_fixture.h"
#include "frontend/open_menu.h"
#include "platform/device/device.h"
#include "platform/input/input.h"

namespace {

// One locked mode and the object names that show its state. Both tables of expectations hang on
// `progress`: at 5 the card leads to `notice`, at 6 it leads to `list` and the greeting `popup`
// appears on load.
struct Unlock {
  Mode mode;
  keys::IntKey progress;  // the completed-level key of the preceding mode
  const char* card;
  const char* notice;
  const char* popup;
  const char* list;
};
// Campaign has no row because no other mode's progress unlocks it here. The strings must match the
// scene's object names exactly, and those don't always follow the mode: Trophy Hunt's card, notice
// and popup say Survival while its list says TrophyHunt.
const Unlock kUnlocks[] = {
    {Mode::Adventure, keys::LevelCompletedCampaign, "adventureMode", "notificationAdventureMode",
     "newModeOpen_Adventure", "levelSelectionAdventure"},
    {Mode::TrophyHunt, keys::LevelCompletedAdventure, "survivalMode", "notificationSurvivalMode",
     "newModeOpen_Survival", "levelSelectionTrophyHunt"},
    {Mode::DailyMission, keys::LevelCompletedHunting, "DailyMissionMode", "notificationDailyMissionMode",
     "newModeOpen_DailyMission", "levelSelectionDailyMissions"},
    {Mode::SafariEscape, keys::LevelCompletedAnimalHunt, "safariEscapeMode", "notificationSafariEscapeMode",
     "newModeOpen_SafariEscape", "levelSelectionSafariEscape"},
    {Mode::Safari, keys::LevelCompletedSafariEscape, "safariMode", "notificationSafariMode",
     "newModeOpen_Safari", "levelSelectionSafari"},
};

// Adds nothing to MenuFixture, so a case that needs an onboarded player stores keys::OnBoarded
// itself, before Load.
class MenuHandlerTest : public MenuFixture {};

TEST_F(MenuHandlerTest, ModesOpenAtTheSixthLevelOfTheModeBeforeWithOnePopupPerInstall) {
  for (const Unlock& u : kUnlocks) {
    // The two sides of the threshold: 5 must leave the mode locked and 6 must open it.
    for (int progress : {5, 6}) {
      SCOPED_TRACE(testing::Message() << Info(u.mode).name << " with " << progress);
      // Every mode's progress goes down to 1 first, so only the row's own key can open anything.
      // This has to come before the store of `u.progress`, which it would otherwise overwrite.
      for (const ModeInfo& m : AllModes()) store::Set(m.completedKey, 1);
      store::Set(keys::OnBoarded, 1);
      store::Set(u.progress, progress);
      // Zero means the greeting has not been shown yet; loading with the mode open turns it to 1,
      // which is what keeps the popup away on the second Load below.
      store::Set(MenuInfo(u.mode).newModeKey, 0);
      Load();
      bool open = progress > 5;
      EXPECT_EQ(Active(u.popup), open);
      EXPECT_EQ(store::Get(MenuInfo(u.mode).newModeKey, 0), open ? 1 : 0);
      auto color = Obj(u.card)->GetComponent<eng::Image>()->color;
      EXPECT_EQ(color == eng::colors::kWhite, open) << "an open mode's card turns white";
      CloseAllPopups();
      // Check_Mode must lead to exactly one of the two panels: the level list when open, the
      // notice when locked.
      Menu().Check_Mode(u.mode);
      EXPECT_EQ(Active(u.list), open);
      EXPECT_EQ(Active(u.notice), !open);
      if (open) {
        Load();  // the second visit: still white, no popup
        EXPECT_FALSE(Active(u.popup));
        EXPECT_EQ(Obj(u.card)->GetComponent<eng::Image>()->color, eng::colors::kWhite);
      }
    }
  }
}

TEST_F(MenuHandlerTest, TheSpinPrizeOpensAdventureWhateverTheCampaign) {
  store::Set(keys::OnBoarded, 1);
  // No Campaign progress is stored in this case, so the popup and the list can only come from the
  // spin key.
  store::Set(keys::Spin_Adventure, 1);
  Load();
  EXPECT_TRUE(Active("newModeOpen_Adventure"));
  CloseAllPopups();
  Menu().Check_Adventure_Mode();
  EXPECT_TRUE(Active("levelSelectionAdventure"));
}

TEST_F(MenuHandlerTest, FirstRunShowsTheGuideHidesOtherModesAndPicksTheNextOpenLevel) {
  store::Set(keys::LevelCompletedCampaign, 9);  // progress alone shows no popup before onboarding
  Load();
  EXPECT_TRUE(Active("mainMenu"));
  EXPECT_TRUE(Obj("onboardingPlay")->activeSelf());
  EXPECT_FALSE(Obj("otherModes")->activeSelf());
  EXPECT_FALSE(Active("newModeOpen_Adventure"));
  Click("btnPlay");
  Click("btnCampaign");
  // Buttons count from 0 and levels from 1, so stored level 9 is outlined on campaignLevels_8
  // below.
  EXPECT_EQ(Pref(keys::LevelCampaign), 9) << "the level the player can play next, not level 1";
  EXPECT_TRUE(HasOutline("campaignLevels_8"));
  // Funnel: each screen once per visit, however often it is opened.
  Click("levelSelectionCompaignBack");
  // The second opening of the level list in the same visit; the counts that follow must still be
  // 1.
  Click("btnCampaign");
  EXPECT_EQ(Count("Main_Menu"), 1);
  EXPECT_EQ(Count("Mode_Selection"), 1);
  EXPECT_EQ(Count("Level_Selection"), 1);
  Click("btnNextCampaign");
  EXPECT_EQ(Count("Weapon_Selection"), 1);
  // Once the first level's briefing has run, nothing more is logged.
  store::Set(keys::OneTimeMainMenuFlow, 1);
  Load();
  // The test never clears the analytics, so the 1 is the entry left by the first visit; a logged
  // second visit would make it 2.
  EXPECT_EQ(Count("Main_Menu"), 1);
}

TEST_F(MenuHandlerTest, LowEndMenuTestsOnlyTrophyHuntAndNeverOutlines) {
  // Load reads this key to choose between the two menu scenes, so it must be stored first.
  store::Set(keys::LowEndDevice, 1);
  store::Set(keys::OnBoarded, 1);
  store::Set(keys::LevelCompletedCampaign, 9);
  // Both progress keys are past the threshold, so on an ordinary device Adventure would be greeted
  // as well; its missing popup therefore comes from the low-end rule and not from a lack of
  // progress.
  store::Set(keys::LevelCompletedAdventure, 9);
  store::Set(keys::LevelCampaign, 4);
  Load();
  EXPECT_TRUE(Active("newModeOpen_Survival"));
  EXPECT_FALSE(Active("newModeOpen_Adventure")) << "only Trophy Hunt is tested on a low-end device";
  CloseAllPopups();
  Click("btnPlay");
  Click("btnCampaign");
  Click("campaignLevels_2");
  EXPECT_EQ(Outlines(), 0);
  // Button _2 is level 3, which replaces the 4 stored before the load.
  EXPECT_EQ(Pref(keys::LevelCampaign), 3) << "the keys are written all the same";
}

TEST_F(MenuHandlerTest, HighlightFollowsTheStoredLevelAndAStoredLevelWithoutAButtonStillOpensTheList) {
  store::Set(keys::OnBoarded, 1);
  store::Set(keys::LevelCampaign, 7);
  Load();
  Menu().SelectedMenu(Selected_Menu::LevelSelectionCompaign);
  // Stored level 7 belongs to button _6.
  EXPECT_TRUE(HasOutline("campaignLevels_6"));
  EXPECT_TRUE(Levels().autoScroll);
  store::Set(keys::LevelCampaign, 0);
  Load();
  Menu().SelectedMenu(Selected_Menu::LevelSelectionCompaign);
  // Outlines counts inactive objects too, so zero means no outline anywhere in the scene, not just
  // none in view.
  EXPECT_EQ(Outlines(), 0);
  EXPECT_TRUE(Levels().autoScroll) << "the Campaign list still asks to scroll";
  // A level past the list (an edited store, a shorter list): no outline, but the list shows
  // instead of an empty screen.
  store::Set(keys::LevelCampaign, 31);
  // The list has thirty buttons, _0 to _29, so level 31 would need a campaignLevels_30 that does
  // not exist.
  Load();
  Click("btnPlay");
  Click("btnCampaign");
  EXPECT_TRUE(Active("levelSelectionCompaign"));
  EXPECT_EQ(Menu().selected_Mode, Selected_Mode::Campaign);
  EXPECT_EQ(Outlines(), 0);
}

TEST_F(MenuHandlerTest, ReturningFromALevelOpensTheModesOnce) {
  // A static flag, so it outlives the scene. The first Load uses it up and clears it, and the
  // second one opens on the main menu again.
  MenuFlags::skipToModes = true;
  Load();
  EXPECT_TRUE(Active("modeMenu"));
  EXPECT_FALSE(Active("mainMenu"));
  EXPECT_FALSE(MenuFlags::skipToModes);
  Load();
  EXPECT_TRUE(Active("mainMenu"));
}

TEST_F(MenuHandlerTest, EveryCoinVideoPaysThreeHundredToEveryDisplay) {
  store::Set(keys::Coins, 50);
  Load();
  Menu().RewardCoins();
  EXPECT_TRUE(Active("gotCoinReward"));
  Menu().RewardCoins();
  // 50 + 2 * 300 = 650: the second video pays in full even though the first one's popup is still
  // open.
  EXPECT_EQ(Pref(keys::Coins), 650);
  for (auto& t : Menu().coins) EXPECT_EQ(t->text, "650");
  // The store's watch button asks for the video only online.
  SetOnline(false);
  // The reward popup has to go first, since a click on a covered button throws.
  Click("gotCoinRewardOk");
  Click("btnStore");
  Click("btnWatchVideo");
  // Loads are counted along with shows, so offline the button may not even request a video.
  EXPECT_EQ(Ads().CountAny(eng::AdFormat::Rewarded, "show") + Ads().CountAny(eng::AdFormat::Rewarded, "load"),
            0);
}

TEST_F(MenuHandlerTest, QuitPanelRunsTheTwoSecondAdBreakOnlineAndQuits) {
  for (bool online : {true, false}) {
    SCOPED_TRACE(online ? "online" : "offline");
    SetOnline(online);
    Load();
    // Drops whatever was recorded up to here, so each pass counts only the interstitial of its own
    // quit panel.
    Ads().ClearRecords();
    Click("btnQuit");
    EXPECT_TRUE(Active("quitMenu"));
    EXPECT_TRUE(Active("mainMenu")) << "the quit panel shows over the main menu";
    EXPECT_EQ(Active("adBreak"), online);
    // The break lasts two seconds: at 1.9 it is still up, and 0.2 later, at 2.1, it is gone.
    // Offline it never appears and no interstitial follows.
    RunFor(1.9);
    EXPECT_EQ(Active("adBreak"), online);
    RunFor(0.2);
    EXPECT_FALSE(Active("adBreak"));
    EXPECT_EQ(Ads().CountAny(eng::AdFormat::Interstitial, "show"), online ? 1 : 0);
    Ads().Close();  // the player closes the interstitial
  }
  // Uses the quit panel left open by the last pass, the offline one.
  Click("btnQuitYes");
  EXPECT_TRUE(E().quitRequested());
}

TEST_F(MenuHandlerTest, StoreLinksFollowTheNetworkRule) {
  Load();
  auto& urls = eng::Device::State().openedUrls;
  SetOnline(false);
  Click("btnRateUs");
  EXPECT_TRUE(urls.empty());
  EXPECT_TRUE(Active("mainMenu"));
  Click("btnMoreGames");
  ASSERT_EQ(urls.size(), 1u) << "more games opens regardless";
  SetOnline(true);
  Click("btnRateUs");
  ASSERT_EQ(urls.size(), 2u);
  // The first address came from More Games and the second from Rate Us, because the offline Rate
  // Us press opened nothing.
  EXPECT_NE(urls[0], urls[1]);
}

TEST_F(MenuHandlerTest, EscapeClosesPopupsThenGoesBackAPanelThenAsksToQuit) {
  store::Set(keys::OnBoarded, 1);
  // Six completed levels open Adventure, which supplies the popup that the first Esc must close
  // before any panel moves.
  store::Set(keys::LevelCompletedCampaign, 6);
  Load();
  auto esc = [&] {
    E().Service<eng::InputSystem>().PressKey(eng::Key::Escape);
    Frames(2);
  };
  ASSERT_TRUE(Active("newModeOpen_Adventure"));
  esc();
  EXPECT_FALSE(Active("newModeOpen_Adventure"));
  Click("btnPlay");
  Click("adventureMode");
  Click("adventureLevels_0");
  Click("btnNextAdventure");
  EXPECT_TRUE(Active("weaponSelectionOther"));  // the first Adventure level walks
  esc();
  EXPECT_TRUE(Active("levelSelectionAdventure"));
  esc();
  EXPECT_TRUE(Active("modeMenu"));
  esc();
  EXPECT_TRUE(Active("mainMenu"));
  esc();
  EXPECT_TRUE(Active("quitMenu"));
}

// NEXT opens the weapon screen of the gun last taken into a hunt, whatever the levels did to
// "Gun" since; before any hunt, the first Adventure level opens on the guns that walk.
TEST_F(MenuHandlerTest, TheWeaponScreenOpensOnTheGunLastTakenIntoAHunt) {
  store::Set(keys::OnBoarded, 1);
  store::Set(keys::LevelCompletedCampaign, 6);
  // Opens Adventure levels 1 and 2, the buttons _0 and _1 that `next` clicks.
  store::Set(keys::LevelCompletedAdventure, 2);
  Load();
  CloseAllPopups();
  auto next = [&](const char* level) {
    // The previous round leaves a weapon screen open; it is hidden so that each round starts from
    // the mode cards alone.
    Menu().HideAllMenus();
    Menu().SelectedMenu(Selected_Menu::ModeMenu);
    Click("adventureMode");
    Click(level);
    Click("btnNextAdventure");
  };
  next("adventureLevels_1");
  EXPECT_TRUE(Active("weaponSelectionSniper")) << "a later level, no hunt yet: the rifles";
  next("adventureLevels_0");
  ASSERT_TRUE(Active("weaponSelectionOther"));
  Click("btnNextOtherGun");  // HUNT with the walking gun shown
  const int walking = store::Get(keys::Gun);
  EXPECT_LT(walking, 6);
  // HUNT is what records the gun; merely looking at a weapon screen is not enough for the rounds
  // below.
  EXPECT_EQ(store::Get(keys::LastHuntGun), walking);
  store::Set(keys::Gun, 12);  // a Safari level hands its own gun
  // The same level opened the rifles before the hunt. Now the recorded gun decides the screen, and
  // Gun goes from 12 back to the walking one.
  next("adventureLevels_1");
  EXPECT_TRUE(Active("weaponSelectionOther"));
  EXPECT_EQ(store::Get(keys::Gun), walking);
  store::Set(keys::LastHuntGun, 7);
  // The reverse case: the first level opened the walking guns earlier, but a recorded rifle, 7,
  // now outranks it.
  next("adventureLevels_0");
  EXPECT_TRUE(Active("weaponSelectionSniper"));
}

// Both Safari modes hand the jeep's gun: their weapon screens say so; the others do not.
TEST_F(MenuHandlerTest, TheWeaponScreensSayWhenTheModeHandsItsOwnGun) {
  store::Set(keys::OnBoarded, 1);
  Load();
  CloseAllPopups();
  for (auto [mode, says] :
       {std::pair{Selected_Mode::Safari, true}, std::pair{Selected_Mode::SafariEscape, true},
        std::pair{Selected_Mode::Adventure, false}}) {
    for (Selected_Menu screen : {Selected_Menu::WeaponSelectionSniper, Selected_Menu::WeaponSelectionOther}) {
      Menu().HideAllMenus();
      // Set directly, without going through the cards, and before the screen opens, so that the
      // note is decided for this mode.
      Menu().selected_Mode = mode;
      Menu().SelectedMenu(screen);
      const char* panel =
          screen == Selected_Menu::WeaponSelectionSniper ? "weaponSelectionSniper" : "weaponSelectionOther";
      eng::Transform* note = Obj(panel)->transform().Find("ownGunNote");
      ASSERT_NE(note, nullptr);
      EXPECT_EQ(note->gameObject()->activeInHierarchy(), says) << int(mode) << " " << panel;
      // The text is checked for Adventure too: the note always holds the same words and only its
      // visibility follows the mode.
      EXPECT_EQ(note->gameObject()->GetComponent<eng::Text>()->text, kOwnGunNote);
    }
  }
}

TEST_F(MenuHandlerTest, PressesAreIgnoredWhileAScrollArrowIsHeldAndClicksStopAtPopups) {
  store::Set(keys::OnBoarded, 1);
  Load();
  Click("btnPlay");
  Click("btnCampaign");
  Levels().ScrollDown(Mode::Campaign);
  // Choose_Menu acts on the selected object, so selecting the back button and calling it stands
  // for a press while the arrow is held. Once ScrollUp releases the arrow, the same button works.
  eng::EventSystem::current().SetSelectedGameObject(Obj("levelSelectionCompaignBack"));
  Menu().Choose_Menu();
  EXPECT_TRUE(Active("levelSelectionCompaign"));
  Levels().ScrollUp(Mode::Campaign);
  Click("levelSelectionCompaignBack");
  EXPECT_TRUE(Active("modeMenu"));
  Click("survivalMode");  // locked: its notice covers the cards
  // Click presses only what a pointer could reach, so a covered button raises UiError instead of
  // being pressed.
  EXPECT_THROW(Click("btnCampaign"), eng::UiError);
}

TEST_F(MenuHandlerTest, TabAndArrowsMoveTheFocusAndReturnPressesIt) {
  store::Set(keys::OnBoarded, 1);
  Load();
  auto& in = E().Service<eng::InputSystem>();
  auto& es = eng::EventSystem::current();
  auto key = [&](eng::Key k) {
    in.PressKey(k);
    Frames(2);
  };
  // Caps the walk at 30 Tabs, so a button that never gets the focus fails the assertion below
  // instead of looping forever.
  int presses = 0;
  while (es.currentSelectedGameObject() != Obj("btnPlay") && presses++ < 30) key(eng::Key::Tab);
  ASSERT_EQ(es.currentSelectedGameObject(), Obj("btnPlay"));
  key(eng::Key::Return);
  EXPECT_TRUE(Active("modeMenu"));
  // Only what a pointer could press takes the focus: the hidden main menu's buttons do not.
  for (int i = 0; i < 12; ++i) {
    key(eng::Key::Right);
    EXPECT_TRUE(es.currentSelectedGameObject()->activeInHierarchy());
  }
  Click("survivalMode");  // the locked notice now covers the cards
  key(eng::Key::Down);
  // With the cards covered, the notice's own button is where the arrow must land, although the
  // focus was elsewhere before.
  EXPECT_EQ(es.currentSelectedGameObject(), Obj("notificationSurvivalModeOk"));
  key(eng::Key::Return);
  EXPECT_FALSE(Active("notificationSurvivalMode"));
}

TEST_F(MenuHandlerTest, TheFirstMenuOfARunShowsOneInterstitial) {
  // The fixture sets this static to true to keep the interstitial out of other cases; false makes
  // the next Load the first menu of the run.
  MenuHandler::sessionStarted = false;
  Load();
  const int shown = Ads().CountAny(eng::AdFormat::Interstitial, "show");
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(MenuHandler::sessionStarted);
  Ads().Close();
  Load();
  // The records are not cleared between the loads, so an unchanged total means the second menu
  // showed nothing.
  EXPECT_EQ(Ads().CountAny(eng::AdFormat::Interstitial, "show"), shown) << "only the first menu of the run";
}

}  // namespace
