#pragma once
// Where the hunt's HUD and the screens' fixed parts sit on the 1920x1080 reference, in one
// place. The corners the adverts take are kept free: the standard banner sits top left
// (728 x 110 units) through the whole hunt, the rectangle banner top left (600 x 500) on the
// loading and result screens. An element placed here is never under either.
#include "platform/core/math.h"

namespace hud_layout {

struct Place {
  eng::Vec2 anchor;  // also the pivot
  eng::Vec2 offset;
  eng::Vec2 size;
};

// The adverts' boxes, as the ad network draws them.
inline const eng::Vec2 kBannerBox{728, 110};
inline const eng::Vec2 kRectBannerBox{600, 500};

// ---- the hunt's top left: the health bar and, under it, the minimap, below the banner.
inline const float kBelowBanner = kBannerBox.y + 24;
inline const Place kHealthBar{{0, 1}, {40, -kBelowBanner}, {420, 36}};
inline const Place kMinimap{{0, 1}, {36, -(kBelowBanner + 56)}, {240, 240}};

// ---- the loading panel: title and bar under the rectangle banner's bottom edge.
inline const Place kLoadingTitle{{0.5f, 0.5f}, {0, -70}, {1400, 100}};
inline const Place kLoadingBar{{0.5f, 0.5f}, {0, -190}, {1000, 40}};

}  // namespace hud_layout
