#pragma once
// A headless game with the scenes of the flow. Scenes a case does not look into are stood in
// for by empty scenes that leave one marker object, so a test sees where the flow went.
#include <string>

#include "arsenal/arsenal_assets.h"
#include "gameplay/game_complete_manager.h"
#include "gameplay/game_manager_script.h"
#include "platform/core/engine.h"
#include "platform/ui/ui.h"
#include "services/ad_service.h"
#include "services/ads_manager.h"
#include "state/game_fixture.h"
#include "state/game_modes.h"
#include "state/progress_store.h"

class FlowTest : public GameTest {
 protected:
  FlowTest() { StartAdService(E()); }

  // An empty scene named `name`, leaving an object "<name> marker".
  void Stub(const std::string& name, int index = -1) {
    E().scenes().Add(
        name, [name](eng::Engine& e) { e.CreateObject(name + " marker"); }, index);
  }
  void StubGameplayAndMenus() {
    for (const char* s : scenes::kGameplay) Stub(s);
    Stub(scenes::kMenu);
    Stub(scenes::kMenu1GB);
  }
  // Loads a scene and runs the frame in which it is built.
  void Open(const std::string& scene) {
    E().LoadScene(scene);
    Frames(1);
  }

  // The run that just ended: the result screen asks it whether it was the guided first level.
  void EndRun(bool guidedLevel) {
    auto* o = E().CreateObject("GameManagerScript");
    o->AddComponent<GameManagerScript>()->showTutorial = guidedLevel;
    E().Destroy(o);
    Frames(1);
  }

  std::string Scene() { return E().activeSceneName(); }
  // Any object of that name, inactive ones included; fails the test when there is none.
  eng::GameObject* Obj(const std::string& name) {
    auto all = E().FindAllNamed(name);
    if (all.empty()) {
      ADD_FAILURE() << "no object named " << name;
      return nullptr;
    }
    return all.front();
  }
  bool Active(const std::string& name) {
    auto* o = Obj(name);
    return o && o->activeInHierarchy();
  }
  std::string TextOf(const std::string& name) {
    auto* o = Obj(name);
    auto* t = o ? o->GetComponent<eng::Text>() : nullptr;
    return t ? t->text : "<no text>";
  }
  void Click(const std::string& name) { E().Service<eng::EventSystem>().Click(Obj(name)); }

  int Pref(keys::IntKey k, int fallback = -999) { return store::Get(k, fallback); }
  ArsenalAssets& Arsenal() { return E().Service<ArsenalAssets>(); }
};
