#include "scenes/level_content.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>

#include "platform/core/log.h"
#include "platform/storage/files.h"

namespace content {

using Json = nlohmann::json;

namespace {

constexpr const char* kCarnivores[] = {
    "Tyrannosaurus_Rex", "Spinosaurus", "Velociraptor", "Dilophosaurus", "Compsognathus",
    "Dimetederon",       "BrownBear",   "Lion",         "Tiger",         "Wolf"};

std::string Join(const std::string& a, const std::string& b) { return a.empty() ? b : a + "." + b; }

// A JSON number as the float or int it is read into, or nothing when it does not fit: a double
// past a float's range has no float value, and an integer past 32 bits would wrap.
std::optional<float> AsFloat(const Json& v) {
  if (!v.is_number()) return std::nullopt;
  double d = v.get<double>();
  if (!(std::abs(d) <= double(std::numeric_limits<float>::max()))) return std::nullopt;
  return float(d);
}
std::optional<int> AsInt(const Json& v) {
  if (v.is_number_unsigned()) {
    auto u = v.get<std::uint64_t>();
    if (u > std::uint64_t(std::numeric_limits<int>::max())) return std::nullopt;
    return int(u);
  }
  if (!v.is_number_integer()) return std::nullopt;
  auto i = v.get<std::int64_t>();
  if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return std::nullopt;
  return int(i);
}
std::string Index(const std::string& a, std::size_t i) { return a + "[" + std::to_string(i) + "]"; }

// Reads one level's fields, naming the file, level and field in every complaint.
class Reader {
 public:
  Reader(std::string file, int level) : file_(std::move(file)), level_(level) {}

  [[noreturn]] void Fail(const std::string& field, const std::string& problem) const {
    throw ContentError(file_, level_, field, problem);
  }
  void SetLevel(int level) { level_ = level; }

  // Every key of the object must be one of `allowed` (catches misspelt field names).
  void Keys(const Json& obj, const std::string& at, std::initializer_list<const char*> allowed) const {
    if (!obj.is_object()) Fail(at.empty() ? "(level)" : at, "must be an object");
    for (auto it = obj.begin(); it != obj.end(); ++it) {
      bool ok = std::any_of(allowed.begin(), allowed.end(), [&](const char* k) { return it.key() == k; });
      if (!ok) Fail(Join(at, it.key()), "unknown field");
    }
  }

  const Json* Opt(const Json& obj, const char* key) const {
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
  }

  int Int(const Json& obj, const std::string& at, const char* key, int fallback,
          bool required = false) const {
    const Json* v = Opt(obj, key);
    if (!v) {
      if (required) Fail(Join(at, key), "is required");
      return fallback;
    }
    if (!v->is_number_integer()) Fail(Join(at, key), "must be a whole number");
    auto i = AsInt(*v);
    if (!i) Fail(Join(at, key), "is out of range");
    return *i;
  }
  float Float(const Json& obj, const std::string& at, const char* key, float fallback) const {
    const Json* v = Opt(obj, key);
    if (!v) return fallback;
    if (!v->is_number()) Fail(Join(at, key), "must be a number");
    auto f = AsFloat(*v);
    if (!f) Fail(Join(at, key), "is out of range");
    return *f;
  }
  bool Bool(const Json& obj, const std::string& at, const char* key, bool fallback = false) const {
    const Json* v = Opt(obj, key);
    if (!v) return fallback;
    if (!v->is_boolean()) Fail(Join(at, key), "must be true or false");
    return v->get<bool>();
  }
  std::string String(const Json& obj, const std::string& at, const char* key,
                     const std::string& fallback = "") const {
    const Json* v = Opt(obj, key);
    if (!v) return fallback;
    if (!v->is_string()) Fail(Join(at, key), "must be text");
    return v->get<std::string>();
  }
  eng::Vec3 Vec3(const Json& v, const std::string& at) const {
    if (!v.is_array() || v.size() != 3 ||
        !std::all_of(v.begin(), v.end(), [](auto& e) { return e.is_number(); }))
      Fail(at, "must be three numbers [x, y, z]");
    auto x = AsFloat(v[0]), y = AsFloat(v[1]), z = AsFloat(v[2]);
    if (!x || !y || !z) Fail(at, "is out of range");
    return {*x, *y, *z};
  }
  eng::Vec3 Vec3(const Json& obj, const std::string& at, const char* key, eng::Vec3 fallback) const {
    const Json* v = Opt(obj, key);
    return v ? Vec3(*v, Join(at, key)) : fallback;
  }
  eng::Vec3 Point(const Json& v, const std::string& at) const {
    eng::Vec3 p = Vec3(v, at);
    if (std::abs(p.x) > kWorldHalfExtent || std::abs(p.z) > kWorldHalfExtent)
      Fail(at,
           "lies outside the play area (|x| and |z| at most " + std::to_string(int(kWorldHalfExtent)) + ")");
    return p;
  }
  std::vector<eng::Vec3> Points(const Json& obj, const std::string& at, const char* key,
                                bool required) const {
    const Json* v = Opt(obj, key);
    std::vector<eng::Vec3> out;
    if (!v) {
      if (required) Fail(Join(at, key), "is required");
      return out;
    }
    if (!v->is_array()) Fail(Join(at, key), "must be a list of points");
    for (std::size_t i = 0; i < v->size(); ++i) out.push_back(Point((*v)[i], Index(Join(at, key), i)));
    return out;
  }
  Pose PoseOf(const Json& v, const std::string& at) const {
    Keys(v, at, {"position", "rotation"});
    Pose p;
    const Json* pos = Opt(v, "position");
    if (!pos) Fail(Join(at, "position"), "is required");
    p.position = Point(*pos, Join(at, "position"));
    p.rotation = Vec3(v, at, "rotation", {0, 0, 0});
    return p;
  }

