/*
 * Reads the creature, roaming and jeep files into plain records and refuses numbers that would
 * break play. The Parse functions work on text alone and keep nothing, so a folder can be checked
 * without touching the data in use. Creatures, Roaming and Jeep go through LoadOnce, which reads a
 * file at the first call and then hands out the stored record until ReloadCreatureData empties the
 * slots. A value out of range is reported through the content reader with its place in the file.
 */
#include "scenes/creature_templates_data.h"

#include <algorithm>
#include <initializer_list>
#include <mutex>
#include <optional>

#include "art/art.h"
#include "platform/content/content_reader.h"
#include "platform/storage/files.h"
#include "platform/visual/models.h"
#include "scenes/level_content.h"

namespace creature_data {

namespace {

// The position in this list is the index into RoamingBook, so the order must match the environment
// kinds that BuildRoamingAnimals looks up.
constexpr const char* kEnvironments[5] = {"Day", "Snow", "Desert", "Night", "Savannah"};
constexpr int kFirstWildAnimal = 11;  // BrownBear: the six animals close the spawner's list

using eng::ContentValue;

// A missing key means silence and gives an empty name. A name the sound bank lacks is refused
// here, at load, rather than when the sound is first wanted.
std::string Sound(const ContentValue& v, const char* key) {
  auto s = v.Find(key);
  if (!s) return "";
  std::string name = s->Text();
  if (!art::FindSound(name)) s->Fail("no sound named '" + name + "'");
  return name;
}

Zones ReadZones(const ContentValue& v) {
  v.Keys({"head", "body", "legs"});
  Zones z;
  z.head = v.Need("head").NumberAbove(0, 100);
  z.body = v.Need("body").NumberAbove(0, 100);
  z.legs = v.Need("legs").NumberAbove(0, 100);
  // Equal values are refused too: head 2 with body 2 fails.
  if (z.head <= z.body) v.Need("head").Fail("must be above the body multiplier (head shots hurt more)");
  return z;
}

CreatureRecord ReadWalker(const ContentValue& v, const std::string& kind) {
  v.Keys({"hitPoints", "walkSpeed", "runSpeed", "walkAnimationSpeed", "runAnimationSpeed",
          "dieAnimationSpeed", "biteAnimationSpeed", "runTime", "minDist", "MinBiteDist", "MinAttackDist",
          "bodyStayTime", "scale", "zones", "agent", "biteSound", "dieSound"});
  CreatureRecord s;
  s.kind = kind;
  // Decided by the kind's place in the list, not by the file. It later decides whether the clips
  // go on the model or on the root, so reordering the kinds changes both.
  s.wildAnimal = content::KindValue(kind) >= kFirstWildAnimal;
  // The upper limit of 200 is also what the floating bar counts as full; raising it here alone
  // would overfill the bar.
  s.hitPoints = v.Need("hitPoints").NumberAbove(0, 200);
  s.walkSpeed = v.Need("walkSpeed").NumberAbove(0, 50);
  s.runSpeed = v.Need("runSpeed").NumberAbove(0, 50);
  // Equal speeds are allowed; only running slower than walking is refused.
  if (s.runSpeed < s.walkSpeed) v.Need("runSpeed").Fail("must be at least walkSpeed");
  s.walkAnimationSpeed = v.NumberAbove("walkAnimationSpeed", 1.0f, 0, 10);
  s.runAnimationSpeed = v.NumberAbove("runAnimationSpeed", 1.0f, 0, 10);
  s.dieAnimationSpeed = v.NumberAbove("dieAnimationSpeed", 1.0f, 0, 10);
  s.biteAnimationSpeed = v.NumberAbove("biteAnimationSpeed", 1.0f, 0, 10);
  s.runTime = v.Whole("runTime", 5, 0, 600);
  s.minDist = v.Need("minDist").NumberAbove(0, 100);
  s.MinBiteDist = v.Need("MinBiteDist").NumberAbove(0, 10);
  // The range above lets 10 itself through, so that one value needs its own test.
  if (s.MinBiteDist >= 10)
    v.Need("MinBiteDist").Fail("must be below 10 (a biting creature bites on up to 10)");
  s.MinAttackDist = v.Need("MinAttackDist").NumberAbove(0, 1000);
  if (s.MinAttackDist <= s.MinBiteDist) v.Need("MinAttackDist").Fail("must be above MinBiteDist");
  s.bodyStayTime = v.Number("bodyStayTime", 10.0f, 0, 600);
  s.scale = v.NumberAbove("scale", 1.0f, 0, 20);
  s.zones = ReadZones(v.Need("zones"));
  ContentValue a = v.Need("agent");
  a.Keys({"radius", "height", "acceleration", "angularSpeed"});
  s.agent.radius = a.Need("radius").NumberAbove(0, 3);
  s.agent.height = a.Need("height").NumberAbove(0, 30);
  s.agent.acceleration = a.NumberAbove("acceleration", 8.0f, 0, 100);
  s.agent.angularSpeed = a.NumberAbove("angularSpeed", 120.0f, 0, 1000);
  s.biteSound = Sound(v, "biteSound");
  s.dieSound = Sound(v, "dieSound");
  return s;
}

// Reads only what a flyer uses. Walking speeds, distances and agent sizes keep the record's
// defaults, and the flyer flag tells users not to rely on them.
CreatureRecord ReadFlyer(const ContentValue& v, const std::string& kind) {
  v.Keys(
      {"hitPoints", "flyAnimationSpeed", "dieAnimationSpeed", "bodyStayTime", "scale", "zones", "dieSound"});
  CreatureRecord s;
  s.kind = kind;
  s.flyer = true;
  s.hitPoints = v.Need("hitPoints").NumberAbove(0, 200);
  s.flyAnimationSpeed = v.NumberAbove("flyAnimationSpeed", 1.0f, 0, 10);
  s.dieAnimationSpeed = v.NumberAbove("dieAnimationSpeed", 1.0f, 0, 10);
  s.bodyStayTime = v.Number("bodyStayTime", 10.0f, 0, 600);
  s.scale = v.NumberAbove("scale", 1.0f, 0, 20);
  s.zones = ReadZones(v.Need("zones"));
  s.dieSound = Sound(v, "dieSound");
  return s;
}

template <class T, class F>
const T& LoadOnce(std::optional<T>& slot, const char* file, F parse) {
  // Each record type gets its own instantiation and so its own mutex: loading one file does not
  // block the others.
  static std::mutex mutex;
  std::lock_guard lock(mutex);
  if (!slot) {
    const std::string name = std::string("creatures/") + file;
    // If reading or parsing throws, the slot stays empty and the next call tries again.
    slot = parse(eng::ReadContentFile(eng::ContentFolder() / "creatures" / file, name), name);
  }
  return *slot;
}

std::optional<CreatureBook> g_creatures;
std::optional<RoamingBook> g_roaming;
std::optional<JeepRecord> g_jeep;

}  // namespace

CreatureBook ParseCreatures(const std::string& text, const std::string& name) {
  eng::ContentDoc doc(text, name);
  ContentValue root = doc.Root();
  root.Keys({"clipLengths", "creatures"});
  CreatureBook book;
  // The whole section is optional, and so is each length in it: the record's default is passed as
  // the fallback.
  if (auto c = root.Find("clipLengths")) {
    c->Keys({"walk", "run", "idle", "bite", "die", "fly"});
    auto& L = book.clips;
    L.walk = c->NumberAbove("walk", L.walk, 0, 60);
    L.run = c->NumberAbove("run", L.run, 0, 60);
    L.idle = c->NumberAbove("idle", L.idle, 0, 60);
    L.bite = c->NumberAbove("bite", L.bite, 0, 60);
    L.die = c->NumberAbove("die", L.die, 0, 60);
    L.fly = c->NumberAbove("fly", L.fly, 0, 60);
  }
  ContentValue list = root.Need("creatures");
  if (!list.IsObject()) list.Fail("must map each kind to its numbers");
  // Runs before the search for missing kinds, so that a misspelt name is reported as unknown
  // instead of the right name as missing.
  for (auto& kind : list.Names())
    if (content::KindValue(kind) < 0 && kind != content::kFlyerKind)
      doc.Fail(list.PathOf(kind), "unknown kind");
  // Slot i belongs to kKinds[i]; BuildCreature later uses the DinoType value as this index.
  for (std::size_t i = 0; i < content::kKinds.size(); ++i) {
    const char* kind = content::kKinds[i];
    auto v = list.Find(kind);
    if (!v) doc.Fail(list.PathOf(kind), "is missing: every spawnable kind needs its numbers");
    book.spawnable[i] = ReadWalker(*v, kind);
  }
  auto f = list.Find(content::kFlyerKind);
  if (!f) doc.Fail(list.PathOf(content::kFlyerKind), "is missing");
  book.flyer = ReadFlyer(*f, content::kFlyerKind);
  return book;
}

RoamingBook ParseRoaming(const std::string& text, const std::string& name) {
  eng::ContentDoc doc(text, name);
  ContentValue root = doc.Root();
  root.Keys({"environments"});
  ContentValue envs = root.Need("environments");
  envs.Keys({"Day", "Snow", "Desert", "Night", "Savannah"});
  RoamingBook book;
  for (int e = 0; e < 5; ++e) {
    auto v = envs.Find(kEnvironments[e]);
    // The default record stays in the book; its empty animal list makes BuildRoamingAnimals stop
    // early.
    if (!v) continue;  // no scenery animals there
    v->Keys({"animals", "waypoints", "innerRadius", "outerRadius", "walkSpeed", "minDist"});
    RoamingRecord s;
    ContentValue animals = v->Need("animals");
    if (!animals.IsArray()) animals.Fail("must be a list");
    for (auto& a : animals.Items()) {
      a.Keys({"kind", "count"});
      RoamingKind k;
      ContentValue kind = a.Need("kind");
      if (!kind.IsString()) kind.Fail("must be a kind name");
      k.kind = kind.Text();
      // Checked against the kinds that have a model, not against the creature book, which is why
      // BuildRoamingAnimals copes with a kind that has no record.
      const auto& kinds = art::CreatureKinds();
      if (std::find(kinds.begin(), kinds.end(), k.kind) == kinds.end())
        kind.Fail("unknown kind '" + k.kind + "'");
      k.count = a.Need("count").Whole(1, 50);
      s.animals.push_back(k);
    }
    // With at least 2 points, the first target of an animal is never the point it starts on.
    s.waypoints = v->Need("waypoints").Whole(2, 100);
    s.innerRadius = v->Need("innerRadius").Number(0, 150);
    s.outerRadius = v->Need("outerRadius").NumberAbove(0, 150);
    // Keeps the ring wider than zero, so the waypoints can differ in distance.
    if (s.outerRadius <= s.innerRadius) v->Need("outerRadius").Fail("must be above innerRadius");
    s.walkSpeed = v->Need("walkSpeed").NumberAbove(0, 20);
    s.minDist = v->NumberAbove("minDist", 3.0f, 0, 50);
    book[std::size_t(e)] = std::move(s);
  }
  return book;
}

// Only speed and seat are required; the other numbers fall back on the defaults in JeepRecord.
JeepRecord ParseJeep(const std::string& text, const std::string& name) {
  eng::ContentDoc doc(text, name);
  ContentValue root = doc.Root();
  root.Keys({"speed", "acceleration", "angularSpeed", "radius", "seat", "backYaw", "seatTurnSpeed"});
  JeepRecord s;
  s.speed = root.Need("speed").NumberAbove(0, 40);
  s.acceleration = root.NumberAbove("acceleration", s.acceleration, 0, 100);
  s.angularSpeed = root.NumberAbove("angularSpeed", s.angularSpeed, 0, 1000);
  s.radius = root.NumberAbove("radius", s.radius, 0, 3);
  s.seat = root.Need("seat").Triple();
  s.backYaw = root.Number("backYaw", s.backYaw, -360, 360);
  s.seatTurnSpeed = root.NumberAbove("seatTurnSpeed", s.seatTurnSpeed, 0, 100);
  return s;
}

const CreatureBook& Creatures() { return LoadOnce(g_creatures, "creatures.json", ParseCreatures); }
const RoamingBook& Roaming() { return LoadOnce(g_roaming, "roaming.json", ParseRoaming); }
const JeepRecord& Jeep() { return LoadOnce(g_jeep, "jeep.json", ParseJeep); }

void ReloadCreatureData() {
  // Ends the stored records, so references from Creatures, Roaming or Jeep must not be kept across
  // this call. The next call reads from the content folder then in use.
  g_creatures.reset();
  g_roaming.reset();
  g_jeep.reset();
}

// The pointer leads into the given book and lives no longer than it does. An unknown kind gives
// null, which callers must test.
const CreatureRecord* Find(const CreatureBook& book, const std::string& kind) {
  if (kind == book.flyer.kind) return &book.flyer;
  for (auto& s : book.spawnable)
    if (s.kind == kind) return &s;
  return nullptr;
}

}  // namespace creature_data
