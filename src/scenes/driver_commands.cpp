#include "scenes/driver_commands.h"

#include "platform/core/engine.h"
#include "platform/driver/driver_commands.h"
#include "platform/storage/prefs.h"
#include "state/game_modes.h"

namespace game {
namespace {

using eng::GameObject;
using Json = eng::Driver::Json;
using Args = eng::Driver::Args;

Json Vec(const eng::Vec3& v) { return Json::array({v.x, v.y, v.z}); }

// The text a Text component on the object shows, following a reference field if given.
Json ShownText(eng::Engine& e, const Json& path) {
  // A reference field arrives as an object path; when it is no string, or nothing lies at that
  // path, the answer is null.
  if (!path.is_string()) return nullptr;
  GameObject* o = e.FindPath(path.get<std::string>());
  if (!o) return nullptr;
  return eng::FieldOn(o, "Text", "text");
}

Json CreatureEntry(eng::Engine& e, GameObject* o) {
  Json c;
  c["path"] = eng::DriverPath(e, o);
  c["tag"] = o->tag;
  Json kind = eng::FieldOn(o, "CharacterDamage", "kind");
  c["kind"] = kind.is_null() ? Json(o->name) : kind;
  c["hitPoints"] = eng::FieldOn(o, "CharacterDamage", "hitPoints");
  c["die"] = eng::FieldOn(o, "CharacterDamage", "die");
  Json clip = nullptr;
  // Some creatures keep their clips on a child (the model) rather than on the root.
  eng::Component* a = o->GetComponentByTypeName("Animation");
  // Depth first, and skipped when the root has the component itself; the last child is looked at
  // first, and the first Animation met ends the search.
  for (std::vector<GameObject*> stack{o}; !a && !stack.empty();) {
    GameObject* cur = stack.back();
    stack.pop_back();
    if ((a = cur->GetComponentByTypeName("Animation"))) break;
    for (GameObject* child : cur->transform().children()) stack.push_back(child);
  }
  if (a) {
    Json f = eng::ReadFields(*a);
    if (f.contains("currentClip")) clip = f["currentClip"];
  }
  c["clip"] = clip;
  c["position"] = Vec(o->transform().position());
  return c;
}

void State(eng::Engine& e, Json& r) {
  eng::EngineState(e, r);
  bool gameplay =
      eng::FindActiveComponent(e, "GameManagerScript") || eng::FindActiveComponent(e, "DinoCountScript");
  // Outside a hunt the keys below are left out altogether, not set to null.
  if (!gameplay) return;
  r["dinoCount"] = eng::StaticField("DinoCountScript", "dinoCount");
  r["target"] = eng::FieldOf(e, "DinoCountScript", "thiscount");
  r["timer"] = ShownText(e, eng::FieldOf(e, "Timer", "CounterText"));
  r["once"] = eng::FieldOf(e, "GameManagerScript", "once");
  Json creatures = Json::array();
  for (const char* tag : {"Carnivorous", "Herbivorous", "Pteranodon"})
    for (GameObject* o : e.FindGameObjectsWithTag(tag)) creatures.push_back(CreatureEntry(e, o));
  r["creatures"] = creatures;
  Json player = nullptr;
  for (GameObject* p : e.FindGameObjectsWithTag("Player")) {
    Json hp = eng::FieldOn(p, "DamageManager", "hp");
    // Several objects can carry the tag. The first is kept as a fallback until one with an hp
    // replaces it: with null, null, 80 the second is skipped and the third is reported.
    if (hp.is_null() && !player.is_null()) continue;
    player = Json{{"hp", hp}, {"position", Vec(p->transform().position())}};
    if (!hp.is_null()) break;
  }
  r["player"] = player;
  if (eng::Component* gun = eng::FindActiveComponent(e, "Gun1")) {
    Json f = eng::ReadFields(*gun);
    Json g;
    g["number"] = eng::Prefs::GetInt("Gun");
    g["ammo"] = f.value("currentAmmo", Json(nullptr));
    g["zoom"] = f.value("zoom", Json(nullptr));
    g["reloading"] = f.value("isReloading", Json(nullptr));
    r["gun"] = g;
  } else {
    r["gun"] = nullptr;
  }
}

// The mode table as a program driving the game needs it: each mode's flag and level keys, its
// level count and the scene each level plays in.
void Modes(Json& r) {
  Json modes = Json::array();
  for (const ModeInfo& info : AllModes()) {
    Json m;
    m["name"] = info.name;
    m["flag"] = info.flag.name;
    m["levelKey"] = info.levelKey.name;
    m["levels"] = info.levelCount;
    Json scenes = Json::array();
    for (int level = 1; level <= info.levelCount; ++level) scenes.push_back(SceneForLevel(info.mode, level));
    m["scenes"] = scenes;
    modes.push_back(m);
  }
  r["modes"] = modes;
}

}  // namespace

void AddDriverCommands(eng::Driver& driver) {
  // A creature's root is at its feet; its hit zone ("Flesh") is where a hunter aims.
  eng::AddWorldCommands(driver, "Flesh");
  eng::Engine& e = driver.engine();
  driver.AddCommand("state", [&e](const Args&, const std::string&, Json& r) { State(e, r); });
  driver.AddCommand("modes", [](const Args&, const std::string&, Json& r) { Modes(r); });
}

}  // namespace game
