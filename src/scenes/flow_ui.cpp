/*
 * Each builder creates an object under its parent, sizes its rectangle, adds the components and
 * hands back the piece a caller is likely to adjust. The larger ones rest on the smaller:
 * FullPanel is a Group with an image, and MakeButton gets its caption from Label. WithIcon works
 * on a finished button and finds that caption by its child name "Text", so renaming the child
 * breaks the link.
 */
#include "scenes/flow_ui.h"

#include <algorithm>

namespace flow_ui {

// The start offset is the negated rise, below the resting place; a rise of 0 leaves just the fade.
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
  auto* img = o->AddComponent<eng::Image>();
  img->color = color;
  img->sprite = ui_theme::kButtonSprite;
  auto* b = o->AddComponent<eng::Button>();
  // An empty function is not registered, since calling one would throw.
  if (onClick) b->onClick.AddListener(std::move(onClick));
  if (!caption.empty()) {
    // The font follows the button's height up to a cap: 90 high gives 40, while 110 would give 49
    // and is held at 44.
    auto* t = Label(e, "Text", o, caption, int(std::min(size.y * 0.45f, 44.0f)), {0.5f, 0.5f}, {0, 0}, size);
    t->color = ui_theme::kAmberDark;
    t->fontStyle = eng::FontStyle::Bold;
    // A long caption comes down in size to stay on one line inside its button.
    t->resizeTextForBestFit = true;
    t->resizeTextMaxSize = t->fontSize;
    // Best fit may go down to three fifths of the chosen size, 44 to 26 for example, but this
    // bound is never below 12.
    t->resizeTextMinSize = std::max(12, t->fontSize * 3 / 5);
  }
  return b;
}

eng::Image* Card(eng::Engine& e, const std::string& name, eng::GameObject* parent, Vec2 anchor, Vec2 offset,
                 Vec2 size, eng::Color color) {
  auto* o = e.CreateObject(name, parent);
  eng::RectOf(o).Place(anchor, offset, size);
  // Moves the pivot to the centre after placing, so the offset reaches the card's middle whichever
  // anchor is used.
  eng::RectOf(o).pivot = {0.5f, 0.5f};
  auto* img = o->AddComponent<eng::Image>();
  img->color = color;
  img->sprite = ui_theme::kPanelSprite;
  img->raycastTarget = false;
  return img;
}

// Call it once per button: the caption's shift is added to its present position, so a second call
// would move it again and add another icon. A button without a caption gets the icon alone.
void WithIcon(eng::Engine& e, eng::Button* button, menu_icons::Icon icon, eng::Color color) {
  eng::GameObject* o = button->gameObject();
  const Vec2 size = eng::RectOf(o).sizeDelta;
  const float iconSize = size.y * 0.5f, inset = size.y * 0.45f;
  menu_icons::Make(e, "Icon", o, icon, {0, 0.5f}, {inset, 0}, iconSize, color);
  auto* caption = o->transform().Find("Text");
  if (!caption) return;
  // The caption takes the room right of the icon (its best fit keeps it there, on one line).
  const float left = inset + iconSize * 0.5f + 8, right = 12;
  auto& r = eng::RectOf(caption->gameObject());
  // The caption is anchored at the centre, so half the difference of the margins centres it in the
  // remaining room. For a 360x110 button, left is 49.5 + 27.5 + 8 = 85, the shift 36.5 and the
  // width 263, spanning 85 to 348.
  r.anchoredPosition.x += (left - right) * 0.5f;
  r.sizeDelta.x = size.x - left - right;
}

}  // namespace flow_ui
