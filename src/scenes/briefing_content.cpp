/*
 * Reads the presentation files, one JSON file per mode, that say what levels show before play:
 * cameras, creatures, vegetation, the Safari Escape flight and the daily missions' objects.
 * Presentations loads the set on first use and keeps it; LoadPresentation goes through the folder
 * and demands each mode exactly once; ParsePresentationFile checks one file against the mode's
 * rules and the level set. The small readers above them turn one JSON value into one part of the
 * result. Checks report through Fail, and the code after them relies on it not returning, so the
 * first mistake ends the load.
 */
#include "scenes/briefing_content.h"

#include <algorithm>
#include <mutex>
#include <set>

#include "frontend/cut_scene_dinos.h"
#include "platform/content/content_reader.h"
#include "platform/storage/files.h"

namespace content {

namespace {

using eng::ContentValue;
using Value = std::optional<ContentValue>;

// Still models a daily mission may show (the prop models of the renderer).
constexpr const char* kDailyModels[] = {"tower", "hut", "crate", "fence", "log", "boulder", "dead_tree"};

bool PerLevelCutScene(Mode m) { return m == Mode::Campaign || m == Mode::Adventure || m == Mode::AnimalHunt; }
bool Daily(Mode m) { return m == Mode::DailyMission || m == Mode::DailyMissionMenu; }
bool HasVegetation(Mode m) { return PerLevelCutScene(m) || m == Mode::Safari || m == Mode::TrophyHunt; }
bool OffersPopup(Mode m) {
  return m == Mode::Adventure || m == Mode::Safari || m == Mode::AnimalHunt || m == Mode::SafariEscape;
}

// Both limits count as inside: a point exactly at kWorldHalfExtent or at height 80 passes.
eng::Vec3 Point(const ContentValue& v) {
  eng::Vec3 p = v.Triple();
  if (std::abs(p.x) > kWorldHalfExtent || std::abs(p.z) > kWorldHalfExtent)
    v.Fail("lies outside the play area (|x| and |z| at most " + std::to_string(int(kWorldHalfExtent)) + ")");
  if (p.y < 0 || p.y > 80) v.Fail("height above the ground must be 0 to 80");
  return p;
}

// The names in more are allowed but not read here. Flight passes speed and then reads it from the
// same node itself.
Pose PoseOf(const ContentValue& v, std::initializer_list<std::string_view> more = {}) {
  std::vector<std::string_view> keys = {"position", "rotation"};
  keys.insert(keys.end(), more.begin(), more.end());
  // Keys() takes a fixed list: check the extra ones by hand.
  for (auto& k : v.Names())
    if (std::find(keys.begin(), keys.end(), k) == keys.end())
      v.Named(v.PathOf(k)).Fail("is not a known field");
  Pose p;
  p.position = Point(v.Need("position"));
  p.rotation = v.Triple("rotation", {0, 0, 0});
  return p;
}

// The kinds a level hunts, as the cut scene names them.
std::set<std::string> KindsOf(const LevelDef& d) {
  std::set<std::string> kinds;
  for (auto& c : d.creatures) kinds.insert(c.kind);
  if (d.daily)
    for (auto& c : d.daily->hidden) kinds.insert(c.kind);
  // All flyers count as one kind, however many there are.
  if (!d.flyers.empty()) kinds.insert(kFlyerKind);
  return kinds;
}

// Reads a list of creatures to show. allowed holds the kinds the level hunts and is null when the
// level has no definition, in which case a kind only has to be known to the cut scene. A missing
// size stays unset.
std::vector<CutSceneDino> Dinos(const ContentValue& list, const std::set<std::string>* allowed) {
  if (!list.IsArray() || list.Size() == 0) list.Fail("must be a list of at least one creature");
  std::vector<CutSceneDino> out;
  for (auto& v : list.Items()) {
    if (!v.IsObject()) v.Fail("must be an object");
    v.Keys({"kind", "position", "rotation", "size"});
    CutSceneDino d;
    ContentValue kind = v.Need("kind");
    d.kind = kind.NonEmptyText();
    d.dinoType = Cut_Scene_Dinos::KindValue(d.kind);
    if (d.dinoType < 0) kind.Fail("unknown kind '" + d.kind + "'");
    if (allowed && !allowed->count(d.kind)) kind.Fail("the level has no " + d.kind + " to show");
    d.pose.position = Point(v.Need("position"));
    d.pose.rotation = v.Triple("rotation", {0, 0, 0});
    if (Value s = v.Find("size")) {
      eng::Vec3 size = s->Triple();
      if (size.x <= 0 || size.y <= 0 || size.z <= 0) s->Fail("every scale must be above 0");
      d.size = size;
    }
    out.push_back(std::move(d));
  }
  return out;
}

VegetationRow Row(const ContentValue& v) {
  if (!v.IsArray() || v.Size() != kVegetationGroups.size())
    v.Fail("must list the six groups (pine01 ... jungle_snow_Trees_3) as 1, 0 or \"-\"");
  // Starting from the unchanged row lets "-" simply skip a group: 1, "-", 0 in the first three
  // places sets groups 0 and 2 and leaves group 1 alone. The length check above keeps row[g] in
  // range.
  VegetationRow row = kVegetationUnchanged;
  auto items = v.Items();
  for (std::size_t g = 0; g < items.size(); ++g) {
    auto& item = items[g];
    if (item.IsString() && item.Text() == "-") continue;
    if (!item.IsWhole()) item.Fail("must be 1, 0 or \"-\"");
    row[g] = item.Whole(0, 1);
  }
  return row;
}

FlightDef Flight(const ContentValue& v) {
  v.Keys({"start", "path", "stopingNodes", "dinoInstNode", "skipSpeed", "jeepPath"});
  FlightDef f;
  f.start = PoseOf(v.Need("start"));
  ContentValue path = v.Need("path");
  if (!path.IsArray()) path.Fail("must be a list of nodes");
  for (auto& n : path.Items()) {
    FlightNode node;
    node.pose = PoseOf(n, {"speed"});
    node.speed = n.Need("speed").NumberAbove(0, 100);
    f.path.push_back(node);
  }
  const int last = int(f.path.size()) - 1;
  // The creatures appear at dinoInstNode, the jeep and the briefing start two nodes later.
  if (last < 3) path.Fail("needs at least four nodes (start, creatures, and two more)");
  // With six nodes last is 5, so dinoInstNode may be 1 to 3 and two nodes later is still on the
  // path. Four nodes is the least that leaves a valid number: last is 3 and only node 1 passes.
  f.dinoInstNode = v.Need("dinoInstNode").Whole(1, last - 2);
  if (Value s = v.Find("stopingNodes")) {
    if (!s->IsArray()) s->Fail("must be a list of node numbers");
    int previous = 0;
    for (auto& n : s->Items()) {
      // In the order the flight reaches them: node 0 is where it starts, never reached.
      int node = n.Whole(1, last);
      // Strictly rising: 2, 4 passes, while 4, 4 and 4, 2 fail.
      if (node <= previous) n.Fail("must come after the stop node before it");
      previous = node;
      f.stopingNodes.push_back(node);
    }
  }
  f.skipSpeed = v.Need("skipSpeed").NumberAbove(0, 100);
  ContentValue jeep = v.Need("jeepPath");
  if (!jeep.IsArray() || jeep.Size() < 2) jeep.Fail("needs at least two points");
  for (auto& p : jeep.Items()) f.jeepPath.push_back(Point(p));
  return f;
}

}  // namespace

// Levels count from 1, so level 1 is slot 0. A number out of range or a level the file leaves out
// gives null.
const LevelPresentation* ModePresentation::Level(int level) const {
  if (level < 1 || level > int(levels.size()) || !levels[std::size_t(level - 1)]) return nullptr;
  return &*levels[std::size_t(level - 1)];
}

const ModePresentation* Presentation::Of(Mode m) const {
  auto& p = modes[std::size_t(m)];
  return p ? &*p : nullptr;
}

// Recasts the scene so that it shows the kinds the objective names. Creatures of a named kind
// stay, and the others keep their pose but change kind: named kinds not shown yet go first, then
// all the named ones in turn. With A and B named and a scene of A, C, D, E, C becomes B, D becomes
// A and E becomes B. Without a level or an objective the list comes back unchanged.
std::vector<CutSceneDino> ObjectiveCutScene(std::vector<CutSceneDino> dinos, const LevelDef* level) {
  if (!level || level->objective.empty()) return dinos;
  std::vector<std::string> named;
  // Kinds the cut scene has no value for are left out, since they couldn't be shown.
  for (auto& [kind, count] : level->objective)
    if (Cut_Scene_Dinos::KindValue(kind) >= 0) named.push_back(kind);
  if (named.empty()) return dinos;
  auto isNamed = [&](const std::string& k) {
    return std::find(named.begin(), named.end(), k) != named.end();
  };
  std::vector<std::string> unseen;
  for (auto& k : named)
    if (std::none_of(dinos.begin(), dinos.end(), [&](auto& d) { return d.kind == k; })) unseen.push_back(k);
  std::size_t next = 0, turn = 0;
  for (auto& d : dinos) {
    if (isNamed(d.kind)) continue;
    d.kind = next < unseen.size() ? unseen[next++] : named[turn++ % named.size()];
    d.dinoType = Cut_Scene_Dinos::KindValue(d.kind);
    d.size.reset();  // a size made for the authored kind
  }
  return dinos;
}

ModePresentation ParsePresentationFile(const std::string& text, const std::string& name,
                                       const LevelSet& levelSet) {
  eng::ContentDoc doc(text, name);
  ContentValue root = doc.Root();
  root.Keys({"mode", "popUps", "cameras", "dinos", "flight", "levels"});
  ContentValue modeField = root.Need("mode");
  auto mode = ModeByName(modeField.Text());
  if (!mode) modeField.Fail("unknown mode '" + modeField.Text() + "'");
  const Mode m = *mode;
  const ModeInfo& info = Info(m);
  ModePresentation out;
  out.mode = m;
  out.file = name;
  // One empty slot per level, so a slot that is still empty at the end marks a level the file left
  // out.
  out.levels.resize(std::size_t(info.levelCount));

  if (Value p = root.Find("popUps")) {
    if (!OffersPopup(m)) p->Fail(std::string(info.name) + " never offers a popup at the start");
    const std::string v = p->Text();
    if (v == "newGun")
      out.popUps = Cut_Scene_Manager::PopUps::newGun;
    else if (v == "newSkin")
      out.popUps = Cut_Scene_Manager::PopUps::newSkin;
    else if (v != "nothing")
      p->Fail("must be \"newGun\", \"newSkin\" or \"nothing\"");
  }
  if (m == Mode::Safari) {
    ContentValue cams = root.Need("cameras");
    if (!cams.IsArray() || cams.Size() != 3) cams.Fail("must list the three cut-scene cameras");
    for (auto& c : cams.Items()) out.cameras.push_back(PoseOf(c));
    // The one Safari scene serves all its levels, so a creature is allowed if at least one of them
    // hunts it.
    std::set<std::string> kinds;
    for (int lv = 1; lv <= info.levelCount; ++lv)
      if (auto* d = levelSet.Find(m, lv))
        for (auto& k : KindsOf(*d)) kinds.insert(k);
    out.dinos = Dinos(root.Need("dinos"), &kinds);
  } else {
    for (const char* k : {"cameras", "dinos"})
      if (Value v = root.Find(k)) v->Fail("only the Safari cut scene is shared by every level");
  }
  if (m == Mode::SafariEscape)
    out.flight = Flight(root.Need("flight"));
  else if (Value f = root.Find("flight"))
    f->Fail("only Safari Escape flies its cut scene");

  ContentValue list = root.Need("levels");
  if (!list.IsArray()) list.Fail("must be a list of levels");
  for (auto& lv : list.Items()) {
    // Clears the number left by the previous entry, so that an error found before this entry's own
    // number is read isn't reported under the wrong level.
    doc.SetLevel(0);
    if (!lv.IsObject()) lv.Fail("must be an object");
    ContentValue v = lv.Named("");
    // An early, lenient look at the number, so that errors in the fields checked next name the
    // level. The range is checked only by the Need below.
    if (Value l = v.Find("level"); l && l->IsWhole()) doc.SetLevel(l->Whole());
    v.Keys({"level", "camera", "dinos", "vegetation", "object"});
    LevelPresentation p;
    p.level = v.Need("level").Whole(1, info.levelCount);
    if (out.levels[std::size_t(p.level - 1)]) doc.Fail("level", "is defined twice");
    const LevelDef* def = levelSet.Find(m, p.level);
    if (PerLevelCutScene(m)) {
      p.camera = PoseOf(v.Need("camera"));
    } else if (Value c = v.Find("camera")) {
      c->Fail(std::string(info.name) + " has no per-level cut-scene camera");
    }
    if (PerLevelCutScene(m) || m == Mode::SafariEscape) {
      std::set<std::string> kinds;
      if (def) kinds = KindsOf(*def);
      p.dinos = Dinos(v.Need("dinos"), def ? &kinds : nullptr);
    } else if (Value d = v.Find("dinos")) {
      d->Fail(std::string(info.name) + " levels have no cut-scene creatures of their own");
    }
    if (Value veg = v.Find("vegetation")) {
      if (!HasVegetation(m)) veg->Fail(std::string(info.name) + " leaves the vegetation as the scene has it");
      p.vegetation = Row(*veg);
    }
    if (Daily(m)) {
      ContentValue o = v.Need("object");
      o.Keys({"model", "position", "rotation"});
      DailyObject obj;
      ContentValue model = o.Need("model");
      obj.model = model.Text();
      if (std::none_of(std::begin(kDailyModels), std::end(kDailyModels),
                       [&](const char* k) { return obj.model == k; }))
        model.Fail("unknown model '" + obj.model + "'");
      obj.pose.position = Point(o.Need("position"));
      obj.pose.rotation = o.Triple("rotation", {0, 0, 0});
      p.daily = obj;
    } else if (Value o = v.Find("object")) {
      o->Fail("only daily missions show an object before they start");
    }
    out.levels[std::size_t(p.level - 1)] = std::move(p);
  }
  // Back to no level for the check of the whole list. Modes it doesn't cover may leave levels out,
  // and Level() gives null for those.
  doc.SetLevel(0);
  // A cut scene without its level's content would leave the level unopened.
  if (PerLevelCutScene(m) || m == Mode::SafariEscape || Daily(m))
    for (int lv = 1; lv <= info.levelCount; ++lv)
      if (!out.levels[std::size_t(lv - 1)]) {
        doc.SetLevel(lv);
        doc.Fail("levels", "the level has no presentation");
      }
  return out;
}

Presentation LoadPresentation(const std::filesystem::path& folder, const LevelSet& levels) {
  Presentation set;
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  // When the folder can't be opened the range is empty and ec holds the reason, so the loop does
  // nothing and the throw below reports it.
  for (auto& entry : std::filesystem::directory_iterator(folder, ec))
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  if (ec) throw ContentError(folder.string(), 0, "", "cannot read the presentation folder: " + ec.message());
  // Directory order isn't fixed. Sorting makes the load repeatable: of two files for one mode, the
  // later name is the one reported.
  std::sort(files.begin(), files.end());
  for (auto& f : files) {
    std::string name = "presentation/" + f.filename().string();
    ModePresentation p = ParsePresentationFile(eng::ReadContentFile(f, name), name, levels);
    auto& slot = set.modes[std::size_t(p.mode)];
    if (slot) throw ContentError(name, 0, "mode", "is already presented in " + slot->file);
    slot = std::move(p);
  }
  for (auto& info : AllModes())
    if (!set.modes[std::size_t(info.mode)])
      throw ContentError("presentation", 0, "", std::string("no file presents ") + info.name);
  return set;
}

const Presentation& Presentations() {
  static std::mutex mutex;
  static std::optional<Presentation> loaded;
  static std::filesystem::path from;
  // Fetched before the lock, so this mutex isn't held while the levels are obtained.
  const LevelSet& levels = Levels();
  std::lock_guard lock(mutex);
  // Read again when the content folder has changed (tests point it elsewhere).
  const std::filesystem::path folder = eng::ContentFolder() / "presentation";
  if (!loaded || from != folder) {
    // Dropped before the new load, so references handed out earlier end here. If the load throws,
    // nothing is kept and from is unchanged, so the next call reads the folder again.
    loaded.reset();
    loaded = LoadPresentation(folder, levels);
    from = folder;
  }
  return *loaded;
}

}  // namespace content
