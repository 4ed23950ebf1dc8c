/*
 * Picks fixed colours by the colour-blind flag, which is read from the store at each call, so a
 * changed setting shows when a caller next asks.
 */
#include "state/accessibility.h"

#include "state/prefs_keys.h"
#include "state/progress_store.h"

namespace accessibility {

bool CaptionsOn() { return store::Flag(keys::Captions); }
bool ColourBlind() { return store::Flag(keys::ColourBlind); }

eng::Color PlayerHealthColour() {
  return ColourBlind() ? eng::Color{0.0f, 0.45f, 0.70f, 1} : eng::Color{0.7f, 0.1f, 0.1f, 1};
}

eng::Color CreatureHealthColour() {
  return ColourBlind() ? eng::Color{0.90f, 0.60f, 0.0f, 1} : eng::Color{0.85f, 0.12f, 0.1f, 1};
}

// Tags must match exactly, case included: "carnivorous" would fall through to the last line and
// get the grazer's colour.
eng::Color BlipColour(const std::string& tag) {
  const bool safe = ColourBlind();
  if (tag == "Carnivorous")
    return safe ? eng::Color{0.90f, 0.45f, 0.0f, 1} : eng::Color{0.95f, 0.22f, 0.18f, 1};
  if (tag == "Pteranodon") return safe ? eng::Color{0.95f, 0.95f, 0.95f, 1} : eng::Color{0.3f, 0.8f, 1.0f, 1};
  return safe ? eng::Color{0.34f, 0.71f, 0.91f, 1} : eng::Color{0.95f, 0.85f, 0.25f, 1};
}

}  // namespace accessibility
