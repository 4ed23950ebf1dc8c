// Every panel of the menu at a small phone, a laptop and a large screen: each button lies on
// the screen, is big enough for a finger at the small size, and no text overflows its box, as
// written or in English.
#include <gtest/gtest.h>

#include "frontend/display_settings.h"
#include "frontend/menu_fixture.h"
#include "platform/input/input.h"
#include "platform/render/glyph_atlas.h"
#include "platform/render/text_layout.h"
#include "platform/storage/files.h"
#include "platform/ui/text_display.h"
#include "platform/visual/utf8.h"

namespace {

struct ScreenSize {
  int w, h;
};

class MenuLayoutTest : public MenuFixture, public testing::WithParamInterface<ScreenSize> {
 protected:
  MenuLayoutTest() {
    auto t = display::LoadTranslations(eng::ContentFolder(), "en");
    english_.SetTranslations(t.texts, t.phrases);
  }
  // Under a masked viewport (a scrolling list): judged by the viewport, not on its own.
  static bool InsideMask(eng::GameObject* o) {
    for (auto* p = o->transform().parent(); p; p = p->parent())
      if (p->gameObject()->GetComponent<eng::Mask>()) return true;
    return false;
  }

  void CheckShown(const std::string& what) {
    SCOPED_TRACE(what);
    const ScreenSize s = GetParam();
    eng::EventSystem::current().DrawList();  // lays the UI out at this size
    for (auto* b : E().FindObjectsOfType<eng::Button>()) {
      eng::GameObject* o = b->gameObject();
      if (!o->activeInHierarchy() || InsideMask(o)) continue;
      auto r = eng::RectOf(o).ScreenRect(s.w, s.h);
      EXPECT_GE(r.xMin(), -0.5f) << o->Path();
      EXPECT_GE(r.yMin(), -0.5f) << o->Path();
      EXPECT_LE(r.xMax(), float(s.w) + 0.5f) << o->Path();
      EXPECT_LE(r.yMax(), float(s.h) + 0.5f) << o->Path();
      if (s.w == 800) {
        EXPECT_GE(std::min(r.width, r.height), 40.0f) << o->Path() << " is too small to tap";
      }
    }
    for (auto* t : E().FindObjectsOfType<eng::Text>()) {
      if (!t->gameObject()->activeInHierarchy() || t->text.empty()) continue;
      auto& rt = eng::RectOf(t->gameObject());
      eng::Rect box = rt.rect();
      float scale = rt.CanvasScale(s.w, s.h);
      eng::TextLayoutOptions o;
      o.fontSize = float(t->fontSize);
      o.pixelsPerUnit = scale;
      o.boxWidth = box.width;
      o.boxHeight = box.height;
      o.wrap = t->horizontalOverflow == eng::HorizontalWrapMode::Wrap;
      o.lineSpacing = t->lineSpacing;
      o.bold = t->fontStyle == eng::FontStyle::Bold;
      for (const std::string& shown : {t->text, english_.Translated(t->text)}) {
        auto lay = eng::LayoutText(atlas_, eng::DecodeUtf8(shown), o);
        EXPECT_TRUE(lay.fits && lay.width <= box.width + 0.5f)
            << t->gameObject()->Path() << " \"" << shown << "\" needs " << lay.width << "x" << lay.height
            << " in " << box.width << "x" << box.height;
      }
    }
  }

  eng::GlyphAtlas atlas_;
  eng::TextDisplay english_;
};

TEST_P(MenuLayoutTest, EveryPanelFitsTheScreen) {
  ASSERT_TRUE(atlas_.ok());
  E().Service<eng::InputSystem>().SetScreenSize(GetParam().w, GetParam().h);
  for (const ModeInfo& m : AllModes()) store::Set(m.completedKey, 6);
  store::Set(keys::OnBoarded, 1);
  store::Set(keys::Coins, 9999999);  // the widest balance a player will see for a long time
  Load();
  CloseAllPopups();
  MenuHandler& menu = Menu();
  for (int state = 0; state < kSelectedMenuCount; ++state) {
    auto s = Selected_Menu(state);
    if (s == Selected_Menu::RateUs || s == Selected_Menu::MoreGames) continue;
    menu.selectedMenu = s;
    menu.HideAllMenus();
    menu.SelectedMenu(s);
    CloseAllPopups();
    if (menu.adBreak) menu.adBreak->SetActive(false);
    CheckShown("state " + std::to_string(state));
  }
  for (const char* tab : {"WatchVideo", "SniperRifles", "OtherGuns"}) {
    menu.HideAllMenus();
    menu.SelectedMenu(Selected_Menu::StoreMenu);
    E().FindObjectOfType<StoreHandler>()->OpenPanel(tab);
    CheckShown(std::string("store ") + tab);
  }
  for (auto* popup : menu.Popups()) {
    CloseAllPopups();
    popup->SetActive(true);
    CheckShown(popup->name);
  }
  CloseAllPopups();
  menu.adBreak->SetActive(true);
  CheckShown("adBreak");
}

INSTANTIATE_TEST_SUITE_P(Sizes, MenuLayoutTest,
                         testing::Values(ScreenSize{800, 480}, ScreenSize{1280, 720}, ScreenSize{2560, 1440}),
                         [](const testing::TestParamInfo<ScreenSize>& i) {
                           return std::to_string(i.param.w) + "x" + std::to_string(i.param.h);
                         });

}  // namespace
