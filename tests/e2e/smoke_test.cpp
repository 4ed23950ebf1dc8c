// Every authored level, started through the real binary in its own scene (Campaign level 1 in
// all five) with a sniper and a walking gun where the mode lets the player choose: the level
// must come up with its target and creatures in sane places, a live player, a clean log and
// a clean exit. Then each is played to the end by aiming at the live creatures and firing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <map>

#include "e2e/run_game.h"
#include "e2e/smoke_session.h"
#include "state/game_modes.h"

namespace {

using nlohmann::json;

struct ModeFile {
  Mode mode;
  const char* file;
  int forcedGun;  // the gun the mode hands out whatever was chosen; -1 when the choice stands
};

const ModeFile kModeFiles[] = {
    {Mode::Campaign, "campaign.json", -1},          {Mode::Adventure, "adventure.json", -1},
    {Mode::TrophyHunt, "trophy_hunt.json", -1},     {Mode::Safari, "safari.json", 12},
    {Mode::AnimalHunt, "animal_hunt.json", -1},     {Mode::SafariEscape, "safari_escape.json", 12},
    {Mode::DailyMission, "daily_mission.json", 13}, {Mode::DailyMissionMenu, "daily_mission_menu.json", 13},
};

struct Case {
  Mode mode;
  int level;
  std::string scene;
  int gun;
  int expectedGun;
  int target;
  std::vector<std::string> kinds;  // creatures out from the start (no wave, not hidden)
  std::string name;
  // Driver commands that start the level from its briefing, one a line.
  std::string start;
};

// 16-bit text units of a briefing (every character of the texts is one).
double Characters(const std::string& utf8) {
  double n = 0;
  for (unsigned char ch : utf8) n += (ch & 0xC0) != 0x80;
  return n;
}

// The briefing types at ten characters a second and then shows the start button; the Safari
// Escape flight, skipped, reaches the typing about four seconds later. Trophy Hunt plays at once;
// a daily mission starts from its own object.
std::string StartCommands(Mode mode, int level, const std::string& briefing) {
  if (mode == Mode::TrophyHunt) return "";
  if (mode == Mode::DailyMission || mode == Mode::DailyMissionMenu)
    return "click DailyMissionLevels/DailyMissionLevels_" + std::to_string(level - 1) +
           "/missionCanvas/missionPanel/btnStartMission\n";
  std::string out = mode == Mode::SafariEscape ? "click #btnSkip\nwait 4.5\n" : "";
  char wait[32];
  std::snprintf(wait, sizeof wait, "wait %.1f\n", 0.1 * (Characters(briefing) + 1) + 0.3);
  return out + wait + "click #btnStart\n";
}

std::size_t Lines(const std::string& commands) {
  return std::size_t(std::count(commands.begin(), commands.end(), '\n'));
}

std::string Ident(std::string s) {
  for (char& c : s)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return s;
}

std::vector<Case> Cases() {
  std::vector<Case> out;
  for (const ModeFile& f : kModeFiles) {
    std::ifstream in(std::string(PRIMEVAL_SOURCE_DIR) + "/content/levels/" + f.file);
    json doc = json::parse(in, nullptr, true, /*ignore_comments=*/true);
    for (const json& lv : doc["levels"]) {
      Case base;
      base.mode = f.mode;
      base.level = lv["level"];
      base.target = lv["thiscount"];
      base.start = StartCommands(f.mode, base.level, lv.value("briefing", ""));
      for (const json& c : lv["creatures"])
        if (c.value("wave", 0) == 0) base.kinds.push_back(c["kind"]);
      std::vector<std::string> scenes = {SceneForLevel(f.mode, base.level)};
      if (f.mode == Mode::Campaign && base.level == 1)
        scenes.assign(scenes::kGameplay.begin(), scenes::kGameplay.end());
      std::vector<int> guns = f.forcedGun < 0 ? std::vector<int>{6, 0} : std::vector<int>{6};
      for (const std::string& scene : scenes)
        for (int gun : guns) {
          Case c = base;
          c.scene = scene;
          c.gun = gun;
          c.expectedGun = f.forcedGun < 0 ? gun : f.forcedGun;
          c.name = std::string(Info(f.mode).name) + "_" + std::to_string(c.level) + "_" + Ident(scene) +
                   "_gun" + std::to_string(gun);
          out.push_back(c);
        }
    }
  }
  return out;
}

// Loads the case's scene and starts the level from its briefing.
void LoadAndStart(e2e::Session& game, const Case& c) {
  game.Send("pref set OnBoarded int 1");
  ASSERT_EQ(game.Send("load " + c.scene)["scene"], c.scene);
  for (std::size_t at = 0, nl; (nl = c.start.find('\n', at)) != std::string::npos; at = nl + 1) {
    json r = game.Send(c.start.substr(at, nl - at));
    ASSERT_TRUE(r.value("ok", false)) << r.dump();
  }
}

bool SanePosition(const json& p) {
  if (!p.is_array() || p.size() != 3) return false;
  for (const json& v : p)
    if (!v.is_number() || !std::isfinite(v.get<double>())) return false;
  return p[1].get<double>() > -20.0;
}

class LevelSmoke : public testing::TestWithParam<Case> {};

TEST_P(LevelSmoke, StartsCleanAndRunsTenSeconds) {
  const Case& c = GetParam();
  const ModeInfo& info = Info(c.mode);
  auto dir = e2e::TempDir("smoke-" + c.name);
  std::string commands = std::string("pref set ") + info.flag.name + " int 1\n" + "pref set " +
                         info.levelKey.name + " int " + std::to_string(c.level) + "\n" + "pref set Gun int " +
                         std::to_string(c.gun) + "\n" + "pref set OnBoarded int 1\n" + "load " + c.scene +
                         "\n" + c.start +
                         "step 600\n"
                         "state\n"
                         "log 200\n"
                         "quit\n";
  auto run = e2e::RunGame("--headless --driver --seed 11 --data '" + dir.string() + "'", commands, dir);
  std::filesystem::remove_all(dir);

  EXPECT_EQ(run.status, 0);
  const std::size_t extra = 1 + Lines(c.start);
  ASSERT_EQ(run.lines.size(), 8u + extra) << commands;
  for (std::size_t i = 0; i < run.lines.size(); ++i)
    ASSERT_TRUE(run.Reply(i).value("ok", false)) << "reply " << i << ": " << run.lines[i];

  json state = run.Reply(5 + extra);
  EXPECT_EQ(state["scene"], c.scene);
  EXPECT_EQ(state["target"], c.target);
  EXPECT_EQ(state["dinoCount"], 0);
  EXPECT_EQ(state["timeScale"], 1.0);

  ASSERT_TRUE(state["creatures"].is_array());
  std::vector<std::string> present;
  for (const json& cr : state["creatures"]) {
    present.push_back(cr["kind"]);
    EXPECT_TRUE(SanePosition(cr["position"])) << cr.dump();
    EXPECT_FALSE(cr["die"].get<bool>()) << cr.dump();
  }
  for (const std::string& kind : c.kinds) {
    auto it = std::find(present.begin(), present.end(), kind);
    EXPECT_NE(it, present.end()) << "no " << kind << " in " << state["creatures"].dump();
    if (it != present.end()) present.erase(it);
  }

  ASSERT_TRUE(state["player"].is_object()) << run.lines[5 + extra];
  EXPECT_TRUE(SanePosition(state["player"]["position"])) << state["player"].dump();
  EXPECT_GT(state["player"]["hp"].get<int>(), 0);
  ASSERT_TRUE(state["gun"].is_object()) << run.lines[5 + extra];
  EXPECT_EQ(state["gun"]["number"], c.expectedGun);

  for (const json& line : run.Reply(6 + extra)["lines"])
    EXPECT_NE(line.get<std::string>().rfind("error:", 0), 0u) << line;
}

INSTANTIATE_TEST_SUITE_P(AuthoredLevels, LevelSmoke, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<Case>& i) { return i.param.name; });