  CreatureDef Creature(const Json& v, const std::string& at) const {
    Keys(v, at,
         {"kind", "position", "rotation", "route", "canAttack", "instantAttack", "alterWalkSpeed",
          "spWalkValue", "alterRunSpeed", "speedValue", "iEscape", "iIdle", "dontKill", "alterSize",
          "sizeValues", "keepDistToJeep", "distCheck", "wave"});
    CreatureDef c;
    c.kind = String(v, at, "kind");
    if (c.kind.empty()) Fail(Join(at, "kind"), "is required");
    c.dinoType = KindValue(c.kind);
    if (c.dinoType < 0) {
      if (c.kind == kFlyerKind)
        Fail(Join(at, "kind"), "a Pteranodon flies: put it under \"flyers\" with a path");
      Fail(Join(at, "kind"), "unknown kind '" + c.kind + "'");
    }
    const Json* pos = Opt(v, "position");
    if (!pos) Fail(Join(at, "position"), "is required");
    c.pose.position = Point(*pos, Join(at, "position"));
    c.pose.rotation = Vec3(v, at, "rotation", {0, 0, 0});
    c.route = Points(v, at, "route", false);
    c.canAttack = Bool(v, at, "canAttack");
    c.instantAttack = Bool(v, at, "instantAttack");
    c.alterWalkSpeed = Bool(v, at, "alterWalkSpeed");
    c.spWalkValue = Float(v, at, "spWalkValue", 0);
    c.alterRunSpeed = Bool(v, at, "alterRunSpeed");
    c.speedValue = Float(v, at, "speedValue", 0);
    if (c.alterWalkSpeed && c.spWalkValue <= 0)
      Fail(Join(at, "spWalkValue"), "must be above 0 with alterWalkSpeed");
    if (c.alterRunSpeed && c.speedValue <= 0)
      Fail(Join(at, "speedValue"), "must be above 0 with alterRunSpeed");
    c.iEscape = Bool(v, at, "iEscape");
    c.iIdle = Bool(v, at, "iIdle");
    c.dontKill = Bool(v, at, "dontKill");
    c.alterSize = Bool(v, at, "alterSize");
    c.sizeValues = Vec3(v, at, "sizeValues", {1, 1, 1});
    if (c.alterSize && (c.sizeValues.x <= 0 || c.sizeValues.y <= 0 || c.sizeValues.z <= 0))
      Fail(Join(at, "sizeValues"), "every scale must be above 0");
    c.keepDistToJeep = Bool(v, at, "keepDistToJeep");
    if (const Json* d = Opt(v, "distCheck")) {
      std::string dat = Join(at, "distCheck");
      Keys(*d, dat, {"xOffset", "zOffset"});
      c.xOffset = Float(*d, dat, "xOffset", 0);
      c.zOffset = Float(*d, dat, "zOffset", 0);
      // The distance checker measures offsets as absolute values: a negative one cannot be met.
      if (c.xOffset < 0) Fail(Join(dat, "xOffset"), "must be 0 or more");
      if (c.zOffset < 0) Fail(Join(dat, "zOffset"), "must be 0 or more");
    }
    c.wave = Int(v, at, "wave", 0);
    if (c.wave < 0 || c.wave > 2)
      Fail(Join(at, "wave"), "must be 0 (start), 1 (first wave) or 2 (second wave)");
    return c;
  }

