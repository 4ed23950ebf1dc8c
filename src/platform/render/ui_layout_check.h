#pragma once
// Reads the screen as the player gets it and names what spoils it: two texts over each other, a
// text or button under something drawn above it (adverts and 3-D pictures included), a text
// that does not fit its box, a button off the screen. Measured with the renderer's own text
// layout, so it runs without a window.
#include <string>
#include <vector>

namespace eng {

class Engine;
class GameObject;
class GlyphAtlas;

enum class UiFault { Overlap, Covered, Overflow, OffScreen };
const char* UiFaultName(UiFault f);

struct UiLayoutFault {
  UiFault kind;
  const GameObject* first = nullptr;   // the text or button spoilt (the lower one for an overlap)
  const GameObject* second = nullptr;  // what overlaps or covers it; null for the others
  std::string detail;                  // the text, sizes, where
  std::string Describe() const;
};

// Every fault of the UI drawn at that screen size (the input system's screen size is set to it).
// What lies under a full-screen element drawn above it (a popup's backdrop, an advert) is out of
// the player's reach and is not judged.
std::vector<UiLayoutFault> CheckUiLayout(Engine& engine, int width, int height, GlyphAtlas& atlas);

}  // namespace eng
