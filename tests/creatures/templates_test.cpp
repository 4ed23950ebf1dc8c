// The creature templates and the data behind them: every kind builds with its numbers, hit
// zones and bar; broken data names its file and field; level pieces are built as the level
// file says.
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "creature_fixture.h"
#include "creatures/bill_board.h"
#include "creatures/disable_colliders.h"
#include "creatures/distance_checker.h"
#include "creatures/map_marker.h"
#include "gameplay/level_manager.h"
#include "platform/animation/tween_path.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/storage/files.h"
#include "platform/ui/canvas.h"
#include "scenes/creature_templates_data.h"
#include "weapons/location_damage.h"

namespace {

using creature_templates::DinoType;
using Json = nlohmann::json;

// The whole file is returned as text, comments included. A file that cannot be opened gives an
// empty string, so the failure shows up in the parser and not here.
std::string ReadContent(const std::string& file) {
  std::ifstream in(eng::ContentFolder() / "creatures" / file);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class KindTemplates : public CreatureTest, public ::testing::WithParamInterface<int> {};

TEST_P(KindTemplates, BuildWithTheirNumbersZonesClipsAndBar) {
  // One number serves as index into the creature data, as index into `content::kKinds` and as
  // `DinoType`, so all three must keep the same order.
  const int type = GetParam();
  const auto& kindData = creature_data::Creatures().spawnable[std::size_t(type)];
  eng::GameObject* c = creature_templates::BuildCreature(E(), DinoType(type));
  Frames(1);
  EXPECT_EQ(c->name, content::kKinds[std::size_t(type)]);
  EXPECT_EQ(c->tag, content::KindTag(c->name));
  auto* health = c->GetComponent<CharacterDamage>();
  auto* ai = c->GetComponent<DinoAI>();
  auto* walker = c->GetComponent<WayPointScript>();
  // The pointers are checked with an ASSERT because the lines below read through them; a missing
  // component then ends this case instead of crashing the run.
  ASSERT_TRUE(health && ai && walker);
  EXPECT_FLOAT_EQ(health->hitPoints, kindData.hitPoints);
  EXPECT_EQ(health->kind, kindData.kind);
  EXPECT_FLOAT_EQ(ai->walkSpeed, kindData.walkSpeed);
  EXPECT_FLOAT_EQ(ai->runSpeed, kindData.runSpeed);
  EXPECT_FLOAT_EQ(walker->MinBiteDist, kindData.MinBiteDist);
  EXPECT_FLOAT_EQ(walker->MinAttackDist, kindData.MinAttackDist);
  EXPECT_FLOAT_EQ(c->GetComponent<eng::NavMeshAgent>()->radius, kindData.agent.radius);

  // Wild animals carry their clips on their first child.
  EXPECT_EQ(ai->isWildAnimal, type >= int(DinoType::BrownBear));
  // Indexing with [0] and taking the address gives back the same pointer, so both branches yield a
  // game object: the first child for wild animals and the root for the others.
  eng::GameObject* clipsOn = ai->isWildAnimal ? &c->transform().GetChild(0).gameObject()[0] : c;
  EXPECT_EQ(ai->anim.get(), clipsOn->GetComponent<eng::Animation>());
  // The health component must use the same animation component as the AI. With two different ones,
  // one of them could play clips on an object that carries none.
  EXPECT_EQ(health->dinoAnim.get(), ai->anim.get());
  for (const char* clip : {"walk", "run", "idle", "bite", "die"})
    EXPECT_TRUE(ai->anim->HasClip(clip)) << clip;

  // Hit zones: "Flesh" colliders whose multipliers make head shots hurt most.
  std::map<std::string, float> zones;
  for (auto* zone : c->GetComponentsInChildren<LocationDamage>()) {
    EXPECT_EQ(zone->parent.get(), c);
    EXPECT_EQ(zone->gameObject()->tag, "Flesh");
    EXPECT_TRUE(zone->gameObject()->GetComponent<eng::BoxCollider>());
    // Zones are collected by name, so two zones with the same name would share one entry and the
    // comparison with the number of hit colliders would fail.
    zones[zone->gameObject()->name] = zone->damageMultiplier;
  }
  // Both names are checked first because the map's [] would quietly add a missing zone with a
  // multiplier of 0, which would also change its size.
  ASSERT_TRUE(zones.count("Head") && zones.count("Body"));
  EXPECT_GT(zones["Head"], zones["Body"]);
  // Each zone needs its collider in this list, since `DisableColliders` switches off only what is
  // listed there.
  EXPECT_EQ(c->GetComponent<DisableColliders>()->hitColliders.size(), zones.size());

  // The bar starts hidden, with its billboard off.
  ASSERT_TRUE(health->healthCanvas && health->healthBar);
  EXPECT_EQ(health->healthCanvas->renderMode, eng::RenderMode::WorldSpace);
  EXPECT_FALSE(health->healthCanvas->enabled());
  EXPECT_FALSE(health->healthCanvas->gameObject()->GetComponent<BillBoard>()->enabled());
  // The health component has to point at the creature's own marker; the minimap drops a dead
  // creature once that marker turns inactive.
  EXPECT_EQ(health->mapMarker.get(), c->GetComponent<MapMarker>());
}

// The upper bound is left out, so this covers 0 to 16. The kind's name becomes part of the test's
// name and must therefore be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Creatures, KindTemplates, ::testing::Range(0, 17), [](const auto& info) {
  return std::string(content::kKinds[std::size_t(info.param)]);
});

