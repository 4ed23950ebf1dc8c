// Every level of every mode against the game's tables: the scene each level is played in, its
// countdown, the jeep's first halt, and the creatures its briefing names, kind by kind.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>

#include "creatures/instantiate_dinos.h"
#include "scenes/level_content.h"

namespace {

const content::LevelSet& Set() { return content::Levels(); }

// The scene of level 1, 2, ... of each mode. D day, N night, S snow, E desert, X Safari Escape.
const std::map<Mode, std::string> kScenes = {
    {Mode::Campaign, "D D D S E S D N S E S D D S E S D S E S D S E S E D S E D E"},
    {Mode::Adventure, "D N S E D E S E D S S E D E D S E D N S"},
    {Mode::TrophyHunt, "D S N E D S N E D S D S N E D"},
    {Mode::Safari, "E S D N E S D E S E N S D E N"},
    {Mode::AnimalHunt, "D S E N E E S N D S E D N S E D E N S E"},
    {Mode::SafariEscape, "X X X X X X X X X X X X X X X"},
    {Mode::DailyMission, "D D E N S E D"},
    {Mode::DailyMissionMenu, "D D E N S E D"},
};

// Turns a letter of kScenes into the scene name used by the level definitions. X has no case of
// its own: it falls through to the last return, as would any letter not listed.
std::string SceneOf(char code) {
  switch (code) {
    case 'D':
      return "jungle day";
    case 'N':
      return "jungle night";
    case 'S':
      return "jungle snow";
    case 'E':
      return "jungle desert";
  }
  return "Safari Escape";
}

TEST(EveryLevel, IsAuthoredInItsScene) {
  for (auto& [mode, codes] : kScenes) {
    // Dropping the blanks makes the letter at index lv - 1 belong to level lv. For Campaign level
    // 4 that is letters[3], an S, so the level must be set in "jungle snow".
    std::string letters;
    for (char c : codes)
      if (c != ' ') letters += c;
    // This has to be an ASSERT: the loop below runs to levelCount and indexes the string without a
    // check, so a shorter row would be read past its end.
    ASSERT_EQ(int(letters.size()), Info(mode).levelCount) << Info(mode).name;
    for (int lv = 1; lv <= Info(mode).levelCount; ++lv) {
      const content::LevelDef* d = Set().Find(mode, lv);
      ASSERT_NE(d, nullptr) << Info(mode).name << " " << lv;
      EXPECT_EQ(d->scene, SceneOf(letters[std::size_t(lv - 1)])) << Info(mode).name << " " << lv;
    }
  }
  // The sum of the rows above: 30 + 20 + 15 + 15 + 20 + 15 + 7 + 7. The two daily modes share
  // their scenes but are counted separately. Adding a level means changing this number and the row
  // of its mode.
  EXPECT_EQ(Set().AuthoredCount(), 129);
}

// A countdown as the level set-up's table writes it: "-" none, "P k" preset k, "m:ss" fixed,
// "m:P k" m minutes with the seconds of preset k.
std::string Expected(Mode mode, int n) {
  auto P = [](int k) { return "P " + std::to_string(k); };
  // The table of special levels is asked first and the preset applies only if the level isn't in
  // it. Campaign level 25 is listed and gives "4:00"; level 5 isn't, so it gets preset n - 1, "P
  // 4".
  auto Pick = [&](const std::map<int, std::string>& special, int preset) {
    return special.count(n) ? special.at(n) : P(preset);
  };
  switch (mode) {
    case Mode::Campaign:
      // Presets count from 0 and levels from 1, hence n - 1. Level 1 is listed as "-" because the
      // general rule would otherwise give it "P 0".
      return Pick({{1, "-"}, {25, "4:00"}, {26, "4:00"}, {29, "3:30"}, {30, "9:00"}}, n - 1);
    case Mode::Adventure:
      // Level 1 isn't listed here, so unlike in Campaign it does get "P 0". Levels 16 and 17 are
      // listed although they use presets, since theirs are 10 and 11 where the rule would give 15
      // and 16.
      return Pick({{3, "3:45"},
                   {7, "4:10"},
                   {9, "4:30"},
                   {10, "7:30"},
                   {13, "5:30"},
                   {14, "7:30"},
                   {15, "8:30"},
                   {16, P(10)},
                   {17, P(11)},
                   {18, "5:30"},
                   {19, "7:30"},
                   {20, "8:30"}},
                  n - 1);
    case Mode::TrophyHunt:
      // From level 11 the presets start again at 0, so levels 11 to 15 use n - 11. Level 9 lies
      // between two fixed times and still follows the general rule, "P 8".
      return Pick({{8, "4:00"}, {10, "4:30"}, {11, P(0)}, {12, P(1)}, {13, P(2)}, {14, P(3)}, {15, P(4)}},
                  n - 1);
    case Mode::Safari:
      return Pick({{9, "3:00"}, {10, "3:30"}, {11, "3:30"}, {14, "4:30"}, {15, "3:45"}}, n - 1);
    case Mode::AnimalHunt:
      // The level number doesn't choose the preset in this mode, it is always 1. Level 7 has a
      // fixed time, and from level 18 on five whole minutes are combined with the seconds of that
      // preset.
      return n == 7 ? "3:45" : n >= 18 ? "5:P 1" : P(1);
    case Mode::SafariEscape:
      return P(0);
    case Mode::DailyMission:
    case Mode::DailyMissionMenu:
      return "-";  // the mission's tracker sets it
  }
  return "?";
}

// Writes a level's countdown in the same notation as Expected, so the two compare as plain text
// and a failure prints both readably. The formats must stay identical, including the blank after
// P.
std::string Written(const Countdown& c) {
  char buf[32];
  switch (c.kind) {
    case Countdown::None:
      return "-";
    case Countdown::Preset:
      return "P " + std::to_string(c.preset);
    case Countdown::Fixed:
      // Seconds are padded to two digits, so four minutes and no seconds gives "4:00" as in the
      // tables and not "4:0". The casts drop any fraction.
      std::snprintf(buf, sizeof buf, "%d:%02d", int(c.minutes), int(c.seconds));
      return buf;
    case Countdown::MinutesWithPresetSeconds:
      return std::to_string(int(c.minutes)) + ":P " + std::to_string(c.preset);
  }
  return "?";
}

TEST(EveryLevel, HasTheCountdownOfItsMode) {
  // Walks the modes from AllModes() and not the kScenes table, so a mode added to the game is
  // checked here without being entered in that table.
  for (auto& info : AllModes())
    for (int lv = 1; lv <= info.levelCount; ++lv) {
      const content::LevelDef* d = Set().Find(info.mode, lv);
      ASSERT_NE(d, nullptr);
      EXPECT_EQ(Written(d->countdown), Expected(info.mode, lv)) << info.name << " " << lv;
      // Only the first Campaign level is guided, only the first Adventure level teaches moving.
      EXPECT_EQ(d->guidedHud, info.mode == Mode::Campaign && lv == 1) << info.name << " " << lv;
      EXPECT_EQ(d->movementTutorial, info.mode == Mode::Adventure && lv == 1) << info.name << " " << lv;
    }
}

// Targets of a level: creatures that can be killed (not the ones to save), flyers and the
// daily missions' hidden creatures, by kind.
std::map<std::string, int> Targets(const content::LevelDef& d) {
  // Counts by kind name across three sources, adding up when the same kind occurs in more than
  // one. Kinds with nothing to kill must not appear at all, because the result is compared with a
  // briefing map as a whole.
  std::map<std::string, int> out;
  for (auto& c : d.creatures)
    if (!c.dontKill) out[c.kind]++;
  // The test for empty matters: adding 0 through operator[] would still create the key, and a map
  // with a zero entry isn't equal to one without it. Levels without flyers would then fail.
  if (!d.flyers.empty()) out[content::kFlyerKind] += int(d.flyers.size());
  // Levels outside the daily missions may have no daily part, so it is tested before its hidden
  // creatures are read. Those marked dontKill are left out here too.
  if (d.daily)
    for (auto& c : d.daily->hidden)
      if (!c.dontKill) out[c.kind]++;
  return out;
}

struct Briefed {
  Mode mode;
  int level;
  std::map<std::string, int> kinds;  // what the briefing names, read with the glossary
};

// From the briefing texts: "猎杀两只剑龙和三只翼龙" is two Stegosaurus and three Pteranodon.
const Briefed kBriefed[] = {
    {Mode::Campaign, 1, {{"Tyrannosaurus_Rex", 1}}},
    {Mode::Campaign, 2, {{"Stegosaurus", 1}}},
    {Mode::Campaign, 3, {{"Ankylosaurus", 2}}},
    {Mode::Campaign, 4, {{"Spinosaurus", 2}}},
    {Mode::Campaign, 5, {{"Velociraptor", 2}}},
    {Mode::Campaign, 6, {{"Velociraptor", 3}}},
    {Mode::Campaign, 7, {{"Tyrannosaurus_Rex", 3}}},
    {Mode::Campaign, 8, {{"Brachiosaurus", 4}}},
    {Mode::Campaign, 9, {{"Dimetederon", 4}}},
    {Mode::Campaign, 10, {{"Triceratops", 3}}},
    {Mode::Campaign, 13, {{"Parasaurolophus", 5}}},
    {Mode::Campaign, 14, {{"Velociraptor", 4}}},
    {Mode::Campaign, 15, {{"Dilophosaurus", 2}}},
    {Mode::Campaign, 16, {{"Brachiosaurus", 5}}},
    {Mode::Campaign, 17, {{"Pteranodon", 2}}},
    {Mode::Campaign, 18, {{"Dilophosaurus", 3}}},
    {Mode::Campaign, 19, {{"Ankylosaurus", 1}, {"Pteranodon", 1}, {"Spinosaurus", 1}, {"Velociraptor", 2}}},
    {Mode::Campaign, 20, {{"Tyrannosaurus_Rex", 4}}},
    {Mode::Campaign, 21, {{"Dimetederon", 1}, {"Parasaurolophus", 2}, {"Stegosaurus", 1}}},
    {Mode::Campaign, 22, {{"Triceratops", 5}}},
    {Mode::Campaign, 23, {{"Spinosaurus", 5}}},
    {Mode::Campaign, 24, {{"Brachiosaurus", 2}, {"Tyrannosaurus_Rex", 1}}},
    {Mode::Campaign, 25, {{"Pteranodon", 5}}},
    {Mode::Campaign, 26, {{"Pteranodon", 2}, {"Spinosaurus", 5}, {"Stegosaurus", 3}}},
    {Mode::Campaign, 27, {{"Dilophosaurus", 5}}},
    {Mode::Campaign, 28, {{"Ankylosaurus", 3}, {"Triceratops", 3}, {"Velociraptor", 3}}},
    {Mode::Campaign, 29, {{"Brachiosaurus", 2}, {"Dilophosaurus", 1}, {"Stegosaurus", 2}}},
    {Mode::Adventure, 1, {{"Stegosaurus", 2}}},
    {Mode::Adventure, 2, {{"Dimetederon", 2}}},
    {Mode::Adventure, 3, {{"Ankylosaurus", 1}, {"Spinosaurus", 2}}},
    {Mode::Adventure, 4, {{"Brachiosaurus", 2}, {"Tyrannosaurus_Rex", 2}}},
    {Mode::Adventure,
     5,
     {{"Dilophosaurus", 1}, {"Spinosaurus", 1}, {"Triceratops", 1}, {"Tyrannosaurus_Rex", 1}}},
    {Mode::Adventure, 6, {{"Ankylosaurus", 2}, {"Parasaurolophus", 3}}},
    {Mode::Adventure, 7, {{"Triceratops", 2}, {"Velociraptor", 5}}},
    {Mode::Adventure, 8, {{"Pteranodon", 3}, {"Stegosaurus", 2}}},
    {Mode::Adventure, 9, {{"Dilophosaurus", 2}, {"Tyrannosaurus_Rex", 2}, {"Velociraptor", 2}}},
    {Mode::Adventure, 10, {{"Compsognathus", 2}, {"Spinosaurus", 2}, {"Tyrannosaurus_Rex", 2}}},
    {Mode::Adventure, 11, {{"Ankylosaurus", 2}, {"Dilophosaurus", 3}, {"Dimetederon", 3}}},
    {Mode::Adventure, 12, {{"Parasaurolophus", 5}, {"Pteranodon", 4}}},
    {Mode::Adventure, 13, {{"Stegosaurus", 1}, {"Triceratops", 4}, {"Velociraptor", 2}}},
    {Mode::Adventure, 14, {{"Ankylosaurus", 3}, {"Velociraptor", 3}}},
    {Mode::Adventure, 15, {{"Parasaurolophus", 5}, {"Pteranodon", 3}}},
    {Mode::Adventure, 16, {{"Triceratops", 7}}},
    {Mode::Adventure, 17, {{"Dimetederon", 6}}},
    {Mode::Adventure, 18, {{"Pteranodon", 8}}},
    {Mode::Adventure,
     19,
     {{"Ankylosaurus", 2}, {"Parasaurolophus", 4}, {"Triceratops", 1}, {"Velociraptor", 4}}},
    {Mode::Adventure,
     20,
     {{"Compsognathus", 2}, {"Dilophosaurus", 2}, {"Pteranodon", 5}, {"Spinosaurus", 1}}},
    {Mode::Safari, 1, {{"Tyrannosaurus_Rex", 1}}},
    {Mode::Safari, 2, {{"Dimetederon", 2}}},
    {Mode::Safari, 3, {{"Velociraptor", 3}}},
    {Mode::Safari, 4, {{"Spinosaurus", 4}}},
    {Mode::Safari, 5, {{"Dilophosaurus", 4}}},
    {Mode::Safari, 6, {{"Brachiosaurus", 4}}},
    {Mode::AnimalHunt, 1, {{"StagBuck", 1}}},
    {Mode::AnimalHunt, 2, {{"Tiger", 2}}},
    {Mode::AnimalHunt, 3, {{"Lion", 3}}},
    {Mode::AnimalHunt, 4, {{"Buffalo", 4}}},
    {Mode::AnimalHunt, 5, {{"Wolf", 3}}},
    {Mode::AnimalHunt, 6, {{"BrownBear", 4}}},
    {Mode::AnimalHunt, 7, {{"Buffalo", 3}, {"Lion", 4}}},
    {Mode::AnimalHunt, 8, {{"BrownBear", 1}, {"StagBuck", 2}, {"Tiger", 1}}},
    {Mode::AnimalHunt, 9, {{"Buffalo", 3}, {"Wolf", 2}}},
    {Mode::AnimalHunt, 10, {{"StagBuck", 2}, {"Tiger", 2}}},
    {Mode::AnimalHunt, 13, {{"Buffalo", 3}, {"StagBuck", 3}, {"Wolf", 1}}},
    {Mode::AnimalHunt, 14, {{"BrownBear", 4}, {"Lion", 2}, {"Tiger", 3}}},
    {Mode::AnimalHunt, 15, {{"Buffalo", 4}, {"StagBuck", 3}}},
    {Mode::AnimalHunt, 18, {{"Buffalo", 5}, {"StagBuck", 5}}},
    {Mode::AnimalHunt, 19, {{"BrownBear", 3}, {"Lion", 3}, {"Wolf", 5}}},
    {Mode::SafariEscape, 1, {{"Tyrannosaurus_Rex", 3}}},
    {Mode::SafariEscape, 2, {{"Brachiosaurus", 4}}},
    {Mode::SafariEscape, 3, {{"Spinosaurus", 4}}},
    {Mode::SafariEscape, 4, {{"Lion", 5}}},
    {Mode::SafariEscape, 5, {{"Velociraptor", 7}}},
    {Mode::SafariEscape, 6, {{"Tiger", 2}, {"Wolf", 4}}},
    {Mode::SafariEscape, 7, {{"Dilophosaurus", 8}}},
    {Mode::SafariEscape, 8, {{"BrownBear", 9}}},
    {Mode::SafariEscape, 10, {{"Triceratops", 8}}},
    {Mode::SafariEscape, 11, {{"Tiger", 10}}},
    {Mode::SafariEscape, 12, {{"Dimetederon", 6}, {"Stegosaurus", 5}}},
    {Mode::SafariEscape, 13, {{"Parasaurolophus", 1}}},
    {Mode::SafariEscape, 14, {{"Ankylosaurus", 7}, {"Dimetederon", 8}}},
    {Mode::SafariEscape, 15, {{"BrownBear", 8}, {"Wolf", 7}}},
};

TEST(EveryLevel, BriefedLevelsHuntExactlyWhatTheirBriefingNames) {
  // Covers the levels that have a row in kBriefed. Levels whose briefing gives just a number are
  // in kGeneric, so a level moved from one kind of briefing to the other has to change tables.
  for (const Briefed& b : kBriefed) {
    const content::LevelDef* d = Set().Find(b.mode, b.level);
    ASSERT_NE(d, nullptr);
    SCOPED_TRACE(std::string(Info(b.mode).name) + " " + std::to_string(b.level) + " " + d->briefing);
    // The maps must be equal, so an extra kind fails as surely as a missing one or a wrong number.
    EXPECT_EQ(Targets(*d), b.kinds);
    int total = 0;
    for (auto& [kind, n] : b.kinds) total += n;
    // thiscount is held apart from the creature lists and could drift from them. Campaign level 19
    // names 1 + 1 + 1 + 2 creatures, so it must be 5.
    EXPECT_EQ(d->thiscount, total);
  }
}

struct Generic {
  Mode mode;
  int level;
  int count;     // "猎杀13只恐龙": the designer picks the kinds, the number is the target
  bool animals;  // "动物" rather than "恐龙"
};
const Generic kGeneric[] = {
    {Mode::Campaign, 11, 6, false},    {Mode::Campaign, 12, 5, false}, {Mode::Campaign, 30, 13, false},
    {Mode::Safari, 7, 5, false},       {Mode::Safari, 8, 6, false},    {Mode::Safari, 9, 7, false},
    {Mode::Safari, 10, 7, false},      {Mode::Safari, 11, 6, false},   {Mode::Safari, 12, 7, false},
    {Mode::Safari, 13, 6, false},      {Mode::Safari, 14, 7, false},   {Mode::Safari, 15, 7, false},
    {Mode::SafariEscape, 9, 9, false},
};

TEST(EveryLevel, LevelsOfAnyKindHuntTheNumberTheirBriefingNames) {
  // The kind values are ordered with the dinosaurs first: BrownBear and anything above it counts
  // as a wild animal, anything below as a dinosaur. A new kind has to be put on the right side of
  // this border.
  constexpr int kFirstWildAnimal = int(InstantiateDinos::DinoType::BrownBear);
  for (const Generic& g : kGeneric) {
    const content::LevelDef* d = Set().Find(g.mode, g.level);
    ASSERT_NE(d, nullptr);
    SCOPED_TRACE(std::string(Info(g.mode).name) + " " + std::to_string(g.level));
    EXPECT_EQ(d->thiscount, g.count);
    int targets = 0;
    // The map returned by Targets is a temporary, but the range-for keeps it alive until the loop
    // ends, so the references into it stay valid.
    for (auto& [kind, n] : Targets(*d)) {
      targets += n;
      // The flyer kind is ruled out first, and && then skips the KindValue lookup for it, so
      // flyers count as not being animals whatever that lookup would give.
      bool animal = kind != content::kFlyerKind && content::KindValue(kind) >= kFirstWildAnimal;
      EXPECT_EQ(animal, g.animals) << kind;
    }
    // The level has to place as many targets as the briefing promises, and thiscount must say the
    // same. For Campaign level 30 both are 13, however the kinds are mixed.
    EXPECT_EQ(targets, g.count);
  }
}

}  // namespace