  LevelDef Level(const Json& v, Mode mode) {
    const ModeInfo& info = Info(mode);
    LevelDef d;
    d.mode = mode;
    d.file = file_;
    // The level number first, so that every later complaint can name the level.
    if (const Json* l = Opt(v, "level"); l && AsInt(*l)) level_ = *AsInt(*l);
    Keys(v, "",
         {"level", "briefing", "objective", "thiscount", "spawn", "creatures", "flyers", "waves", "escapes",
          "sharedEscapes", "jeep", "daily", "noRandAnimals"});
    d.level = Int(v, "", "level", 0, true);
    level_ = d.level;
    if (d.level < 1 || d.level > info.levelCount)
      Fail("level", std::string("must be 1 to ") + std::to_string(info.levelCount) + " in " + info.name);
    d.briefing = String(v, "", "briefing");
    d.thiscount = Int(v, "", "thiscount", 0, true);
    if (d.thiscount < 0) Fail("thiscount", "must not be negative");
    d.noRandAnimals = Bool(v, "", "noRandAnimals");

    if (const Json* o = Opt(v, "objective")) {
      if (!o->is_object()) Fail("objective", "must map kinds to numbers");
      for (auto it = o->begin(); it != o->end(); ++it) {
        std::string at = Join("objective", it.key());
        if (KindValue(it.key()) < 0 && it.key() != kFlyerKind) Fail(at, "unknown kind '" + it.key() + "'");
        auto n = AsInt(*it);
        if (!it->is_number_integer() || !n || *n < 1) Fail(at, "must be a whole number of at least 1");
        d.objective[it.key()] = *n;
      }
    }
    if (const Json* s = Opt(v, "spawn")) d.spawn = PoseOf(*s, "spawn");

    if (const Json* list = Opt(v, "creatures")) {
      if (!list->is_array()) Fail("creatures", "must be a list");
      for (std::size_t i = 0; i < list->size(); ++i)
        d.creatures.push_back(Creature((*list)[i], Index("creatures", i)));
    }
    if (const Json* list = Opt(v, "flyers")) {
      if (!list->is_array()) Fail("flyers", "must be a list");
      for (std::size_t i = 0; i < list->size(); ++i) {
        std::string at = Index("flyers", i);
        const Json& f = (*list)[i];
        Keys(f, at, {"path", "duration", "wave"});
        FlyerDef fl;
        fl.path = Points(f, at, "path", true);
        if (fl.path.size() < 2) Fail(Join(at, "path"), "needs at least two points");
        fl.duration = Float(f, at, "duration", 20);
        if (fl.duration <= 0) Fail(Join(at, "duration"), "must be above 0");
        fl.wave = Int(f, at, "wave", 0);
        if (fl.wave < 0 || fl.wave > 2) Fail(Join(at, "wave"), "must be 0, 1 or 2");
        d.flyers.push_back(std::move(fl));
      }
    }
    if (const Json* w = Opt(v, "waves")) {
      Keys(*w, "waves",
           {"isMultiMission", "butSingleWave", "dinosUntil1stWave", "dinosUntil2ndWave", "haltPoint1stWave",
            "haltPoint2ndWave", "firstWaveIsJeepStatic", "secondWaveIsJeepStatic"});
      auto& W = d.waves;
      W.isMultiMission = Bool(*w, "waves", "isMultiMission", true);
      W.butSingleWave = Bool(*w, "waves", "butSingleWave");
      W.dinosUntil1stWave = Int(*w, "waves", "dinosUntil1stWave", 0, true);
      W.dinosUntil2ndWave = Int(*w, "waves", "dinosUntil2ndWave", 0, !W.butSingleWave);
      W.haltPoint1stWave = Int(*w, "waves", "haltPoint1stWave", 0);
      W.haltPoint2ndWave = Int(*w, "waves", "haltPoint2ndWave", 0);
      W.firstWaveIsJeepStatic = Bool(*w, "waves", "firstWaveIsJeepStatic");
      W.secondWaveIsJeepStatic = Bool(*w, "waves", "secondWaveIsJeepStatic");
    }
    if (const Json* list = Opt(v, "escapes")) {
      if (!list->is_array()) Fail("escapes", "must be a list");
      for (std::size_t i = 0; i < list->size(); ++i) {
        std::string at = Index("escapes", i);
        const Json& e = (*list)[i];
        Keys(e, at,
             {"position", "rotation", "size", "noOfChances", "alterWaveCount", "combineCountLevel",
              "switchedBy"});
        EscapeDef x;
        const Json* pos = Opt(e, "position");
        if (!pos) Fail(Join(at, "position"), "is required");
        x.pose.position = Point(*pos, Join(at, "position"));
        x.pose.rotation = Vec3(e, at, "rotation", {0, 0, 0});
        x.size = Vec3(e, at, "size", x.size);
        if (x.size.x <= 0 || x.size.y <= 0 || x.size.z <= 0)
          Fail(Join(at, "size"), "every side must be above 0");
        x.noOfChances = Int(e, at, "noOfChances", 0);
        if (x.noOfChances < 0) Fail(Join(at, "noOfChances"), "must not be negative");
        x.alterWaveCount = Bool(e, at, "alterWaveCount");
        x.combineCountLevel = Bool(e, at, "combineCountLevel");
        x.switchedBy = String(e, at, "switchedBy");
        if (!x.switchedBy.empty() && x.switchedBy != "firstWave" && x.switchedBy != "secondWave")
          Fail(Join(at, "switchedBy"), "must be \"firstWave\" or \"secondWave\"");
        d.escapes.push_back(std::move(x));
      }
    }
    if (Opt(v, "sharedEscapes")) {
      d.sharedEscapes = Int(v, "", "sharedEscapes", 0);
      if (*d.sharedEscapes < 0) Fail("sharedEscapes", "must not be negative");
    }
    if (const Json* j = Opt(v, "jeep")) {
      Keys(*j, "jeep", {"start", "route", "jeepLoopPath", "alterJeepSpeed", "speedValue"});
      JeepDef jd;
      const Json* s = Opt(*j, "start");
      if (!s) Fail("jeep.start", "is required");
      jd.start = PoseOf(*s, "jeep.start");
      jd.route = Points(*j, "jeep", "route", true);
      if (jd.route.empty()) Fail("jeep.route", "needs at least one point");
      jd.jeepLoopPath = Bool(*j, "jeep", "jeepLoopPath");
      jd.alterJeepSpeed = Bool(*j, "jeep", "alterJeepSpeed");
      jd.speedValue = Float(*j, "jeep", "speedValue", 0);
      if (jd.alterJeepSpeed && jd.speedValue <= 0)
        Fail("jeep.speedValue", "must be above 0 with alterJeepSpeed");
      d.jeep = std::move(jd);
    }
    if (const Json* dm = Opt(v, "daily")) {
      Keys(*dm, "daily",
           {"timer", "TargetBase", "NumberOfTargets", "FriendAI", "DummyTime", "SpawnDinosAfterKills",
            "hidden"});
      DailyDef dd;
      if (const Json* t = Opt(*dm, "timer")) {
        if (!t->is_array() || t->size() != 2 || !AsFloat((*t)[0]) || !AsFloat((*t)[1]))
          Fail("daily.timer", "must be [minutes, seconds]");
        dd.timer = {*AsFloat((*t)[0]), *AsFloat((*t)[1])};
        if (dd.timer.x < 0 || dd.timer.y < 0 || dd.timer.y >= 60)
          Fail("daily.timer", "must be [minutes, 0-59 seconds]");
      } else {
        Fail("daily.timer", "is required");
      }
      dd.TargetBase = Bool(*dm, "daily", "TargetBase");
      dd.NumberOfTargets = Int(*dm, "daily", "NumberOfTargets", 0, dd.TargetBase);
      dd.FriendAI = Bool(*dm, "daily", "FriendAI");
      dd.DummyTime = Int(*dm, "daily", "DummyTime", 0, dd.FriendAI);
      dd.SpawnDinosAfterKills = Int(*dm, "daily", "SpawnDinosAfterKills", 0);
      if (const Json* list = Opt(*dm, "hidden")) {
        if (!list->is_array()) Fail("daily.hidden", "must be a list");
        for (std::size_t i = 0; i < list->size(); ++i)
          dd.hidden.push_back(Creature((*list)[i], Index("daily.hidden", i)));
      }
      d.daily = std::move(dd);
    }
    Check(d);
    return d;
  }

