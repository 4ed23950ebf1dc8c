// A gamepad in the menu: B presses the back or close control of whatever is on top, and the
// settings open the bindings page.
#include <gtest/gtest.h>

#include "frontend/menu_fixture.h"
#include "platform/input/input.h"

namespace {

class MenuGamepad : public MenuFixture {
 protected:
  MenuGamepad() {
    store::Set(keys::OnBoarded, 1);
    store::Set(keys::LevelCompletedCampaign, 9);  // Adventure opens: its greeting pops up
  }
  void PressB() {
    auto& in = E().Service<eng::InputSystem>();
    in.OnGamepadButton(0, eng::GamepadButton::B, true);
    Frames(1);
    in.OnGamepadButton(0, eng::GamepadButton::B, false);
    Frames(1);
  }
};

TEST_F(MenuGamepad, BClosesThePopupOnTopThenGoesBackAPanel) {
  Load();
  ASSERT_TRUE(Active("newModeOpen_Adventure"));
  PressB();
  EXPECT_FALSE(Active("newModeOpen_Adventure"));
  EXPECT_TRUE(Active("mainMenu"));

  // Each panel or popup, opened from the main menu, and where B leaves the menu.
  struct Case {
    const char* open;   // clicked on the main menu
    const char* shown;  // what that opens
    const char* after;  // what B shows
  };
  const Case cases[] = {
      {"btnSettings", "settingMenu", "mainMenu"},
      {"btnStore", "storeMenu", "mainMenu"},
      {"btnQuit", "quitMenu", "mainMenu"},
      {"btnPlay", "modeMenu", "mainMenu"},
  };
  for (const Case& c : cases) {
    Click(c.open);
    RunFor(2);  // the quit popup's ad break
    if (Ads().onScreen()) Ads().Close();
    Frames(1);
    ASSERT_TRUE(Active(c.shown)) << c.open;
    PressB();
    EXPECT_FALSE(Active(c.shown)) << c.open;
    EXPECT_TRUE(Active(c.after)) << c.open;
  }
  // Deeper: a level list, the weapon screen, a locked mode's notice.
  Click("btnPlay");
  Click("btnCampaign");
  Click("btnNextCampaign");
  ASSERT_TRUE(Active("weaponSelectionSniper"));
  PressB();
  EXPECT_TRUE(Active("levelSelectionCompaign"));
  PressB();
  EXPECT_TRUE(Active("modeMenu"));
  Click("safariMode");
  ASSERT_TRUE(Active("notificationSafariMode"));
  PressB();
  EXPECT_FALSE(Active("notificationSafariMode"));
  EXPECT_TRUE(Active("modeMenu"));
}

TEST_F(MenuGamepad, TheSettingsOpenTheBindingsPageAndBClosesItFirst) {
  Load();
  CloseAllPopups();
  Click("btnSettings");
  EXPECT_FALSE(Active("BindingsPage"));
  Click("btnControls");
  ASSERT_TRUE(Active("BindingsPage"));
  EXPECT_NE(TextOf("Title").find("按键设置"), std::string::npos);
  PressB();
  EXPECT_FALSE(Active("BindingsPage"));
  EXPECT_TRUE(Active("settingMenu")) << "only the page closes";
  // Esc does the same.
  Click("btnControls");
  Menu().Back();
  EXPECT_FALSE(Active("BindingsPage"));
  EXPECT_TRUE(Active("settingMenu"));
  PressB();
  EXPECT_FALSE(Active("settingMenu"));
}

}  // namespace