// Levels the aim-and-fire player below cannot win, with why.
const std::map<std::string, std::string> kCannotWin = {};

float Distance(const nlohmann::json& a, const nlohmann::json& b) {
  float dx = a[0].get<float>() - b[0].get<float>(), dz = a[2].get<float>() - b[2].get<float>();
  return std::sqrt(dx * dx + dz * dz);
}

// Aims at each live creature in turn (one closing in first), walking its hit zones (the plain aim point can
// miss a standing creature), and fires half a second of every second of game time.
class LevelWin : public testing::TestWithParam<Case> {};

TEST_P(LevelWin, AimAndFireWinsTheLevel) {
  const Case& c = GetParam();
  if (auto known = kCannotWin.find(c.name); known != kCannotWin.end()) GTEST_SKIP() << known->second;
  const ModeInfo& info = Info(c.mode);
  auto dir = e2e::TempDir("win-" + c.name);
  int status = -1;
  std::string outcome = "out of time";
  nlohmann::json last;
  {
    e2e::Session game(dir, {"--seed", "11"});
    game.Send(std::string("pref set ") + info.flag.name + " int 1");
    game.Send(std::string("pref set ") + info.levelKey.name + " int " + std::to_string(c.level));
    game.Send("pref set Gun int " + std::to_string(c.gun));
    ASSERT_NO_FATAL_FAILURE(LoadAndStart(game, c));
    game.Send("step 60");
    static const char* kZones[] = {"", "/Neck", "/Body", "/Head", "/Legs", "/Tail"};
    std::size_t turn = 0;
    for (int second = 0; second < 240; ++second) {
      nlohmann::json s = game.Send("state");
      ASSERT_TRUE(s.value("ok", false)) << s.dump();
      if (s["scene"] == scenes::kGameComplete) {
        outcome = game.Send("peek GameCompleteManager.state")["value"] == 0 ? "won" : "lost";
        break;
      }
      last = s;
      std::vector<nlohmann::json> live;
      for (auto& cr : s["creatures"])
        if (!cr["die"].get<bool>()) live.push_back(cr);
      if (live.empty()) {
        game.Send("step 60");
        continue;
      }
      // A creature closing in on the player is shot first; otherwise each in turn.
      const nlohmann::json* target = &live[turn % live.size()];
      float nearest = 25;
      for (const auto& cr : live)
        if (!s["player"].is_object())
          break;
        else if (float d = Distance(cr["position"], s["player"]["position"]); d < nearest) {
          nearest = d;
          target = &cr;
        }
      ++turn;
      // Paths tell same-named creatures apart ("Velociraptor[1]").
      std::string name = (*target)["path"];
      std::string zone = kZones[(turn / live.size()) % std::size(kZones)];
      std::string path = name + zone;
      game.Send("aim " + path);
      game.Send("input down Fire1");
      game.Send("step 30");
      game.Send("input up Fire1");
      game.Send("step 30");
    }
    status = game.Quit();
  }
  std::filesystem::remove_all(dir);
  EXPECT_EQ(outcome, "won") << "last state: " << last.dump();
  EXPECT_EQ(status, 0);
}

