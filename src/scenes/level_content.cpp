/*
 * Turns the level files and the timer presets into checked definitions and keeps them for the rest
 * of the program. Levels() loads on first use: LoadLevels walks the folder, ParseLevelFile opens a
 * file, and Reader builds a level field by field before testing the rules that span fields. A
 * mistake travels as a ContentError; a caller that passes an error list gets broken levels
 * collected there, while a null list lets the first one through as an exception. The loaded
 * levels, their errors and the presets share one mutex, and ReloadLevels drops all three so that
 * the next call reads the files again.
 */
#include "scenes/level_content.h"

#include <algorithm>
#include <initializer_list>
#include <mutex>
#include <set>

#include "platform/content/content_reader.h"
#include "platform/core/log.h"
#include "platform/storage/files.h"

namespace content {

namespace {

// KindTag looks names up here, and a name not found is tagged as a plant eater. A new meat-eating
// kind therefore needs an entry here as well as in kKinds.
constexpr const char* kCarnivores[] = {
    "Tyrannosaurus_Rex", "Spinosaurus", "Velociraptor", "Dilophosaurus", "Compsognathus",
    "Dimetederon",       "BrownBear",   "Lion",         "Tiger",         "Wolf"};

// The dot is left out when the first part is empty, so a top-level field keeps its bare name.
std::string Join(const std::string& a, const std::string& b) { return a.empty() ? b : a + "." + b; }
// Builds the path of a list entry for complaints: "creatures" and 2 give "creatures[2]", counted
// from zero.
std::string Index(const std::string& a, std::size_t i) { return a + "[" + std::to_string(i) + "]"; }

using eng::ContentValue;
using Value = std::optional<ContentValue>;

// {"preset": k}, {"minutes": m, "seconds": s} or {"minutes": m, "secondsOfPreset": k}.
Countdown CountdownOf(const ContentValue& v) {
  v.Keys({"preset", "minutes", "seconds", "secondsOfPreset"});
  // The presets list holds at least 28 entries (timers.json).
  constexpr int kLastPreset = 27;
  Countdown c;
  // The preset form returns early and leaves the minutes and seconds at their defaults, so readers
  // of a Countdown must look at its kind first.
  if (Value p = v.Find("preset")) {
    if (v.Has("minutes") || v.Has("seconds") || v.Has("secondsOfPreset"))
      v.Fail("give a preset or minutes, not both");
    c.kind = Countdown::Preset;
    c.preset = p->Whole(0, kLastPreset);
    return c;
  }
  c.minutes = v.Need("minutes").Number(0, 60);
  // Just the index is stored here, and the seconds are not looked up: minutes 3 with
  // secondsOfPreset 5 gives minutes 3 and preset 5. Parsing a level therefore does not need the
  // timers file.
  if (Value k = v.Find("secondsOfPreset")) {
    if (v.Has("seconds")) v.Fail("give seconds or secondsOfPreset, not both");
    c.kind = Countdown::MinutesWithPresetSeconds;
    c.preset = k->Whole(0, kLastPreset);
    return c;
  }
  c.kind = Countdown::Fixed;
  c.seconds = v.Need("seconds").Number(0, 59);
  return c;
}

// [minutes, seconds] of a countdown.
eng::Vec2 Clock(const ContentValue& v) {
  // The shape is tested before Pair() takes the two numbers, so a wrong list gets a message that
  // states the expected form.
  if (!v.IsArray() || v.Size() != 2 || !v.Items()[0].IsNumber() || !v.Items()[1].IsNumber())
    v.Fail("must be [minutes, seconds]");
  eng::Vec2 t = v.Pair();
  // Sixty seconds must be carried into the minutes: [2, 60] is refused, [3, 0] is accepted. The
  // minutes have no upper limit here, unlike those of CountdownOf.
  if (t.x < 0 || t.y < 0 || t.y >= 60) v.Fail("must be [minutes, 0-59 seconds]");
  return t;
}

// A spawner option, read by its type.
void ReadOption(const ContentValue& v, const char* key, bool& out, bool fallback) {
  // The overloads share one name so that the READ_OPTION macro in Creature can read the whole
  // option list; the type of the target field picks the function. An option of a type other than
  // bool, float or Vec3 needs its own overload, or the macro does not compile.
  out = v.Bool(key, fallback);
}
void ReadOption(const ContentValue& v, const char* key, float& out, float fallback) {
  out = v.Number(key, fallback);
}
void ReadOption(const ContentValue& v, const char* key, eng::Vec3& out, eng::Vec3 fallback) {
  out = v.Triple(key, fallback);
}

// Reads one level's fields; the document names the file and the level in every complaint.
class Reader {
 public:
  // The document is held by reference and must outlive the reader. ParseLevelFile keeps both as
  // locals, with the document declared first.
  explicit Reader(const eng::ContentDoc& doc) : doc_(doc) {}

