// Level files: the authored levels load, and a mistake names the file, the level and the field.
#include "scenes/level_content.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <regex>
#include <sstream>

#include "creatures/spawner_options.h"
#include "platform/storage/files.h"

namespace {

// Loads the real level files from the content folder rather than fixtures, then spot-checks that
// chosen mode and level pairs can be found. The pairs take in each mode at least once, plus the
// first six Campaign levels and the last one, 30.
TEST(LevelContent, AuthoredLevelsLoad) {
  content::LevelSet set = content::LoadLevels(eng::ContentFolder() / "levels");
  struct Want {
    Mode mode;
    int level;
  };
  for (Want w :
       {Want{Mode::Campaign, 1}, Want{Mode::Campaign, 2}, Want{Mode::Campaign, 3}, Want{Mode::Campaign, 4},
        Want{Mode::Campaign, 5}, Want{Mode::Campaign, 6}, Want{Mode::Campaign, 30}, Want{Mode::Adventure, 1},
        Want{Mode::TrophyHunt, 1}, Want{Mode::Safari, 1}, Want{Mode::AnimalHunt, 1},
        Want{Mode::SafariEscape, 1}, Want{Mode::DailyMission, 1}, Want{Mode::DailyMissionMenu, 1}})
    EXPECT_NE(set.Find(w.mode, w.level), nullptr) << Info(w.mode).name << " " << w.level;
  // An exact count, so adding or removing an authored level has to change this number too; the
  // lookups above would not notice a level missing from the middle of a mode.
  EXPECT_EQ(set.AuthoredCount(), 129);
  const content::LevelDef* c6 = set.Find(Mode::Campaign, 6);
  // ASSERT rather than EXPECT: the lines below dereference the pointer, so a missing level has to
  // end the test here instead of crashing it.
  ASSERT_NE(c6, nullptr);
  EXPECT_EQ(c6->escapes.size(), 2u);
  EXPECT_EQ(c6->sharedEscapes, 0);
  const content::LevelDef* dm = set.Find(Mode::DailyMission, 1);
  ASSERT_NE(dm, nullptr);
  EXPECT_TRUE(dm->daily->TargetBase);
  const content::LevelDef* dmm = set.Find(Mode::DailyMissionMenu, 1);
  ASSERT_NE(dmm, nullptr);
  EXPECT_TRUE(dmm->daily->FriendAI);
}

// Ties the text the player reads to the number the tracker uses. The target column is the count
// stated in the Chinese sentence: 两只 is 2, 三只 is 3, and 13只 is 13. Changing a briefing or its
// thiscount in a level file means changing the row here as well.
TEST(LevelContent, BriefedLevelsHuntWhatTheirBriefingNames) {
  content::LevelSet set = content::LoadLevels(eng::ContentFolder() / "levels");
  struct Want {
    Mode mode;
    int level;
    const char* briefing;
    int target;
  };
  const Want wants[] = {
      {Mode::Campaign, 1, "猎杀一只霸王龙。", 1},
      {Mode::Campaign, 6, "在规定时间内追捕三只逃离指定区域的迅猛龙。", 3},
      {Mode::Campaign, 30, "猎杀13只恐龙来完成关卡。", 13},
      {Mode::Adventure, 1, "在规定的时间内猎杀两只剑龙。", 2},
      {Mode::Safari, 1, "在规定的时间内猎杀一只霸王龙。", 1},
      {Mode::AnimalHunt, 1, "在规定的时间内猎杀一只雄鹿。", 1},
      {Mode::SafariEscape, 1, "猎杀三只霸王龙。", 3},
  };
  for (auto& w : wants) {
    const content::LevelDef* d = set.Find(w.mode, w.level);
    // A missing level ends the whole test, so the rows after it go unchecked until it is restored.
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->briefing, w.briefing);
    EXPECT_EQ(d->thiscount, w.target) << Info(w.mode).name << " " << w.level;
  }
}

// One bad level and the error it must cause. A row should hold just the mistake it is about, or at
// least one that the reader reports first, because ParseLevelFile stops at a single ContentError.
struct Broken {
  // Only printed with a failure, to tell the rows apart; it plays no part in the checks.
  const char* what;
  const char* levelJson;  // one level of a Campaign file, or a whole file when it starts with '!'
  // The level number the error must carry, or 0 when the fault belongs to the file as a whole,
  // such as an unknown mode.
  int level;
  // The path to the bad value: dots between members and zero-based indices in brackets, as in
  // "creatures[0].route[0]". It is compared whole, and is empty when the text fails before any
  // field can be named.
  const char* field;
};

