#pragma once
// The ground's detail: a tiling grey noise that breaks the blended ground layers (grass, worn
// path, rock, snow, sand) into clumps, stones and grain. The terrain reads its coarse scale per
// vertex and its fine scale from the ground texture, where it is baked in, so a ground pixel
// costs one texture read besides the shadow.
#include <cstdint>
#include <vector>

#include "platform/visual/material.h"

namespace eng {

// A size x size single-channel image that repeats seamlessly on both axes.
std::vector<std::uint8_t> TerrainDetailNoise(int size, int seed);

// The ground texture with the fine grain multiplied into its colour (as the square root of the
// factor the lit shader's linear light wants) and kept, for the rock, in its alpha. The noise
// (noiseSize square, tiling) repeats `repeats` times across the texture.
TextureImage BakeGroundGrain(const TextureImage& ground, const std::vector<std::uint8_t>& noise,
                             int noiseSize, int repeats);

}  // namespace eng