  // Rules that span several fields: the level must be playable as written.
  void Check(const LevelDef& d) const {
    const bool jeepMode = d.mode == Mode::Safari || d.mode == Mode::SafariEscape;
    const bool dailyMode = d.mode == Mode::DailyMission || d.mode == Mode::DailyMissionMenu;
    if (jeepMode && !d.jeep) Fail("jeep", "is required: this mode is ridden on the jeep");
    if (!jeepMode && d.jeep) Fail("jeep", "only Safari and Safari Escape levels ride the jeep");
    if (!jeepMode && !d.spawn) Fail("spawn", "is required");
    if (dailyMode && !d.daily) Fail("daily", "is required in a daily mission");
    if (!dailyMode && d.daily) Fail("daily", "only daily missions have daily-mission settings");

    int byWave[3] = {0, 0, 0};
    for (auto& c : d.creatures) byWave[c.wave]++;
    for (auto& f : d.flyers) byWave[f.wave]++;
    int hidden = d.daily ? int(d.daily->hidden.size()) : 0;
    // A dontKill creature has no hit zones (the one to save): it can never count as a kill.
    int unkillable = 0;
    for (auto& c : d.creatures) unkillable += c.dontKill;
    if (d.daily)
      for (auto& c : d.daily->hidden) unkillable += c.dontKill;
    int total = byWave[0] + byWave[1] + byWave[2] + hidden - unkillable;

    const auto& W = d.waves;
    if (!W.isMultiMission) {
      for (std::size_t i = 0; i < d.creatures.size(); ++i)
        if (d.creatures[i].wave != 0) Fail(Index("creatures", i) + ".wave", "the level has no waves");
      for (std::size_t i = 0; i < d.flyers.size(); ++i)
        if (d.flyers[i].wave != 0) Fail(Index("flyers", i) + ".wave", "the level has no waves");
    } else {
      if (byWave[1] == 0) Fail("waves", "the first wave has no creatures (give some \"wave\": 1)");
      if (W.butSingleWave && byWave[2] > 0)
        Fail("waves.butSingleWave", "a single-wave level has wave-2 creatures");
      if (!W.butSingleWave && byWave[2] == 0)
        Fail("waves", "the second wave has no creatures (give some \"wave\": 2)");
      if (W.dinosUntil1stWave < 1 || W.dinosUntil1stWave > byWave[0])
        Fail("waves.dinosUntil1stWave",
             "must be 1 to the " + std::to_string(byWave[0]) + " creatures there at the start");
      if (!W.butSingleWave &&
          (W.dinosUntil2ndWave <= W.dinosUntil1stWave || W.dinosUntil2ndWave > byWave[0] + byWave[1]))
        Fail("waves.dinosUntil2ndWave",
             "must lie above dinosUntil1stWave and at most the creatures before wave 2");
    }

    const bool friendAI = d.daily && d.daily->FriendAI;
    if (!friendAI) {
      if (d.thiscount < 1 && !(d.daily && d.daily->TargetBase)) Fail("thiscount", "must be at least 1");
      if (d.thiscount > total)
        Fail("thiscount", std::to_string(d.thiscount) + " kills needed but the level has only " +
                              std::to_string(total) + " creatures");
    }
    if (d.daily) {
      if (d.daily->TargetBase && (d.daily->NumberOfTargets < 1 || d.daily->NumberOfTargets > total))
        Fail("daily.NumberOfTargets",
             "must be 1 to the " + std::to_string(total) + " creatures of the mission");
      if (d.daily->FriendAI && d.daily->DummyTime < 1) Fail("daily.DummyTime", "must be at least 1 second");
      if (d.daily->TargetBase && d.thiscount != d.daily->NumberOfTargets)
        Fail("thiscount", "must equal daily.NumberOfTargets (it is shown as the target)");
      if (d.daily->TargetBase && d.daily->FriendAI)
        Fail("daily", "TargetBase and FriendAI exclude each other");
      if (!d.daily->TargetBase && !d.daily->FriendAI)
        Fail("daily", "set TargetBase or FriendAI: nothing else wins");
      if (d.daily->SpawnDinosAfterKills < 0) Fail("daily.SpawnDinosAfterKills", "must not be negative");
    }

    if (!d.objective.empty() && !friendAI) {
      int sum = 0;
      for (auto& [kind, n] : d.objective) {
        sum += n;
        int have = 0;
        if (kind == kFlyerKind) have = int(d.flyers.size());
        for (auto& c : d.creatures) have += c.kind == kind && !c.dontKill;
        if (d.daily)
          for (auto& c : d.daily->hidden) have += c.kind == kind && !c.dontKill;
        if (have < n)
          Fail(Join("objective", kind),
               "names " + std::to_string(n) + " but the level has " + std::to_string(have) + " of that kind");
      }
      int target = d.daily && d.daily->TargetBase ? d.daily->NumberOfTargets : d.thiscount;
      if (sum != target)
        Fail("objective", "adds up to " + std::to_string(sum) + ", the target is " + std::to_string(target));
    }

    bool anyCombined = false;
    for (std::size_t i = 0; i < d.escapes.size(); ++i) {
      auto& e = d.escapes[i];
      anyCombined |= e.combineCountLevel;
      if (!e.switchedBy.empty()) {
        if (!jeepMode) Fail(Index("escapes", i) + ".switchedBy", "wave colliders switch only on jeep levels");
        if (!W.isMultiMission) Fail(Index("escapes", i) + ".switchedBy", "the level has no waves");
        if (e.switchedBy == "secondWave" && W.butSingleWave)
          Fail(Index("escapes", i) + ".switchedBy", "a single-wave level has no second wave");
      }
      if (e.alterWaveCount && !W.isMultiMission)
        Fail(Index("escapes", i) + ".alterWaveCount", "the level has no waves");
    }
    if (anyCombined && !d.sharedEscapes)
      Fail("sharedEscapes", "is required when an escape volume has combineCountLevel");
    if (d.sharedEscapes && !anyCombined) Fail("sharedEscapes", "no escape volume has combineCountLevel");
    if (!jeepMode) {
      for (std::size_t i = 0; i < d.creatures.size(); ++i)
        if (d.creatures[i].keepDistToJeep)
          Fail(Index("creatures", i) + ".keepDistToJeep", "the level has no jeep");
    }
  }

