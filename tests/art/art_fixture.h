#pragma once
// Every test of the game's art sees its models and looks registered, as the game does at start.
#include "art/art.h"

namespace art_test {
[[maybe_unused]] inline const bool kArtRegistered = (art::RegisterArt(), true);
}
