// One look on every screen: every button the builders make, in every scene, has rounded
// corners (no flat boxes), and a caption put beside an icon keeps clear of it.
#include <gtest/gtest.h>

#include "platform/ui/ui.h"
#include "scenes/flow_ui.h"
#include "scenes/scene_walk.h"

namespace {

class Theme : public SceneWalk {};

// Sprites the renderer draws with rounded corners or as a round shape.
bool Rounded(const std::string& sprite) {
  for (const char* s : {"rounded", "round_button", "panel", "circle", "disc", "knob"})
    if (sprite.find(s) != std::string::npos) return true;
  return false;
}

TEST_F(Theme, EveryVisibleButtonOfEveryScreenHasRoundedCorners) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.scene + " in " + std::string(Info(c.mode).name));
    std::vector<std::string> flat;
    Walk(c, [&](eng::Component& comp) {
      auto* button = dynamic_cast<eng::Button*>(&comp);
      if (!button) return;
      auto* look = button->gameObject()->GetComponent<eng::Image>();
      // Invisible touch areas and pictures (a gun, a level's view) are not boxes.
      if (!look || look->color.a < 0.05f || eng::SpriteImages::Find(look->sprite)) return;
      if (!Rounded(look->sprite)) flat.push_back(button->gameObject()->name + " '" + look->sprite + "'");
    });
    EXPECT_TRUE(flat.empty()) << ::testing::PrintToString(flat);
  }
}

TEST_F(Theme, ACaptionBesideAnIconStaysClearOfIt) {
  auto* canvas = flow_ui::MakeCanvas(E(), "Canvas", 0);
  struct Case {
    const char* caption;
    eng::Vec2 size;
  } cases[] = {{"x2 COINS", {360, 110}}, {"SOUND OFF", {300, 100}}, {"WATCH", {300, 90}}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.caption);
    auto* b = flow_ui::MakeButton(E(), k.caption, canvas, k.caption, {0.5f, 0.5f}, {0, 0}, k.size, nullptr);
    flow_ui::WithIcon(E(), b, menu_icons::Icon::Video);
    auto& icon = eng::RectOf(b->gameObject()->transform().Find("Icon")->gameObject());
    auto* text = b->gameObject()->transform().Find("Text")->gameObject()->GetComponent<eng::Text>();
    auto& box = eng::RectOf(text->gameObject());
    // Both centred on their offsets: the caption's box starts right of the icon's edge and
    // ends inside the button.
    const float iconRight = -k.size.x / 2 + icon.anchoredPosition.x + icon.sizeDelta.x / 2;
    const float boxLeft = box.anchoredPosition.x - box.sizeDelta.x / 2;
    EXPECT_GT(boxLeft, iconRight);
    EXPECT_LE(box.anchoredPosition.x + box.sizeDelta.x / 2, k.size.x / 2);
    EXPECT_TRUE(text->resizeTextForBestFit) << "a long caption shrinks into that room instead of running out";
  }
}

}  // namespace
