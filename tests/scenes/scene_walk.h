#pragma once
// Builds every scene of the game, in the modes that shape it, and visits every component the
// builders made (on inactive objects too).
#include <functional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "scenes/registry.h"
#include "services/ad_service.h"
#include "state/game_fixture.h"
#include "state/game_modes.h"

class SceneWalk : public GameTest {
 protected:
  struct Case {
    std::string scene;
    Mode mode;
  };
  SceneWalk() {
    StartAdService(E());
    game::RegisterScenes(E().scenes());
  }

  static std::vector<Case> Cases() {
    std::vector<Case> out{{"Splash", Mode::Campaign},
                          {scenes::kMenu, Mode::Campaign},
                          {scenes::kMenu1GB, Mode::Campaign},
                          {scenes::kGameComplete, Mode::Campaign},
                          {scenes::kSafariEscape, Mode::SafariEscape}};
    for (const char* s : scenes::kGameplay) out.push_back({s, Mode::Campaign});
    for (Mode m : {Mode::Adventure, Mode::TrophyHunt, Mode::Safari, Mode::AnimalHunt, Mode::DailyMission,
                   Mode::DailyMissionMenu})
      out.push_back({scenes::kJungleDay, m});
    return out;
  }

  // Loads the case's scene and hands every component of it to `visit`.
  void Walk(const Case& c, const std::function<void(eng::Component&)>& visit) {
    WriteModeFlags(c.mode);
    SetCurrentLevel(c.mode, 1);
    E().LoadScene(c.scene);
    Frames(2);
    ASSERT_EQ(E().activeSceneName(), c.scene) << E().lastBuildError();
    std::vector<eng::GameObject*> stack = E().Roots();
    while (!stack.empty()) {
      eng::GameObject* o = stack.back();
      stack.pop_back();
      for (auto& comp : o->components()) visit(*comp);
      for (eng::GameObject* child : o->transform().children()) stack.push_back(child);
    }
  }
};