  [[noreturn]] void Fail(const std::string& field, const std::string& problem) const {
    doc_.Fail(field, problem);
  }

  // The y value is a height above the ground, not a world height. The limits themselves are
  // allowed, and flyers pass a higher ceiling than the default for things on the ground.
  eng::Vec3 Point(const ContentValue& v, float maxHeight = kMaxGroundHeight) const {
    eng::Vec3 p = v.Triple();
    if (p.y < kMinHeight || p.y > maxHeight)
      v.Fail("height above the ground must be " + std::to_string(int(kMinHeight)) + " to " +
             std::to_string(int(maxHeight)) + " metres");
    if (std::abs(p.x) > kWorldHalfExtent || std::abs(p.z) > kWorldHalfExtent)
      v.Fail("lies outside the play area (|x| and |z| at most " + std::to_string(int(kWorldHalfExtent)) +
             ")");
    return p;
  }
  // A missing optional list and a list without entries both come back empty. Even with `required`
  // an empty list passes, so callers that need points test the size themselves.
  std::vector<eng::Vec3> Points(const ContentValue& obj, const char* key, bool required,
                                float maxHeight = kMaxGroundHeight) const {
    std::vector<eng::Vec3> out;
    Value v = required ? obj.Need(key) : obj.Find(key);
    if (!v) return out;
    if (!v->IsArray()) v->Fail("must be a list of points");
    for (auto& p : v->Items()) out.push_back(Point(p, maxHeight));
    return out;
  }
  Pose PoseOf(const ContentValue& v) const {
    v.Keys({"position", "rotation"});
    Pose p;
    p.position = Point(v.Need("position"));
    p.rotation = v.Triple("rotation", {0, 0, 0});
    return p;
  }

  // Relies on jeepLevel_, which Level() sets before it reads any creature. Hidden daily creatures
  // come through here too, so they obey the same rules as those in the main list.
  CreatureDef Creature(const ContentValue& v) const {
// The accepted keys and the reads further down expand from the same PRIMEVAL_SPAWNER_OPTIONS list,
// so an option added there reaches both places at once.
#define OPTION_KEY(type, name, init) #name,
    v.Keys(
        {"kind", "position", "rotation", "route", PRIMEVAL_SPAWNER_OPTIONS(OPTION_KEY) "distCheck", "wave"});
#undef OPTION_KEY
    CreatureDef c;
    ContentValue kind = v.Need("kind");
    c.kind = kind.NonEmptyText();
    // The position of the name in kKinds, or -1 when it is not listed. The flyer kind gets its own
    // message because it belongs in another list of the level.
    c.dinoType = KindValue(c.kind);
    if (c.dinoType < 0) {
      if (c.kind == kFlyerKind) kind.Fail("a Pteranodon flies: put it under \"flyers\" with a path");
      kind.Fail("unknown kind '" + c.kind + "'");
    }
    c.pose.position = Point(v.Need("position"));
    c.pose.rotation = v.Triple("rotation", {0, 0, 0});
    // A walker with no route stands where it spawned and never starts.
    c.route = Points(v, "route", true);
    if (c.route.empty()) Fail(v.PathOf("route"), "needs at least one point");
#define READ_OPTION(type, name, init) ReadOption(v, #name, c.name, init);
    PRIMEVAL_SPAWNER_OPTIONS(READ_OPTION)
#undef READ_OPTION
    if (c.alterWalkSpeed && c.spWalkValue <= 0)
      Fail(v.PathOf("spWalkValue"), "must be above 0 with alterWalkSpeed");
    // A value is tested just when its switch is on, so a zero speedValue without alterRunSpeed is
    // accepted. The walk speed and the size follow the same pattern.
    if (c.alterRunSpeed && c.speedValue <= 0)
      Fail(v.PathOf("speedValue"), "must be above 0 with alterRunSpeed");
    if (c.alterSize && (c.sizeValues.x <= 0 || c.sizeValues.y <= 0 || c.sizeValues.z <= 0))
      Fail(v.PathOf("sizeValues"), "every scale must be above 0");
    if (Value d = v.Find("distCheck")) {
      d->Keys({"xOffset", "zOffset"});
      // The distance checker measures offsets as absolute values: a negative one cannot be met.
      c.xOffset = d->Number("xOffset", 0, 0);
      c.zOffset = d->Number("zOffset", 0, 0);
      if (!jeepLevel_) d->Fail("only jeep levels keep a distance to the jeep");
    }
    if (Value w = v.Find("wave")) {
      // The range test also protects Check(), which uses the wave directly as an index into an
      // array of three counters.
      c.wave = w->Whole();
      if (c.wave < 0 || c.wave > 2) w->Fail("must be 0 (start), 1 (first wave) or 2 (second wave)");
    }
    return c;
  }

