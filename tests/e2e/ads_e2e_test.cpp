// The adverts through the real binary and its driver: the result screen's break shows an
// interstitial between levels, its rewarded video doubles the coins only when watched to the
// end, and nothing is shown without a network.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "e2e/run_game.h"

namespace {

// Sends `commands` one per line and keys each reply by a label given after "=>".
std::map<std::string, nlohmann::json> Play(const std::string& name, const std::string& script) {
  auto dir = e2e::TempDir(name);
  std::string commands;
  std::vector<std::string> labels;
  std::size_t start = 0;
  while (start < script.size()) {
    auto nl = script.find('\n', start);
    std::string line = script.substr(start, nl - start);
    start = nl == std::string::npos ? script.size() : nl + 1;
    if (line.empty()) continue;
    auto arrow = line.find(" => ");
    labels.push_back(arrow == std::string::npos ? "" : line.substr(arrow + 4));
    commands += line.substr(0, arrow) + "\n";
  }
  auto run = e2e::RunGame(e2e::DriverArgs(dir, 3), commands, dir);
  EXPECT_EQ(run.status, 0);
  std::map<std::string, nlohmann::json> out;
  for (std::size_t i = 0; i < labels.size() && i < run.lines.size(); ++i) {
    auto r = nlohmann::json::parse(run.lines[i]);  // the answer to the command labelled labels[i]
    EXPECT_TRUE(r.value("ok", false)) << labels[i] << ": " << run.lines[i];
    if (!labels[i].empty()) out[labels[i]] = r;
  }
  EXPECT_EQ(run.lines.size(), labels.size());
  return out;
}

TEST(AdsEndToEnd, ResultScreenBreakThenRewardedDoublingOnlyWhenFinished) {
  auto r = Play("ads-result", R"(until-scene Menu 12
ads => menu
ads close
wait 10
load GameCompleteScene
wait 3
ads => break
ads close
wait 1
pref get Coins => paid
click #btnRewarded
ads => video
ads skip
wait 3
pref get Coins => skipped
click #btnRewarded
ads finish
wait 0.5
pref get Coins => finished
get #rewardCoinText => rewardText
ads => after
quit
)");
  EXPECT_EQ(r["menu"]["onScreen"]["format"], "interstitial") << "the run's first menu shows one";
  ASSERT_TRUE(r["break"]["onScreen"].is_object());
  EXPECT_EQ(r["break"]["onScreen"]["format"], "interstitial");
  EXPECT_EQ(r["break"]["onScreen"]["network"], "primary");
  EXPECT_EQ(r["break"]["banners"].size(), 1u) << "the rectangle banner beside the result";
  // The balance before either video is the base for the later checks, so the test does not depend
  // on what the level pays.
  const int paid = r["paid"]["value"].get<int>();
  EXPECT_EQ(r["video"]["onScreen"]["format"], "rewarded");
  EXPECT_FALSE(r["video"]["onScreen"]["closeButton"].get<bool>());
  EXPECT_EQ(r["skipped"]["value"], paid) << "a skipped video pays nothing";
  // Only the second video adds to the balance: with 520 paid, the skip leaves 520 and the finished
  // one makes it 1040, with the text naming the extra 520.
  EXPECT_EQ(r["finished"]["value"], 2 * paid);
  EXPECT_EQ(r["rewardText"]["text"], "GOT EXTRA " + std::to_string(paid) + " COINS");
  EXPECT_TRUE(r["after"]["onScreen"].is_null()) << "no overlay left";
}

TEST(AdsEndToEnd, NoNetworkNoAdverts) {
  // Play expects ok from every reply, so the click on the rewarded button must be accepted offline
  // too. It just brings nothing on screen.
  auto r = Play("ads-offline", R"(until-scene Menu 12
ads close
wait 10
net none
load GameCompleteScene
wait 4
ads => result
click #btnRewarded
wait 1
ads => rewarded
ads none
net lan
ads => none
quit
)");
  EXPECT_TRUE(r["result"]["onScreen"].is_null());
  EXPECT_TRUE(r["result"]["banners"].empty());
  EXPECT_TRUE(r["rewarded"]["onScreen"].is_null());
  // The network is back by now, so the zero fill comes from "ads none" and not from being offline.
  EXPECT_EQ(r["none"]["fill"], 0.0);
}

// The "Ad Break" curtain behind an app-open advert comes down however the advert ends: when it
// cannot show because a video is on screen, and when the network sends no paid event.
TEST(AdsEndToEnd, TheAppOpenCurtainNeverStaysOverTheMenu) {
  auto r = Play("ads-curtain", R"(until-scene Menu 12
ads close
wait 10
ads set paidEvents false => set
call MenuHandler.ShowRewardedAds
pause
resume
wait 0.5
ads finish
wait 10
get AdsManager/AdsBreak => afterFailure
pause
resume
wait 0.5
ads => appOpen
get AdsManager/AdsBreak => behind
ads close
wait 1
get AdsManager/AdsBreak => afterClose
quit
)");
  EXPECT_FALSE(r["set"]["settings"]["paidEvents"].get<bool>());
  EXPECT_FALSE(r["afterFailure"]["enabled"].get<bool>()) << "the menu is not covered";
  EXPECT_EQ(r["appOpen"]["onScreen"]["format"], "appOpen");
  EXPECT_TRUE(r["behind"]["enabled"].get<bool>()) << "up behind the advert";
  EXPECT_FALSE(r["afterClose"]["enabled"].get<bool>()) << "down with no paid event";
}

}  // namespace
