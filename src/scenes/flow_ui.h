#pragma once
// Small builders for the screens of the scene flow (splash, menu, result): canvases, panels,
// labels and buttons on the 1920x1080 reference layout.
#include <functional>
#include <string>

#include "platform/core/engine.h"
#include "platform/ui/ui.h"

namespace flow_ui {

using eng::Vec2;

inline constexpr eng::Color kPanelColor{0.08f, 0.12f, 0.10f, 0.92f};
inline constexpr eng::Color kButtonColor{0.85f, 0.62f, 0.15f, 1};
inline constexpr eng::Color kTextColor{1, 1, 1, 1};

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
// A button with a centred caption; `onClick` runs on each click.
eng::Button* MakeButton(eng::Engine& e, const std::string& name, eng::GameObject* parent,
                        const std::string& caption, Vec2 anchor, Vec2 offset, Vec2 size,
                        std::function<void()> onClick, eng::Color color = kButtonColor);

}  // namespace flow_ui
