/*
 * Builds two HUD pieces out of plain images and labels and hands them to the components that drive
 * them, ObjectiveLine and AttackWarning. Everything visible is created switched off, while the
 * objects carrying the components stay active, so those can show the parts later.
 */
#include "scenes/hud_extras.h"

#include <string>

#include "creatures/attack_warning.h"
#include "gameplay/objective_line.h"
#include "scenes/flow_ui.h"

namespace hud_extras {

namespace {

// Shared by the backing, arrows and edge bars. Callers set the sprite and placement themselves
// afterwards.
eng::Image* Picture(eng::Engine& e, const std::string& name, eng::GameObject* parent, eng::Color color) {
  auto* o = e.CreateObject(name);
  o->transform().SetParent(&parent->transform(), false);
  auto* img = o->AddComponent<eng::Image>();
  img->color = color;
  img->raycastTarget = false;  // drawn over the view, never in the way of the pointer
  return img;
}

}  // namespace

// The offset counts from the parent's centre. Create it before the content it lies behind, since
// later siblings are drawn over it.
eng::GameObject* Backing(eng::Engine& e, eng::GameObject* parent, eng::Vec2 offset, eng::Vec2 size) {
  auto* back = Picture(e, "backing", parent, {0, 0, 0, 0.6f});
  back->sprite = "rounded_panel";
  eng::RectOf(back->gameObject()).Place({0.5f, 0.5f}, offset, size);
  return back->gameObject();
}

eng::GameObject* BuildObjectiveLine(eng::Engine& e, eng::GameObject* hud) {
  auto* root = flow_ui::Group(e, "objectiveLine", hud);
  auto* line = root->AddComponent<ObjectiveLine>();
  auto* panel = Backing(e, root, {0, 0}, {1000, 76});
  panel->name = "panel";
  auto& rt = eng::RectOf(panel);
  // Backing centred the panel, so it is placed again here, hung from the top centre 125 units
  // down.
  rt.Place({0.5f, 1}, {0, -125}, {1000, 76});
  auto* text = flow_ui::Label(e, "Text", panel, "", 44, {0.5f, 0.5f}, {0, 0}, {980, 70});
  text->alignment = eng::TextAnchor::MiddleCenter;
  text->raycastTarget = false;
  // Only the panel is hidden. ObjectiveLine sits on the root, which stays active.
  panel->SetActive(false);
  line->label = text;
  line->panel = panel;
  return root;
}

eng::GameObject* BuildAttackWarning(eng::Engine& e, eng::GameObject* parent) {
  auto* canvas = flow_ui::MakeCanvas(e, "AttackWarning", 4);
  canvas->transform().SetParent(&parent->transform(), false);
  auto* warning = canvas->AddComponent<AttackWarning>();
  // All four arrows start at the centre, hidden; the warning gets their rects so that it can move
  // them.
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
  // Anchors are fractions of the canvas: the top bar spans 0.93 to 1, which is about 76 units of a
  // 1080 height, and the left one 96 of 1920.
  for (Edge edge : {Edge{"flashTop", {0, 0.93f}, {1, 1}}, Edge{"flashBottom", {0, 0}, {1, 0.07f}},
                    Edge{"flashLeft", {0, 0}, {0.05f, 1}}, Edge{"flashRight", {0.95f, 0}, {1, 1}}}) {
    // Alpha 0 and an inactive object: both have to change before a bar is seen.
    auto* bar = Picture(e, edge.name, canvas, {0.85f, 0, 0, 0});
    auto& rt = eng::RectOf(bar->gameObject());
    rt.anchorMin = edge.min;
    rt.anchorMax = edge.max;
    // With no extra size the bar fills exactly the area between its anchors, whatever the canvas
    // size.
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