  // Reads the fields one by one, then hands the finished definition to Check() for the rules
  // between them. It is not const because it sets jeepLevel_ for the creatures it reads.
  LevelDef Level(const ContentValue& v, Mode mode) {
    const ModeInfo& info = Info(mode);
    jeepLevel_ = mode == Mode::Safari || mode == Mode::SafariEscape;
    LevelDef d;
    d.mode = mode;
    d.file = doc_.File();
    // The level number first, so that every later complaint can name the level.
    if (Value l = v.Find("level"); l && l->IsWhole()) doc_.SetLevel(l->Whole());
    v.Keys({"level", "scene", "countdown", "guidedHud", "movementTutorial", "briefing", "objective",
            "thiscount", "spawn", "creatures", "flyers", "waves", "escapes", "sharedEscapes", "jeep", "daily",
            "noRandAnimals"});
    d.level = v.Need("level").Whole();
    doc_.SetLevel(d.level);
    // This must come before the scene lookup, which takes the level number, and LoadLevels later
    // uses level - 1 as a slot index without testing it again.
    if (d.level < 1 || d.level > info.levelCount)
      Fail("level", std::string("must be 1 to ") + std::to_string(info.levelCount) + " in " + info.name);
    ContentValue scene = v.Need("scene");
    d.scene = scene.Text();
    if (!scenes::IsGameplay(d.scene)) scene.Fail("unknown gameplay scene '" + d.scene + "'");
    // The menu and the result screen open the level by its mode's scene table.
    if (d.scene != SceneForLevel(mode, d.level))
      scene.Fail("the level is opened in '" + SceneForLevel(mode, d.level) + "'");
    if (Value c = v.Find("countdown")) d.countdown = CountdownOf(*c);
    d.guidedHud = v.Bool("guidedHud", false);
    d.movementTutorial = v.Bool("movementTutorial", false);
    d.briefing = v.Text("briefing", "");
    d.thiscount = v.Need("thiscount").Whole();
    if (d.thiscount < 0) Fail("thiscount", "must not be negative");
    d.noRandAnimals = v.Bool("noRandAnimals", false);

    // Maps a kind to the number of kills asked for. Whether the level holds that many, and whether
    // the numbers add up to the target, is left to CheckObjective, since the creatures have not
    // been read yet.
    if (Value o = v.Find("objective")) {
      if (!o->IsObject()) o->Fail("must map kinds to numbers");
      for (auto& kind : o->Names()) {
        ContentValue n = o->Need(kind);
        // The flyer kind is let through by name, because flyers are counted from their own list
        // and not by a kind value.
        if (KindValue(kind) < 0 && kind != kFlyerKind) n.Fail("unknown kind '" + kind + "'");
        if (!n.IsWhole() || n.Whole() < 1) n.Fail("must be a whole number of at least 1");
        d.objective[kind] = n.Whole();
      }
    }
    // Optional at this point; whether a spawn is required depends on the mode and is decided in
    // Check().
    if (Value s = v.Find("spawn")) d.spawn = PoseOf(*s);

    if (Value list = v.Find("creatures")) {
      if (!list->IsArray()) list->Fail("must be a list");
      for (auto& c : list->Items()) d.creatures.push_back(Creature(c));
    }
    if (Value list = v.Find("flyers")) {
      if (!list->IsArray()) list->Fail("must be a list");
      for (auto& f : list->Items()) d.flyers.push_back(Flyer(f));
    }
    if (Value w = v.Find("waves")) d.waves = Waves(*w);
    if (Value list = v.Find("escapes")) {
      if (!list->IsArray()) list->Fail("must be a list");
      for (auto& e : list->Items()) d.escapes.push_back(Escape(e));
    }
    if (v.Has("sharedEscapes")) d.sharedEscapes = v.Whole("sharedEscapes", 0, 0);
    if (Value j = v.Find("jeep")) d.jeep = Jeep(*j, mode);
    if (Value dm = v.Find("daily")) d.daily = Daily(*dm);
    // Runs last because it compares fields with each other. A level that breaks a rule leaves by
    // exception and is never returned.
    Check(d);
    return d;
  }

