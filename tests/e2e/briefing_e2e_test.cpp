// Levels opening on their briefing, through the real binary: the typed objective and the start
// button, Trophy Hunt's vegetation at set-up, the Safari Escape flight with its stop and its
// skip, and the free gun offer paid by a rewarded video.
#include <gtest/gtest.h>

#include <string>

#include "e2e/run_game.h"
#include "e2e/smoke_session.h"

namespace {

using nlohmann::json;

// Gives each test a fresh data folder and deletes it afterwards, so no preference or purchase
// leaks from one test into the next.
class BriefingE2E : public testing::Test {
 protected:
  void SetUp() override { dir = e2e::TempDir("briefing"); }
  void TearDown() override { std::filesystem::remove_all(dir); }
  // Characters shown so far (every briefing character is one 16-bit unit and 3 UTF-8 bytes, digits 1).
  static int Shown(const json& text) {
    int n = 0;
    // Bytes of the form 10xxxxxx continue a UTF-8 character and are skipped, so each character
    // counts once. "3只" is four bytes, one for the digit and three for the other, and gives 2.
    for (unsigned char ch : text.get<std::string>()) n += (ch & 0xC0) != 0x80;
    return n;
  }
  // A reply without the field counts as inactive.
  static bool Active(const json& reply) { return reply.value("activeInHierarchy", false); }
  std::filesystem::path dir;
};

TEST_F(BriefingE2E, CampaignSevenTypesItsObjectiveAtTenCharactersASecondThenStarts) {
  e2e::Session game(dir, {"--seed", "5"});
  // Mode and level are preferences that the scene goes by when it opens, so they have to be set
  // before the load.
  game.Send("pref set CampaignMode int 1");
  game.Send("pref set LevelCampaign int 7");
  game.Send("pref set OnBoarded int 1");
  ASSERT_EQ(game.Send("load jungle day")["scene"], "jungle day");
  // The reply gives the time at the end of the first frame. Taking off one frame of 1/60 s gives
  // the moment the typing is counted from.
  const double typingFrom = game.Send("step 1")["realtime"].get<double>() - 1.0 / 60;
  EXPECT_FALSE(Active(game.Send("get #gameplayCanvas")));  // the gameplay waits for the start
  // Both times lie halfway between two characters, so a frame more or less does not change the
  // expected count of 5 and then 10.
  for (double t : {0.55, 1.05}) {
    // "step 0" reads the clock without moving it, and only the time still missing up to t is
    // waited. Errors of one round therefore do not add up in the next.
    json now =
        game.Send("wait " + std::to_string(t - (game.Send("step 0")["realtime"].get<double>() - typingFrom)));
    const double at = now["realtime"].get<double>() - typingFrom;
    json text = game.Send("get #text");
    // The count is worked out from the time actually reached, not from the time asked for, with
    // one character of tolerance for the frame it appears in.
    EXPECT_NEAR(Shown(text["text"]), int(at * 10), 1) << "at " << at << " s: " << text.dump();
    EXPECT_FALSE(Active(game.Send("get #btnStart")));
  }
  // This reaches about 1.65 s. The objective has 14 characters and is complete after 1.4 s, so the
  // start button must be out by now.
  game.Send("wait 0.6");
  EXPECT_EQ(game.Send("get #text")["text"], "在一定时间内追捕3只霸王龙。");
  ASSERT_TRUE(Active(game.Send("get #btnStart")));
  EXPECT_FALSE(Active(game.Send("get #onboardingElement")));

  ASSERT_TRUE(game.Send("click #btnStart")["ok"].get<bool>());
  game.Send("step 3");
  EXPECT_TRUE(Active(game.Send("get #gameplayCanvas")));
  EXPECT_FALSE(Active(game.Send("get cut_Scene_Object")));
  json state = game.Send("state");
  EXPECT_EQ(state["target"], 3);
  EXPECT_EQ(state["creatures"].size(), 3u);
  EXPECT_EQ(game.Send("get rewarded_Video_Gun")["enabled"],
            false);  // Campaign never offers: its canvas stays off
  EXPECT_EQ(game.Quit(), 0);
}

TEST_F(BriefingE2E, TrophyHuntPlaysAtOnceWithItsVegetation) {
  auto run = e2e::RunGame(e2e::DriverArgs(dir, 5),
                          "pref set TrophyHuntMode int 1\n"
                          "pref set LevelTrophyHunt int 10\n"
                          "load jungle snow\n"
                          "step 3\n"
                          "get environmnet/pine01\n"
                          "get environmnet/jungle_snow_Con_Trees\n"
                          "get environmnet/jungle_snow_Trees\n"
                          "get environmnet/jungle_snow_Trees_1\n"
                          "get environmnet/jungle_snow_Trees_2\n"
                          "get environmnet/jungle_snow_Trees_3\n"
                          "get #gameplayCanvas\n"
                          "get cut_Scene_Object\n"
                          "state\n",
                          dir);
  // The replies below are picked by position, counted from 0, so a line added to the script shifts
  // every index after it.
  ASSERT_EQ(run.lines.size(), 13u);
  // Replies 4 to 9, in script order: pine01 is on, jungle_snow_Con_Trees is off and the four other
  // groups are on.
  const bool want[] = {true, false, true, true, true, true};
  for (int g = 0; g < 6; ++g) EXPECT_EQ(Active(run.Reply(4 + g)), want[g]) << run.lines[4 + g];
  EXPECT_TRUE(Active(run.Reply(10)));
  EXPECT_FALSE(Active(run.Reply(12)));
  EXPECT_EQ(run.Reply(12)["target"], 7);
}

TEST_F(BriefingE2E, SafariEscapeFlightWaitsAtItsStopNodeAndTheSkipRushesOn) {
  e2e::Session game(dir, {"--seed", "5"});
  game.Send("pref set SafariEscapeMode int 1");
  game.Send("pref set LevelSafariEscape int 1");
  game.Send("pref set OnBoarded int 1");
  ASSERT_EQ(game.Send("load Safari Escape")["scene"], "Safari Escape");
  // Fly to the stop node (node 1), then time the pause there.
  double pausedAt = -1, resumedAt = -1;
  // One frame per round places the start and end of the pause to within a frame. 600 frames are 10
  // s, which bounds the loop if the flight never pauses or never resumes.
  for (int i = 0; i < 600 && resumedAt < 0; ++i) {
    double now = game.Send("step 1")["realtime"];
    bool waiting = game.Send("peek CSCamLerp.nowWait")["value"];
    if (waiting && pausedAt < 0) pausedAt = now;
    // Not waiting counts as resumed only once a pause was seen, otherwise the first frame of the
    // flight would end the loop.
    if (!waiting && pausedAt >= 0) resumedAt = now;
  }
  ASSERT_GE(pausedAt, 0) << "the flight never paused";
  // The tolerance is three frames of 1/60 s. If the flight never resumed, resumedAt is still -1
  // and the negative difference fails here.
  EXPECT_NEAR(resumedAt - pausedAt, 3.0, 0.05);
  EXPECT_EQ(game.Send("peek CSCamLerp.nodeNo")["value"], 1);
  EXPECT_FALSE(Active(game.Send("get #levelDinos_0")));
  EXPECT_EQ(game.Send("get #text")["text"], "");  // the briefing waits for the flight
  // The first game has to end before another one starts on the same data folder.
  game.Quit();

  // Again, skipping at once: the camera rushes to the node before the creatures.
  e2e::Session skip(dir, {"--seed", "5"});
  skip.Send("pref set SafariEscapeMode int 1");
  skip.Send("pref set LevelSafariEscape int 1");
  skip.Send("pref set OnBoarded int 1");
  skip.Send("load Safari Escape");
  skip.Send("step 2");
  ASSERT_TRUE(skip.Send("click #btnSkip")["ok"].get<bool>());
  EXPECT_EQ(skip.Send("peek CSCamLerp.forcedSkip")["value"], true);
  EXPECT_EQ(skip.Send("peek CSCamLerp.nodeNo")["value"], 1);  // dinoInstNode - 1
  double dinosAt = -1;
  // Up to 300 frames, or 5 s, for the creatures to appear. dinosAt stays at -1 if they do not,
  // which the assertion below catches.
  for (int i = 0; i < 300 && dinosAt < 0; ++i) {
    double now = skip.Send("step 1")["realtime"];
    if (Active(skip.Send("get #levelDinos_0"))) dinosAt = now;
  }
  ASSERT_GE(dinosAt, 0);
  EXPECT_LT(dinosAt, pausedAt) << "skipped, the creatures show before the unskipped flight even paused";
  EXPECT_EQ(skip.Send("peek CSCamLerp.nowWait")["value"], false);  // the skipped stop node is not waited at
  // Long enough for the rushed flight to end, which clears forcedSkip, and for the eight
  // characters of the objective to be typed.
  skip.Send("wait 4");
  EXPECT_EQ(skip.Send("peek CSCamLerp.forcedSkip")["value"], false);
  EXPECT_FALSE(Active(skip.Send("get #btnSkip")));
  EXPECT_EQ(skip.Send("get #text")["text"], "猎杀三只霸王龙。");
  ASSERT_TRUE(Active(skip.Send("get #btnStart")));
  skip.Send("click #btnStart");
  skip.Send("step 3");
  EXPECT_TRUE(skip.Send("state")["player"].is_object());
  EXPECT_EQ(skip.Quit(), 0);
}

TEST_F(BriefingE2E, TheGunOfferPaidByARewardedVideoEquipsTheGun) {
  // Gun starts at 0, so the 7 read back after the video can only come from the offer. The menu's
  // own advert is closed early, which leaves the rewarded video as the one that "ads finish"
  // completes.
  auto run = e2e::RunGame(e2e::DriverArgs(dir, 5),
                          "net lan\n"
                          "until-scene Menu 12\n"
                          "ads close\n"  // the menu's opening advert
                          "step 120\n"
                          "pref set AdventureMode int 1\n"
                          "pref set LevelAdventure int 2\n"
                          "pref set OnBoarded int 1\n"
                          "pref set Gun int 0\n"
                          "load jungle night\n"
                          "wait 2.2\n"
                          "click #btnStart\n"
                          "step 3\n"
                          "get rewarded_Video_Gun/frame/prizeImage\n"
                          "click rewarded_Video_Gun/frame/btnWatch\n"
                          "step 30\n"
                          "ads finish\n"
                          "step 5\n"
                          "pref get Gun\n"
                          "peek GameManagerScript.playerControl\n"
                          "get #Sniper_Controller\n"
                          "click rewardAchieved/frame/btnCollect\n"
                          "get #bottomBar\n",
                          dir);
  ASSERT_EQ(run.lines.size(), 22u);
  // Every command must have succeeded before single replies are read by position, since a refused
  // click would make the later ones meaningless.
  for (std::size_t i = 0; i < run.lines.size(); ++i)
    EXPECT_TRUE(run.Reply(i)["ok"].get<bool>()) << run.lines[i];
  EXPECT_TRUE(Active(run.Reply(12)));
  EXPECT_EQ(run.Reply(17)["value"], 7);  // sniper rifle 1, the first one still locked, numbered + 6
  EXPECT_EQ(run.Reply(18)["value"], 0);  // the sniper controller
  EXPECT_TRUE(Active(run.Reply(19)));
  EXPECT_TRUE(run.Reply(21)["enabled"].get<bool>());  // the bottom bar is back
  EXPECT_TRUE(std::filesystem::exists(dir / "inventory_0.pso"));
}

}  // namespace
