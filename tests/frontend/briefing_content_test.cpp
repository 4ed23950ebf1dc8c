// The presentation files: the shipped ones load and cover every level that opens on a cut scene;
// a mistake names the file, the level and the field.
#include "scenes/briefing_content.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "frontend/cut_scene_dinos.h"
#include "scenes/level_content.h"

namespace {

// Reads a presentation file whole from the source tree, so the working directory of the test run
// doesn't matter. A file that can't be opened gives an empty string, which NamesFileLevelAndField
// then reports through its search for the text to replace.
std::string Shipped(const std::string& file) {
  std::ifstream in(std::string(PRIMEVAL_SOURCE_DIR) + "/content/presentation/" + file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(BriefingContent, ShippedFilesPresentEveryLevel) {
  const content::Presentation& p = content::Presentations();
  // Safari and Trophy Hunt stay out of this loop: Safari keeps its cameras and creatures on the
  // mode itself, and Trophy Hunt has entries just for the levels that change something, so a null
  // Level is valid there.
  for (Mode m : {Mode::Campaign, Mode::Adventure, Mode::AnimalHunt, Mode::SafariEscape, Mode::DailyMission,
                 Mode::DailyMissionMenu})
    for (int lv = 1; lv <= Info(m).levelCount; ++lv)
      EXPECT_TRUE(p.Of(m)->Level(lv)) << Info(m).name << " " << lv;
  EXPECT_EQ(p.Of(Mode::Safari)->cameras.size(), 3u);
  const content::FlightDef& f = *p.Of(Mode::SafariEscape)->flight;
  // The flight starts the jeep and the briefing two nodes after it shows the creatures, so that
  // node must exist too. With dinoInstNode 2 the path needs a node 4, which means at least five
  // nodes.
  EXPECT_LE(f.dinoInstNode + 2, int(f.path.size()) - 1);
  // Trophy Hunt 10 switches on every group but jungle_snow_Con_Trees; level 4 changes nothing.
  EXPECT_EQ(p.Of(Mode::TrophyHunt)->Level(10)->vegetation, (VegetationRow{1, 0, 1, 1, 1, 1}));
  EXPECT_EQ(p.Of(Mode::TrophyHunt)->Level(4), nullptr);
  EXPECT_EQ(p.Of(Mode::Campaign)->popUps, Cut_Scene_Manager::PopUps::nothing);
}

// Every cut scene of every level shows what its briefing asks for: each creature of a kind the
// objective names, and as many of the named kinds as it has creatures.
TEST(BriefingContent, EveryLevelsCutSceneShowsTheKindsItsObjectiveNames) {
  const content::Presentation& p = content::Presentations();
  for (Mode m : {Mode::Campaign, Mode::Adventure, Mode::AnimalHunt, Mode::Safari, Mode::SafariEscape}) {
    for (int lv = 1; lv <= Info(m).levelCount; ++lv) {
      const content::LevelDef* def = content::Levels().Find(m, lv);
      // A level without an objective names no kinds to compare with, so it is passed over.
      if (!def || def->objective.empty()) continue;
      // Safari has one creature list for the whole mode, the others one for each level. Level(lv)
      // is dereferenced unchecked here, which relies on these modes having an entry for every
      // level, as ShippedFilesPresentEveryLevel expects.
      const auto& authored = m == Mode::Safari ? p.Of(m)->dinos : p.Of(m)->Level(lv)->dinos;
      std::set<std::string> shown;
      for (auto& d : content::ObjectiveCutScene(authored, def)) {
        EXPECT_TRUE(def->objective.count(d.kind)) << Info(m).name << " " << lv << " shows " << d.kind;
        // A creature carries its kind twice, as a name and as a number cast to DinoType. When
        // ObjectiveCutScene swaps a kind it has to change both, or the scene would build another
        // animal than the briefing names.
        EXPECT_EQ(Cut_Scene_Dinos::KindName(Cut_Scene_Dinos::DinoType(d.dinoType)), d.kind);
        shown.insert(d.kind);
      }
      // The smaller count is the limit: three creatures for two named kinds must show both kinds,
      // while one creature for three kinds can show just one.
      EXPECT_EQ(shown.size(), std::min(authored.size(), def->objective.size())) << Info(m).name << " " << lv;
    }
  }
}

// A creature of a named kind keeps its place, kind and size; the others take the missing kinds.
TEST(BriefingContent, AnObjectiveCutSceneKeepsTheNamedKindsItAlreadyShows) {
  content::LevelDef def;
  def.objective = {{"Spinosaurus", 4}, {"Velociraptor", 2}};
  std::vector<content::CutSceneDino> dinos(3);
  dinos[0].kind = "Brachiosaurus";
  dinos[0].size = eng::Vec3{3, 3, 3};
  dinos[1].kind = "Velociraptor";
  dinos[1].size = eng::Vec3{2, 2, 2};
  dinos[2].kind = "Tyrannosaurus_Rex";
  // Creature 1 is already a named kind and stays. Creature 0 takes the one kind still missing,
  // Spinosaurus. For creature 2 no kind is missing any more, so the choice starts again at the
  // first named one.
  auto shown = content::ObjectiveCutScene(dinos, &def);
  EXPECT_EQ(shown[0].kind, "Spinosaurus");
  EXPECT_FALSE(shown[0].size) << "a size made for a Brachiosaurus";
  EXPECT_EQ(shown[1].kind, "Velociraptor");
  EXPECT_TRUE(shown[1].size);
  EXPECT_EQ(shown[2].kind, "Spinosaurus");  // every named kind is shown: the first again
  // Without a level there is no objective to follow, and the authored creatures come back as they
  // were.
  EXPECT_EQ(content::ObjectiveCutScene(dinos, nullptr)[0].kind, "Brachiosaurus");
}

// One mistake to plant in a shipped file and the error it must raise. The text in from has to
// match the file exactly, spaces included.
struct Broken {
  const char* what;
  const char* file;
  const char* from;  // replaced in the shipped file
  const char* to;
  // The level the error must name, or 0 when the mistake lies outside the levels, as in the flight
  // or the popUps setting.
  int level;
  // The path of the faulty field with indices from 0, such as flight.stopingNodes[1] for the
  // second stop node. A misspelt field is reported under the name as written.
  const char* field;
};

class BrokenPresentation : public testing::TestWithParam<Broken> {};

TEST_P(BrokenPresentation, NamesFileLevelAndField) {
  const Broken& b = GetParam();
  std::string text = Shipped(b.file);
  auto at = text.find(b.from);
  // Guards the table against edits of the content: a row whose text is gone from the shipped file
  // stops here, instead of parsing an unbroken file and blaming the parser.
  ASSERT_NE(at, std::string::npos) << b.from;
  // Just the first match is replaced, so the expected level and index depend on where that match
  // stands. The first node ending in speed 1.5, for instance, is path[4].
  text.replace(at, std::string(b.from).size(), b.to);
  const std::string name = std::string("presentation/") + b.file;
  try {
    content::ParsePresentationFile(text, name, content::Levels());
    // FAIL returns from the test and throws nothing by default, so the handler below sees just
    // what the parser threw. An exception of another type leaves the test and fails it as well.
    FAIL() << b.what << ": no error";
  } catch (const content::ContentError& e) {
    EXPECT_EQ(e.file, name) << b.what;
    EXPECT_EQ(e.level, b.level) << b.what << ": " << e.what();
    EXPECT_EQ(e.field, b.field) << b.what << ": " << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, BrokenPresentation,
    testing::Values(
        Broken{"a vegetation row short of a group", "campaign.json", R"("vegetation": ["-", 0, 0, 0, 0, 0])",
               R"("vegetation": ["-", 0, 0, 0, 0])", 1, "vegetation"},
        Broken{"a vegetation value neither 1, 0 nor -", "trophy_hunt.json",
               R"({"level": 10, "vegetation": [1,)", R"({"level": 10, "vegetation": [2,)", 10,
               "vegetation[0]"},
        Broken{"a misspelt field", "campaign.json", R"({"level": 2, "camera")", R"({"level": 2, "camra")", 2,
               "camra"},
        Broken{"a creature the level does not hunt", "campaign.json",
               R"("dinos": [{"kind": "Tyrannosaurus_Rex")", R"("dinos": [{"kind": "Stegosaurus")", 1,
               "dinos[0].kind"},
        Broken{"an unknown creature kind", "safari_escape.json", R"("dinos": [{"kind": "Tyrannosaurus_Rex")",
               R"("dinos": [{"kind": "Dragon")", 1, "dinos[0].kind"},
        Broken{"creatures too late for the jeep and the briefing", "safari_escape.json",
               R"("dinoInstNode": 2)", R"("dinoInstNode": 3)", 0, "flight.dinoInstNode"},
        Broken{"stop nodes out of order", "safari_escape.json", R"("stopingNodes": [1])",
               R"("stopingNodes": [3, 2])", 0, "flight.stopingNodes[1]"},
        Broken{"a stop node past the path", "safari_escape.json", R"("stopingNodes": [1])",
               R"("stopingNodes": [9])", 0, "flight.stopingNodes[0]"},
        Broken{"a flight node without its speed", "safari_escape.json", R"(, "speed": 1.5})", "}", 0,
               "flight.path[4].speed"},
        Broken{"Campaign never offers", "campaign.json", R"("mode": "Campaign",)",
               R"("mode": "Campaign", "popUps": "newGun",)", 0, "popUps"},
        Broken{"a level given twice", "adventure.json", R"({"level": 20,)", R"({"level": 19,)", 19, "level"},
        Broken{"a daily object of an unknown model", "daily_mission.json", R"("model": "tower")",
               R"("model": "castle")", 1, "object.model"}),
    [](const testing::TestParamInfo<Broken>& i) {
      // Test names may hold just letters, digits and underscores and must differ within the suite,
      // so two rows must not share the same what text. "a misspelt field" becomes
      // a_misspelt_field.
      std::string n;
      for (const char* c = i.param.what; *c; ++c)
        n += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
      return n;
    });

}  // namespace