// Gives each level of the fixture its scene and, outside the daily missions, a countdown, so that
// every case fails on the field it is about.
std::string WithSceneAndCountdown(const std::string& text) {
  std::smatch m;
  std::regex_search(text, m, std::regex(R"re("mode": "(\w+)")re"));
  // A mode that ModeByName does not know, such as "Arcade", is treated as Campaign here. The text
  // itself keeps the bad name, so the reader still meets it and reports it.
  const Mode mode = ModeByName(m[1].str()).value_or(Mode::Campaign);
  // Both daily modes go without the countdown because the reader rejects one there; adding it
  // would make every daily row fail on "countdown" instead of its own field.
  const bool daily = mode == Mode::DailyMission || mode == Mode::DailyMissionMenu;
  std::string out;
  // Matches only a level object that opens with its number, plain digits and then a comma.
  // {"level": 1e400} does not fit, so that fixture reaches the reader unchanged. A new row must
  // keep "level" as its first member, followed by another one.
  std::regex level(R"re(\{"level": (\d+),)re");
  auto it = std::sregex_iterator(text.begin(), text.end(), level);
  // Marks the end of the text already copied. Each round copies from here up to the match, then
  // the match, then the additions, so {"level": 2, "thiscount": 1 becomes {"level": 2, "scene":
  // "...", "countdown": {"preset": 0}, "thiscount": 1.
  std::size_t at = 0;
  for (; it != std::sregex_iterator(); ++it) {
    int n = std::stoi((*it)[1].str());
    // The scene is looked up even for numbers the reader will refuse, such as the 31 of the
    // out-of-range row, so SceneForLevel has to return something for those as well.
    out += text.substr(at, std::size_t(it->position()) - at) + it->str() + " \"scene\": \"" +
           SceneForLevel(mode, n) + "\"," + (daily ? "" : R"( "countdown": {"preset": 0},)");
    at = std::size_t(it->position() + it->length());
  }
  // Adds what follows the last match. With no match at all, as in a file whose levels array is
  // empty, this is the whole text unchanged.
  return out + text.substr(at);
}

// A leading '!' is dropped and the rest taken as a complete file, which lets a row pick another
// mode. Anything else goes inside a Campaign levels array, so a row may also hold two levels
// separated by a comma, as the "defined twice" row does.
std::string Wrap(const Broken& b) {
  if (b.levelJson[0] == '!') return WithSceneAndCountdown(b.levelJson + 1);
  return WithSceneAndCountdown(std::string(R"({"mode": "Campaign", "levels": [)") + b.levelJson + "]}");
}

class BrokenLevel : public ::testing::TestWithParam<Broken> {};

// Checks the error twice: its file, level and field members exactly, then its message, since that
// is what a level author gets to read.
TEST_P(BrokenLevel, NamesFileLevelAndField) {
  const Broken& b = GetParam();
  try {
    content::ParseLevelFile(Wrap(b), "levels/test.json");
    // Reached only when the reader accepts the bad level. An exception of another type is not
    // caught below and fails the test through GoogleTest, so a bare JSON exception cannot pass for
    // a proper error.
    FAIL() << b.what << ": no error";
  } catch (const content::ContentError& e) {
    EXPECT_EQ(e.file, "levels/test.json") << b.what;
    EXPECT_EQ(e.level, b.level) << b.what << ": " << e.what();
    EXPECT_EQ(e.field, b.field) << b.what << ": " << e.what();
    std::string msg = e.what();
    EXPECT_NE(msg.find("levels/test.json"), std::string::npos);
    // Level 0 stands for no level, so the message is not expected to name one.
    if (b.level) {
      EXPECT_NE(msg.find("level " + std::to_string(b.level)), std::string::npos) << msg;
    }
    // An empty field is found at position 0 of any message, so this check holds trivially for the
    // row that names no field.
    EXPECT_NE(msg.find(b.field), std::string::npos) << msg;
  }
}

// These are macros because the compiler joins neighbouring string literals, which it cannot do
// with variables. Neither fragment has a comma around it; the literals on both sides supply them.
#define SPAWN R"("spawn": {"position": [0, 0, -40]})"
// A creature the reader accepts as it stands, on the ground and with a route, so a row built on it
// fails only for its own reason.
#define REX R"({"kind": "Tyrannosaurus_Rex", "position": [0, 0, 10], "route": [[0, 0, 10]]})"

