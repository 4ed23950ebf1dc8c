#pragma once
// Small builders for the screens of the scene flow (splash, menu, result): canvases, panels,
// labels and buttons on the 1920x1080 reference layout.
#include <functional>
#include <string>

#include "platform/core/engine.h"
#include "platform/ui/ui.h"
#include "scenes/menu_icons.h"
#include "scenes/ui_theme.h"

namespace flow_ui {

using eng::Vec2;

inline constexpr eng::Color kPanelColor = ui_theme::kPanel;
inline constexpr eng::Color kButtonColor = ui_theme::kAmber;
inline constexpr eng::Color kTextColor = ui_theme::kCream;

// Eases a panel in each time it is shown: it fades up and, with `rise`, glides that many
// reference units up into place. Drawing only; its buttons take clicks from the first frame.
void EaseIn(eng::GameObject* panel, float rise = 0, bool fade = true);
// A root screen-space canvas.
eng::GameObject* MakeCanvas(eng::Engine& e, const std::string& name, int sortingOrder);
// An image stretched over its parent.
eng::GameObject* FullPanel(eng::Engine& e, const std::string& name, eng::GameObject* parent, eng::Color color,
                           bool active = true);
// An empty rectangle stretched over its parent (a group to show and hide).
eng::GameObject* Group(eng::Engine& e, const std::string& name, eng::GameObject* parent, bool active = true);
// A text placed with anchor and pivot at `anchor`, `offset` reference units from it.
eng::Text* Label(eng::Engine& e, const std::string& name, eng::GameObject* parent, const std::string& text,
                 int fontSize, Vec2 anchor, Vec2 offset, Vec2 size);
// A rounded button with a centred caption; `onClick` runs on each click.
eng::Button* MakeButton(eng::Engine& e, const std::string& name, eng::GameObject* parent,
                        const std::string& caption, Vec2 anchor, Vec2 offset, Vec2 size,
                        std::function<void()> onClick, eng::Color color = kButtonColor);

// A rounded card centred `offset` from `anchor`, behind what is built after it; it takes no
// pointer hits, so the buttons on it keep theirs.
eng::Image* Card(eng::Engine& e, const std::string& name, eng::GameObject* parent, Vec2 anchor, Vec2 offset,
                 Vec2 size, eng::Color color = ui_theme::kPanel);
// Puts an icon at the left end of a button made by MakeButton and moves its caption right of it.
void WithIcon(eng::Engine& e, eng::Button* button, menu_icons::Icon icon,
              eng::Color color = ui_theme::kAmberDark);

}  // namespace flow_ui
