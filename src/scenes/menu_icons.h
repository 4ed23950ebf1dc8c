#pragma once
// Icons of every screen drawn from the UI's procedural shapes (discs, rings, stars, arrows,
// rounded boxes): there are no image files.
#include <string>

#include "platform/core/engine.h"
#include "platform/ui/ui.h"

namespace menu_icons {

enum class Icon {
  Coin,
  Gear,
  Bag,
  Star,
  Grid,
  Power,
  Lock,
  Back,
  Next,
  Gift,
  Wheel,
  Speaker,
  Note,
  Vibrate,
  Video,
  Rifle,
  Pistol,
  Crosshair,
  Check,
  Creature,  // a dinosaur side on, facing right
  Skin,      // a camouflage swatch
  Scope      // a rifle scope side on
};

// An icon of `size` reference units centred at `offset` from `anchor` of the parent. The
// icon's pieces take no pointer hits, so an icon on a button never swallows its clicks.
eng::GameObject* Make(eng::Engine& e, const std::string& name, eng::GameObject* parent, Icon icon,
                      eng::Vec2 anchor, eng::Vec2 offset, float size, eng::Color color);

}  // namespace menu_icons
