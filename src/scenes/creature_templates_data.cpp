#include "scenes/creature_templates_data.h"

#include <algorithm>
#include <initializer_list>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>

#include "art/art.h"
#include "platform/audio/sound_bank.h"
#include "platform/storage/files.h"
#include "platform/visual/models.h"
#include "scenes/level_content.h"

namespace creature_data {

using Json = nlohmann::json;

namespace {

constexpr const char* kEnvironments[5] = {"Day", "Snow", "Desert", "Night", "Savannah"};
constexpr int kFirstWildAnimal = 11;  // BrownBear: the six animals close the spawner's list

std::string Join(const std::string& a, const std::string& b) { return a.empty() ? b : a + "." + b; }

// Reads fields of one file, naming the file and the field in every complaint.
class Reader {
 public:
  explicit Reader(std::string file) : file_(std::move(file)) {}

  [[noreturn]] void Fail(const std::string& field, const std::string& problem) const {
    throw content::ContentError(file_, 0, field, problem);
  }

  Json Parse(const std::string& text) const {
    try {
      return Json::parse(text, nullptr, true, /*ignore_comments=*/true);
    } catch (const Json::parse_error& e) {
      throw content::ContentError(file_, 0, "", std::string("not valid JSON: ") + e.what());
    }
  }

  void Keys(const Json& obj, const std::string& at, std::initializer_list<const char*> allowed) const {
    if (!obj.is_object()) Fail(at.empty() ? "(file)" : at, "must be an object");
    for (auto it = obj.begin(); it != obj.end(); ++it)
      if (std::none_of(allowed.begin(), allowed.end(), [&](const char* k) { return it.key() == k; }))
        Fail(Join(at, it.key()), "unknown field");
  }

  const Json* Opt(const Json& obj, const char* key) const {
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
  }
  const Json& Req(const Json& obj, const std::string& at, const char* key) const {
    const Json* v = Opt(obj, key);
    if (!v) Fail(Join(at, key), "is required");
    return *v;
  }

  // A number; `required` fields have no fallback. Bounds are inclusive unless `above`.
  float Number(const Json& obj, const std::string& at, const char* key, std::optional<float> fallback,
               float min, float max, bool above = false) const {
    const Json* v = Opt(obj, key);
    if (!v) {
      if (!fallback) Fail(Join(at, key), "is required");
      return *fallback;
    }
    if (!v->is_number()) Fail(Join(at, key), "must be a number");
    float f = v->get<float>();
    if ((above ? f <= min : f < min) || f > max)
      Fail(Join(at, key), "must be " + std::string(above ? "above " : "at least ") + Text(min) +
                              (max < 1e9f ? " and at most " + Text(max) : std::string()));
    return f;
  }
  int Whole(const Json& obj, const std::string& at, const char* key, std::optional<int> fallback, int min,
            int max) const {
    const Json* v = Opt(obj, key);
    if (!v) {
      if (!fallback) Fail(Join(at, key), "is required");
      return *fallback;
    }
    if (!v->is_number_integer()) Fail(Join(at, key), "must be a whole number");
    int i = v->get<int>();
    if (i < min || i > max)
      Fail(Join(at, key), "must be " + std::to_string(min) + " to " + std::to_string(max));
    return i;
  }
  std::string Sound(const Json& obj, const std::string& at, const char* key) const {
    const Json* v = Opt(obj, key);
    if (!v) return "";
    if (!v->is_string()) Fail(Join(at, key), "must be a sound name");
    std::string s = v->get<std::string>();
    if (!eng::SoundBank::Find(s)) Fail(Join(at, key), "no sound named '" + s + "'");
    return s;
  }

  static std::string Text(float f) {
    std::string s = std::to_string(f);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
  }

