// The hunt through the real binary: a killing shot with the bullet-time camera, the jeep's
// halt, and a creature that bites the player to death.
#include <gtest/gtest.h>

#include "e2e/run_game.h"

namespace {

// Drives whole hunts by command script and checks snapshots taken at chosen frames. A test sets
// the mode and level in the preferences, loads the scene, clicks the start button, then steps a
// fixed number of frames between its `state`, `peek` and `get` requests. Preferences have to come
// before the load, and the replies are read by command position, so the indexes in the checks must
// move with any command added or removed. The shot and the tutorial are driven through player
// input, while the bite and wave tests poke a script field to bring their situation about.
std::string Args(const std::filesystem::path& dir) { return e2e::DriverArgs(dir, 11); }

// Fire1 goes down once and is not released in the script, so the one held press accounts for both
// the wounding round and the kill. The wound is read 20 frames after the press, the bullet camera
// 60 frames later, and the kill 120 frames after that. Changing one of these steps moves the later
// snapshots to another moment of the shot.
TEST(HuntE2E, TheLastShotRidesTheBulletAndWinsCampaignLevel1) {
  auto dir = e2e::TempDir("shot");
  auto run = e2e::RunGame(Args(dir),
                          "pref set CampaignMode int 1\n"
                          "pref set LevelCampaign int 1\n"
                          "pref set Gun int 6\n"
                          "pref set OnBoarded int 1\n"
                          "load jungle day\n"
                          "wait 1.2\n"
                          "click #btnStart\n"

                          "step 30\n"
                          "aim #Tyrannosaurus_Rex\n"
                          "input down Fire1\n"
                          "step 20\n"
                          "state\n"
                          "step 60\n"
                          "get BulletTimeController/cameraBrain\n"
                          "state\n"
                          "step 120\n"
                          "state\n"
                          "until-scene GameCompleteScene 15\n"
                          "state\n",
                          dir);
  ASSERT_EQ(run.lines.size(), 19u);
  for (std::size_t i = 0; i < run.lines.size(); ++i)
    ASSERT_TRUE(run.Reply(i)["ok"].get<bool>()) << run.lines[i];
  // Both snapshots look at creature 0, so it has to be the one the aim command picked and must
  // keep its place in the list between them.
  auto wounded = run.Reply(11)["creatures"][0];
  EXPECT_LT(wounded["hitPoints"].get<double>(), 180.0);  // the first round hit
  EXPECT_FALSE(wounded["die"].get<bool>());
  EXPECT_EQ(wounded["clip"], "run");                            // a hit creature runs
  EXPECT_TRUE(run.Reply(13)["activeInHierarchy"].get<bool>());  // the bullet camera is live
  // One counted kill is enough, as this level's target is 1. Slow motion is still running at this
  // frame, so the time scale is held to a bound, not to an exact value.
  auto after = run.Reply(16);
  EXPECT_LT(after["timeScale"].get<double>(), 1.0);  // time slowed around the kill
  EXPECT_EQ(after["dinoCount"], 1);
  EXPECT_TRUE(after["creatures"][0]["die"].get<bool>());
  EXPECT_EQ(after["creatures"][0]["clip"], "die");
  EXPECT_EQ(run.Reply(17)["scene"], "GameCompleteScene");
  EXPECT_EQ(run.Reply(18)["timeScale"], 1.0);  // and restored
}

// Three snapshots are compared: 60 frames after the start, 1200 frames later, and 120 after that.
// The first pair must show travel and the second pair none, so a jeep still rolling at the middle
// snapshot fails the last comparison.
TEST(HuntE2E, TheSafariJeepHaltsAtItsStoppingPoint) {
  auto dir = e2e::TempDir("jeep");
  auto run = e2e::RunGame(Args(dir),
                          "pref set SafariMode int 1\n"
                          "pref set LevelSafari int 1\n"
                          "pref set OnBoarded int 1\n"
                          "load jungle desert\n"
                          "wait 1.9\n"
                          "click #btnStart\n"

                          "step 60\n"
                          "peek JeepAi.stoppingPoint\n"
                          "state\n"
                          "step 1200\n"
                          "peek JeepAi.destPoint\n"
                          "state\n"
                          "step 120\n"
                          "state\n",
                          dir);
  ASSERT_EQ(run.lines.size(), 14u);
  // The stop is read from the running script, not written here as a number, and the destination
  // must equal it once the jeep has halted.
  int stop = run.Reply(7)["value"];
  auto start = run.Reply(8)["player"]["position"];
  EXPECT_EQ(run.Reply(10)["value"], stop);
  auto halted = run.Reply(11)["player"]["position"];
  auto later = run.Reply(13)["player"]["position"];
  // Travel is measured on the third coordinate alone and without its sign: going from 10 to 4 or
  // from 10 to 16 counts as 6 either way.
  EXPECT_GT(std::abs(halted[2].get<double>() - start[2].get<double>()), 5.0);  // it drove
  for (int i = 0; i < 3; ++i)
    EXPECT_NEAR(later[i].get<double>(), halted[i].get<double>(), 0.05);  // then stood
  EXPECT_EQ(run.Reply(13)["gun"]["number"], 12);                         // the Safari gun
}

// The player gets no input after the start, so nothing in the script shoots back or moves away.
// The loss comes from bites wearing the player down, which takes an uncertain time, hence the wide
// limit of 60 on the wait for the result scene.
TEST(HuntE2E, ACreatureThatReachesThePlayerBitesUntilTheRunIsLost) {
  auto dir = e2e::TempDir("bite");
  auto run = e2e::RunGame(Args(dir),
                          "pref set CampaignMode int 1\n"
                          "pref set LevelCampaign int 5\n"
                          "pref set Gun int 0\n"
                          "pref set OnBoarded int 1\n"
                          "load jungle desert\n"
                          "wait 2.3\n"
                          "click #btnStart\n"

                          "step 30\n"
                          "poke WayPointScript.MinAttackDist 200\n"
                          "step 600\n"
                          "state\n"
                          "until-scene GameCompleteScene 60\n"
                          "state\n"
                          "pref get LevelCompletedCampaign\n",
                          dir);
  ASSERT_EQ(run.lines.size(), 14u);
  auto biting = run.Reply(10);
  EXPECT_LT(biting["player"]["hp"].get<int>(), 200);
  // At a single frame a given creature may be between bites, so one of them playing the clip is
  // enough. An empty list leaves the flag false and fails the check.
  bool someoneBites = false;
  for (auto& c : biting["creatures"]) someoneBites |= c["clip"] == "bite";
  EXPECT_TRUE(someoneBites);
  EXPECT_EQ(run.Reply(11)["scene"], "GameCompleteScene");
  EXPECT_EQ(run.Reply(12)["timeScale"], 0.0);  // a loss stops the game clock
  // The script never writes this key itself, so its absence shows that the lost run did not store
  // any progress, not even a zero.
  EXPECT_EQ(run.Reply(13)["exists"], false);
}

}  // namespace

