// The fourteen guns of content/guns: every number once, each gun different and able to win,
// errors that name the file and the field, and the holder slots built from them.
#include "scenes/gun_templates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>

#include "gameplay/level_tables.h"
#include "scenes/creature_templates_data.h"
#include "scenes/level_content.h"
#include "weapons/weapons_fixture.h"

namespace {

// Checks the guns at three stages: parsing one file's text, loading a whole folder, and building
// the holder slots in a scene. The balance tests work out kill times from damage, fire rate,
// magazine size and reload time, without simulating any shooting, so retuning a gun, a creature or
// a countdown can fail them. The error tests start from kGood, a valid file, and change one piece
// of it, so the reported field can be traced to that change. The slot tests need the engine and
// run on the weapons fixture.
const std::string kGood = R"({
  "number": 3, "name": "Test Gun", "model": "gun:3",
  "damage": 40, "range": 200, "fireRate": 2, "impactForce": 30, "maxAmmo": 6,
  "reloadTime": 2, "shootingForce": 70, "minDistanceToPlayAnimation": 20,
  "fireSound": "gun_shot", "reloadSound": "reload"
})";

// Seconds of holding the trigger (reloads included) until a zone of `hp` hit points dies.
double TimeToKill(const guns::GunDef& g, float hp, float multiplier = 1) {
  // Rounded up, since a part of a shot cannot be fired: 200 hit points against 40 damage take 5
  // shots, and 210 would take 6.
  int shots = int(std::ceil(hp / (g.damage * multiplier)));
  // Integer division by the magazine, with one shot taken off because no reload follows the last
  // one. With a magazine of 6, 6 shots give 5 / 6 = 0 reloads and 7 shots give 1.
  int reloads = (shots - 1) / g.maxAmmo;
  // The first shot costs no time, so 5 shots at 2 per second take 4 / 2 = 2 seconds.
  return (shots - 1) / g.fireRate + reloads * g.reloadTime;
}

TEST(Guns, TheContentFolderDefinesAllFourteenEachDifferent) {
  guns::ReloadGuns();
  const auto& all = guns::Guns();
  std::set<std::string> names;
  std::set<std::tuple<float, float, float, int, float>> feels;
  for (int i = 0; i < guns::kGunCount; ++i) {
    const guns::GunDef& g = all[std::size_t(i)];
    EXPECT_EQ(g.number, i);
    names.insert(g.name);
    feels.insert({g.damage, g.range, g.fireRate, g.maxAmmo, g.reloadTime});
    // Every level can be won: a Safari creature (200 hit points) on the body within 10 s,
    // and bullet time reachable within the gun's range.
    EXPECT_LT(TimeToKill(g, 200), 10) << g.name;
    EXPECT_LT(g.minDistanceToPlayAnimation, g.range) << g.name;
  }
  EXPECT_EQ(names.size(), 14u);
  EXPECT_EQ(feels.size(), 14u);
  // Every firearm leaves a puff at the muzzle; the crossbow's bolt leaves none.
  for (const guns::GunDef& g : all) EXPECT_EQ(g.muzzleSmoke > 0, g.name != "Crossbow") << g.name;
  // Sniper rifles outreach every other gun.
  float otherMax = 0, sniperMin = 1e9f;
  for (int i = 0; i <= 5; ++i) otherMax = std::max(otherMax, all[std::size_t(i)].range);
  for (int i = 6; i <= 11; ++i) sniperMin = std::min(sniperMin, all[std::size_t(i)].range);
  EXPECT_GT(sniperMin, otherMax);
}

