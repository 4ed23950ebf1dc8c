// primeval --check-content: the shipped content passes, and a broken copy of it is refused with
// every mistake named by file, level and field.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "e2e/run_game.h"

namespace {

namespace fs = std::filesystem;

// One edit to a content file, and the error it must cause. The edit looks for `after` first and
// then for `from` beyond it, so `after` picks the level when the same field occurs in several;
// `from` is then replaced by `to`.
struct Breakage {
  const char* what;
  const char* file;   // under content/levels/
  const char* after;  // the change is made after the first occurrence of this text
  const char* from;
  const char* to;
  const char* named;  // what the error line starts with
};

// The rows are applied together to one copy, so the total of 5 expected in the error output must
// change with the number of rows. Row 0 is also used alone by CampaignTwoBroken, whose callers
// expect Campaign level 2 to lack thiscount, so it has to stay first.
const Breakage kBreakages[] = {
    {"missing field", "campaign.json", "\"level\": 2,", "\"thiscount\": 1,", "",
     "levels/campaign.json: level 2: thiscount: is missing"},
    {"wrong type", "safari.json", "\"level\": 1,", "\"thiscount\": 1", "\"thiscount\": \"one\"",
     "levels/safari.json: level 1: thiscount: must be a whole number"},
    {"unknown kind", "adventure.json", "\"level\": 1,", "\"kind\": \"Stegosaurus\"",
     "\"kind\": \"Stegosaur\"", "levels/adventure.json: level 1: creatures[0].kind: unknown kind"},
    {"a halt past the route's end", "safari_escape.json", "\"level\": 1,", "\"stoppingPoint\": 4",
     "\"stoppingPoint\": 40",
     "levels/safari_escape.json: level 1: jeep.stoppingPoint: must be at least 1 and at most"},
    {"hidden creatures that never come out", "daily_mission.json", "\"level\": 3,",
     "\"SpawnDinosAfterKills\": 1", "\"SpawnDinosAfterKills\": 5",
     "levels/daily_mission.json: level 3: daily.SpawnDinosAfterKills"},
};

// A file that cannot be opened reads as an empty string, so a missing file shows up as a failed
// search in the caller.
std::string Read(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Needs no driver commands: the check runs and exits by itself. `work` is the folder where the run
// leaves stderr.txt, which holds the error lines the tests read.
e2e::Run Check(const fs::path& content, const fs::path& work) {
  return e2e::RunGame("--check-content --content '" + content.string() + "'", "", work);
}

TEST(CheckContent, TheShippedContentPasses) {
  auto dir = e2e::TempDir("check-good");
  // Reads the source tree's own content directly, with no copy, because nothing is changed here.
  auto run = Check(fs::path(PRIMEVAL_SOURCE_DIR) / "content", dir);
  EXPECT_EQ(run.status, 0) << Read(dir / "stderr.txt");
  fs::remove_all(dir);
}

// All five mistakes in one copy: each is listed, not only the first.
TEST(CheckContent, EveryMistakeIsNamedByFileLevelAndField) {
  auto dir = e2e::TempDir("check-broken");
  fs::path content = dir / "content";
  fs::copy(fs::path(PRIMEVAL_SOURCE_DIR) / "content", content, fs::copy_options::recursive);
  for (const Breakage& b : kBreakages) {
    fs::path file = content / "levels" / b.file;
    std::string text = Read(file);
    auto at = text.find(b.after);
    ASSERT_NE(at, std::string::npos) << b.what;
    // The search starts at the level's marker, not at the top of the file. For the campaign row it
    // finds the first "thiscount": 1 after "level": 2 and passes over level 1.
    at = text.find(b.from, at);
    ASSERT_NE(at, std::string::npos) << b.what;
    text.replace(at, std::string(b.from).size(), b.to);
    // The unnamed stream closes at the end of this statement, so the whole text is on disk before
    // the game is started.
    std::ofstream(file) << text;
  }
  auto run = Check(content, dir);
  // Status 1 means that the content was refused; 0 is a pass.
  EXPECT_EQ(run.status, 1);
  std::string errors = Read(dir / "stderr.txt");
  for (const Breakage& b : kBreakages)
    EXPECT_NE(errors.find(b.named), std::string::npos) << b.what << "\n" << errors;
  EXPECT_NE(errors.find("5 content errors"), std::string::npos) << errors;
  fs::remove_all(dir);
}

// A level can be lost without a mistake inside any file that remains. No file is left to blame, so
// the error names the folder levels/, the mode and the level number.
TEST(CheckContent, AMissingLevelIsAMistake) {
  auto dir = e2e::TempDir("check-missing");
  fs::path content = dir / "content";
  fs::copy(fs::path(PRIMEVAL_SOURCE_DIR) / "content", content, fs::copy_options::recursive);
  fs::remove(content / "levels" / "trophy_hunt.json");
  auto run = Check(content, dir);
  EXPECT_EQ(run.status, 1);
  std::string errors = Read(dir / "stderr.txt");
  EXPECT_NE(errors.find("levels/: level 15: level: no file defines TrophyHunt level 15"), std::string::npos)
      << errors;
  fs::remove_all(dir);
}

// A copy of the content under `dir` where Campaign level 2 has no thiscount.
fs::path CampaignTwoBroken(const fs::path& dir) {
  // The copy goes to dir/content, and callers put the game's data in dir/data, so content and
  // saved progress stay apart inside one folder that a single remove_all clears.
  fs::path content = dir / "content";
  fs::copy(fs::path(PRIMEVAL_SOURCE_DIR) / "content", content, fs::copy_options::recursive);
  const Breakage& b = kBreakages[0];  // Campaign level 2 has no thiscount
  fs::path file = content / "levels" / b.file;
  std::string text = Read(file);
  // There is no check that the texts were found: if either is absent, the position is npos and
  // replace throws std::out_of_range, which fails the calling test.
  text.replace(text.find(b.from, text.find(b.after)), std::string(b.from).size(), b.to);
  std::ofstream(file) << text;
  return content;
}

// The game with a broken level file: that level answers `load` with its mistake, another plays.
TEST(CheckContent, TheGameRefusesOnlyTheBrokenLevel) {
  auto dir = e2e::TempDir("check-play");
  fs::path content = CampaignTwoBroken(dir);
  auto run = e2e::RunGame(e2e::DriverArgs(dir / "data", 3) + " --content '" + content.string() + "'",
                          "pref set CampaignMode int 1\npref set LevelCampaign int 2\nload jungle day\n"
                          "pref set LevelCampaign int 3\nload jungle day\nquit\n",
                          dir);
  EXPECT_EQ(run.status, 0);
  // Five answers come before quit: three pref set and two load.
  ASSERT_GE(run.lines.size(), 5u);
  // Both loads are the same command for the same scene; only the LevelCampaign preference set
  // before each one differs. Index 0 is therefore the reply for level 2, and index 1 the reply for
  // level 3.
  auto broken = run.Reply("load jungle day");
  EXPECT_FALSE(broken["ok"].get<bool>()) << broken.dump();
  EXPECT_NE(broken.dump().find("levels/campaign.json: level 2: thiscount"), std::string::npos)
      << broken.dump();
  EXPECT_TRUE(run.Reply("load jungle day", 1)["ok"].get<bool>()) << run.Reply("load jungle day", 1).dump();
  EXPECT_NE(Read(dir / "stderr.txt").find("levels/campaign.json: level 2: thiscount: is missing"),
            std::string::npos);
  fs::remove_all(dir);
}

// The game started on a broken copy: the log and the main menu name the file, and the menu
// marks the broken level, which explains itself when tapped and is not chosen.
TEST(CheckContent, TheMenuNamesTheBrokenFileAndHoldsItsLevelBack) {
  auto dir = e2e::TempDir("check-menu");
  fs::path content = CampaignTwoBroken(dir);
  // The preferences are set before the menu opens, with progress at 5 so that levels 2 and 3 can
  // both be tapped. Button names count from 0: campaignLevels_1 is level 2, the broken one, and
  // campaignLevels_2 is level 3. The order matters, since a popup left open would cover the next
  // button and the driver refuses a covered click.
  auto run = e2e::RunGame(e2e::DriverArgs(dir / "data", 3) + " --content '" + content.string() + "'",
                          "pref set OnBoarded int 1\n"
                          "pref set LevelCompletedCampaign int 5\n"
                          "pref set LevelCampaign int 1\n"
                          "until-scene Menu 12\n"
                          "ads close\n"
                          "get PopupCanvas/brokenContent/dialog/body\n"
                          "click #brokenContentOk\n"
                          "click #btnPlay\n"
                          "click #btnCampaign\n"
                          "click #campaignLevels_1\n"
                          "get PopupCanvas/levelUnavailable/dialog/body\n"
                          "click #levelUnavailableOk\n"
                          "pref get LevelCampaign\n"
                          "click #campaignLevels_2\n"
                          "pref get LevelCampaign\n"
                          "quit\n",
                          dir);
  EXPECT_EQ(run.status, 0);
  ASSERT_GE(run.lines.size(), 15u);
  // All fifteen commands before quit must succeed, including the tap on the broken level: that
  // click is accepted and answered by a popup. Stopping at the first failure shows which step went
  // wrong.
  for (std::size_t i = 0; i < 15; ++i)
    ASSERT_TRUE(nlohmann::json::parse(run.lines[i])["ok"].get<bool>())
        << run.commands[i] << " -> " << run.lines[i];
  auto notice = run.Reply("get PopupCanvas/brokenContent/dialog/body");
  EXPECT_NE(notice["text"].get<std::string>().find("levels/campaign.json"), std::string::npos)
      << notice.dump();
  auto why = run.Reply("get PopupCanvas/levelUnavailable/dialog/body");
  EXPECT_TRUE(why["activeInHierarchy"].get<bool>());
  EXPECT_NE(why["text"].get<std::string>().find("levels/campaign.json: level 2: thiscount"),
            std::string::npos)
      << why.dump();
  // The two reads come after the two taps. After level 2 the preference still holds the 1 set at
  // the start; after level 3 it holds 3.
  EXPECT_EQ(run.Reply("pref get LevelCampaign")["value"], 1) << "the broken level is not chosen";
  EXPECT_EQ(run.Reply("pref get LevelCampaign", 1)["value"], 3);
  EXPECT_NE(Read(dir / "stderr.txt").find("broken content file levels/campaign.json"), std::string::npos);
  fs::remove_all(dir);
}

// The files outside the level folder are checked too, and a file or a list far beyond what a level
// needs is refused by its size, named with its field and the limit. Each case on its own copy,
// so that one mistake cannot stand in for another.
TEST(CheckContent, EveryFileIsCheckedAndBounded) {
  // `breakIt` edits the file's text in place, so a case can replace a field or append bytes. A
  // `named` that ends in ": is " marks a case about file size, and the loop below then also checks
  // for the limit.
  struct Case {
    const char* what;
    const char* file;  // under content/
    std::function<void(std::string&)> breakIt;
    const char* named;
  };
  // The returned function keeps its own copies of both texts, as it runs long after this call has
  // ended. A `from` that is not in the file makes replace throw, so a case cannot pass without its
  // edit.
  auto replaceFirst = [](const char* from, std::string to) {
    return [from, to](std::string& text) { text.replace(text.find(from), std::string(from).size(), to); };
  };
  std::string longRoute = "\"route\": [";
  // Builds [0, 0, 1], [1, 0, 1] and so on, with x starting again at 0 after 39. The JSON is well
  // formed and the points are ordinary, so the length of 5000, over the limit of 4096, is what
  // gets refused.
  for (int i = 0; i < 5000; ++i) longRoute += (i ? ", [" : "[") + std::to_string(i % 40) + ", 0, 1]";
  longRoute += "]";
  const Case cases[] = {
      {"a presentation with an unknown creature", "presentation/campaign.json",
       replaceFirst("\"kind\": \"Tyrannosaurus_Rex\"", "\"kind\": \"Tyrannosaur\""),
       "presentation/campaign.json: level 1: dinos[0].kind: unknown kind"},
      {"a services identifier of the wrong form", "services.json",
       replaceFirst("\"pub-4417260935518803/2051938744\"", "\"banner\""),
       "services.json: ads.bannerId: expected the form publisher/unit"},
      {"a route of 5000 points", "levels/campaign.json",
       replaceFirst("\"route\": [[-6, 0, 20], [14, 0, 26], [20, 0, 10], [2, 0, 4]]", longRoute),
       "levels/campaign.json: level 1: creatures[0].route: has 5000 items, more than a list may have (at "
       "most 4096)"},
      {"valid JSON then 8 MiB of NUL bytes", "levels/safari.json",
       [](std::string& text) { text.append(std::size_t(8) << 20, '\0'); }, "levels/safari.json: is "},
      {"a services file too large", "services.json",
       [](std::string& text) { text.append(std::size_t(5) << 20, ' '); }, "services.json: is "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto dir = e2e::TempDir("check-bounds");
    fs::path content = dir / "content";
    fs::copy(fs::path(PRIMEVAL_SOURCE_DIR) / "content", content, fs::copy_options::recursive);
    std::string text = Read(content / c.file);
    c.breakIt(text);
    // Binary mode writes the appended NUL bytes and spaces exactly as they are, so the size on
    // disk is the one the case intends.
    std::ofstream(content / c.file, std::ios::binary | std::ios::trunc) << text;
    auto run = Check(content, dir);
    EXPECT_EQ(run.status, 1);
    std::string errors = Read(dir / "stderr.txt");
    EXPECT_NE(errors.find(c.named), std::string::npos) << errors;
    // The exact size is left out of `named` because it depends on the shipped file. The additions
    // of 8 MiB (8388608 bytes) and 5 MiB (5242880 bytes) each exceed the 4194304 limit by
    // themselves.
    if (std::string(c.named).ends_with(": is ")) {
      EXPECT_NE(errors.find("bytes, more than a content file may be (at most 4194304)"), std::string::npos)
          << errors;
    }
    // Runs after failed expectations too, since EXPECT does not leave the loop, so the next case
    // starts from a new copy.
    fs::remove_all(dir);
  }
}

}  // namespace