 private:
  std::string file_;
};

constexpr float kBig = 1e9f;

Zones ReadZones(const Reader& r, const Json& v, const std::string& at) {
  r.Keys(v, at, {"head", "body", "legs"});
  Zones z;
  z.head = r.Number(v, at, "head", std::nullopt, 0, 100, true);
  z.body = r.Number(v, at, "body", std::nullopt, 0, 100, true);
  z.legs = r.Number(v, at, "legs", std::nullopt, 0, 100, true);
  if (z.head <= z.body) r.Fail(Join(at, "head"), "must be above the body multiplier (head shots hurt more)");
  return z;
}

CreatureRecord ReadWalker(const Reader& r, const Json& v, const std::string& kind, const std::string& at) {
  r.Keys(v, at,
         {"hitPoints", "walkSpeed", "runSpeed", "walkAnimationSpeed", "runAnimationSpeed",
          "dieAnimationSpeed", "biteAnimationSpeed", "runTime", "minDist", "MinBiteDist", "MinAttackDist",
          "bodyStayTime", "scale", "zones", "agent", "biteSound", "dieSound"});
  CreatureRecord s;
  s.kind = kind;
  s.wildAnimal = content::KindValue(kind) >= kFirstWildAnimal;
  s.hitPoints = r.Number(v, at, "hitPoints", std::nullopt, 0, 200, true);
  s.walkSpeed = r.Number(v, at, "walkSpeed", std::nullopt, 0, 50, true);
  s.runSpeed = r.Number(v, at, "runSpeed", std::nullopt, 0, 50, true);
  if (s.runSpeed < s.walkSpeed) r.Fail(Join(at, "runSpeed"), "must be at least walkSpeed");
  s.walkAnimationSpeed = r.Number(v, at, "walkAnimationSpeed", 1.0f, 0, 10, true);
  s.runAnimationSpeed = r.Number(v, at, "runAnimationSpeed", 1.0f, 0, 10, true);
  s.dieAnimationSpeed = r.Number(v, at, "dieAnimationSpeed", 1.0f, 0, 10, true);
  s.biteAnimationSpeed = r.Number(v, at, "biteAnimationSpeed", 1.0f, 0, 10, true);
  s.runTime = r.Whole(v, at, "runTime", 5, 0, 600);
  s.minDist = r.Number(v, at, "minDist", std::nullopt, 0, 100, true);
  s.MinBiteDist = r.Number(v, at, "MinBiteDist", std::nullopt, 0, 10, true);
  if (s.MinBiteDist >= 10)
    r.Fail(Join(at, "MinBiteDist"), "must be below 10 (a biting creature bites on up to 10)");
  s.MinAttackDist = r.Number(v, at, "MinAttackDist", std::nullopt, 0, 1000, true);
  if (s.MinAttackDist <= s.MinBiteDist) r.Fail(Join(at, "MinAttackDist"), "must be above MinBiteDist");
  s.bodyStayTime = r.Number(v, at, "bodyStayTime", 10.0f, 0, 600);
  s.scale = r.Number(v, at, "scale", 1.0f, 0, 20, true);
  s.zones = ReadZones(r, r.Req(v, at, "zones"), Join(at, "zones"));
  const Json& a = r.Req(v, at, "agent");
  std::string aat = Join(at, "agent");
  r.Keys(a, aat, {"radius", "height", "acceleration", "angularSpeed"});
  s.agent.radius = r.Number(a, aat, "radius", std::nullopt, 0, 3, true);
  s.agent.height = r.Number(a, aat, "height", std::nullopt, 0, 30, true);
  s.agent.acceleration = r.Number(a, aat, "acceleration", 8.0f, 0, 100, true);
  s.agent.angularSpeed = r.Number(a, aat, "angularSpeed", 120.0f, 0, 1000, true);
  s.biteSound = r.Sound(v, at, "biteSound");
  s.dieSound = r.Sound(v, at, "dieSound");
  return s;
}

CreatureRecord ReadFlyer(const Reader& r, const Json& v, const std::string& kind, const std::string& at) {
  r.Keys(
      v, at,
      {"hitPoints", "flyAnimationSpeed", "dieAnimationSpeed", "bodyStayTime", "scale", "zones", "dieSound"});
  CreatureRecord s;
  s.kind = kind;
  s.flyer = true;
  s.hitPoints = r.Number(v, at, "hitPoints", std::nullopt, 0, 200, true);
  s.flyAnimationSpeed = r.Number(v, at, "flyAnimationSpeed", 1.0f, 0, 10, true);
  s.dieAnimationSpeed = r.Number(v, at, "dieAnimationSpeed", 1.0f, 0, 10, true);
  s.bodyStayTime = r.Number(v, at, "bodyStayTime", 10.0f, 0, 600);
  s.scale = r.Number(v, at, "scale", 1.0f, 0, 20, true);
  s.zones = ReadZones(r, r.Req(v, at, "zones"), Join(at, "zones"));
  s.dieSound = r.Sound(v, at, "dieSound");
  return s;
}

template <class T, class F>
const T& LoadOnce(std::optional<T>& slot, const char* file, F parse) {
  static std::mutex mutex;
  std::lock_guard lock(mutex);
  if (!slot) {
    const std::string name = std::string("creatures/") + file;
    auto bytes = eng::ReadFileBytes(eng::ContentFolder() / "creatures" / file);
    if (!bytes) throw content::ContentError(name, 0, "", "cannot be read");
    slot = parse(*bytes, name);
  }
  return *slot;
}

std::optional<CreatureBook> g_creatures;
std::optional<RoamingBook> g_roaming;
std::optional<JeepRecord> g_jeep;

}  // namespace

CreatureBook ParseCreatures(const std::string& text, const std::string& name) {
  Reader r(name);
  Json doc = r.Parse(text);
  r.Keys(doc, "", {"clipLengths", "creatures"});
  CreatureBook book;
  if (const Json* c = r.Opt(doc, "clipLengths")) {
    r.Keys(*c, "clipLengths", {"walk", "run", "idle", "bite", "die", "fly"});
    auto& L = book.clips;
    L.walk = r.Number(*c, "clipLengths", "walk", L.walk, 0, 60, true);
    L.run = r.Number(*c, "clipLengths", "run", L.run, 0, 60, true);
    L.idle = r.Number(*c, "clipLengths", "idle", L.idle, 0, 60, true);
    L.bite = r.Number(*c, "clipLengths", "bite", L.bite, 0, 60, true);
    L.die = r.Number(*c, "clipLengths", "die", L.die, 0, 60, true);
    L.fly = r.Number(*c, "clipLengths", "fly", L.fly, 0, 60, true);
  }
  const Json& list = r.Req(doc, "", "creatures");
  if (!list.is_object()) r.Fail("creatures", "must map each kind to its numbers");
  for (auto it = list.begin(); it != list.end(); ++it)
    if (content::KindValue(it.key()) < 0 && it.key() != content::kFlyerKind)
      r.Fail(Join("creatures", it.key()), "unknown kind");
  for (std::size_t i = 0; i < content::kKinds.size(); ++i) {
    const char* kind = content::kKinds[i];
    const Json* v = r.Opt(list, kind);
    if (!v) r.Fail(Join("creatures", kind), "is missing: every spawnable kind needs its numbers");
    book.spawnable[i] = ReadWalker(r, *v, kind, Join("creatures", kind));
  }
  const Json* f = r.Opt(list, content::kFlyerKind);
  if (!f) r.Fail(Join("creatures", content::kFlyerKind), "is missing");
  book.flyer = ReadFlyer(r, *f, content::kFlyerKind, Join("creatures", content::kFlyerKind));
  return book;
}

RoamingBook ParseRoaming(const std::string& text, const std::string& name) {
  Reader r(name);
  Json doc = r.Parse(text);
  r.Keys(doc, "", {"environments"});
  const Json& envs = r.Req(doc, "", "environments");
  r.Keys(envs, "environments", {"Day", "Snow", "Desert", "Night", "Savannah"});
  RoamingBook book;
  for (int e = 0; e < 5; ++e) {
    const Json* v = r.Opt(envs, kEnvironments[e]);
    if (!v) continue;  // no scenery animals there
    std::string at = Join("environments", kEnvironments[e]);
    r.Keys(*v, at, {"animals", "waypoints", "innerRadius", "outerRadius", "walkSpeed", "minDist"});
    RoamingRecord s;
    const Json& animals = r.Req(*v, at, "animals");
    if (!animals.is_array()) r.Fail(Join(at, "animals"), "must be a list");
    for (std::size_t i = 0; i < animals.size(); ++i) {
      std::string aat = Join(at, "animals") + "[" + std::to_string(i) + "]";
      const Json& a = animals[i];
      r.Keys(a, aat, {"kind", "count"});
      RoamingKind k;
      const Json& kind = r.Req(a, aat, "kind");
      if (!kind.is_string()) r.Fail(Join(aat, "kind"), "must be a kind name");
      k.kind = kind.get<std::string>();
      const auto& kinds = art::CreatureKinds();
      if (std::find(kinds.begin(), kinds.end(), k.kind) == kinds.end())
        r.Fail(Join(aat, "kind"), "unknown kind '" + k.kind + "'");
      k.count = r.Whole(a, aat, "count", std::nullopt, 1, 50);
      s.animals.push_back(k);
    }
    s.waypoints = r.Whole(*v, at, "waypoints", std::nullopt, 2, 100);
    s.innerRadius = r.Number(*v, at, "innerRadius", std::nullopt, 0, 150);
    s.outerRadius = r.Number(*v, at, "outerRadius", std::nullopt, 0, 150, true);
    if (s.outerRadius <= s.innerRadius) r.Fail(Join(at, "outerRadius"), "must be above innerRadius");
    s.walkSpeed = r.Number(*v, at, "walkSpeed", std::nullopt, 0, 20, true);
    s.minDist = r.Number(*v, at, "minDist", 3.0f, 0, 50, true);
    book[std::size_t(e)] = std::move(s);
  }
  return book;
}

JeepRecord ParseJeep(const std::string& text, const std::string& name) {
  Reader r(name);
  Json doc = r.Parse(text);
  r.Keys(doc, "",
         {"speed", "acceleration", "angularSpeed", "radius", "seat", "safariEscapeSeatYaw", "backYaw",
          "seatTurnSpeed"});
  JeepRecord s;
  s.speed = r.Number(doc, "", "speed", std::nullopt, 0, 40, true);
  s.acceleration = r.Number(doc, "", "acceleration", s.acceleration, 0, 100, true);
  s.angularSpeed = r.Number(doc, "", "angularSpeed", s.angularSpeed, 0, 1000, true);
  s.radius = r.Number(doc, "", "radius", s.radius, 0, 3, true);
  const Json& seat = r.Req(doc, "", "seat");
  if (!seat.is_array() || seat.size() != 3 ||
      !std::all_of(seat.begin(), seat.end(), [](auto& e) { return e.is_number(); }))
    r.Fail("seat", "must be three numbers [x, y, z]");
  s.seat = {seat[0].get<float>(), seat[1].get<float>(), seat[2].get<float>()};
  const Json& yaws = r.Req(doc, "", "safariEscapeSeatYaw");
  if (!yaws.is_array() || yaws.size() != 15)
    r.Fail("safariEscapeSeatYaw", "must list 15 angles, one per level");
  for (std::size_t i = 0; i < yaws.size(); ++i) {
    if (!yaws[i].is_number()) r.Fail("safariEscapeSeatYaw[" + std::to_string(i) + "]", "must be a number");
    s.safariEscapeSeatYaw.push_back(yaws[i].get<float>());
  }
  s.backYaw = r.Number(doc, "", "backYaw", s.backYaw, -360, 360);
  s.seatTurnSpeed = r.Number(doc, "", "seatTurnSpeed", s.seatTurnSpeed, 0, 100, true);
  return s;
}

const CreatureBook& Creatures() { return LoadOnce(g_creatures, "creatures.json", ParseCreatures); }
const RoamingBook& Roaming() { return LoadOnce(g_roaming, "roaming.json", ParseRoaming); }
const JeepRecord& Jeep() { return LoadOnce(g_jeep, "jeep.json", ParseJeep); }

void ReloadCreatureData() {
  g_creatures.reset();
  g_roaming.reset();
  g_jeep.reset();
}

const CreatureRecord* Find(const CreatureBook& book, const std::string& kind) {
  if (kind == book.flyer.kind) return &book.flyer;
  for (auto& s : book.spawnable)
    if (s.kind == kind) return &s;
  return nullptr;
}

}  // namespace creature_data
