#pragma once
// The game's own physics layers. Creature bodies and their hit zones sit on "Creature" so that
// the bullet-time cameras' clearance tests can look past the target; the player's bodies sit on
// the built-in "Ignore Raycast" so that shots cast from inside them pass through.
namespace weapons {

inline constexpr int kCreatureLayer = 8;
inline constexpr const char* kCreatureLayerName = "Creature";
inline constexpr int kPlayerLayer = 2;  // "Ignore Raycast"

// Names the game's layers (safe to call again).
void NameGameLayers();

}  // namespace weapons
