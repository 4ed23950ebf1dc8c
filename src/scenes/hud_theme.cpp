#include "scenes/hud_theme.h"

#include <optional>

#include "platform/ui/ui.h"
#include "scenes/menu_icons.h"
#include "scenes/ui_theme.h"

namespace hud_theme {

namespace {

using menu_icons::Icon;

// Where a part's icon goes: above its caption, which moves down to make room, or just left of
// the part, outside it, so that a counter keeps its whole card.
enum class Place { Above, Left };

struct Look {
  const char* name;
  const char* sprite;
  std::optional<Icon> icon = std::nullopt;
  Place place = Place::Above;
  float share = 0;  // the icon's size as a share of the part's height
};

// How far a caption moves down under its icon, as a share of the control's height.
constexpr float kCaptionDrop = 0.22f;

const Look kLooks[] = {
    {"timerBar", ui_theme::kPanelSprite},
    {"dinoRemainingPanel", ui_theme::kPanelSprite, Icon::Creature, Place::Left, 0.95f},
    {"AIKilledDinosObject", ui_theme::kPanelSprite},
    {"soundCaption", ui_theme::kPanelSprite},
    {"mainSlider", ui_theme::kPanelSprite},
    {"btnFire", "round_button", Icon::Crosshair, Place::Above, 0.36f},
    {"btnZoom", "round_button", Icon::Scope, Place::Above, 0.4f},
    {"btnRun", "round_button", Icon::Next, Place::Above, 0.34f},
    {"btnJoyStick", "round_button"},
};

eng::GameObject* Find(eng::GameObject* root, const char* name) {
  if (root->name == name) return root;
  for (eng::GameObject* child : root->transform().children())
    if (eng::GameObject* found = Find(child, name)) return found;
  return nullptr;
}

}  // namespace

void Dress(eng::Engine& e, eng::GameObject* hudCanvas) {
  for (const Look& look : kLooks) {
    eng::GameObject* part = Find(hudCanvas, look.name);
    auto* image = part ? part->GetComponent<eng::Image>() : nullptr;
    if (!image) continue;
    image->sprite = look.sprite;
    if (!look.icon) continue;
    const eng::Vec2 size = eng::RectOf(part).sizeDelta;
    const float iconSize = size.y * look.share;
    if (look.place == Place::Left) {
      menu_icons::Make(e, "Icon", part, *look.icon, {0, 0.5f}, {-iconSize * 0.5f - 10, 0}, iconSize,
                       ui_theme::kCream);
      continue;
    }
    menu_icons::Make(e, "Icon", part, *look.icon, {0.5f, 0.5f}, {0, size.y * 0.2f}, iconSize,
                     ui_theme::kCream);
    if (eng::Transform* caption = part->transform().Find("Label")) {
      eng::RectOf(caption->gameObject()).anchoredPosition.y -= size.y * kCaptionDrop;
      if (auto* t = caption->gameObject()->GetComponent<eng::Text>())
        t->fontSize = ui_theme::Size(ui_theme::Type::Caption);
    }
  }
}

}  // namespace hud_theme