// These tests aim at a part with a real ray, so they notice when another zone covers the head or
// the body, which reading the multipliers alone would miss.
class AimedShots : public CreatureTest, public ::testing::WithParamInterface<int> {
 protected:
  // The zone a ray aimed at the centre of `part` meets first, coming from `side`.
  LocationDamage* ZoneHit(eng::GameObject* c, const char* part, const eng::Vec3& side) {
    const eng::Vec3 target = eng::Need(c->transform().Find(part), part).position();
    // The ray starts 40 units away on the given side and runs back towards the centre of the part.
    // The limit of 100 leaves enough length to reach it.
    const eng::Vec3 from = target + side * 40.0f;
    eng::RaycastHit hit;
    // Null means either that nothing was hit or, from the line below, that the first collider met
    // is no hit zone. The caller's ASSERT rejects both.
    if (!eng::Physics::Raycast(from, target - from, hit, 100)) return nullptr;
    return hit.collider->gameObject()->GetComponent<LocationDamage>();
  }
};

// Every kind: the head is hit where it is aimed at from the front, the body from the side
// (from below for the flyer), and the head shot does more damage.
TEST_P(AimedShots, HeadAndBodyAreHitWhereAimedAndTheHeadHurtsMore) {
  const int type = GetParam();
  // 17 is one past the last spawnable kind and stands for the flyer here. It must not be cast to
  // `DinoType`, which is why the flyer has a builder of its own.
  const bool flyer = type == 17;
  eng::GameObject* c = flyer ? creature_templates::BuildPteranodon(E(), {{0, 0, 0}}, 10)
                             : creature_templates::BuildCreature(E(), DinoType(type));
  Frames(2);
  LocationDamage* head = ZoneHit(c, "Head", {0, 0, 1});
  LocationDamage* body = ZoneHit(c, "Body", flyer ? eng::Vec3(0, -1, 0) : eng::Vec3(1, 0, 0));
  ASSERT_TRUE(head && body);
  EXPECT_EQ(head->gameObject()->name, "Head");
  EXPECT_EQ(body->gameObject()->name, "Body");
  auto* health = c->GetComponent<CharacterDamage>();
  // The value is far above the templates' own, so neither shot brings the creature to zero, where
  // the loss could no longer be read off.
  health->hitPoints = 1000;  // room for both shots
  body->ApplyDamage(10);
  const float bodyLoss = 1000 - health->hitPoints;
  head->ApplyDamage(10);
  // The first loss is taken out before the second is read. If the body cost 10 and 970 points are
  // left after both shots, the head cost 1000 - 10 - 970 = 20.
  const float headLoss = 1000 - bodyLoss - health->hitPoints;
  EXPECT_FLOAT_EQ(bodyLoss, 10 * body->damageMultiplier);
  EXPECT_GT(headLoss, bodyLoss);
}

