/*
 * Picks the tile set and its sky once at start, then shifts the visible pair one tile forward per
 * request, with propNo carrying the position from one request to the next.
 */
#include "creatures/enviro_reposition.h"

#include "platform/core/engine.h"
#include "platform/core/errors.h"
#include "platform/core/random.h"
#include "platform/visual/render_settings.h"

EnviroReposition::EnviroReposition() {
  Expose("StartBtn", [this] { StartBtn(); });
}

void EnviroReposition::OnStart() {
  rand = eng::Random::Range(0, 2);
  // Has to precede Tiles(), which chooses by isSnow; other draws leave a preset true in place.
  if (rand == 1) isSnow = true;
  auto& tiles = Tiles();
  eng::At(tiles, 0)->SetActive(true);
  eng::At(tiles, 1)->SetActive(true);
  auto& settings = eng::Need(engine().FindObjectOfType<eng::RenderSettings>(), "render settings");
  settings.skybox = eng::At(skyMat, isSnow ? 1 : 0);
}

void EnviroReposition::OnUpdate() {
  if (!rePosition) return;
  auto& tiles = Tiles();
  if (propNo < int(tiles.size()) - 1) {
    // From 0, tile 0 goes and tile 2 appears; from 2, tile 1 goes and tile 3 appears. After the
    // first shift propNo is the front tile of the pair.
    if (propNo != 0) propNo -= 1;
    eng::At(tiles, propNo)->SetActive(false);
    propNo += 2;
    eng::At(tiles, propNo)->SetActive(true);
  }
  rePosition = false;
}

void EnviroReposition::StartBtn() {
  for (auto& o : cutSceneProps) o->SetActive(false);
}

void EnviroReposition::VisitFields(eng::FieldVisitor& v) {
  v.Visit("cutSceneProps", cutSceneProps);
  v.Visit("dayEnviroProps", dayEnviroProps);
  v.Visit("snowEnviroProps", snowEnviroProps);
  v.Visit("skyMat", skyMat);
  v.Visit("rand", rand);
  v.Visit("rePosition", rePosition);
  v.Visit("propNo", propNo);
  v.Visit("isSnow", isSnow);
}