  // The wave is limited to 0 to 2 for the same reason as a creature's: it indexes the wave
  // counters in Check().
  FlyerDef Flyer(const ContentValue& f) const {
    f.Keys({"path", "duration", "wave"});
    FlyerDef fl;
    fl.path = Points(f, "path", true, kMaxFlightHeight);
    if (fl.path.size() < 2) Fail(f.PathOf("path"), "needs at least two points");
    fl.duration = f.NumberAbove("duration", 20, 0);
    if (Value w = f.Find("wave")) {
      fl.wave = w->Whole();
      if (fl.wave < 0 || fl.wave > 2) w->Fail("must be 0, 1 or 2");
    }
    return fl;
  }

  WavesDef Waves(const ContentValue& w) const {
    w.Keys({"isMultiMission", "butSingleWave", "dinosUntil1stWave", "dinosUntil2ndWave", "haltPoint1stWave",
            "haltPoint2ndWave", "firstWaveIsJeepStatic", "secondWaveIsJeepStatic"});
    WavesDef W;
    // Writing a "waves" block is enough to make a wave level, since this defaults to true; a block
    // can still turn it off explicitly.
    W.isMultiMission = w.Bool("isMultiMission", true);
    W.butSingleWave = w.Bool("butSingleWave", false);
    W.dinosUntil1stWave = w.Need("dinosUntil1stWave").Whole();
    // butSingleWave has to be read first, as it decides whether this field is required. In a
    // single-wave level it falls back to 0, and CheckWaves does not test it.
    W.dinosUntil2ndWave =
        W.butSingleWave ? w.Whole("dinosUntil2ndWave", 0) : w.Need("dinosUntil2ndWave").Whole();
    // The fallback 0 lies outside the valid range, which starts at 1. A wave level with a jeep
    // that leaves the halt out is thus refused by CheckWaves, while levels without a jeep may omit
    // it.
    W.haltPoint1stWave = w.Whole("haltPoint1stWave", 0);
    W.haltPoint2ndWave = w.Whole("haltPoint2ndWave", 0);
    W.firstWaveIsJeepStatic = w.Bool("firstWaveIsJeepStatic", false);
    W.secondWaveIsJeepStatic = w.Bool("secondWaveIsJeepStatic", false);
    return W;
  }

  EscapeDef Escape(const ContentValue& e) const {
    e.Keys(
        {"position", "rotation", "size", "noOfChances", "alterWaveCount", "combineCountLevel", "switchedBy"});
    EscapeDef x;
    x.pose.position = Point(e.Need("position"));
    x.pose.rotation = e.Triple("rotation", {0, 0, 0});
    x.size = e.Triple("size", x.size);
    if (x.size.x <= 0 || x.size.y <= 0 || x.size.z <= 0) Fail(e.PathOf("size"), "every side must be above 0");
    x.noOfChances = e.Whole("noOfChances", 0, 0);
    x.alterWaveCount = e.Bool("alterWaveCount", false);
    x.combineCountLevel = e.Bool("combineCountLevel", false);
    x.switchedBy = e.Text("switchedBy", "");
    // An empty string means that no wave switches the volume, so it passes here and CheckEscapes
    // skips its wave rules for it.
    if (!x.switchedBy.empty() && x.switchedBy != "firstWave" && x.switchedBy != "secondWave")
      Fail(e.PathOf("switchedBy"), "must be \"firstWave\" or \"secondWave\"");
    return x;
  }

  JeepDef Jeep(const ContentValue& j, Mode mode) const {
    j.Keys({"start", "route", "stoppingPoint", "seatYaw", "jeepLoopPath", "alterJeepSpeed", "speedValue"});
    JeepDef jd;
    jd.start = PoseOf(j.Need("start"));
    // The route is read before stoppingPoint because its size is the upper limit there: with five
    // points the values 1 to 5 are valid, and 5 means the last point, index 4.
    jd.route = Points(j, "route", true);
    if (jd.route.empty()) Fail("jeep.route", "needs at least one point");
    jd.jeepLoopPath = j.Bool("jeepLoopPath", false);
    jd.alterJeepSpeed = j.Bool("alterJeepSpeed", false);
    jd.speedValue = j.Number("speedValue", 0);
    if (jd.alterJeepSpeed && jd.speedValue <= 0)
      Fail("jeep.speedValue", "must be above 0 with alterJeepSpeed");
    // The jeep halts at route point stoppingPoint - 1: it must be on the route.
    jd.stoppingPoint = j.Need("stoppingPoint").Whole(1, int(jd.route.size()));
    // Stays unset when the field is absent, and the field is an error in plain Safari, even though
    // that mode rides the jeep as well.
    if (Value y = j.Find("seatYaw")) {
      if (mode != Mode::SafariEscape) y->Fail("only Safari Escape seats turn");
      jd.seatYaw = y->Number(-360, 360);
    }
    return jd;
  }