// The range goes one further than the spawnable kinds to take in the flyer, whose name is written
// out because the table of kinds is only read up to index 16.
INSTANTIATE_TEST_SUITE_P(Creatures, AimedShots, ::testing::Range(0, 18), [](const auto& info) {
  return info.param == 17 ? std::string("Pteranodon") : std::string(content::kKinds[std::size_t(info.param)]);
});

TEST_F(CreatureTest, ThePteranodonFliesItsLoopAndCarriesNoLocomotion) {
  // The path is a square with sides of 40 at a constant height of 30, so the flight may change x
  // and z but should hardly change y.
  std::vector<eng::Vec3> path = {{0, 30, 0}, {40, 30, 0}, {40, 30, 40}, {0, 30, 40}};
  eng::GameObject* p = creature_templates::BuildPteranodon(E(), path, 8);
  EXPECT_EQ(p->tag, "Pteranodon");
  EXPECT_FALSE(p->GetComponent<DinoAI>());
  EXPECT_FALSE(p->GetComponent<eng::NavMeshAgent>());
  auto* flight = p->GetComponent<eng::PathTween>();
  ASSERT_TRUE(flight);
  EXPECT_TRUE(flight->closed);
  EXPECT_EQ(flight->loops, -1);
  EXPECT_EQ(p->GetComponent<eng::Animation>()->clip, "fly");
  EXPECT_GT(p->GetComponentsInChildren<LocationDamage>().size(), 1u);
  RunFor(2);
  // The bounds are loose on purpose of the check: it is to show that the flyer has left its start
  // and kept its height, not to fix the exact point on the path.
  EXPECT_GT(glm::distance(p->transform().position(), path[0]), 5.0f);
  EXPECT_NEAR(p->transform().position().y, 30, 1.0f);
  EXPECT_EQ(p->GetComponent<CharacterDamage>()->kind, "Pteranodon");
}

// ---------------------------------------------------------------- data files

TEST(CreatureData, TheShippedFilesLoad) {
  // The second argument is the name that errors carry, not a path to open; the text has already
  // been read.
  EXPECT_NO_THROW(creature_data::ParseCreatures(ReadContent("creatures.json"), "creatures/creatures.json"));
  EXPECT_NO_THROW(creature_data::ParseRoaming(ReadContent("roaming.json"), "creatures/roaming.json"));
  EXPECT_NO_THROW(creature_data::ParseJeep(ReadContent("jeep.json"), "creatures/jeep.json"));
  const auto& book = creature_data::Creatures();
  for (std::size_t i = 0; i < book.spawnable.size(); ++i) {
    const auto& s = book.spawnable[i];
    EXPECT_EQ(s.kind, content::kKinds[i]);
    EXPECT_LE(s.hitPoints, 200) << s.kind << ": the bar divides by 200";
    // A creature must come within attack distance before it is near enough to bite, so the bite
    // distance has to be the smaller one.
    EXPECT_LT(s.MinBiteDist, s.MinAttackDist) << s.kind;
  }
}

// One row is one damaged copy of a shipped file: `breakIt` makes a single change, and `field` is
// the dotted path the error must name, with list entries written as [0].
struct BrokenCase {
  const char* file;
  std::function<void(Json&)> breakIt;
  const char* field;
};
// Without this function GoogleTest would print the struct as raw bytes, because it holds a
// `std::function`.
void PrintTo(const BrokenCase& k, std::ostream* os) { *os << k.file << ": " << k.field; }

