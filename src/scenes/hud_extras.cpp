#include "scenes/hud_extras.h"

#include <string>

#include "creatures/attack_warning.h"
#include "scenes/flow_ui.h"

namespace hud_extras {

namespace {

eng::Image* Picture(eng::Engine& e, const std::string& name, eng::GameObject* parent, eng::Color color) {
  auto* o = e.CreateObject(name);
  o->transform().SetParent(&parent->transform(), false);
  auto* img = o->AddComponent<eng::Image>();
  img->color = color;
  img->raycastTarget = false;  // drawn over the view, never in the way of the pointer
  return img;
}

}  // namespace

eng::GameObject* BuildAttackWarning(eng::Engine& e, eng::GameObject* parent) {
  auto* canvas = flow_ui::MakeCanvas(e, "AttackWarning", 4);
  canvas->transform().SetParent(&parent->transform(), false);
  auto* warning = canvas->AddComponent<AttackWarning>();
  for (int i = 0; i < 4; ++i) {
    auto* arrow = Picture(e, "attackMarker_" + std::to_string(i), canvas, {0.95f, 0.15f, 0.1f, 0.9f});
    arrow->sprite = "arrow";
    eng::RectOf(arrow->gameObject()).Place({0.5f, 0.5f}, {0, 0}, {90, 110});
    arrow->gameObject()->SetActive(false);
    warning->markers.emplace_back(&eng::RectOf(arrow->gameObject()));
  }
  // Bars along the four edges: a frame of red, the view left clear.
  struct Edge {
    const char* name;
    eng::Vec2 min, max;
  };
  for (Edge edge : {Edge{"flashTop", {0, 0.93f}, {1, 1}}, Edge{"flashBottom", {0, 0}, {1, 0.07f}},
                    Edge{"flashLeft", {0, 0}, {0.05f, 1}}, Edge{"flashRight", {0.95f, 0}, {1, 1}}}) {
    auto* bar = Picture(e, edge.name, canvas, {0.85f, 0, 0, 0});
    auto& rt = eng::RectOf(bar->gameObject());
    rt.anchorMin = edge.min;
    rt.anchorMax = edge.max;
    rt.sizeDelta = {0, 0};
    bar->gameObject()->SetActive(false);
    warning->flash.emplace_back(bar);
  }
  auto* growl = canvas->AddComponent<eng::AudioSource>();
  growl->playOnAwake = false;
  warning->growlSource = growl;
  return canvas;
}

}  // namespace hud_extras