namespace {

// The replies of interest fall into three groups: 8 to 10 before any input, 14 to 17 after ten
// frames of pushing forward, and 21 to 23 after ten frames with R held. The axis goes back to 0
// before R is pressed, so the second advance comes from the key and not from continued pushing.
TEST(HuntE2E, AdventureLevel1TeachesDragThenRunThenFire) {
  auto dir = e2e::TempDir("tutorial");
  auto run = e2e::RunGame(Args(dir),
                          "pref set AdventureMode int 1\n"
                          "pref set LevelAdventure int 1\n"
                          "pref set Gun int 0\n"
                          "pref set OnBoarded int 1\n"
                          "load jungle day\n"
                          "wait 1.8\n"
                          "click #btnStart\n"

                          "step 30\n"
                          "get #dragToMove\n"
                          "get #btnRun\n"
                          "get #btnFire\n"
                          "axis Vertical 1\n"
                          "step 10\n"
                          "axis Vertical 0\n"
                          "get #dragToMove\n"
                          "get #tapToRun\n"
                          "get #btnRun\n"
                          "get #btnFire\n"
                          "input down R\n"
                          "step 10\n"
                          "input up R\n"
                          "get #tapToRun\n"
                          "get #btnFire\n"
                          "get #btnpause\n",
                          dir);
  ASSERT_EQ(run.lines.size(), 24u);
  for (std::size_t i = 0; i < run.lines.size(); ++i)
    ASSERT_TRUE(run.Reply(i)["ok"].get<bool>()) << run.lines[i];
  // Two different flags are read. Buttons are hidden as objects, so their active state in the
  // hierarchy counts, while the hints are judged by their enabled flag and may remain active
  // objects when switched off.
  auto shown = [&](std::size_t i) { return run.Reply(i)["activeInHierarchy"].get<bool>(); };
  auto enabled = [&](std::size_t i) { return run.Reply(i)["enabled"].get<bool>(); };
  // Drag: only the joystick hint.
  EXPECT_TRUE(enabled(8));
  EXPECT_FALSE(shown(9));
  EXPECT_FALSE(shown(10));
  // Pushing forward moves on to run.
  EXPECT_FALSE(enabled(14));
  EXPECT_TRUE(enabled(15));
  EXPECT_TRUE(shown(16));
  EXPECT_FALSE(shown(17));
  // Running moves on to fire.
  EXPECT_FALSE(enabled(21));
  EXPECT_TRUE(shown(22));
  EXPECT_TRUE(shown(23));
}

}  // namespace