// Some rows have a second gap, so they also pin the order of the reader's checks: the Lion at z
// 300 has no route, yet its position must be reported. The targets work by arithmetic: a thiscount
// of 2 fails with one creature, and equally with two when one is marked dontKill. The last three
// rows overflow: 1e400 is past a double (about 1.8e308), 1e39 past a float (about 3.4e38), and
// 4294967297 is 2^32 + 1, which would wrap to a believable 1 in 32 bits.
INSTANTIATE_TEST_SUITE_P(
    Table, BrokenLevel,
    ::testing::Values(
        Broken{"unknown kind",
               R"({"level": 2, "thiscount": 1, )" SPAWN
               R"(, "creatures": [{"kind": "TRex", "position": [0, 0, 0]}]})",
               2, "creatures[0].kind"},
        Broken{"misspelt field",
               R"({"level": 3, "thiscount": 1, )" SPAWN R"(, "creatures": [)" REX R"(], "thiscuont": 2})", 3,
               "thiscuont"},
        Broken{"target above the creatures",
               R"({"level": 4, "thiscount": 2, )" SPAWN R"(, "creatures": [)" REX "]}", 4, "thiscount"},
        Broken{"target counts a creature that cannot be shot",
               R"({"level": 16, "thiscount": 2, )" SPAWN R"(, "creatures": [)" REX
               R"(, {"kind": "Buffalo", "position": [0, 0, 12], "route": [[0, 0, 12]], "dontKill": true}]})",
               16, "thiscount"},
        Broken{"objective names a creature that cannot be shot",
               R"({"level": 17, "thiscount": 1, "objective": {"Buffalo": 1}, )" SPAWN
               R"(, "creatures": [)" REX
               R"(, {"kind": "Buffalo", "position": [0, 0, 12], "route": [[0, 0, 12]], "dontKill": true}]})",
               17, "objective.Buffalo"},
        Broken{
            "a distance check that can never be met",
            R"({"level": 18, "thiscount": 1, )" SPAWN
            R"(, "creatures": [{"kind": "Lion", "position": [0, 0, 10], "route": [[0, 0, 10]], "distCheck": {"xOffset": -5}}]})",
            18, "creatures[0].distCheck.xOffset"},
        Broken{"objective disagrees",
               R"({"level": 5, "thiscount": 1, "objective": {"Stegosaurus": 1}, )" SPAWN
               R"(, "creatures": [)" REX "]}",
               5, "objective.Stegosaurus"},
        Broken{"outside the play area",
               R"({"level": 6, "thiscount": 1, )" SPAWN
               R"(, "creatures": [{"kind": "Lion", "position": [0, 0, 300]}]})",
               6, "creatures[0].position"},
        Broken{"route point not a point",
               R"({"level": 7, "thiscount": 1, )" SPAWN
               R"(, "creatures": [{"kind": "Lion", "position": [0, 0, 3], "route": [[1, 2]]}]})",
               7, "creatures[0].route[0]"},
        Broken{"level out of range", R"({"level": 31, "thiscount": 1, )" SPAWN R"(, "creatures": [)" REX "]}",
               31, "level"},
        Broken{"no spawn point", R"({"level": 8, "thiscount": 1, "creatures": [)" REX "]}", 8, "spawn"},
        Broken{"jeep in Campaign",
               R"({"level": 9, "thiscount": 1, )" SPAWN R"(, "creatures": [)" REX
               R"(], "jeep": {"start": {"position": [0, 0, 0]}, "route": [[0, 0, 5]], "stoppingPoint": 1}})",
               9, "jeep"},
        Broken{"wave without creatures",
               R"({"level": 10, "thiscount": 1, )" SPAWN R"(, "creatures": [)" REX
               R"(], "waves": {"dinosUntil1stWave": 1, "butSingleWave": true}})",
               10, "waves"},
        Broken{
            "wave creature without waves",
            R"({"level": 11, "thiscount": 1, )" SPAWN
            R"(, "creatures": [{"kind": "Lion", "position": [0, 0, 3], "route": [[0, 0, 3]], "wave": 1}]})",
            11, "creatures[0].wave"},
        Broken{"shared budget without a volume",
               R"({"level": 12, "thiscount": 1, )" SPAWN R"(, "creatures": [)" REX
               R"(], "sharedEscapes": 1})",
               12, "sharedEscapes"},
        Broken{"wrong type", R"({"level": 13, "thiscount": "one", )" SPAWN R"(, "creatures": [)" REX "]}", 13,
               "thiscount"},
        Broken{"daily settings outside a daily mission",
               R"({"level": 14, "thiscount": 1, )" SPAWN R"(, "creatures": [)" REX
               R"(], "daily": {"timer": [1, 0]}})",
               14, "daily"},
        Broken{"defined twice",
               R"({"level": 15, "thiscount": 1, )" SPAWN R"(, "creatures": [)" REX
               R"(]}, {"level": 15, "thiscount": 1, )" SPAWN R"(, "creatures": [)" REX "]}",
               15, "level"},
        Broken{"unknown mode", R"(!{"mode": "Arcade", "levels": []})", 0, "mode"},
        Broken{"daily mission without a way to win",
               R"(!{"mode": "DailyMission", "levels": [{"level": 2, "thiscount": 1, )" SPAWN
               R"(, "creatures": [)" REX R"(], "daily": {"timer": [2, 0]}}]})",
               2, "daily"},
        Broken{"rival without an interval",
               R"(!{"mode": "DailyMissionMenu", "levels": [{"level": 3, "thiscount": 1, )" SPAWN
               R"(, "creatures": [)" REX R"(], "daily": {"timer": [2, 0], "FriendAI": true}}]})",
               3, "daily.DummyTime"},
        Broken{"Safari level without a jeep",
               R"(!{"mode": "Safari", "levels": [{"level": 4, "thiscount": 1, )" SPAWN
               R"(, "creatures": [)" REX "]}]}",
               4, "jeep"},
        Broken{"a walker in the air",
               R"({"level": 19, "thiscount": 1, )" SPAWN
               R"(, "creatures": [{"kind": "Lion", "position": [0, 40, 3], "route": [[0, 0, 3]]}]})",
               19, "creatures[0].position"},
        Broken{"a walker without a route",
               R"({"level": 20, "thiscount": 1, )" SPAWN
               R"(, "creatures": [{"kind": "Lion", "position": [0, 0, 3]}]})",
               20, "creatures[0].route"},
        Broken{
            "a wave halt past the route's end",
            R"(!{"mode": "SafariEscape", "levels": [{"level": 5, "thiscount": 1, "jeep": {"start": {"position":
               [0, 0, 0]}, "route": [[0, 0, 5], [0, 0, 10]], "stoppingPoint": 1}, "creatures": [)" REX
            R"(, {"kind": "Lion", "wave": 1, "position": [0, 0, 3], "route": [[0, 0, 3]]}], "waves":
               {"dinosUntil1stWave": 1, "butSingleWave": true, "haltPoint1stWave": 9}}]})",
            5, "waves.haltPoint1stWave"},
        Broken{"a seat angle outside Safari Escape",
               R"(!{"mode": "Safari", "levels": [{"level": 6, "thiscount": 1, "jeep": {"start": {"position":
               [0, 0, 0]}, "route": [[0, 0, 5]], "stoppingPoint": 1, "seatYaw": 20}, "creatures": [)" REX
               "]}]}",
               6, "jeep.seatYaw"},
        Broken{
            "a countdown on a daily mission",
            R"(!{"mode": "DailyMission", "levels": [{"level": 4, "countdown": {"preset": 1}, "thiscount": 1, )" SPAWN
            R"(, "creatures": [)" REX
            R"(], "daily": {"timer": [2, 0], "TargetBase": true, "NumberOfTargets": 1}}]})",
            4, "countdown"},
        Broken{"a hidden creature in a wave",
               R"(!{"mode": "DailyMission", "levels": [{"level": 6, "thiscount": 2, )" SPAWN
               R"(, "creatures": [)" REX
               R"(], "daily": {"timer": [2, 0], "TargetBase": true, "NumberOfTargets": 2,
               "hidden": [{"kind": "Lion", "wave": 1, "position": [0, 0, 3], "route": [[0, 0, 3]]}]}}]})",
               6, "daily.hidden[0].wave"},
        // Numbers past what they are read into: they used to wrap, turn into infinity or escape
        // as a bare JSON exception that named no file.
        Broken{"a number past a double", R"(!{"mode": "Campaign", "levels": [{"level": 1e400}]})", 0, ""},
        Broken{"a position past a float",
               R"({"level": 2, "thiscount": 1, "spawn": {"position": [1e39, 0, 0]}})", 2, "spawn.position"},
        Broken{"a count past 32 bits", R"({"level": 2, "thiscount": 4294967297, )" SPAWN "}", 2,
               "thiscount"}));