 private:
  std::string file_;
  int level_;
};

}  // namespace

int KindValue(const std::string& name) {
  for (std::size_t i = 0; i < kKinds.size(); ++i)
    if (name == kKinds[i]) return int(i);
  return -1;
}

const char* KindTag(const std::string& name) {
  if (name == kFlyerKind) return "Pteranodon";
  for (const char* c : kCarnivores)
    if (name == c) return "Carnivorous";
  return "Herbivorous";
}

ContentError::ContentError(std::string f, int l, std::string fld, const std::string& problem)
    : std::runtime_error(f + (l > 0 ? ": level " + std::to_string(l) : std::string()) +
                         (fld.empty() ? std::string() : ": " + fld) + ": " + problem),
      file(std::move(f)),
      level(l),
      field(std::move(fld)) {}

const LevelDef* LevelSet::Find(Mode m, int level) const {
  auto& list = modes[std::size_t(m)];
  if (level < 1 || level > int(list.size()) || !list[std::size_t(level - 1)]) return nullptr;
  return &*list[std::size_t(level - 1)];
}

int LevelSet::AuthoredCount() const {
  int n = 0;
  for (auto& list : modes)
    for (auto& l : list) n += l.has_value();
  return n;
}

std::vector<LevelDef> ParseLevelFile(const std::string& text, const std::string& name) {
  Json doc;
  try {
    doc = Json::parse(text, nullptr, true, /*ignore_comments=*/true);
  } catch (const Json::exception& e) {  // parse_error, or out_of_range for a number past a double
    throw ContentError(name, 0, "", std::string("not valid JSON: ") + e.what());
  }
  Reader r(name, 0);
  r.Keys(doc, "", {"mode", "levels"});
  std::string modeName = r.String(doc, "", "mode");
  auto mode = ModeByName(modeName);
  if (!mode) throw ContentError(name, 0, "mode", "unknown mode '" + modeName + "'");
  const Json* levels = r.Opt(doc, "levels");
  if (!levels || !levels->is_array()) throw ContentError(name, 0, "levels", "must be a list of levels");
  std::vector<LevelDef> out;
  std::set<int> seen;
  for (std::size_t i = 0; i < levels->size(); ++i) {
    r.SetLevel(0);
    const Json& lv = (*levels)[i];
    if (!lv.is_object()) throw ContentError(name, 0, Index("levels", i), "must be an object");
    LevelDef d = r.Level(lv, *mode);
    if (!seen.insert(d.level).second) throw ContentError(name, d.level, "level", "is defined twice");
    out.push_back(std::move(d));
  }
  return out;
}

LevelSet LoadLevels(const std::filesystem::path& folder) {
  LevelSet set;
  for (auto& m : AllModes()) set.modes[std::size_t(m.mode)].resize(std::size_t(m.levelCount));
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (auto& entry : std::filesystem::directory_iterator(folder, ec))
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  if (ec) throw ContentError(folder.string(), 0, "", "cannot read the level folder: " + ec.message());
  std::sort(files.begin(), files.end());
  for (auto& f : files) {
    auto bytes = eng::ReadFileBytes(f);
    std::string name = "levels/" + f.filename().string();
    if (!bytes) throw ContentError(name, 0, "", "cannot be read");
    for (auto& d : ParseLevelFile(*bytes, name)) {
      auto& slot = set.modes[std::size_t(d.mode)][std::size_t(d.level - 1)];
      if (slot) throw ContentError(name, d.level, "level", "is already defined in " + slot->file);
      slot = std::move(d);
    }
  }
  return set;
}

namespace {
std::mutex g_mutex;
std::optional<LevelSet> g_levels;
std::optional<std::vector<eng::Vec2>> g_timers;
}  // namespace

const LevelSet& Levels() {
  std::lock_guard lock(g_mutex);
  if (!g_levels) g_levels = LoadLevels(eng::ContentFolder() / "levels");
  return *g_levels;
}

void ReloadLevels() {
  std::lock_guard lock(g_mutex);
  g_levels.reset();
  g_timers.reset();
}

std::vector<eng::Vec2> ParseTimers(const std::string& text, const std::string& name) {
  Json doc;
  try {
    doc = Json::parse(text, nullptr, true, true);
  } catch (const Json::exception& e) {  // parse_error, or out_of_range for a number past a double
    throw ContentError(name, 0, "", std::string("not valid JSON: ") + e.what());
  }
  Reader r(name, 0);
  r.Keys(doc, "", {"timer"});
  const Json* list = r.Opt(doc, "timer");
  if (!list || !list->is_array())
    throw ContentError(name, 0, "timer", "must be a list of [minutes, seconds]");
  std::vector<eng::Vec2> out;
  for (std::size_t i = 0; i < list->size(); ++i) {
    const Json& t = (*list)[i];
    float m = -1, sec = -1;  // stay negative, and so refused, unless both read as floats
    if (t.is_array() && t.size() == 2 && AsFloat(t[0]) && AsFloat(t[1])) {
      m = *AsFloat(t[0]);
      sec = *AsFloat(t[1]);
    }
    if (m < 0 || sec < 0 || sec >= 60)
      throw ContentError(name, 0, Index("timer", i), "must be [minutes, 0-59 seconds]");
    out.push_back({m, sec});
  }
  if (out.size() < 28)
    throw ContentError(name, 0, "timer", "needs at least 28 presets (Campaign level 28 uses index 27)");
  return out;
}

const std::vector<eng::Vec2>& TimerPresets() {
  std::lock_guard lock(g_mutex);
  if (!g_timers) {
    auto path = eng::ContentFolder() / "timers.json";
    auto bytes = eng::ReadFileBytes(path);
    if (!bytes) throw ContentError("timers.json", 0, "", "cannot be read");
    g_timers = ParseTimers(*bytes, "timers.json");
  }
  return *g_timers;
}

}  // namespace content