  DailyDef Daily(const ContentValue& dm) const {
    dm.Keys({"timer", "TargetBase", "NumberOfTargets", "FriendAI", "DummyTime", "SpawnDinosAfterKills",
             "hidden"});
    DailyDef dd;
    dd.timer = Clock(dm.Need("timer"));
    dd.TargetBase = dm.Bool("TargetBase", false);
    // TargetBase must be read before this line: it makes the number required, where otherwise 0 is
    // filled in. FriendAI and DummyTime are paired in the same way.
    dd.NumberOfTargets = dd.TargetBase ? dm.Need("NumberOfTargets").Whole() : dm.Whole("NumberOfTargets", 0);
    dd.FriendAI = dm.Bool("FriendAI", false);
    dd.DummyTime = dd.FriendAI ? dm.Need("DummyTime").Whole() : dm.Whole("DummyTime", 0);
    dd.SpawnDinosAfterKills = dm.Whole("SpawnDinosAfterKills", 0);
    if (Value list = dm.Find("hidden")) {
      if (!list->IsArray()) list->Fail("must be a list");
      for (auto& c : list->Items()) dd.hidden.push_back(Creature(c));
    }
    return dd;
  }

  // Rules that span several fields: the level must be playable as written.
  void Check(const LevelDef& d) const {
    // Tests which blocks the mode requires or forbids first, then the counts. The later checks
    // rely on this order: CheckDaily reads d.daily without testing it for null.
    const bool jeepMode = d.mode == Mode::Safari || d.mode == Mode::SafariEscape;
    const bool dailyMode = d.mode == Mode::DailyMission || d.mode == Mode::DailyMissionMenu;
    if (jeepMode && !d.jeep) Fail("jeep", "is required: this mode is ridden on the jeep");
    if (!jeepMode && d.jeep) Fail("jeep", "only Safari and Safari Escape levels ride the jeep");
    // The timed reward's missions start from the Daily Mission spawn points.
    if (!jeepMode && d.mode != Mode::DailyMissionMenu && !d.spawn) Fail("spawn", "is required");
    if (dailyMode && !d.daily) Fail("daily", "is required in a daily mission");
    // A daily mission takes its time from daily.timer, so a second countdown would compete with
    // it. Outside the daily modes exactly one of guidedHud and a countdown must be given.
    if (dailyMode && d.countdown.kind != Countdown::None)
      Fail("countdown", "a daily mission's countdown is daily.timer");
    if (!dailyMode && !d.guidedHud && d.countdown.kind == Countdown::None)
      Fail("countdown", "is required (only the guided first level runs without one)");
    if (d.guidedHud && d.countdown.kind != Countdown::None)
      Fail("countdown", "the guided level keeps the countdown hidden and untouched");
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
    // Every creature that can count as a kill, over all waves. With 6 at the start, 4 in wave 1, 2
    // hidden and one of them marked dontKill, the total is 6 + 4 + 0 + 2 - 1 = 11, so a thiscount
    // of 12 is refused.
    int total = byWave[0] + byWave[1] + byWave[2] + hidden - unkillable;

    CheckWaves(d, byWave);
    const bool friendAI = d.daily && d.daily->FriendAI;
    // A FriendAI mission is exempt from the kill target and from the objective sums; CheckDaily
    // asks it for a DummyTime instead.
    if (!friendAI) {
      // A TargetBase mission is passed over here because CheckDaily demands that thiscount equal
      // NumberOfTargets, which itself must be at least 1.
      if (d.thiscount < 1 && !(d.daily && d.daily->TargetBase)) Fail("thiscount", "must be at least 1");
      if (d.thiscount > total)
        Fail("thiscount", std::to_string(d.thiscount) + " kills needed but the level has only " +
                              std::to_string(total) + " creatures");
    }
    if (d.daily) CheckDaily(d, total);
    if (!d.objective.empty() && !friendAI) CheckObjective(d);
    CheckEscapes(d, jeepMode);
    if (!jeepMode) {
      for (std::size_t i = 0; i < d.creatures.size(); ++i)
        if (d.creatures[i].keepDistToJeep)
          Fail(Index("creatures", i) + ".keepDistToJeep", "the level has no jeep");
    }
  }