// Every authored level against every gun its mode can be played with: the level's kills, each
// of its toughest creatures hit only on its weakest zone, must fit in half the countdown (the
// other half is for finding, walking to and aiming at them).
TEST(Guns, EveryGunTheMenuCanGiveFinishesEveryAuthoredLevelInHalfItsCountdown) {
  guns::ReloadGuns();
  const auto& all = guns::Guns();
  const auto& book = creature_data::Creatures();
  const auto& presets = content::TimerPresets();
  const content::LevelSet& levels = content::Levels();
  // Counts the gun and level pairs really compared, because the loops skip empty slots and levels
  // without a clock and could otherwise pass without checking anything.
  int checked = 0;
  for (int mi = 0; mi < kModeCount; ++mi) {
    Mode m = Mode(mi);
    bool safari = m == Mode::Safari || m == Mode::SafariEscape;
    bool daily = m == Mode::DailyMission || m == Mode::DailyMissionMenu;
    // Any hit kills under the single-shot rule.
    bool singleShot = m == Mode::Adventure || m == Mode::TrophyHunt || m == Mode::AnimalHunt;
    std::vector<int> menuGuns;
    if (safari) {
      menuGuns = {12};
    } else if (daily) {
      menuGuns = {13};
    } else {
      for (int g = 0; g <= 11; ++g) menuGuns.push_back(g);
    }
    for (const auto& slot : levels.modes[std::size_t(mi)]) {
      if (!slot) continue;
      const content::LevelDef& lv = *slot;
      // A daily level with its own daily block uses that timer. Otherwise the countdown is
      // resolved against the presets, which may yield nothing.
      std::optional<eng::Vec2> clock =
          daily && lv.daily ? std::optional(lv.daily->timer) : lv.countdown.Resolve(presets);
      if (!clock) continue;  // no countdown: time never ends the level
      // x holds minutes and y seconds: a clock of 2 and 30 is 150 seconds, which leaves a budget
      // of 75.
      double budget = 0.5 * (clock->x * 60 + clock->y);
      // Hit points over the weakest multiplier, toughest first.
      std::vector<std::pair<float, float>> pool;
      auto add = [&](const std::string& kind) {
        const auto* record = creature_data::Find(book, kind);
        // Inside a lambda this leaves only the lambda: the failure is recorded, the creature is
        // left out of the pool and the loop goes on.
        ASSERT_NE(record, nullptr) << kind;
        float weakest = std::min({record->zones.head, record->zones.body, record->zones.legs});
        // Both Safari modes replace the creature's own hit points with 200, so the record supplies
        // only the zone multipliers there.
        pool.push_back({safari ? 200.0f : record->hitPoints, weakest});
      };
      for (const auto& c : lv.creatures) add(c.kind);
      for (std::size_t i = 0; i < lv.flyers.size(); ++i) add(content::kFlyerKind);
      if (lv.daily)
        for (const auto& c : lv.daily->hidden) add(c.kind);
      // Must come before the shot count: with an empty pool, pool.size() - 1 would wrap round to a
      // huge index.
      ASSERT_FALSE(pool.empty()) << lv.file << " level " << lv.level;
      // Sorts by the damage really needed, not by raw hit points: 100 at a multiplier of 0.5 needs
      // 200 and goes before 150 at 1.
      std::sort(pool.begin(), pool.end(),
                [](auto& a, auto& b) { return a.first / a.second > b.first / b.second; });
      for (int gi : menuGuns) {
        const guns::GunDef& g = all[std::size_t(gi)];
        int shots = 0;
        for (int k = 0; k < lv.thiscount; ++k) {
          // Spawned later than the authored list (waves): as tough as the toughest.
          auto [hp, mult] = pool[std::min(std::size_t(k), pool.size() - 1)];
          // Rounded up for each creature on its own, because surplus damage from one kill does not
          // carry over to the next: two creatures of 50 hit points against 40 damage take 4 shots,
          // not 3.
          shots += singleShot ? 1 : int(std::ceil(hp / (g.damage * mult)));
        }
        // Treats the level as one run of fire, with the magazine carried from creature to
        // creature. For 13 shots at 2 per second, a magazine of 6 and a 2 second reload, that is 6
        // + 2 * 2 = 10 seconds.
        double seconds = (shots - 1) / g.fireRate + ((shots - 1) / g.maxAmmo) * g.reloadTime;
        EXPECT_LE(seconds, budget) << g.name << " on " << lv.file << " level " << lv.level << ": " << shots
                                   << " shots";
        ++checked;
      }
    }
  }
  EXPECT_GT(checked, 0);
}

// In both Safari modes every creature has 200 hit points and a wounded carnivore charges the
// jeep; once there it bites 1 hit point a frame off the player's 200 (about 3.3 s at 60 frames).
TEST(Guns, TheSafariGunDropsAChargingCarnivoreBeforeItsBitesKill) {
  guns::ReloadGuns();
  const guns::GunDef& safari = guns::Guns()[12];
  // Half of the 200 frames the bites need, about 1.67 seconds, which leaves the other half for
  // reacting and aiming.
  EXPECT_LT(TimeToKill(safari, 200), 0.5 * 200 / 60.0) << safari.name;
}

