// The layout check on small screens built in the test: what it calls a fault and what it leaves.
#include "platform/render/ui_layout_check.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/render/glyph_atlas.h"
#include "platform/ui/ui.h"
#include "platform/visual/camera.h"

namespace {

using eng::UiFault;
using eng::Vec2;

class LayoutCheck : public ::testing::Test {
 protected:
  eng::GameObject* Canvas(const char* name, int order) {
    auto* o = engine.CreateObject(name);
    o->AddComponent<eng::RectTransform>();
    o->AddComponent<eng::Canvas>()->sortingOrder = order;
    return o;
  }
  // Bottom-left corner and size in reference units (1920x1080 is the screen at 1280x720 too).
  eng::GameObject* Box(const char* name, eng::GameObject* parent, Vec2 at, Vec2 size, float alpha = 1) {
    auto* o = engine.CreateObject(name, parent);
    eng::RectOf(o).Place({0, 0}, at, size);
    o->AddComponent<eng::Image>()->color = {0.2f, 0.3f, 0.2f, alpha};
    return o;
  }
  eng::GameObject* Button(const char* name, eng::GameObject* parent, Vec2 at, Vec2 size) {
    auto* o = Box(name, parent, at, size);
    o->AddComponent<eng::Button>();
    return o;
  }
  eng::Text* Label(const char* name, eng::GameObject* parent, Vec2 at, Vec2 size, const char* text) {
    auto* o = engine.CreateObject(name, parent);
    eng::RectOf(o).Place({0, 0}, at, size);
    auto* t = o->AddComponent<eng::Text>();
    t->text = text;
    t->fontSize = 40;
    t->horizontalOverflow = eng::HorizontalWrapMode::Overflow;
    return t;
  }
  std::vector<std::string> Faults() {
    std::vector<std::string> out;
    for (auto& f : eng::CheckUiLayout(engine, 1280, 720, atlas)) {
      out.push_back(std::string(eng::UiFaultName(f.kind)) + " " + f.first->name +
                    (f.second ? " " + f.second->name : ""));
    }
    std::sort(out.begin(), out.end());
    return out;
  }

  eng::Engine engine;
  eng::GlyphAtlas atlas;
  eng::GameObject* ui = Canvas("Ui", 0);
};

TEST_F(LayoutCheck, NamesEachKindOfFaultWithBothElements) {
  ASSERT_TRUE(atlas.ok());
  Label("Title", ui, {100, 900}, {600, 80}, "HUNT");
  Label("Subtitle", ui, {100, 880}, {600, 80}, "HUNT AGAIN");  // letters on the title's
  Label("Price", ui, {1000, 900}, {60, 80}, "9999 COINS");     // far too long for its box
  auto* play = Button("Play", ui, {100, 300}, {300, 120});
  Label("Caption", play, {20, 20}, {260, 80}, "PLAY");  // its own label: fine
  Box("Badge", ui, {300, 350}, {150, 150});             // over the button
  Button("Quit", ui, {1850, 100}, {200, 100});          // past the right edge
  Label("Faint", ui, {1000, 300}, {400, 80}, "UNDER A GLOW");
  Box("Glow", ui, {1000, 300}, {400, 80}, 0.1f);      // too faint to hide anything
  Label("Near", ui, {1500, 650}, {300, 80}, "NEAR");  // reaches under the lock from outside the tile
  auto* tile = Button("Tile", ui, {1400, 600}, {200, 200});
  Label("Number", tile, {20, 20}, {160, 80}, "7");
  auto* lock = Box("Lock", tile, {0, 0}, {200, 200}, 0.7f);  // exactly over its own closed tile: meant
  Box("Padlock", lock, {60, 60}, {80, 80});                  // and its mark
  EXPECT_EQ(Faults(), (std::vector<std::string>{"covered Near Lock", "covered Near Padlock",
                                                "covered Near Tile", "covered Play Badge", "off screen Quit",
                                                "overflow Price", "overlap Title Subtitle"}));
}

// A banner or a 3-D picture hides what is under it like any other element; a popup's backdrop
// over the whole screen, even a clear one, puts everything under it out of play.
TEST_F(LayoutCheck, BannersAndPicturesCoverAndFullScreenPanesEndTheScreenBelow) {
  ASSERT_TRUE(atlas.ok());
  Button("Back", ui, {20, 950}, {120, 100});
  auto* ads = Canvas("Ads", 32000);
  Box("Banner", ads, {0, 970}, {728, 110});
  Button("Buy", ui, {1200, 200}, {300, 100});
  auto* cam = engine.CreateObject("PictureCamera")->AddComponent<eng::Camera>();
  cam->overUi = true;
  cam->overUiSortingOrder = 5;
  cam->viewportRect = {0.6f, 0.1f, 0.3f, 0.3f};  // over Buy
  EXPECT_EQ(Faults(), (std::vector<std::string>{"covered Back Banner", "covered Buy PictureCamera"}));

  auto* popups = Canvas("Popups", 10);
  auto* pane = Box("Pane", popups, {0, 0}, {1920, 1080}, 0);
  pane->GetComponent<eng::Image>()->raycastTarget = true;
  Button("Ok", popups, {800, 400}, {300, 100});
  Button("Close", popups, {600, 1000}, {200, 60});  // under the banner's right end
  EXPECT_EQ(Faults(), (std::vector<std::string>{"covered Close Banner"}))
      << "Back and Buy are behind the popup's pane, the picture under the popup canvas";
}

// A list's rows are judged by what its mask leaves of them.
TEST_F(LayoutCheck, MaskedRowsCountOnlyWhereTheyShow) {
  ASSERT_TRUE(atlas.ok());
  auto* list = Box("List", ui, {100, 100}, {600, 300});
  list->AddComponent<eng::Mask>();
  Button("Row", list, {500, 0}, {400, 100});   // half outside the list, which cuts it
  Button("Gone", list, {900, 0}, {200, 100});  // wholly outside: not drawn
  Box("Arrow", ui, {720, 100}, {60, 100});     // beside the list, over the cut-off part only
  EXPECT_TRUE(Faults().empty());
}

}  // namespace