class BrokenData : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenData, NamesTheFileAndTheField) {
  const BrokenCase& k = GetParam();
  // The arguments after the text mean no callback, exceptions on bad syntax, and comments skipped.
  // The file is read anew for each case, so one case's change cannot reach the next.
  Json doc = Json::parse(ReadContent(k.file), nullptr, true, true);
  k.breakIt(doc);
  const std::string name = std::string("creatures/") + k.file;
  try {
    // The changed document goes back to text so that it passes through the same parser as a
    // shipped file. Comments are gone by then, which does not matter for the check.
    std::string text = doc.dump();
    if (std::string(k.file) == "creatures.json")
      creature_data::ParseCreatures(text, name);
    else if (std::string(k.file) == "roaming.json")
      creature_data::ParseRoaming(text, name);
    else
      creature_data::ParseJeep(text, name);
    // FAIL leaves the test function by a return and throws nothing the handler below would catch,
    // so accepted data is reported as such.
    FAIL() << "accepted broken data for " << k.field;
  } catch (const content::ContentError& e) {
    // Only `ContentError` is caught. Any other exception from the parser, such as a raw JSON
    // error, leaves the handler unused and fails the test.
    EXPECT_EQ(e.file, name);
    EXPECT_EQ(e.field, k.field) << e.what();
    EXPECT_NE(std::string(e.what()).find(k.field), std::string::npos);
  }
}

// The reference leads into the document itself, so an assignment through it changes what is
// parsed. [] creates a missing entry instead of failing, so the kind has to be spelt as in the
// file.
Json& C(Json& d, const char* kind) { return d["creatures"][kind]; }

INSTANTIATE_TEST_SUITE_P(
    Creatures, BrokenData,
    ::testing::Values(
        BrokenCase{"creatures.json",
                   [](Json& d) {
                     C(d, "Wolf")["walkSpeed"] = "fast";
                   },
                   "creatures.Wolf.walkSpeed"},
        BrokenCase{"creatures.json", [](Json& d) { d["creatures"].erase("Tiger"); }, "creatures.Tiger"},
        BrokenCase{"creatures.json",
                   [](Json& d) {
                     // The type is right, so only a check of the value can refuse it. The error
                     // names the field that was changed and not the other distance it has to fit
                     // with.
                     C(d, "Lion")["MinBiteDist"] = 10;
                   },
                   "creatures.Lion.MinBiteDist"},
        BrokenCase{"creatures.json",
                   [](Json& d) {
                     C(d, "Lion")["MinAttackDist"] = 1;
                   },
                   "creatures.Lion.MinAttackDist"},
        BrokenCase{"creatures.json",
                   [](Json& d) {
                     // A multiplier this low is a valid number but is refused by its value, in
                     // keeping with the rule that a head shot hurts more than a body shot.
                     C(d, "Buffalo")["zones"]["head"] = 0.5;
                   },
                   "creatures.Buffalo.zones.head"},
        BrokenCase{"creatures.json",
                   [](Json& d) {
                     // An unknown key is an error and is named as it was written. If it were
                     // ignored, a misspelt field would leave its intended value unset without a
                     // word.
                     C(d, "Wolf")["speeed"] = 3;
                   },
                   "creatures.Wolf.speeed"},
        BrokenCase{"creatures.json",
                   [](Json& d) {
                     C(d, "Wolf")["biteSound"] = "meow";
                   },
                   "creatures.Wolf.biteSound"},
        BrokenCase{"creatures.json",
                   [](Json& d) {
                     // The health bar divides by 200, so 250 points would give 250 / 200 = 1.25,
                     // more than a full bar.
                     C(d, "Spinosaurus")["hitPoints"] = 250;
                   },
                   "creatures.Spinosaurus.hitPoints"},
        BrokenCase{"creatures.json",
                   [](Json& d) {
                     C(d, "Wolf")["runSpeed"] = 1;
                   },
                   "creatures.Wolf.runSpeed"},
        BrokenCase{"creatures.json",
                   [](Json& d) {
                     C(d, "Wolf")["runTime"] = 2.5;
                   },
                   "creatures.Wolf.runTime"},
        BrokenCase{"creatures.json",
                   [](Json& d) {
                     // The key is missing from a nested object, so the path must name the kind,
                     // the object and the absent field.
                     C(d, "Wolf")["agent"].erase("radius");
                   },
                   "creatures.Wolf.agent.radius"},
        BrokenCase{"creatures.json", [](Json& d) { d["creatures"]["Dodo"] = Json::object(); },
                   "creatures.Dodo"},
        BrokenCase{"creatures.json", [](Json& d) { C(d, "Pteranodon").erase("zones"); },
                   "creatures.Pteranodon.zones"},
        BrokenCase{"roaming.json",
                   [](Json& d) { d["environments"]["Day"]["animals"][0]["kind"] = "Unicorn"; },
                   "environments.Day.animals[0].kind"},
        BrokenCase{"roaming.json", [](Json& d) { d["environments"]["Snow"]["outerRadius"] = 10; },
                   "environments.Snow.outerRadius"},
        BrokenCase{"roaming.json", [](Json& d) { d["environments"]["Moon"] = Json::object(); },
                   "environments.Moon"},
        BrokenCase{"jeep.json", [](Json& d) { d["seat"].erase(0); }, "seat"},
        BrokenCase{"jeep.json", [](Json& d) { d["speed"] = -2; }, "speed"},
        BrokenCase{"jeep.json",
                   [](Json& d) {
                     // A list of the wrong length is reported under the name of the whole list,
                     // with no index, just as when an entry is removed from it.
                     d["seat"] = Json::array({1, 2});
                   },
                   "seat"}));

