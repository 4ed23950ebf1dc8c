#include "scenes/flow_ui.h"

namespace flow_ui {

void EaseIn(eng::GameObject* panel, float rise, bool fade) {
  auto* a = panel->AddComponent<eng::Appear>();
  a->from = {0, -rise};
  a->fade = fade;
}

eng::GameObject* MakeCanvas(eng::Engine& e, const std::string& name, int sortingOrder) {
  auto* o = e.CreateObject(name);
  o->AddComponent<eng::RectTransform>();
  o->AddComponent<eng::Canvas>()->sortingOrder = sortingOrder;
  return o;
}

eng::GameObject* FullPanel(eng::Engine& e, const std::string& name, eng::GameObject* parent, eng::Color color,
                           bool active) {
  auto* o = Group(e, name, parent, active);
  o->AddComponent<eng::Image>()->color = color;
  return o;
}

eng::GameObject* Group(eng::Engine& e, const std::string& name, eng::GameObject* parent, bool active) {
  auto* o = e.CreateObject(name, parent);
  eng::RectOf(o).Stretch();
  if (!active) o->SetActive(false);
  return o;
}

eng::Text* Label(eng::Engine& e, const std::string& name, eng::GameObject* parent, const std::string& text,
                 int fontSize, Vec2 anchor, Vec2 offset, Vec2 size) {
  auto* o = e.CreateObject(name, parent);
  eng::RectOf(o).Place(anchor, offset, size);
  auto* t = o->AddComponent<eng::Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->color = kTextColor;
  t->alignment = eng::TextAnchor::MiddleCenter;
  t->horizontalOverflow = eng::HorizontalWrapMode::Overflow;
  return t;
}

eng::Button* MakeButton(eng::Engine& e, const std::string& name, eng::GameObject* parent,
                        const std::string& caption, Vec2 anchor, Vec2 offset, Vec2 size,
                        std::function<void()> onClick, eng::Color color) {
  auto* o = e.CreateObject(name, parent);
  eng::RectOf(o).Place(anchor, offset, size);
  o->AddComponent<eng::Image>()->color = color;
  auto* b = o->AddComponent<eng::Button>();
  if (onClick) b->onClick.AddListener(std::move(onClick));
  if (!caption.empty()) {
    auto* t = Label(e, "Text", o, caption, int(std::min(size.y * 0.45f, 44.0f)), {0.5f, 0.5f}, {0, 0}, size);
    t->color = eng::colors::kBlack;
  }
  return b;
}

}  // namespace flow_ui
