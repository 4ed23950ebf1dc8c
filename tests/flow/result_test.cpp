/*
 * Drives the result screen in a simulated engine and checks what a run leaves behind: coins paid,
 * panels, adverts, stars, logged events and the scene that follows. A test stores a mode and
 * level, opens the screen with a status and a target, then runs frames and reads back preferences,
 * texts and active objects. Status, target and reason sit in statics and preferences, so they must
 * be written before the scene opens. Adverts hold the screen still until the test closes them, so
 * online tests close the break's interstitial before they expect a panel. The last part measures
 * the laid-out screen for overlaps.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "flow/flow_fixture.h"
#include "gameplay/inreament_number.h"
#include "gameplay/star_fx_controller.h"
#include "gameplay/video_notice.h"
#include "platform/audio/audio_source.h"
#include "platform/input/input.h"
#include "scenes/game_complete_scene.h"
#include "services/fallback_ads.h"

namespace {

// Holds the shared steps of these tests. Its helpers look objects up by name at every call,
// because each opening builds the scene anew and pointers kept from an earlier one no longer
// describe it.
class ResultTest : public FlowTest {
 protected:
  ResultTest() {
    StubGameplayAndMenus();
    E().scenes().Add(scenes::kGameComplete, game::BuildGameCompleteScene);
    // The run counts as not guided by default. The banner test passes true for its first pass and
    // sees it again as the manager's tutorialLevel.
    EndRun(false);
  }
  // The result screen after a run with that target; offline unless told, so no advert break.
  GameCompleteManager* OpenResult(GameStatus status, int target, bool online = false) {
    // Connection, status and target all go in before Open, because the screen has already paid its
    // coins and chosen between panel and advert break when this method returns.
    SetOnline(online);
    GameCompleteManager::state = status;
    store::Set(keys::DinoCount, target);
    Open(scenes::kGameComplete);
    return E().FindObjectOfType<GameCompleteManager>(true);
  }
  // Writes the mode first and then that mode's level, which is what Next, Restart and the logged
  // events work from. Call it before OpenResult.
  void PlayMode(Mode m, int level) {
    WriteModeFlags(m);
    SetCurrentLevel(m, level);
  }
  InreamentNumber* Counter() { return Obj("coinCounter")->GetComponent<InreamentNumber>(); }
  starFxController* Stars() { return Obj("starPanel")->GetComponent<starFxController>(); }
  // Looks at the canvas switch and not at whether the object is active, since the extra-coins
  // panel is shown and hidden through its Canvas. Drawn allows for the same thing.
  bool RewardCanvasOn() { return Obj("gotRewardPanel")->GetComponent<eng::Canvas>()->enabled(); }
  // Counts the recorded banner calls of one kind, such as "show" or "hide". Records pile up during
  // a test, so callers compare with an earlier count or clear the records first.
  int RectBanner(const char* what) { return Ads().Count(eng::AdFormat::RectBanner, what); }
  // Runs frames until the scene changes (or `limit` seconds pass); the seconds it took.
  double UntilSceneChanges(double limit = 10) {
    // A copy of the name is needed, because the loop compares it with the scene of each later
    // frame.
    const std::string from = Scene();
    // Unscaled time keeps moving when a test has set timeScale to 0, so the limit still ends the
    // loop on a stopped game clock.
    const double start = E().time().unscaledTime;
    while (Scene() == from && E().time().unscaledTime - start < limit) Frames(1);
    return E().time().unscaledTime - start;
  }
  // Runs frames until the named object is active and fails the test at the limit. ASSERT_TRUE
  // returns from this helper alone, so the caller's next lines still run after a failure.
  void UntilActive(const std::string& name, double limit = 10) {
    const double start = E().time().unscaledTime;
    while (!Active(name) && E().time().unscaledTime - start < limit) Frames(1);
    ASSERT_TRUE(Active(name)) << name << " not shown within " << limit << " s";
  }
};

// Pay is 500 plus 20 for each point of the target, won or lost: a target of 7 gives 500 + 7 * 20 =
// 640. It is added at every opening, so the stored sum goes 100, 740, 1380 and, with target 0,
// 1880.
TEST_F(ResultTest, EveryOpeningPaysTheTargetsCoins) {
  store::Set(keys::Coins, 100);
  auto* gcm = OpenResult(GameStatus::gameComplete, 7);
  ASSERT_NE(gcm, nullptr);
  EXPECT_EQ(gcm->totalDinos, 7);
  EXPECT_EQ(gcm->totalCoins, 640);
  EXPECT_EQ(Pref(keys::Coins), 740);
  EXPECT_EQ(TextOf("dinoHuntedPoint"), "7 X 20");
  EXPECT_TRUE(Active("completePanel"));
  EXPECT_FALSE(Active("overPanel"));
  EXPECT_EQ(Pref(keys::ShowReward), 1);

  OpenResult(GameStatus::gameOver, 7);  // a lost level pays as well
  EXPECT_EQ(Pref(keys::Coins), 1380);
  EXPECT_TRUE(Active("overPanel"));
  EXPECT_FALSE(Active("completePanel"));

  OpenResult(GameStatus::gameComplete, 0);
  EXPECT_EQ(Pref(keys::Coins), 1880) << "no target still pays 500";
}

// A lost level still pays: GAME OVER says what it paid and, when the level told it, why it ended.
TEST_F(ResultTest, GameOverSaysWhyItEndedAndWhatItPaid) {
  const std::pair<GameOverReason, const char*> cases[] = {{GameOverReason::TimeUp, "TIME'S UP"},
                                                          {GameOverReason::Bitten, "YOU WERE BITTEN"},
                                                          {GameOverReason::Escaped, "YOUR PREY ESCAPED"},
                                                          {GameOverReason::None, ""}};
  for (auto [reason, text] : cases) {
    SCOPED_TRACE(text);
    // The reason is a static that outlives the scene, so each pass overwrites the one before; None
    // has to leave the line empty.
    GameCompleteState::reason = reason;
    OpenResult(GameStatus::gameOver, 3);
    EXPECT_EQ(TextOf("Reason"), text);
    // 500 + 3 * 20 = 560, the same for every reason.
    EXPECT_EQ(TextOf("CoinsEarned"), "+560 COINS");
  }
}

// Follows the online order: the break's curtain, its interstitial about 1.5 s in, a standstill
// until the player closes it, then the panel with a banner and interstitial of its own. The clock
// is stopped throughout, so a wait on scaled time would never end here.
TEST_F(ResultTest, OnlineTheAdvertBreakComesFirstOnRealTime) {
  PlayMode(Mode::Campaign, 2);
  E().time().timeScale = 0;  // a lost level stops the game clock
  OpenResult(GameStatus::gameOver, 3, true);
  EXPECT_TRUE(Active("adBreak"));
  EXPECT_FALSE(Active("overPanel"));
  // The two checks bracket the 1.5 s mark: nothing is shown at 1.45 s, and one interstitial is up
  // at 1.55 s.
  RunFor(1.45);
  EXPECT_EQ(Ads().Shown(eng::AdFormat::Interstitial), 0);
  RunFor(0.1);
  EXPECT_EQ(Ads().Shown(eng::AdFormat::Interstitial), 1);
  EXPECT_EQ(RectBanner("show"), 1);
  EXPECT_FALSE(Active("overPanel"));
  RunFor(0.5);
  EXPECT_FALSE(Active("overPanel")) << "the screen stands still under the interstitial";
  Ads().Close();
  // Once the advert is closed the break needs a moment to take its curtain down and bring up the
  // panel.
  RunFor(0.5);
  EXPECT_FALSE(Active("adBreak"));
  EXPECT_TRUE(Active("overPanel"));
  // The game-over panel asks for its own banner and interstitial. The screen waited under
  // the break's advert, so the panel's comes once the player has closed that one.
  EXPECT_EQ(RectBanner("show"), 2);
  RunFor(0.1);
  EXPECT_EQ(Ads().Shown(eng::AdFormat::Interstitial), 2);
  // A failed show here would mean that the panel asked while the break's advert was still on
  // screen.
  EXPECT_EQ(Ads().CountAny(eng::AdFormat::Interstitial, "show-failed"), 0);
  ASSERT_TRUE(FallbackAds::Instance());
  EXPECT_TRUE(FallbackAds::Instance()->interReady);
}

TEST_F(ResultTest, RewardedVideoPaysTheCoinsAgainAndCountsToTheDoubledSum) {
  PlayMode(Mode::Campaign, 2);
  OpenResult(GameStatus::gameComplete, 7, true);
  // Just past the 1.5 s at which the break shows its interstitial, so there is an advert to close.
  RunFor(1.6);
  Ads().Close();  // the break's interstitial
  RunFor(0.5);
  ASSERT_TRUE(Active("completePanel"));
  // The store starts without coins, so the balance equals this level's pay, 500 + 7 * 20 = 640.
  const int paid = Pref(keys::Coins);
  EXPECT_EQ(paid, 640);

  // Clicked twice in this test: the first video is skipped and must leave the balance alone, the
  // second is watched to the end and pays. The skip must not use up the offer.
  Click("btnRewarded");
  EXPECT_EQ(AdsManager::Instance->rewardType, RewardType::Level_Complete_Reward);
  EXPECT_TRUE(E().FindAllNamed(video_notice::kName).empty()) << "a video plays: nothing to say";
  ASSERT_TRUE(Ads().Skip()) << "a rewarded video is on screen";
  RunFor(0.5);  // the network loads its next video
  EXPECT_EQ(Pref(keys::Coins), 640) << "a skipped video pays nothing";

  Click("btnRewarded");
  ASSERT_TRUE(Ads().Finish());
  // Read before the frame that delivers the reward, because that frame also hides the banner, and
  // the check wants exactly one more hide.
  const int hidden = RectBanner("hide");
  Frames(1);  // the SDK reports the reward on the next frame
  // The reward repeats the level's pay: 640 + 640 = 1280.
  EXPECT_EQ(Pref(keys::Coins), 1280);
  EXPECT_TRUE(RewardCanvasOn());
  EXPECT_FALSE(Active("completePanel"));
  EXPECT_EQ(TextOf("rewardCoinText"), "GOT EXTRA 640 COINS");
  EXPECT_EQ(RectBanner("hide"), hidden + 1);

  // Closing the panel brings the complete panel back and starts the counter again, from the sum
  // already paid to twice that sum.
  Click("btnClose");
  EXPECT_FALSE(RewardCanvasOn());
  EXPECT_TRUE(Active("completePanel"));
  EXPECT_FLOAT_EQ(Counter()->startValue, 640);
  EXPECT_FLOAT_EQ(Counter()->endValue, 1280);
  RunFor(2.2);
  EXPECT_EQ(TextOf("coinCounter"), "1280");
  // The counter is display only. The coins were stored when the reward arrived, so counting up
  // must not add them again.
  EXPECT_EQ(Pref(keys::Coins), 1280);
}

// Offline, x2 COINS says that no video can play now, for a few seconds.
TEST_F(ResultTest, OfflineThereIsNoBreakAndNoVideo) {
  // A marker value: if the offline click asked for a video, the reward type would change to the
  // level's own.
  AdsManager::Instance->rewardType = RewardType::TimeReward;
  OpenResult(GameStatus::gameComplete, 2);
  EXPECT_FALSE(Active("adBreak"));
  EXPECT_TRUE(Active("completePanel"));
  Click("btnRewarded");
  EXPECT_EQ(AdsManager::Instance->rewardType, RewardType::TimeReward);
  EXPECT_EQ(Ads().Shown(eng::AdFormat::Rewarded), 0);
  EXPECT_EQ(Ads().Shown(eng::AdFormat::Interstitial), 0);
  auto notice = E().FindAllNamed(video_notice::kName);
  // Has to stop the test on failure, since the next lines read notice[0].
  ASSERT_EQ(notice.size(), 1u);
  EXPECT_TRUE(notice[0]->activeInHierarchy());
  EXPECT_EQ(notice[0]->transform().Find("strip/Text")->gameObject()->GetComponent<eng::Text>()->text,
            video_notice::kText);
  // A second click while the notice is up must reuse it. Three seconds later it has removed
  // itself.
  Click("btnRewarded");
  EXPECT_EQ(E().FindAllNamed(video_notice::kName).size(), 1u) << "one notice, not a stack";
  RunFor(3);
  EXPECT_TRUE(E().FindAllNamed(video_notice::kName).empty());
}

// The count runs a fixed step per frame, so a slow device takes as many frames as a fast one.
TEST_F(ResultTest, ReCountRunsFromThePaidCoinsToTwiceOverFixedSteps) {
  // The same frame counts are used at 60 and at 10 frames a second. A count tied to elapsed time
  // would be far ahead in the second pass and miss the half-way value.
  for (double dt : {1.0 / 60, 0.1}) {
    SCOPED_TRACE(testing::Message() << "frame time " << dt);
    auto* gcm = OpenResult(GameStatus::gameComplete, 0);
    Frames(1, dt);  // the counter starts
    // Overrides the 500 paid for target 0, so that the count runs from 150 to 300.
    gcm->totalCoins = 150;
    // Switched off by hand so that its return can mark the end of the count.
    Obj("starPanel")->SetActive(false);
    Counter()->ReCount();
    auto* sound = Counter()->audioSource.get();
    ASSERT_NE(sound, nullptr);
    EXPECT_TRUE(sound->isPlaying());
    // The first frame after ReCount still shows the start value; the steps counted below come
    // after it.
    Frames(1, dt);
    EXPECT_EQ(TextOf("coinCounter"), "150");
    Frames(50, dt);  // 50 steps of 0.02 s: half way
    // Half way is 150 + 150 / 2 = 225. One coin of tolerance covers rounding of the summed steps.
    EXPECT_NEAR(std::stoi(TextOf("coinCounter")), 225, 1);
    Frames(50, dt);
    EXPECT_NEAR(std::stoi(TextOf("coinCounter")), 300, 1);
    // After 100 steps the number is at its end, but the stars wait until the count has finished,
    // which the next six frames allow for. Then the text must be exact and the sound silent.
    EXPECT_FALSE(Active("starPanel"));
    Frames(6, dt);  // 0.1 s past the end
    EXPECT_TRUE(Active("starPanel"));
    EXPECT_EQ(TextOf("coinCounter"), "300");
    EXPECT_FALSE(sound->isPlaying());
  }
}

// Campaign ends at level 30, so Next wraps to 1, while level 3 simply leads to 4. The new level is
// stored at the click and the scene follows about 2.5 s later.
TEST_F(ResultTest, NextAfterTheLastCampaignLevelStartsAgainAtOne) {
  PlayMode(Mode::Campaign, 30);
  auto* gcm = OpenResult(GameStatus::gameComplete, 5);
  const int hidden = RectBanner("hide");
  // Next has to set the clock going again, or the following level would open with its time
  // stopped.
  E().time().timeScale = 0;
  gcm->Next();
  EXPECT_EQ(E().time().timeScale, 1);
  EXPECT_EQ(Pref(keys::LevelCampaign), 1) << "written before the wait";
  EXPECT_TRUE(Active("loadingPanel"));
  EXPECT_FALSE(Active("completePanel"));
  EXPECT_GT(RectBanner("hide"), hidden);
  RunFor(2.4);
  EXPECT_EQ(Scene(), scenes::kGameComplete);
  // UntilSceneChanges measures only the rest of the wait, so the 2.4 s already run are added back
  // to compare with 2.5 s.
  EXPECT_NEAR(UntilSceneChanges() + 2.4, 2.5, 0.05);
  EXPECT_EQ(Scene(), scenes::kJungleDay);

  PlayMode(Mode::Campaign, 3);
  OpenResult(GameStatus::gameComplete, 5)->Next();
  EXPECT_EQ(Pref(keys::LevelCampaign), 4);
  UntilSceneChanges();
  EXPECT_EQ(Scene(), scenes::kJungleSnow);
}

// One way out of a trophy hunt: the level played, whether it is restarted or followed by the next,
// and the level, gun kind and scene this must lead to.
struct HuntCase {
  int played;
  bool restart;
  int opened;
  bool sniper;
  const char* scene;
};

// The gun follows the level being opened, not the one played: from 2, Next opens 3, which is odd
// and takes the rifle; restarting 4 stays even and takes the other gun. After level 15 the hunt
// begins again at 1.
TEST_F(ResultTest, TrophyHuntTakesTheRifleOnOddLevelsAndTheOtherGunOnEven) {
  // The two guns in use get different numbers, so a mix-up would show. The rifle is stored as its
  // index plus 6, here 3 + 6 = 9, and the other gun as its plain index, 1.
  Arsenal().sniperGunsData.Used(3);
  Arsenal().otherGunsData.Used(1);
  const HuntCase cases[] = {
      {2, false, 3, true, "jungle night"},  {1, false, 2, false, "jungle snow"},
      {14, false, 15, true, "jungle day"},  {15, false, 1, true, "jungle day"},
      {4, true, 4, false, "jungle desert"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.played << (c.restart ? " again" : " then next"));
    PlayMode(Mode::TrophyHunt, c.played);
    // No gun in this test ends up as 99, so finding it still there after the click shows that the
    // choice has not been made yet.
    store::Set(keys::Gun, 99);
    auto* gcm = OpenResult(GameStatus::gameComplete, 4);
    c.restart ? gcm->Restart() : gcm->Next();
    EXPECT_EQ(Pref(keys::LevelTrophyHunt), c.opened);
    EXPECT_EQ(Pref(keys::Gun), 99) << "the gun is chosen when the scene is looked up";
    UntilSceneChanges();
    EXPECT_EQ(Scene(), c.scene);
    EXPECT_EQ(Pref(keys::Gun), c.sniper ? 3 + 6 : 1);
  }
}

// Restart keeps the stored level and waits 2.5 s behind the loading step, while the menu button
// changes scene within a frame. The menu variant depends on the low-end flag, and so does the
// fallback for a level that has no scene.
TEST_F(ResultTest, RestartAndMenuLeaveForTheRightScenes) {
  PlayMode(Mode::Adventure, 20);
  OpenResult(GameStatus::gameOver, 4);
  Click("btnRestart");
  EXPECT_EQ(Pref(keys::LevelAdventure), 20);
  EXPECT_NEAR(UntilSceneChanges(), 2.5, 0.05);
  EXPECT_EQ(Scene(), scenes::kJungleSnow);

  PlayMode(Mode::SafariEscape, 9);
  OpenResult(GameStatus::gameComplete, 4)->Next();
  UntilSceneChanges();
  EXPECT_EQ(Scene(), scenes::kSafariEscape);
  EXPECT_EQ(Pref(keys::LevelSafariEscape), 10);

  for (int lowEnd : {0, 1}) {
    store::Set(keys::LowEndDevice, lowEnd);
    OpenResult(GameStatus::gameOver, 4);
    Click("btnMainMenu");
    Frames(1);
    EXPECT_EQ(Scene(), lowEnd ? scenes::kMenu1GB : scenes::kMenu);
    // A stored level outside the table leaves for the same menu.
    PlayMode(Mode::Campaign, 0);
    OpenResult(GameStatus::gameOver, 4);
    Click("btnRestart");
    UntilSceneChanges();
    EXPECT_EQ(Scene(), lowEnd ? scenes::kMenu1GB : scenes::kMenu);
  }
}

// Winning the free mission clears its waiting flag, puts HomeBtn in place of NextBtn and makes
// Next do nothing.
TEST_F(ResultTest, TheFreeMissionOffersTheMenuInsteadOfTheNextLevel) {
  store::Set(keys::OnBoarded, 1);
  store::Set(keys::FreeMissionWaiting, 1);
  PlayMode(Mode::DailyMissionMenu, 3);
  auto* gcm = OpenResult(GameStatus::gameComplete, 4);
  EXPECT_EQ(Pref(keys::FreeMissionWaiting), 0) << "won: the card waits for the next reward";
  // activeSelf reads the button's own switch, which is already set at opening, before the stars
  // are done and btnNext appears.
  EXPECT_TRUE(Obj("HomeBtn")->activeSelf());
  EXPECT_FALSE(Obj("NextBtn")->activeSelf());
  EXPECT_EQ(Analytics().CountOf("Daily_Mission_Win3"), 1);
  UntilActive("btnNext");
  EXPECT_TRUE(Active("HomeBtn"));
  EXPECT_FALSE(Active("NextBtn"));
  gcm->Next();
  EXPECT_FALSE(Active("loadingPanel")) << "no next level here";
  Click("HomeBtn");
  Frames(1);
  EXPECT_EQ(Scene(), scenes::kMenu);
}

// A player not yet onboarded who wins the free mission gets the guided hint; its NEXT must lead
// somewhere, and the free mission has no next level: it goes to the menu.
TEST_F(ResultTest, TheFreeMissionsGuidedHintLeadsToTheMenu) {
  store::Set(keys::OnBoarded, 0);
  PlayMode(Mode::DailyMissionMenu, 3);
  OpenResult(GameStatus::gameComplete, 4);
  UntilActive("onBoardElement");
  EXPECT_FALSE(Active("btnNext"));
  Click("btnGuidedNext");
  EXPECT_EQ(Pref(keys::OnBoarded), 1);
  Frames(1);
  EXPECT_EQ(Scene(), scenes::kMenu);
  EXPECT_EQ(Pref(keys::LevelDailyMissionMenu), 3) << "no level was opened";
}

// A guided run must make no banner calls at all, though its interstitials still come. Otherwise
// the banner is shown twice, by the break and by the game-over panel, and hidden once on leaving.
TEST_F(ResultTest, TheGuidedFirstLevelLeavesTheBannerAlone) {
  for (bool guided : {true, false}) {
    SCOPED_TRACE(guided ? "guided level" : "any other level");
    PlayMode(Mode::Campaign, 1);
    EndRun(guided);
    // Each pass must count its own banner calls, without those of the pass before.
    Ads().ClearRecords();
    auto* gcm = OpenResult(GameStatus::gameOver, 3, true);
    EXPECT_EQ(gcm->tutorialLevel, guided);
    RunFor(1.6);
    EXPECT_GE(Ads().Shown(eng::AdFormat::Interstitial), 1) << "interstitials still show";
    Ads().Close();
    RunFor(0.5);
    EXPECT_TRUE(Active("overPanel"));
    Ads().Close();  // the panel's own interstitial
    Frames(1);
    Click("btnMainMenu");
    EXPECT_EQ(RectBanner("show"), guided ? 0 : 2);
    EXPECT_EQ(RectBanner("hide"), guided ? 0 : 1);
    Frames(1);
  }
}

// The two flags that decide what follows the last star, and whether the next button or the guided
// hint is then expected. With onBoarded 0 and lowEnd 1 it is neither.
struct StarCase {
  int onBoarded;
  int lowEnd;
  bool next;
  bool hint;
};

// The hint case has to stay last in the table, because the click after the loop uses the screen
// that the last pass leaves open.
TEST_F(ResultTest, StarsAppearOneByOneThenTheWayOn) {
  const StarCase cases[] = {
      {1, 0, true, false}, {1, 1, true, false}, {0, 1, false, false}, {0, 0, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "onboarded " << c.onBoarded << ", low-end " << c.lowEnd);
    store::Set(keys::OnBoarded, c.onBoarded);
    store::Set(keys::LowEndDevice, c.lowEnd);
    PlayMode(Mode::Campaign, 4);
    OpenResult(GameStatus::gameComplete, 2);
    UntilActive("starPanel");
    E().time().timeScale = 0;  // stars run on real time
    const float delay = Stars()->delay;
    EXPECT_FALSE(Obj("starFX_0")->activeSelf());
    // The extra 0.05 s puts each check just after a star is due, at one, two and three delays, so
    // the following star must still be off.
    RunFor(delay + 0.05);
    EXPECT_TRUE(Obj("starFX_0")->activeSelf());
    EXPECT_FALSE(Obj("starFX_1")->activeSelf());
    RunFor(delay);
    EXPECT_TRUE(Obj("starFX_1")->activeSelf());
    EXPECT_FALSE(Obj("starFX_2")->activeSelf());
    EXPECT_FALSE(Stars()->isEnd);
    RunFor(delay);
    EXPECT_TRUE(Obj("starFX_2")->activeSelf());
    EXPECT_TRUE(Stars()->isEnd);
    EXPECT_EQ(Active("btnNext"), c.next);
    EXPECT_EQ(Active("onBoardElement"), c.hint);
    // The next pass needs a running clock again to get as far as its star panel.
    E().time().timeScale = 1;
  }
  // The hint's own next button finishes the first run and opens the next level.
  Click("btnGuidedNext");
  EXPECT_EQ(Pref(keys::OnBoarded), 1);
  EXPECT_EQ(Pref(keys::LevelCampaign), 5);
}

TEST_F(ResultTest, AWonLevelAlwaysHasAWayOut) {
  // Not onboarded on a low-end device: the stars offer neither the next button nor the hint.
  store::Set(keys::OnBoarded, 0);
  store::Set(keys::LowEndDevice, 1);
  PlayMode(Mode::Campaign, 4);
  OpenResult(GameStatus::gameComplete, 2);
  UntilActive("starPanel");
  // Three stars at one delay each, plus a margin, so the sequence has ended before the buttons are
  // checked.
  RunFor(3 * Stars()->delay + 0.2);
  ASSERT_TRUE(Stars()->isEnd);
  EXPECT_FALSE(Active("btnNext"));
  EXPECT_FALSE(Active("onBoardElement"));
  ASSERT_TRUE(Active("btnHome"));
  Click("btnHome");
  Frames(1);
  EXPECT_EQ(Scene(), scenes::kMenu1GB);
}

// Leaving a won hunt by MENU: the first run is over as with the guided hint's NEXT, and the menu
// offers the level after the one won. The free mission and the last level offer no next level.
TEST_F(ResultTest, MenuAfterAWinEndsTheFirstRunAndOffersTheNextLevel) {
  // chosen is the level the menu should offer after a win at level. It equals level where there is
  // no next one: campaign 30 and the free mission.
  struct Case {
    Mode mode;
    int level, chosen;
  };
  for (const Case& c : {Case{Mode::Campaign, 1, 2}, Case{Mode::SafariEscape, 7, 8},
                        Case{Mode::Campaign, 30, 30}, Case{Mode::DailyMissionMenu, 3, 3}}) {
    SCOPED_TRACE(testing::Message() << Info(c.mode).name << " " << c.level);
    // Reset in each pass, since leaving by the menu sets it to 1.
    store::Set(keys::OnBoarded, 0);
    PlayMode(c.mode, c.level);
    OpenResult(GameStatus::gameComplete, 2);
    UntilActive("starPanel");
    Click("btnHome");
    EXPECT_EQ(Pref(keys::OnBoarded), 1);
    EXPECT_EQ(Pref(Info(c.mode).levelKey), c.chosen);
    Frames(1);
    EXPECT_EQ(Scene(), scenes::kMenu);
  }
}

// The single event expected for a mode and an outcome at level 3.
struct EventCase {
  Mode mode;
  GameStatus status;
  const char* event;  // nullptr: nothing logged
};

// Compares the whole event list, so a second event or one of another mode fails as well. Of the
// two losses tried, the daily mission logs one and the campaign logs nothing.
TEST_F(ResultTest, LogsTheWinOfTheModePlayedAndTheDailyMissionsFailure) {
  const EventCase cases[] = {
      {Mode::Campaign, GameStatus::gameComplete, "Lvl_3_Ca_Win"},
      {Mode::AnimalHunt, GameStatus::gameComplete, "Lvl_3_Ah_Win"},
      {Mode::SafariEscape, GameStatus::gameComplete, "Lvl_3_SaEs_Win"},
      {Mode::TrophyHunt, GameStatus::gameComplete, "Lvl_3_Hn_Win"},
      {Mode::DailyMission, GameStatus::gameComplete, "Battle_Win_3"},
      {Mode::DailyMission, GameStatus::gameOver, "Battle_Fail_3"},
      {Mode::Campaign, GameStatus::gameOver, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Info(c.mode).name);
    Analytics().Clear();
    PlayMode(c.mode, 3);
    OpenResult(c.status, 1);
    if (c.event)
      EXPECT_EQ(Analytics().Events(), std::vector<std::string>{c.event});
    else
      EXPECT_TRUE(Analytics().Events().empty());
  }
}

TEST_F(ResultTest, TheInventoriesAreSavedWhenTheScreenCloses) {
  OpenResult(GameStatus::gameComplete, 1);
  // Opening another scene closes the result screen, and that is when both inventory files must
  // appear in the data folder.
  Open(scenes::kMenu);
  EXPECT_TRUE(std::filesystem::exists(folder / "inventory_0.pso"));
  EXPECT_TRUE(std::filesystem::exists(folder / "inventory_1.pso"));
}

}  // namespace

// ---------------------------------------------------------------- layout

struct LayoutCase {
  const char* what;
  Mode mode;
  GameStatus status;
  int onBoarded;
  const char* shown;  // what the screen ends on
};

// True when two rectangles share more than a sliver on both axes. Edges may cross by up to half a
// unit, so neighbours that merely touch after rounding pass: with a.xMax 100, b.xMin 99.5 is clear
// and 99 overlaps.
bool Overlap(const eng::Rect& a, const eng::Rect& b) {
  constexpr float kSlack = 0.5f;
  return a.xMin() < b.xMax() - kSlack && b.xMin() < a.xMax() - kSlack && a.yMin() < b.yMax() - kSlack &&
         b.yMin() < a.yMax() - kSlack;
}

// Starts at the object itself and climbs to the root. A text inside a button lies on that button
// by design, so the layout test leaves it out and measures the button.
bool InButton(eng::GameObject* o) {
  for (eng::Transform* t = &o->transform(); t; t = t->parent())
    if (t->gameObject()->GetComponent<eng::Button>()) return true;
  return false;
}

// Active and not on a switched-off canvas (the extra-coins panel).
bool Drawn(eng::GameObject* o) {
  if (!o->activeInHierarchy()) return false;
  for (eng::Transform* t = &o->transform(); t; t = t->parent())
    if (auto* c = t->gameObject()->GetComponent<eng::Canvas>(); c && !c->enabled()) return false;
  return true;
}

// Every button and text of the screen, win or loss, next to the rectangle advert: none lies under
// the advert or over another, and every button is on the screen.
TEST_F(ResultTest, TheAdvertCoversNothingAndNothingOverlapsAtCommonSizes) {
  GameCompleteState::reason = GameOverReason::TimeUp;  // the loss says why, in its own place
  const LayoutCase cases[] = {
      {"win", Mode::Campaign, GameStatus::gameComplete, 1, "btnNext"},
      {"win, guided hint", Mode::Campaign, GameStatus::gameComplete, 0, "onBoardElement"},
      {"free mission win", Mode::DailyMissionMenu, GameStatus::gameComplete, 1, "btnNext"},
      {"loss", Mode::Campaign, GameStatus::gameOver, 1, "overPanel"},
  };
  for (auto [w, h] : {std::pair{1280, 720}, std::pair{1920, 1080}, std::pair{800, 600}}) {
    // Set before the screen opens, and passed again to ScreenRect, so that layout and measurement
    // use the same size.
    E().Service<eng::InputSystem>().SetScreenSize(w, h);
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << c.what << " at " << w << "x" << h);
      store::Set(keys::OnBoarded, c.onBoarded);
      PlayMode(c.mode, 4);
      OpenResult(c.status, 2, true);
      RunFor(1.6);
      Ads().Close();  // the break's interstitial: the screen waits under it
      RunFor(0.6);
      if (c.status == GameStatus::gameOver) Ads().Close();  // and the game-over panel's own
      UntilActive(c.shown);
      // Lets the stars finish, so that the buttons they bring in are measured too.
      RunFor(3 * Stars()->delay + 0.2);
      eng::EventSystem::current().DrawList();  // lays the UI out at this size
      auto banners = E().FindAllNamed("AdBanner_rectBanner");
      // The advert's rectangle is the reference for the checks below, so the test stops here if
      // there is not exactly one banner.
      ASSERT_EQ(banners.size(), 1u);
      ASSERT_TRUE(banners[0]->activeInHierarchy()) << "the advert is up";
      const eng::Rect advert = eng::RectOf(banners[0]).ScreenRect(w, h);

      std::vector<std::pair<std::string, eng::Rect>> shown;
      for (auto* b : E().FindObjectsOfType<eng::Button>()) {
        eng::GameObject* o = b->gameObject();
        if (!Drawn(o)) continue;
        eng::Rect r = eng::RectOf(o).ScreenRect(w, h);
        // Half a pixel of tolerance at each edge absorbs rounding when the layout is scaled.
        EXPECT_TRUE(r.xMin() >= -0.5f && r.yMin() >= -0.5f && r.xMax() <= float(w) + 0.5f &&
                    r.yMax() <= float(h) + 0.5f)
            << o->Path() << " is off the screen";
        shown.emplace_back(o->Path(), r);
      }
      for (auto* t : E().FindObjectsOfType<eng::Text>()) {
        eng::GameObject* o = t->gameObject();
        // Empty texts draw nothing, and texts under another root, such as an advert's own, are not
        // part of this screen.
        if (Drawn(o) && !t->text.empty() && !InButton(o) &&
            o->transform().root()->gameObject()->name == "Canvas")
          shown.emplace_back(o->Path(), eng::RectOf(o).ScreenRect(w, h));
      }
      for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_FALSE(Overlap(shown[i].second, advert)) << shown[i].first << " is under the advert";
        // Starting at i + 1 compares each pair once and never an item with itself.
        for (std::size_t j = i + 1; j < shown.size(); ++j)
          EXPECT_FALSE(Overlap(shown[i].second, shown[j].second))
              << shown[i].first << " and " << shown[j].first;
      }
    }
  }
}
