#pragma once
// The look every screen shares: one palette, the sprites of panels and buttons, and a short
// ladder of type sizes. Screen builders take their colours and sizes from here so that the
// menu, the rewards, the briefing, the HUD and the result read as one game.
#include "platform/ui/graphic.h"

namespace ui_theme {

using eng::Color;

// ---- palette: dusk over the jungle, amber for what the player presses
inline constexpr Color kShade{0.02f, 0.05f, 0.04f, 0.80f};   // behind popups
inline constexpr Color kPanel{0.07f, 0.12f, 0.09f, 0.96f};   // dialogs and cards
inline constexpr Color kPanelLight{0.12f, 0.19f, 0.14f, 1};  // rows, tiles and list backs
inline constexpr Color kHeader{0.04f, 0.08f, 0.06f, 0.92f};  // title bars
inline constexpr Color kBackdrop{0.03f, 0.06f, 0.04f, 1};    // screens with no scene behind
inline constexpr Color kVeil{0.02f, 0.05f, 0.04f, 0.62f};    // a card over the 3-D scene
inline constexpr Color kAmber{0.96f, 0.69f, 0.20f, 1};       // main buttons
inline constexpr Color kAmberDark{0.25f, 0.16f, 0.03f, 1};   // text on amber
inline constexpr Color kCream{0.98f, 0.95f, 0.86f, 1};       // text
inline constexpr Color kMuted{0.70f, 0.76f, 0.68f, 1};       // secondary text
inline constexpr Color kLocked{0.40f, 0.42f, 0.40f, 1};      // what cannot be had yet, switches off
inline constexpr Color kGreen{0.38f, 0.74f, 0.32f, 1};       // on / play / claim
inline constexpr Color kRed{0.86f, 0.27f, 0.22f, 1};         // quit, badges, defeat
inline constexpr Color kDefeat{0.16f, 0.05f, 0.04f, 0.94f};  // the game-over panel
inline constexpr Color kCoin{1.0f, 0.82f, 0.25f, 1};         // coins, earned stars, titles of rewards
inline constexpr Color kSkin{0.62f, 0.36f, 0.82f, 1};        // gun skins

// ---- sprites: every panel and button has rounded corners
inline constexpr const char* kPanelSprite = "rounded_panel";
inline constexpr const char* kButtonSprite = "rounded";

// ---- type sizes (reference units on the 1920x1080 layout)
enum class Type { Display, Title, Heading, Body, Caption, Small };
inline constexpr int kTypeSizes[] = {
    96,  // Display: the result's headline, the game's name
    60,  // Title: a panel's title
    44,  // Heading: button captions, big figures
    36,  // Body: sentences
    28,  // Caption: labels under pictures
    22,  // Small: fine print on tiles
};
constexpr int Size(Type t) { return kTypeSizes[int(t)]; }

}  // namespace ui_theme
