/*
 * Builds the key bindings page as a hidden panel: one row per action with a keyboard button and a
 * controller button, then reset and back, and last the overlay with the prompt. Each row button
 * passes its action to Listen with a flag that is true for the controller, and the buttons' texts
 * go into page->rows for the page to use. The callbacks hold Refs and test them before each use.
 */
#include "scenes/bindings_page_ui.h"

#include <string>

#include "controls/bindings_page.h"
#include "platform/ui/event_system.h"
#include "scenes/flow_ui.h"

namespace bindings_ui {

using eng::Vec2;

controls::BindingsPage* BuildBindingsPage(eng::Engine& e, eng::GameObject* parent) {
  auto* root = flow_ui::FullPanel(e, "BindingsPage", parent, ui_theme::kBackdrop, false);
  auto* page = root->AddComponent<controls::BindingsPage>();
  eng::Ref<controls::BindingsPage> ref = page;
  // Right of the hunt's banner and above the first row, in large text too.
  flow_ui::Label(e, "Title", root, "按键设置 Bindings", 60, {0.5f, 1}, {140, -40}, {1200, 90});
  // The first row is placed 150 below the panel's top and each next one 52 lower, so row 10 is at
  // 670.
  const float rowH = 52, top = -150;  // every row above the page's buttons on a 21:9 screen too
  const eng::Color pad{0.35f, 0.55f, 0.85f, 1}, keys = ui_theme::kAmber;
  int i = 0;
  for (auto& info : controls::Actions()) {
    auto* row = flow_ui::Group(e, "bindings_" + std::to_string(i), root);
    eng::RectOf(row).Place({0.5f, 1}, {0, top - rowH * float(i)}, {1600, rowH});
    auto* name = flow_ui::Label(e, "Action", row, std::string(info.chinese) + " " + info.english, 34,
                                {0, 0.5f}, {40, 0}, {460, rowH});
    name->alignment = eng::TextAnchor::MiddleLeft;
    controls::Action a = info.action;
    auto* kb = flow_ui::MakeButton(
        e, "Keyboard", row, " ", {0.5f, 0.5f}, {-40, 0}, {520, rowH - 8},
        [ref, a] {
          if (ref) ref->Listen(a, false);
        },
        keys);
    auto* ctl = flow_ui::MakeButton(
        e, "Controller", row, " ", {1, 0.5f}, {-40, 0}, {420, rowH - 8},
        [ref, a] {
          if (ref) ref->Listen(a, true);
        },
        pad);
    // Child 0 of each button is taken as its caption, so nothing may be put on these buttons
    // before it.
    page->rows.push_back(
        {a, kb->gameObject()->transform().GetChild(0).gameObject()->GetComponent<eng::Text>(),
         ctl->gameObject()->transform().GetChild(0).gameObject()->GetComponent<eng::Text>()});
    ++i;
  }
  flow_ui::MakeButton(e, "ResetBtn", root, "恢复默认 Reset to defaults", {0.5f, 0}, {-260, 70}, {480, 90},
                      [ref] {
                        if (ref) ref->ResetDefaults();
                      });
  // Only hides the page, so its rows and their texts are there when it is shown again.
  flow_ui::MakeButton(e, "BackBtn", root, "返回 Back", {0.5f, 0}, {260, 70}, {480, 90},
                      [root = eng::Ref<eng::GameObject>(root)] {
                        if (root) root->SetActive(false);
                      })
      ->gameObject()
      ->AddComponent<eng::BackButton>();

  // Comes last, which makes it the root's last child, over the rows and buttons.
  auto* catcher = flow_ui::FullPanel(e, "Listening", root, {0, 0, 0, 0.8f}, false);
  page->catcher = catcher;
  page->prompt = flow_ui::Label(e, "Prompt", catcher, "", 44, {0.5f, 0.5f}, {0, 0}, {1500, 200});
  return page;
}

}  // namespace bindings_ui
