#pragma once
// Settings for players who cannot hear the game or tell red from green: captions for the
// sounds that matter, and a palette safe for colour blindness (blue and orange in place of red,
// green and yellow) for the health bars and the minimap's blips.
#include <string>

#include "platform/ui/graphic.h"

namespace accessibility {

bool CaptionsOn();
bool ColourBlind();

eng::Color PlayerHealthColour();
eng::Color CreatureHealthColour();
// A minimap blip's colour for a creature of tag `tag` ("Carnivorous", "Pteranodon", else a grazer).
eng::Color BlipColour(const std::string& tag);

}  // namespace accessibility