// The levels array is never closed, so parsing fails before any level exists; the error still has
// to carry the file name.
TEST(LevelContent, SyntaxErrorsNameTheFile) {
  try {
    content::ParseLevelFile("{\"mode\": \"Campaign\", \"levels\": [", "levels/broken.json");
    FAIL();
  } catch (const content::ContentError& e) {
    EXPECT_EQ(e.file, "levels/broken.json");
    EXPECT_NE(std::string(e.what()).find("not valid JSON"), std::string::npos);
  }
}

TEST(LevelContent, TimerPresets) {
  auto presets = content::TimerPresets();
  // A lower bound, so presets can be added freely but the list may not shrink below 28.
  ASSERT_GE(presets.size(), 28u);
  // y holds the seconds of a minutes and seconds pair, so it has to stay below 60.
  for (auto& p : presets) EXPECT_LT(p.y, 60);
  // A list with one pair is refused even though that pair, one minute and no seconds, is well
  // formed.
  EXPECT_THROW(content::ParseTimers(R"({"timer": [[1, 0]]})", "timers.json"), content::ContentError);
  EXPECT_THROW(content::ParseTimers(R"({"timer": [[1, 75]]})", "timers.json"), content::ContentError);
}

}  // namespace

namespace {

// The format's documentation: each example is a level the reader accepts.
TEST(LevelContent, TheDocumentedExamplesAreValidLevels) {
  // Reads the document from the source tree through a path fixed at build time, so the tree must
  // be there when the test runs. If the file cannot be opened the text is empty, no example is
  // found, and the count at the end fails.
  std::ifstream in(std::string(PRIMEVAL_SOURCE_DIR) + "/docs/levels.md");
  std::stringstream text;
  text << in.rdbuf();
  const std::string doc = text.str();
  // The line above each example names its mode, longest names first.
  const std::pair<const char*, Mode> kLabels[] = {
      {"Daily Mission from the timed reward", Mode::DailyMissionMenu},
      {"Daily Mission", Mode::DailyMission},
      {"Safari Escape", Mode::SafariEscape},
      {"Trophy Hunt", Mode::TrophyHunt},
      {"Animal Hunt", Mode::AnimalHunt},
      {"Adventure", Mode::Adventure},
      {"Campaign", Mode::Campaign},
      {"Safari", Mode::Safari},
  };
  int examples = 0;
  for (std::size_t at = doc.find("```json\n"); at != std::string::npos; at = doc.find("```json\n", at + 1)) {
    // The label is the paragraph before the fence. Starting the backward search at at - 3 steps
    // over the blank line that may sit directly before the fence, at at - 2, and finds the one
    // that precedes the label.
    std::size_t lineStart = doc.rfind("\n\n", at - 3) + 2;
    std::string label = doc.substr(lineStart, at - lineStart);
    // The opening fence with its newline is 8 characters long, so the example starts at at + 8 and
    // runs up to the closing fence.
    std::size_t end = doc.find("```", at + 8);
    std::string level = doc.substr(at + 8, end - at - 8);
    std::optional<Mode> mode;
    // The first matching label is kept, which is why the order of kLabels matters: with "Safari"
    // ahead of "Safari Escape", every Safari Escape example would be read as a Safari level.
    for (auto& [name, m] : kLabels)
      if (!mode && label.rfind(name, 0) == 0) mode = m;
    ASSERT_TRUE(mode) << label;
    // Nothing is filled in here, unlike in the broken fixtures, so an example has to bring its own
    // scene and whatever else its mode requires.
    std::string file = std::string(R"({"mode": ")") + Info(*mode).name + R"(", "levels": [)" + level + "]}";
    try {
      content::ParseLevelFile(file, "docs/levels.md");
    } catch (const content::ContentError& e) {
      // Records the failure and carries on, so one run reports every example that does not load.
      ADD_FAILURE() << label << e.what();
    }
    ++examples;
  }
  // A new mode therefore needs both an example in the document and an entry in kLabels.
  EXPECT_EQ(examples, kModeCount);
}

// Each spawner option a level can set is described where level authors look.
TEST(LevelContent, EverySpawnerOptionIsDocumented) {
  std::ifstream in(std::string(PRIMEVAL_SOURCE_DIR) + "/docs/levels.md");
  std::stringstream text;
  text << in.rdbuf();
  const std::string doc = text.str();
  const std::size_t from = doc.find("### `creatures[]`");
  // Without the heading, the substr below would start at npos and throw, so the test stops here
  // with a clear failure.
  ASSERT_NE(from, std::string::npos);
  // Only this section counts; an option mentioned elsewhere in the document is not enough. If no
  // further heading follows, the length comes out larger than what is left and substr runs to the
  // end of the text.
  const std::string table = doc.substr(from, doc.find("\n### ", from + 1) - from);
// Turns each entry of the option list into its quoted name and a comma, which together form the
// initializer of the loop below. A new option is thus checked without touching this test.
#define OPTION_NAME(type, name, init) #name,
  for (const char* option : {PRIMEVAL_SPAWNER_OPTIONS(OPTION_NAME)})
    EXPECT_NE(table.find(std::string("`") + option + "`"), std::string::npos) << option;
#undef OPTION_NAME
}

}  // namespace