  // Makes sure that each wave can be reached: its release count must not exceed the creatures that
  // are out before it, or the level would stall.
  void CheckWaves(const LevelDef& d, const int (&byWave)[3]) const {
    const auto& W = d.waves;
    if (!W.isMultiMission) {
      for (std::size_t i = 0; i < d.creatures.size(); ++i)
        if (d.creatures[i].wave != 0) Fail(Index("creatures", i) + ".wave", "the level has no waves");
      for (std::size_t i = 0; i < d.flyers.size(); ++i)
        if (d.flyers[i].wave != 0) Fail(Index("flyers", i) + ".wave", "the level has no waves");
    } else {
      if (byWave[1] == 0) Fail("waves", "the first wave has no creatures (give some \"wave\": 1)");
      if (d.jeep) {
        // A released wave sends the jeep on to halt at route point haltPoint - 1.
        const int points = int(d.jeep->route.size());
        if (W.haltPoint1stWave < 1 || W.haltPoint1stWave > points)
          Fail("waves.haltPoint1stWave",
               "must be 1 to the " + std::to_string(points) + " points of the jeep's route");
        if (!W.butSingleWave && (W.haltPoint2ndWave < 1 || W.haltPoint2ndWave > points))
          Fail("waves.haltPoint2ndWave",
               "must be 1 to the " + std::to_string(points) + " points of the jeep's route");
      }
      if (W.butSingleWave && byWave[2] > 0)
        Fail("waves.butSingleWave", "a single-wave level has wave-2 creatures");
      if (!W.butSingleWave && byWave[2] == 0)
        Fail("waves", "the second wave has no creatures (give some \"wave\": 2)");
      if (W.dinosUntil1stWave < 1 || W.dinosUntil1stWave > byWave[0])
        Fail("waves.dinosUntil1stWave",
             "must be 1 to the " + std::to_string(byWave[0]) + " creatures there at the start");
      // Kills are counted from the start of the level, not from the previous wave. With 5
      // creatures at the start, 4 in wave 1 and a first threshold of 3, the second may be 4 to 9.
      if (!W.butSingleWave &&
          (W.dinosUntil2ndWave <= W.dinosUntil1stWave || W.dinosUntil2ndWave > byWave[0] + byWave[1]))
        Fail("waves.dinosUntil2ndWave",
             "must lie above dinosUntil1stWave and at most the creatures before wave 2");
    }
  }

  // Call this only when d.daily is set. `total` is the number of killable creatures from Check(),
  // hidden ones included.
  void CheckDaily(const LevelDef& d, int total) const {
    if (d.daily->TargetBase && (d.daily->NumberOfTargets < 1 || d.daily->NumberOfTargets > total))
      Fail("daily.NumberOfTargets",
           "must be 1 to the " + std::to_string(total) + " creatures of the mission");
    if (d.daily->FriendAI && d.daily->DummyTime < 1) Fail("daily.DummyTime", "must be at least 1 second");
    if (d.daily->TargetBase && d.thiscount != d.daily->NumberOfTargets)
      Fail("thiscount", "must equal daily.NumberOfTargets (it is shown as the target)");
    if (d.daily->TargetBase && d.daily->FriendAI) Fail("daily", "TargetBase and FriendAI exclude each other");
    // Together with the test before it, this leaves exactly one of TargetBase and FriendAI
    // switched on.
    if (!d.daily->TargetBase && !d.daily->FriendAI)
      Fail("daily", "set TargetBase or FriendAI: nothing else wins");
    if (d.daily->SpawnDinosAfterKills < 0) Fail("daily.SpawnDinosAfterKills", "must not be negative");
    for (std::size_t i = 0; i < d.daily->hidden.size(); ++i)
      if (d.daily->hidden[i].wave != 0)
        Fail(Index("daily.hidden", i) + ".wave", "hidden creatures come one per kill, not in waves");
    // Hidden creature k comes out at kill SpawnDinosAfterKills + k: the creatures out from the
    // start must reach the first of those kills, or none ever comes out.
    int out = 0;
    for (auto& c : d.creatures) out += !c.dontKill;
    // With SpawnDinosAfterKills 3 the first hidden creature comes at kill 4, so 4 killable
    // creatures must be out from the start and 3 are refused. Flyers are not part of this count.
    if (!d.daily->hidden.empty() && out < d.daily->SpawnDinosAfterKills + 1)
      Fail(
          "daily.SpawnDinosAfterKills",
          "the " + std::to_string(out) + " creatures out from the start can never bring the hidden ones out");
  }

