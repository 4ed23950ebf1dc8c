/*
 * Builds the opening screen and registers the splash, both menus and the game-complete scene under
 * their build indices. BuildSplashScene puts the services in place, draws the title and passes a
 * hidden curtain to SplashManager, which it creates last.
 */
#include "scenes/splash_scene.h"

#include "art/art.h"
#include "platform/visual/camera.h"
#include "scenes/flow_ui.h"
#include "scenes/game_complete_scene.h"
#include "scenes/menu_scene.h"
#include "scenes/services_scene.h"
#include "state/game_modes.h"
#include "state/splash_manager.h"

namespace game {

void BuildSplashScene(eng::Engine& engine) {
  // Comes first so that the ad and analytics objects exist before SplashManager is added.
  BuildServices(engine);

  auto* cam = engine.CreateObject("Main Camera");
  cam->tag = "MainCamera";
  cam->AddComponent<eng::Camera>()->backgroundColor = {0.02f, 0.03f, 0.02f, 1};

  auto* canvas = flow_ui::MakeCanvas(engine, "Canvas", 0);
  flow_ui::FullPanel(engine, "Background", canvas, {0.05f, 0.09f, 0.06f, 1});
  flow_ui::Label(engine, "Title", canvas, "PRIMEVAL SAFARI", 120, {0.5f, 0.5f}, {0, 80}, {1600, 160});
  flow_ui::Label(engine, "Subtitle", canvas, "Hunt the giants of a lost world", 44, {0.5f, 0.5f}, {0, -60},
                 {1600, 80});

  // Over everything while the menu loads.
  auto* adBreakCanvas = flow_ui::MakeCanvas(engine, "adBreakCanvas", 100);
  flow_ui::FullPanel(engine, "Curtain", adBreakCanvas, {0, 0, 0, 0.85f});
  flow_ui::Label(engine, "AdBreakText", adBreakCanvas, "Ad Break", 72, {0.5f, 0.5f}, {0, 0}, {800, 120});
  // Starts hidden; its canvas order of 100 against 0 puts it over the title once it is activated.
  adBreakCanvas->SetActive(false);

  auto* splash = engine.CreateObject("SplashManager")->AddComponent<SplashManager>();
  splash->adBreakCanvas = adBreakCanvas;
}

void RegisterFlowScenes(eng::SceneRegistry& s) {
  // RegisterScenes calls this too before it comes here, so RegisterArt has to bear repeated calls.
  art::RegisterArt();
  s.Add(kSplashSceneName, BuildSplashScene, scenes::kSplashIndex);
  s.Add(scenes::kMenu, BuildMenuScene, scenes::kMenuIndex);
  s.Add(scenes::kMenu1GB, BuildMenu1GBScene, scenes::kMenu1GBIndex);
  s.Add(scenes::kGameComplete, BuildGameCompleteScene, scenes::kGameCompleteIndex);
}

}  // namespace game