// One edit to kGood and the field the error must name. The text in from has to occur in kGood
// exactly, spaces included.
struct BadCase {
  const char* what;
  std::string from, to;  // replaced in kGood
  const char* field;
};
// Lets the test framework print a row by its description instead of dumping the bytes of the
// struct.
std::ostream& operator<<(std::ostream& o, const BadCase& k) { return o << k.what; }

class BadGunFile : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadGunFile, NamesTheFileAndTheField) {
  const BadCase& k = GetParam();
  std::string text = kGood;
  auto at = text.find(k.from);
  // Stops here if kGood was reworded and the row no longer matches. The replace below would
  // otherwise throw for a position outside the text.
  ASSERT_NE(at, std::string::npos) << k.what;
  text.replace(at, k.from.size(), k.to);
  try {
    guns::ParseGunFile(text, "guns/gun_03.json");
    // Reached only when the parser accepted the damaged text. An exception of another type is not
    // caught below and fails the test as well.
    FAIL() << k.what << ": accepted";
  } catch (const content::ContentError& e) {
    EXPECT_EQ(e.file, "guns/gun_03.json") << k.what;
    EXPECT_EQ(e.field, k.field) << k.what << ": " << e.what();
    EXPECT_NE(std::string(e.what()).find("guns/gun_03.json"), std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadGunFile,
    ::testing::Values(BadCase{"misspelt field", "\"fireRate\"", "\"fireRat\"", "fireRat"},
                      BadCase{"missing field", "\"maxAmmo\": 6,", "", "maxAmmo"},
                      BadCase{"text for a number", "\"damage\": 40", "\"damage\": \"40\"", "damage"},
                      BadCase{"zero fire rate", "\"fireRate\": 2", "\"fireRate\": 0", "fireRate"},
                      BadCase{"fractional magazine", "\"maxAmmo\": 6", "\"maxAmmo\": 6.5", "maxAmmo"},
                      BadCase{"empty magazine", "\"maxAmmo\": 6", "\"maxAmmo\": 0", "maxAmmo"},
                      BadCase{"negative reload", "\"reloadTime\": 2", "\"reloadTime\": -1", "reloadTime"},
                      BadCase{"gun number past the holder", "\"number\": 3", "\"number\": 14", "number"},
                      BadCase{"unknown model", "\"gun:3\"", "\"gun:99\"", "model"},
                      BadCase{"unknown sound", "\"gun_shot\"", "\"pew\"", "fireSound"},
                      BadCase{"bullet time out of range", "\"minDistanceToPlayAnimation\": 20",
                              "\"minDistanceToPlayAnimation\": 300", "minDistanceToPlayAnimation"},
                      BadCase{"negative smoke", "\"reloadSound\": \"reload\"",
                              "\"reloadSound\": \"reload\", \"muzzleSmoke\": -1", "muzzleSmoke"},
                      BadCase{"broken JSON", "\"range\": 200,", "\"range\": 200,,", ""}));

TEST(Guns, CommentsAreAllowedAndTheNumbersComeThrough) {
  // Also shows that unchanged kGood is accepted, which the rows above rely on: otherwise their
  // errors might not come from their edits.
  guns::GunDef g = guns::ParseGunFile("// a comment\n" + kGood, "guns/x.json");
  EXPECT_EQ(g.number, 3);
  EXPECT_FLOAT_EQ(g.fireRate, 2);
  EXPECT_EQ(g.maxAmmo, 6);
  EXPECT_EQ(g.fireSound, "gun_shot");
}

// Works on a temporary copy of the gun files, so tests can delete and overwrite them without
// touching the real content folder.
class GunFolder : public ::testing::Test {
 protected:
  GunFolder() {
    // The process id keeps test processes running at the same time out of each other's folder.
    dir = std::filesystem::temp_directory_path() / ("primeval-guns-" + std::to_string(::getpid()));
    // Clears what an interrupted run with the same id may have left, since copy_file fails on a
    // file that already exists.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    for (auto& entry : std::filesystem::directory_iterator(eng::ContentFolder() / "guns"))
      std::filesystem::copy_file(entry.path(), dir / entry.path().filename());
  }
  ~GunFolder() override { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
};

TEST_F(GunFolder, AMissingOrRepeatedGunNumberIsNamed) {
  std::filesystem::remove(dir / "gun_09.json");
  try {
    guns::LoadGuns(dir);
    FAIL();
  } catch (const content::ContentError& e) {
    EXPECT_EQ(e.field, "number");
    EXPECT_NE(std::string(e.what()).find("gun 9"), std::string::npos) << e.what();
  }
  // The stream is a temporary, so the file is written and closed at the end of this statement,
  // before LoadGuns reads it.
  std::ofstream(dir / "gun_09.json") << kGood;  // says 3 again
  try {
    guns::LoadGuns(dir);
    FAIL();
  } catch (const content::ContentError& e) {
    // Number 9 is still missing now, but the repeat is what gets reported: the error belongs to
    // the later file, and its message names the earlier one that holds number 3.
    EXPECT_EQ(e.file, "guns/gun_09.json");
    EXPECT_EQ(e.field, "number");
    EXPECT_NE(std::string(e.what()).find("gun_03.json"), std::string::npos) << e.what();
  }
}

class Slots : public WeaponsTest {};

TEST_F(Slots, EachSlotIsTheGunOfItsNumber) {
  Level(Mode::Campaign, 3);
  eng::GameObject* holder = E().CreateObject("GunHolder");
  auto* ws = holder->AddComponent<WeaponSwitching>();
  // Chosen before any frame runs, so this slot is the one left active when the holder starts.
  ws->selectedWeapons = 9;
  eng::Camera* view = E().CreateObject("Main Camera")->AddComponent<eng::Camera>();
  guns::GunSceneRefs refs;
  refs.fpsCam = view;
  guns::BuildGunHolder(E(), holder, refs);
  // The child index doubles as the gun number, so both the count and the order of the slots
  // matter.
  ASSERT_EQ(holder->transform().childCount(), 14);
  for (int n = 0; n < 14; ++n) {
    eng::GameObject* slot = holder->transform().GetChild(n).gameObject();
    auto* gun = slot->GetComponent<Gun1>();
    ASSERT_NE(gun, nullptr);
    EXPECT_FLOAT_EQ(gun->damage, guns::Guns()[std::size_t(n)].damage);
    EXPECT_EQ(gun->maxAmmo, guns::Guns()[std::size_t(n)].maxAmmo);
    EXPECT_EQ(gun->fpsCam.get(), view);
    EXPECT_TRUE(gun->bulletTemplate);
    EXPECT_TRUE(gun->muzzleFlash);
  }
  // The level manager is connected in a second step, after the slots exist, because the refs used
  // to build them carried only the camera.
  guns::ConnectGuns(holder, {.levelManager = lm});
  // Gives the new components frames to start in. The active slot, the full magazine and the link
  // to the holder are checked only after that.
  Frames(2);
  for (int n = 0; n < 14; ++n)
    EXPECT_EQ(holder->transform().GetChild(n).gameObject()->activeSelf(), n == 9) << n;
  auto* gun = holder->transform().GetChild(9).gameObject()->GetComponent<Gun1>();
  EXPECT_EQ(gun->levelManager.get(), lm);
  EXPECT_EQ(gun->currentAmmo, gun->maxAmmo);
  EXPECT_EQ(gun->weaponSwitching.get(), ws);
  EXPECT_THROW(guns::BuildGunSlot(E(), holder, 3), eng::IndexOutOfRange);  // slot 3 is taken
}

TEST_F(Slots, TheBulletTemplateFliesAndBleedsOnItsOwn) {
  Level(Mode::Campaign, 3);
  Creature c = MakeCreature({0, 0, 20});
  // Created straight from the template with no gun involved, so the bullet must carry all it needs
  // to hit and bleed.
  eng::GameObject* b = E().Instantiate(guns::BulletTemplate(), {0, 1.5f, 0}, eng::Quat(1, 0, 0, 0));
  auto* bullet = b->GetComponent<Bullet>();
  ASSERT_NE(bullet, nullptr);
  // Below the 200 damage the bullet deals by itself, so the hit kills without a gun having judged
  // the shot lethal.
  c.health->hitPoints = 150;
  bullet->Launch(80, c.body, {0, 1.5f, 19});
  // The hit point is 19 m away at a speed of 80, about 0.24 seconds of flight, so half a second is
  // enough for the arrival.
  RunFor(0.5);
  EXPECT_TRUE(bullet->isEnemyShot);
  EXPECT_TRUE(c.health->die);
  EXPECT_NE(E().Find("BloodEffect"), nullptr);
}

}  // namespace