  // Two rules: no kind may ask for more than the level holds, and the numbers must add up to the
  // target. Asking for 3 of one kind and 2 of another fits a target of 5; with a target of 6 it
  // fails.
  void CheckObjective(const LevelDef& d) const {
    int sum = 0;
    for (auto& [kind, n] : d.objective) {
      sum += n;
      int have = 0;
      // Flyers have no kind field, so the length of their list is the number available.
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

  void CheckEscapes(const LevelDef& d, bool jeepMode) const {
    const auto& W = d.waves;
    bool anyCombined = false;
    for (std::size_t i = 0; i < d.escapes.size(); ++i) {
      auto& e = d.escapes[i];
      // Gathered over the whole list, because the two tests after the loop tie sharedEscapes to
      // it: either both are present or neither is.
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
  }

 private:
  const eng::ContentDoc& doc_;
  // One reader serves all levels of a file, so this is set anew at the start of each level.
  bool jeepLevel_ = false;
};

}  // namespace

// The match is exact, including upper and lower case. The result is a position in kKinds, so
// reordering that list changes the values stored in dinoType.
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

// A level without a jeep gets stopping point 0, which cannot be mistaken for a real one because
// those start at 1.
LevelPlan PlanOf(const LevelDef& d) {
  LevelPlan p;
  p.countdown = d.countdown;
  p.stoppingPoint = d.jeep ? d.jeep->stoppingPoint : 0;
  p.guidedHud = d.guidedHud;
  p.movementTutorial = d.movementTutorial;
  return p;
}

// Returns nullptr both for a number out of range and for a slot left empty by a broken or absent
// level. The pointer leads into this set and must not outlive it.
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

// With an error list, mistakes inside a level are collected and reading goes on. Mistakes in the
// root, such as an unknown mode, are still thrown, since no level can be read without it.
std::vector<LevelDef> ParseLevelFile(const std::string& text, const std::string& name,
                                     std::vector<ContentError>* errors) {
  eng::ContentDoc doc(text, name);
  ContentValue root = doc.Root();
  root.Keys({"mode", "levels"});
  ContentValue modeField = root.Need("mode");
  std::string modeName = modeField.Text();
  auto mode = ModeByName(modeName);
  if (!mode) modeField.Fail("unknown mode '" + modeName + "'");
  ContentValue levels = root.Need("levels");
  if (!levels.IsArray()) levels.Fail("must be a list of levels");
  Reader r(doc);
  std::vector<LevelDef> out;
  std::set<int> seen;
  for (auto& lv : levels.Items()) {
    // Clears the number of the previous level, so that a complaint raised before the new number is
    // known is not blamed on the wrong level.
    doc.SetLevel(0);
    if (!lv.IsObject()) lv.Fail("must be an object");
    try {
      LevelDef d = r.Level(lv.Named(""), *mode);
      // Tested after the level has been read completely, so a broken first copy does not block a
      // good second one. Of two good copies the first is kept.
      if (!seen.insert(d.level).second) doc.Fail("level", "is defined twice");
      out.push_back(std::move(d));
    } catch (const ContentError& e) {
      // Collecting: the broken level is left out and the next one read.
      if (!errors) throw;
      errors->push_back(e);
    }
  }
  return out;
}

// Gives every mode one empty slot per level, fills the slots from the files, then reports the
// slots still empty. A folder that cannot be listed throws even when errors are being collected.
LevelSet LoadLevels(const std::filesystem::path& folder, std::vector<ContentError>* errors) {
  LevelSet set;
  for (auto& m : AllModes()) set.modes[std::size_t(m.mode)].resize(std::size_t(m.levelCount));
  auto fail = [&](const ContentError& e) {
    if (!errors) throw e;
    errors->push_back(e);
  };
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (auto& entry : std::filesystem::directory_iterator(folder, ec))
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  if (ec) throw ContentError(folder.string(), 0, "", "cannot read the level folder: " + ec.message());
  // The order of a directory listing is unspecified. Sorting fixes which file wins when two define
  // the same level, and keeps the error list in the same order on each run.
  std::sort(files.begin(), files.end());
  bool wholeFileFailed = false;
  for (auto& f : files) {
    std::string name = "levels/" + f.filename().string();
    try {
      for (auto& d : ParseLevelFile(eng::ReadContentFile(f, name), name, errors)) {
        // Level 1 goes to slot 0. The index needs no test because Reader has already held the
        // level to the mode's range.
        auto& slot = set.modes[std::size_t(d.mode)][std::size_t(d.level - 1)];
        if (slot) {
          fail(ContentError(name, d.level, "level", "is already defined in " + slot->file));
          continue;
        }
        slot = std::move(d);
      }
    } catch (const ContentError& e) {
      fail(e);
      // The levels of this file are unknown, so the search for gaps is skipped; it would otherwise
      // list them all again as missing.
      wholeFileFailed = true;
    }
  }
  // Every level of every mode is authored: a gap is a mistake, unless it is already reported as a
  // broken level of its mode's file (or a whole file could not be read).
  if (wholeFileFailed) return set;
  // Takes the file of the mode's first filled slot as the mode's file and looks for an error on
  // this level there. If level 7 was read but broken, it is not reported a second time as a gap. A
  // mode without any filled slot yields false.
  auto reported = [&](Mode m, int lv) {
    if (!errors) return false;
    for (auto& slot : set.modes[std::size_t(m)])
      if (slot)
        return std::any_of(errors->begin(), errors->end(),
                           [&](const ContentError& e) { return e.file == slot->file && e.level == lv; });
    return false;
  };
  for (auto& m : AllModes())
    for (int lv = 1; lv <= m.levelCount; ++lv)
      if (!set.Find(m.mode, lv) && !reported(m.mode, lv))
        fail(ContentError("levels/", lv, "level",
                          std::string("no file defines ") + m.name + " level " + std::to_string(lv)));
  return set;
}

namespace {
// Guards the three variables below. It is not recursive, so a function that holds it must not call
// Levels(), LevelErrors() or TimerPresets().
std::mutex g_mutex;
std::optional<LevelSet> g_levels;
std::vector<ContentError> g_levelErrors;
std::optional<std::vector<eng::Vec2>> g_timers;
}  // namespace

// The reference stays valid after the lock is released, but only until ReloadLevels() destroys the
// set.
const LevelSet& Levels() {
  std::lock_guard lock(g_mutex);
  if (!g_levels) {
    // A load that ended in an exception leaves g_levels empty, and may leave errors behind. The
    // next call tries again and must not report those twice.
    g_levelErrors.clear();
    g_levels = LoadLevels(eng::ContentFolder() / "levels", &g_levelErrors);
  }
  return *g_levels;
}

const std::vector<ContentError>& LevelErrors() {
  // Makes sure the load has run, and does so before the lock is taken, because Levels() locks the
  // same mutex.
  Levels();
  std::lock_guard lock(g_mutex);
  return g_levelErrors;
}

// Nothing is read here. References and level pointers obtained earlier from Levels() or
// TimerPresets() dangle after this call and must be fetched again.
void ReloadLevels() {
  std::lock_guard lock(g_mutex);
  g_levels.reset();
  g_levelErrors.clear();
  g_timers.reset();
}

// Returns nothing for a level that can be played and also for a number outside the mode, so an
// empty answer does not prove that the level exists.
std::optional<std::string> WhyUnavailable(Mode m, int level) {
  const LevelSet& set = Levels();
  if (level < 1 || level > Info(m).levelCount || set.Find(m, level)) return std::nullopt;
  std::string why = std::string(Info(m).name) + " level " + std::to_string(level) + " cannot be played";
  // The mode's file, from any of its levels that was read; a file that could not be read at all
  // left none, and its mistakes (outside any level) say why.
  std::string file;
  for (auto& slot : set.modes[std::size_t(m)])
    if (slot) file = slot->file;
  // Level 0 marks a mistake outside any level, which concerns the whole file. When no file is
  // known for the mode, errors from other files with a matching level number are listed too.
  for (const auto& err : LevelErrors())
    if ((err.level == level || err.level == 0) && (file.empty() || err.file == file))
      why += std::string("\n") + err.what();
  return why;
}

std::vector<eng::Vec2> ParseTimers(const std::string& text, const std::string& name) {
  eng::ContentDoc doc(text, name);
  ContentValue root = doc.Root();
  root.Keys({"timer"});
  ContentValue list = root.Need("timer");
  if (!list.IsArray()) list.Fail("must be a list of [minutes, seconds]");
  std::vector<eng::Vec2> out;
  for (auto& t : list.Items()) out.push_back(Clock(t));
  // This minimum matches kLastPreset in CountdownOf, so a preset index accepted there exists in
  // the list. The two numbers must change together.
  if (out.size() < 28) list.Fail("needs at least 28 presets (Campaign level 28 uses index 27)");
  return out;
}

// Loaded on first use, apart from the levels. There is no error list here: a bad file throws to
// the caller, g_timers stays empty and the next call reads the file again.
const std::vector<eng::Vec2>& TimerPresets() {
  std::lock_guard lock(g_mutex);
  if (!g_timers) {
    g_timers =
        ParseTimers(eng::ReadContentFile(eng::ContentFolder() / "timers.json", "timers.json"), "timers.json");
  }
  return *g_timers;
}

}  // namespace content
