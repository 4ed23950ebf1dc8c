/*
 * Builds a settings page whose rows each pair a label with a button that carries the current value
 * as its caption. A press goes through a small closure to a method of the DisplaySettingsPanel on
 * the page root. The panel keeps the text that Row returns for each setting, so it must be
 * attached before the rows are built.
 */
#include "scenes/display_page_ui.h"

#include <functional>
#include <string>

#include "frontend/display_settings_panel.h"
#include "platform/ui/event_system.h"
#include "scenes/flow_ui.h"

namespace display_ui {

namespace {

constexpr eng::Color kRowColor = ui_theme::kPanelLight;
constexpr eng::Color kValueColor{0.55f, 0.55f, 0.52f, 1};

}  // namespace

eng::Text* Row(eng::Engine& e, eng::GameObject* page, const std::string& name, int index, const char* label,
               std::function<void()> press) {
  auto* row = flow_ui::FullPanel(e, name + "Row", page, kRowColor);
  // Rows are 112 high and 134 apart, which leaves a gap of 22; index 3 lands at -205 - 402 = -607.
  eng::RectOf(row).Place({0.5f, 1}, {0, -205 - 134.f * float(index)}, {1300, 112});
  row->GetComponent<eng::Image>()->sprite = ui_theme::kPanelSprite;
  auto* text = flow_ui::Label(e, "label", row, label, 40, {0, 0.5f}, {40, 0}, {820, 110});
  text->alignment = eng::TextAnchor::MiddleLeft;
  // The caption is a space, not empty: MakeButton creates no text child for an empty one, and the
  // GetChild(0) below needs it.
  auto* button = flow_ui::MakeButton(e, "btn" + name, row, " ", {1, 0.5f}, {-30, 0}, {340, 104},
                                     std::move(press), kValueColor);
  auto* value = button->gameObject()->transform().GetChild(0).gameObject()->GetComponent<eng::Text>();
  value->gameObject()->name = name;
  value->fontSize = 38;
  value->fontStyle = eng::FontStyle::Bold;
  return value;
}

eng::GameObject* BuildDisplayPage(eng::Engine& e, eng::GameObject* parent) {
  auto* root = flow_ui::FullPanel(e, "DisplayPage", parent, ui_theme::kBackdrop, false);
  auto* panel = root->AddComponent<DisplaySettingsPanel>();
  eng::Ref<DisplaySettingsPanel> ref = panel;
  flow_ui::Label(e, "Title", root, "显示与语言 Display & language", 60, {0.5f, 1}, {0, -70}, {1400, 90});
  // Binds a panel method as a press handler; the reference is tested at press time, so a press
  // after the panel is gone does nothing.
  auto call = [ref](void (DisplaySettingsPanel::*op)()) {
    return [ref, op] {
      if (ref) (ref.get()->*op)();
    };
  };
  panel->language = Row(e, root, "language", 0, "Language 语言", call(&DisplaySettingsPanel::NextLanguage));
  panel->textSize =
      Row(e, root, "textSize", 1, "Text size 文字大小", call(&DisplaySettingsPanel::NextTextSize));
  panel->captions =
      Row(e, root, "captions", 2, "Sound captions 声音字幕", call(&DisplaySettingsPanel::ToggleCaptions));
  panel->colourBlind = Row(e, root, "colourBlind", 3, "Colour-blind colours 色盲配色",
                           call(&DisplaySettingsPanel::ToggleColourBlind));
  flow_ui::MakeButton(e, "BackBtn", root, "返回 Back", {0.5f, 0}, {0, 70}, {480, 90},
                      [root = eng::Ref<eng::GameObject>(root)] {
                        if (root) root->SetActive(false);
                      })
      ->gameObject()
      ->AddComponent<eng::BackButton>();
  return root;
}

}  // namespace display_ui