namespace {

// The kill is faked by poking dinoCount to 1, which releases the wave without a shot. The first
// 900 frames bring the jeep to its stop, 60 more show it standing, and 240 after the poke it must
// be well on its way.
TEST(HuntE2E, AWaveReleaseDrivesTheJeepOnToItsNextHalt) {
  auto dir = e2e::TempDir("wave");
  auto run = e2e::RunGame(Args(dir),
                          "pref set SafariEscapeMode int 1\n"
                          "pref set LevelSafariEscape int 1\n"
                          "pref set OnBoarded int 1\n"
                          "load Safari Escape\n"
                          "click #btnSkip\n"
                          "wait 4.5\n"
                          "wait 1.2\n"
                          "click #btnStart\n"

                          "step 900\n"
                          "peek JeepAi.destPoint\n"
                          "peek JeepAi.stoppingPoint\n"
                          "state\n"
                          "step 60\n"
                          "state\n"
                          "poke DinoCountScript.dinoCount 1\n"
                          "step 240\n"
                          "peek JeepAi.destPoint\n"
                          "peek JeepAi.stoppingPoint\n"
                          "state\n",
                          dir);
  ASSERT_EQ(run.lines.size(), 19u);
  for (std::size_t i = 0; i < run.lines.size(); ++i)
    ASSERT_TRUE(run.Reply(i)["ok"].get<bool>()) << run.lines[i];
  EXPECT_EQ(run.Reply(9)["value"], run.Reply(10)["value"]);  // halted at its first stop
  double halted = run.Reply(11)["player"]["position"][2];
  EXPECT_NEAR(run.Reply(13)["player"]["position"][2].get<double>(), halted, 0.05);
  // The destination has to be past the earlier one but need not have reached the new stop, since
  // the jeep may still be working through the points between them.
  EXPECT_GT(run.Reply(16)["value"].get<int>(), run.Reply(9)["value"].get<int>());
  EXPECT_EQ(run.Reply(17)["value"], 7);  // the wave's halt point
  // Direction counts here: a jeep that stood at 20 must now be beyond 25, and driving backwards
  // would fail.
  EXPECT_GT(run.Reply(18)["player"]["position"][2].get<double>(), halted + 5);
}

}  // namespace
