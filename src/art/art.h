#pragma once
// The game's art: every model kind it draws and the look of each of its places, registered
// with the engine's model library and environment list.
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace art {

// Registers every model kind and environment look of the game (once; later calls do nothing).
// Call before the first model or look is used.
void RegisterArt();

// The game's sound clips by name, the set registered on first use: null for an unknown name, or
// (Get) a MissingReference.
eng::AudioClipPtr FindSound(const std::string& name);
eng::AudioClipPtr GetSound(const std::string& name);

// The eighteen creature kinds, in the order the game lists them.
const std::vector<std::string>& CreatureKinds();
// The fourteen gun slots, "gun:0" .. "gun:13", and their display names.
constexpr int kGunCount = 14;
std::string GunKind(int slot);
const char* GunDisplayName(int slot);
// Every other kind the game draws (the jeep, vegetation, rocks, props), and the engine's
// primitives.
const std::vector<std::string>& PropKinds();

// The builders behind RegisterArt, one family per file.
void RegisterCreatureModels();
void RegisterPropModels();
void RegisterEnvironments();
void RegisterSounds();

// The HUD's drawn icons, as run-time sprites: "hit_body", "hit_weak_spot", "hit_kill" (the
// crosshair's hit markers), "ammo_round", "scope_glow" and "result_star" (tinted by its
// image). Once; later calls do nothing.
void RegisterHudIcons();

}  // namespace art
