/*
 * Builds the settings popup under one shaded panel: sound, music and vibration switches on the
 * left, controls and display rows on the right, and buttons that open two further pages.
 * SettingsHandler receives both buttons of each switch, while a PlayerSettingsPanel added to the
 * dialog receives the slider and the captions of the other rows. A press goes through a small
 * lambda to one of these two components. BuildSettings writes into the menu and settings handlers
 * of MenuParts, so both must exist before it runs.
 */
#include <optional>
#include <string>

#include "arsenal/arsenal_assets.h"
#include "art/gameplay_preview.h"
#include "controls/bindings_page.h"
#include "frontend/levels_handler.h"
#include "frontend/menu_handler.h"
#include "frontend/player_settings_panel.h"
#include "frontend/settings_handler.h"
#include "frontend/store_handler.h"
#include "menu_parts_internal.h"
#include "platform/ui/event_system.h"
#include "scenes/bindings_page_ui.h"
#include "scenes/display_page_ui.h"
#include "scenes/flow_ui.h"
#include "scenes/hud_layout.h"
#include "scenes/level_content.h"
#include "scenes/menu_icons.h"
#include "services/analytics_manager.h"

namespace game::menu_ui {

namespace {

// Makes one button per state in the same place and hands both objects back through onField and
// offField, so that the settings handler can show one or the other. The member pointers let every
// switch share this code with its own pair of handlers.
void SwitchRow(MenuParts& p, GameObject* parent, float y, const char* label, Icon icon, const char* on,
               const char* off, void (SettingsHandler::*turnOff)(), void (SettingsHandler::*turnOn)(),
               eng::Ref<GameObject>& onField, eng::Ref<GameObject>& offField) {
  eng::Engine& e = p.e;
  SettingsHandler* s = p.settings;
  auto* row = Box(e, std::string(on) + "Row", parent, {0, 1}, {330, y}, {600, 130}, kPanelLight, "rounded")
                  ->gameObject();
  eng::RectOf(row).pivot = {0.5f, 0.5f};
  menu_icons::Make(e, "icon", row, icon, {0, 0.5f}, {60, 0}, 70, kAmber);
  // With the pivot on its left edge the label starts 130 units into the row, past the icon,
  // whatever its width.
  Text(e, "label", row, label, Size(Type::Body), {0, 0.5f}, {130, 0}, {250, 100}, kCream,
       eng::TextAnchor::MiddleLeft)
      ->gameObject()
      ->GetComponent<eng::RectTransform>()
      ->pivot = {0, 0.5f};
  // The caption tells the present state, so a press on ON asks for the opposite and runs turnOff.
  auto* bOn = Btn(
      e, on, row, "ON 开", {1, 0.5f}, {-110, 0}, {180, 100}, [s, turnOff] { (s->*turnOff)(); }, kGreen,
      kCream);
  auto* bOff = Btn(
      e, off, row, "OFF 关", {1, 0.5f}, {-110, 0}, {180, 100}, [s, turnOn] { (s->*turnOn)(); }, kLocked,
      kCream);
  onField = bOn->gameObject();
  offField = bOff->gameObject();
}

// A row of our own settings: a label and a button whose caption shows the value. Rows sit in the
// right column unless `left`.
eng::Text* ValueRow(eng::Engine& e, GameObject* parent, const std::string& name, float y, const char* label,
                    std::function<void()> press, bool left = false) {
  // The label gets the row's width less 290, so 310 on the left and 410 on the right, which keeps
  // room for the 230 wide button.
  float width = left ? 600 : 700;
  auto* row = Box(e, name + "Row", parent, {left ? 0.0f : 1.0f, 1}, {left ? 330 : -380, y}, {width, 116},
                  kPanelLight, "rounded")
                  ->gameObject();
  Text(e, "label", row, label, left ? 30 : 34, {0, 0.5f}, {20, 0}, {width - 290, 100}, kCream,
       eng::TextAnchor::MiddleLeft)
      ->gameObject()
      ->GetComponent<eng::RectTransform>()
      ->pivot = {0, 0.5f};
  auto* b = Btn(e, "btn" + name, row, "", {1, 0.5f}, {-125, 0}, {230, 98}, std::move(press), kLocked, kCream);
  // One name gives three: invertY makes the row invertYRow, the button btninvertY and the caption
  // invertY. The caption starts empty, and the caller keeps the returned pointer to set its text
  // later.
  auto* caption =
      Text(e, name, b->gameObject(), "", Size(Type::Caption), {0.5f, 0.5f}, {0, 0}, {220, 80}, kCream);
  caption->fontStyle = eng::FontStyle::Bold;
  return caption;
}

}  // namespace

void BuildSettings(MenuParts& p) {
  eng::Engine& e = p.e;
  MenuHandler* m = p.menu;
  auto* shade = flow_ui::FullPanel(e, "settingMenu", p.panels, kShade, false);
  // The handler gets the outer panel, so hiding it also hides the dialog and the two pages built
  // under the same parent.
  m->settingMenu = shade;
  auto* dialog = Box(e, "dialog", shade, {0.5f, 0.5f}, {0, -20}, {1500, 960}, kPanel)->gameObject();
  EaseInPopup(shade, dialog);
  auto* title =
      Text(e, "title", dialog, "SETTINGS  设置", Size(Type::Title), {0.5f, 1}, {0, -70}, {1000, 100}, kAmber);
  title->fontStyle = eng::FontStyle::Bold;
  MenuBtn(e, m, "settingMenuClose", dialog, "", Selected_Menu::MainMenu, {1, 1}, {-80, -70}, {110, 100}, kRed,
          kCream, Icon::Back)
      ->gameObject()
      ->AddComponent<eng::BackButton>();

  SettingsHandler* s = p.settings;
  Text(e, "audioTitle", dialog, "SOUND  声音", Size(Type::Body), {0, 1}, {330, -170}, {600, 60}, kMuted);
  // Each handler is paired with the button of its own name: btnSoundOn, captioned ON, runs
  // SoundOn, which therefore goes into the turnOff parameter. Swapping the two to suit the
  // parameter names would make each button run the other's handler.
  SwitchRow(p, dialog, -260, "Sound 音效", Icon::Speaker, "btnSoundOn", "btnSoundOff",
            &SettingsHandler::SoundOn, &SettingsHandler::SoundOff, s->btnSoundOn, s->btnSoundOff);
  SwitchRow(p, dialog, -410, "Music 音乐", Icon::Note, "btnMusicOn", "btnMusicOff", &SettingsHandler::MusicOn,
            &SettingsHandler::MusicOff, s->btnMusicOn, s->btnMusicOff);
  SwitchRow(p, dialog, -560, "Vibration 振动", Icon::Vibrate, "btnVibrationOn", "btnVibrationOff",
            &SettingsHandler::VibrationOn, &SettingsHandler::VibrationOff, s->btnVibrationOn,
            s->btnVibrationOff);

  // Our own settings: controls and display.
  auto* own = dialog->AddComponent<PlayerSettingsPanel>();
  Text(e, "controlsTitle", dialog, "CONTROLS & DISPLAY  操作与显示", Size(Type::Body), {1, 1}, {-380, -170},
       {700, 60}, kMuted);
  auto* sensRow =
      Box(e, "lookSensitivityRow", dialog, {1, 1}, {-380, -260}, {700, 130}, kPanelLight, "rounded")
          ->gameObject();
  Text(e, "label", sensRow, "Look speed 视角速度", Size(Type::Caption), {0, 1}, {20, -12}, {440, 50}, kCream,
       eng::TextAnchor::MiddleLeft)
      ->gameObject()
      ->GetComponent<eng::RectTransform>()
      ->pivot = {0, 1};
  own->lookSensitivityValue = Text(e, "lookSensitivityValue", sensRow, "1.0x", Size(Type::Caption), {1, 1},
                                   {-80, -37}, {140, 50}, kAmber);
  auto* sliderObj = e.CreateObject("lookSensitivity", sensRow);
  eng::RectOf(sliderObj).Place({0.5f, 0}, {0, 16}, {640, 40});
  // The track's image is the part left to catch the pointer: fill and handle both give up raycasts
  // below, so a press on either reaches the slider's own object.
  sliderObj->AddComponent<eng::Image>()->color = {0.05f, 0.08f, 0.06f, 1};
  auto* fill = e.CreateObject("Fill", sliderObj);
  eng::RectOf(fill).Stretch();
  auto* fillImg = fill->AddComponent<eng::Image>();
  fillImg->color = kAmber;
  fillImg->raycastTarget = false;
  auto* handle = e.CreateObject("Handle", sliderObj);
  eng::RectOf(handle).sizeDelta = {56, 56};
  auto* handleImg = handle->AddComponent<eng::Image>();
  handleImg->sprite = "knob";
  handleImg->color = kCream;
  handleImg->raycastTarget = false;
  auto* slider = sliderObj->AddComponent<eng::Slider>();
  slider->fillRect = &eng::RectOf(fill);
  slider->handleRect = &eng::RectOf(handle);
  own->lookSensitivity = slider;
  // The lambdas can hold own as a plain pointer because the component sits on the dialog that also
  // holds these rows. Rows are 116 high and follow at steps of 120, so a new one needs the same
  // step to keep the gap of 4.
  own->invertY = ValueRow(e, dialog, "invertY", -405, "Invert Y 反转Y轴", [own] { own->ToggleInvertY(); });
  own->leftHanded =
      ValueRow(e, dialog, "leftHanded", -525, "Left-handed HUD 左手", [own] { own->ToggleLeftHanded(); });
  own->frameRateCap =
      ValueRow(e, dialog, "frameRateCap", -645, "Frame cap 帧率上限", [own] { own->NextFrameRateCap(); });
  own->fullscreen =
      ValueRow(e, dialog, "fullscreen", -765, "Fullscreen 全屏", [own] { own->ToggleFullscreen(); });
  own->touchControls = ValueRow(e, dialog, "touchControls", -885, "Touch controls 触屏",
                                [own] { own->ToggleTouchControls(); });

  // Remapping: the bindings page over the settings; Esc closes it like a popup.
  eng::Ref<GameObject> bindings = bindings_ui::BuildBindingsPage(e, shade)->gameObject();
  m->notices.push_back(bindings);
  Btn(
      e, "btnControls", dialog, "按键设置 Controls", {0, 1}, {180, -710}, {300, 120},
      [bindings] {
        // The page is held as a Ref and tested at the press, so a click after the page is
        // destroyed does nothing.
        if (bindings) bindings->SetActive(true);
      },
      kAmber, kAmberDark, Icon::Gear);
  // Language, text size, captions and colours: a page of its own over the settings.
  eng::Ref<GameObject> reading = display_ui::BuildDisplayPage(e, shade);
  m->notices.push_back(reading);
  Btn(
      e, "btnDisplay", dialog, "显示 Display", {0, 1}, {482, -710}, {296, 120},
      [reading] {
        if (reading) reading->SetActive(true);
      },
      kAmber, kAmberDark);
  // The 3-D view's quality, a row of the display page: low, medium, high in turn.
  own->graphicsQuality = display_ui::Row(e, reading.get(), "graphicsQuality", 4, "Graphics 画质",
                                         [own] { own->NextGraphicsQuality(); });
  // The last argument puts this row in the left column. Its caption still goes to the same
  // PlayerSettingsPanel as the right column's, as does that of the quality row, which hangs on the
  // display page.
  own->shareUsageData = ValueRow(
      e, dialog, "shareUsageData", -860, "Share usage data 分享使用数据",
      [own] { own->ToggleShareUsageData(); }, true);
}

}  // namespace game::menu_ui