TEST(CreatureData, TextThatIsNotJsonNamesTheFile) {
  try {
    // The text breaks off after the colon, so the JSON library itself rejects it. That failure
    // must still come out as a `ContentError` with the file's name; no field is known at this
    // point.
    creature_data::ParseCreatures("{ \"creatures\": ", "creatures/creatures.json");
    FAIL();
  } catch (const content::ContentError& e) {
    EXPECT_EQ(e.file, "creatures/creatures.json");
  }
}

// ---------------------------------------------------------------- level pieces

class LevelPieces : public CreatureTest {
 protected:
  // The level root starts switched off, so a test can build pieces below it and choose the moment
  // at which they start. `refs` gathers the scene objects that the builders need.
  LevelPieces() {
    eng::GameObject* holder = E().CreateObject("LevelManager");
    lm = holder->AddComponent<LevelManager>();
    // As the gameplay scene nests them: manager > levels > mode > level root.
    eng::GameObject* mode = E().CreateObject("Safari", E().CreateObject("levels", holder));
    root = E().CreateObject("safari_Level_0", mode);
    root->SetActive(false);
    jeep = E().CreateObject("jeep");
    refs.sniperPlayer = sniper;
    refs.walkerPlayer = walker;
    refs.levelManager = lm;
    refs.jeep = jeep;
    // This is only the planned start. The jeep object itself stays where it was created until a
    // test moves it.
    refs.jeepStart = {-30, 0, 50};
  }
  LevelManager* lm = nullptr;
  eng::GameObject* root = nullptr;
  eng::GameObject* jeep = nullptr;
  creature_templates::SceneRefs refs;
};

