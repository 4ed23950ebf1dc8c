/*
 * Registers the creature layer's name under its number.
 */
#include "weapons/game_layers.h"

#include "platform/physics/layers.h"

namespace weapons {

void NameGameLayers() { eng::LayerMask::SetLayerName(kCreatureLayer, kCreatureLayerName); }

}  // namespace weapons