INSTANTIATE_TEST_SUITE_P(AuthoredLevels, LevelWin, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<Case>& i) { return i.param.name; });

// Every level lost the two ways a player loses without a fight: a level with escape volumes by
// letting its creatures run (nothing is shot), any other timed level by letting the countdown run
// out (cut to its last two seconds so that the suite stays fast). Campaign level 1 has no
// countdown. One gun per level is enough: nothing is fired.
std::vector<Case> LossCases() {
  std::vector<Case> out;
  for (const Case& c : Cases())
    if (!(c.mode == Mode::Campaign && c.level == 1) &&
        (out.empty() || out.back().mode != c.mode || out.back().level != c.level))
      out.push_back(c);
  return out;
}

bool HasEscapes(const Case& c) {
  for (const ModeFile& f : kModeFiles)
    if (f.mode == c.mode) {
      std::ifstream in(std::string(PRIMEVAL_SOURCE_DIR) + "/content/levels/" + f.file);
      json doc = json::parse(in, nullptr, true, /*ignore_comments=*/true);
      for (const json& lv : doc["levels"])
        if (lv["level"] == c.level) return lv.contains("escapes");
    }
  return false;
}

class LevelLoss : public testing::TestWithParam<Case> {};

TEST_P(LevelLoss, WaitingLosesTheLevel) {
  const Case& c = GetParam();
  const ModeInfo& info = Info(c.mode);
  auto dir = e2e::TempDir("lose-" + c.name);
  std::string outcome = "still playing";
  {
    e2e::Session game(dir, {"--seed", "11"});
    game.Send(std::string("pref set ") + info.flag.name + " int 1");
    game.Send(std::string("pref set ") + info.levelKey.name + " int " + std::to_string(c.level));
    game.Send("pref set Gun int " + std::to_string(c.gun));
    ASSERT_NO_FATAL_FAILURE(LoadAndStart(game, c));
    game.Send("step 2");
    const bool escapes = HasEscapes(c);
    if (!escapes) {
      game.Send("poke Timer.minutes 0");
      game.Send("poke Timer.seconds 2");
    }
    for (int second = 0; second < 300; second += 5) {
      game.Send("step 300");
      if (game.Send("scene")["scene"] == scenes::kGameComplete) {
        outcome = game.Send("peek GameCompleteManager.state")["value"] == 0 ? "won" : "lost";
        break;
      }
    }
    EXPECT_EQ(game.Quit(), 0);
  }
  std::filesystem::remove_all(dir);
  EXPECT_EQ(outcome, "lost");
}

INSTANTIATE_TEST_SUITE_P(AuthoredLevels, LevelLoss, testing::ValuesIn(LossCases()),
                         [](const testing::TestParamInfo<Case>& i) { return i.param.name; });

}  // namespace