TEST_F(LevelPieces, SpawnersCreateTheirCreaturesWhenTheLevelIsSwitchedOn) {
  content::CreatureDef first;
  first.kind = "Triceratops";
  // The number is looked up from the name so that the two fields agree; the creature's name is
  // checked later against the same kind.
  first.dinoType = content::KindValue(first.kind);
  first.pose.position = {10, 0, 10};
  first.route = {{10, 0, 30}, {30, 0, 30}};
  first.canAttack = true;
  // The copy differs from the first only in its wave, so the wave alone explains why one spawner
  // is on and the other off.
  content::CreatureDef later = first;
  later.wave = 1;
  content::FlyerDef flyer;
  flyer.path = {{0, 25, 0}, {30, 25, 0}, {30, 25, 30}};
  flyer.duration = 12;
  eng::GameObject* s0 = creature_templates::BuildSpawner(E(), first, root, refs, "creatures_0");
  eng::GameObject* s1 = creature_templates::BuildSpawner(E(), later, root, refs, "creatures_1");
  eng::GameObject* f0 = creature_templates::BuildFlyer(E(), flyer, root, refs, "flyers_0");
  // `activeSelf` reads the object's own switch and ignores its parents, so it is true here
  // although the level root is still off.
  EXPECT_TRUE(s0->activeSelf());
  EXPECT_FALSE(s1->activeSelf()) << "a later wave waits for its release";
  // The name given to the builder is the prefix of the helper objects, and the route's two points
  // are children of this one.
  EXPECT_EQ(root->transform().Find("creatures_0_wayPoint")->childCount(), 2);
  // The flyer is complete as soon as it is built and already knows its level manager, while a
  // spawner creates its creature only once it starts.
  EXPECT_EQ(f0->GetComponent<CharacterDamage>()->levelManager.get(), lm);

  Frames(3);
  EXPECT_TRUE(lm->dinoList.empty()) << "nothing before the level is switched on";
  root->SetActive(true);
  Frames(2);
  // Only the first wave's creature is listed. The second spawner is still off although its parent
  // is now on, and the flyer does not count here.
  ASSERT_EQ(lm->dinoList.size(), 1u);
  eng::GameObject* dino = lm->dinoList[0].get();
  EXPECT_EQ(dino->name, "Triceratops");
  EXPECT_EQ(dino->transform().position(), eng::Vec3(10, 0, 10));
  EXPECT_TRUE(dino->GetComponent<WayPointScript>()->canAttack);
  s1->SetActive(true);  // the wave is released
  Frames(2);
  EXPECT_EQ(lm->dinoList.size(), 2u);
}

TEST_F(LevelPieces, ASpawnerKeepingDistanceToTheJeepGetsTheLevelsOffsets) {
  content::CreatureDef c;
  c.kind = "Lion";
  c.dinoType = content::KindValue(c.kind);
  c.pose.position = {0, 2, 0};
  c.route = {{0, 0, 0}};
  c.keepDistToJeep = true;
  // The level gives the wanted offsets, while the checker measures its own from positions. The
  // test makes sure that the builder places the checker so that both agree.
  c.xOffset = 6;
  c.zOffset = 9;
  eng::GameObject* s = creature_templates::BuildSpawner(E(), c, root, refs, "creatures_0");
  // The jeep must be at its start before the level is switched on, because the checker compares
  // its own coordinates with the jeep's. With the jeep still at the origin the measured offsets
  // would come out different.
  jeep->transform().SetPosition(refs.jeepStart);  // where the level set-up seats it
  root->SetActive(true);
  Frames(1);
  auto* checker =
      root->transform().Find("creatures_0_distCheck")->gameObject()->GetComponent<DistanceChecker>();
  EXPECT_FLOAT_EQ(checker->xOffset, 6);
  EXPECT_FLOAT_EQ(checker->zOffset, 9);
  // x is -30 + 6 = -24 and z is 50 - 9 = 41, while the height of 2 comes from the spawner's own
  // pose and not from the jeep.
  EXPECT_EQ(s->transform().position(), eng::Vec3(-30 + 6, 2, 50 - 9));
}

}  // namespace
